#pragma once
// The benchmark's table: one row per measurement and directory size, with
// its reference, the ratio to it, and the target it has to meet, if any.

#include <QString>
#include <optional>
#include <vector>

struct Target {
    QString text;  // e.g. "<= 1.15 x curl"
    bool met = false;
};

struct ReportRow {
    QString what;
    int entries = 0;  // 0: does not depend on the directory size
    QString value;  // e.g. "812.3 ms"
    QString reference;
    std::optional<double> ratio;
    std::optional<Target> target;
};

class Report {
public:
    void Add(ReportRow row) { rows_.push_back(std::move(row)); }
    // The table as text, aligned for a fixed-width font.
    QString Table() const;
    int MissedTargets() const;
    int CheckedTargets() const;

private:
    std::vector<ReportRow> rows_;
};

QString Milliseconds(double value);
