#include "Report.h"

#include <QStringList>
#include <algorithm>
#include <array>

QString Milliseconds(double value) { return QString::number(value, 'f', value < 100 ? 2 : 1) + QStringLiteral(" ms"); }

QString Report::Table() const
{
    using Cells = std::array<QString, 6>;
    std::vector<Cells> lines = {{QStringLiteral("measurement"), QStringLiteral("N"), QStringLiteral("Pembrook"),
                                 QStringLiteral("reference"), QStringLiteral("ratio"), QStringLiteral("target")}};
    for (const ReportRow &row : rows_) {
        QString target;
        if (row.target)
            target = row.target->text + (row.target->met ? QStringLiteral("  met") : QStringLiteral("  MISSED"));
        lines.push_back({row.what, row.entries ? QString::number(row.entries) : QString(), row.value, row.reference,
                         row.ratio ? QString::number(*row.ratio, 'f', 2) : QString(), target});
    }
    std::array<qsizetype, 6> widths{};
    for (const Cells &cells : lines)
        for (size_t column = 0; column < cells.size(); ++column)
            widths[column] = std::max(widths[column], cells[column].size());

    // A Markdown table, so that it can be pasted into the documentation.
    const auto format = [&](const Cells &cells) {
        QStringList out;
        for (size_t column = 0; column < cells.size(); ++column) {
            const bool number = column == 1 || column == 2 || column == 4;
            out << (number ? cells[column].rightJustified(widths[column])
                           : cells[column].leftJustified(widths[column]));
        }
        return QStringLiteral("| ") + out.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
    };
    Cells rule;
    for (size_t column = 0; column < rule.size(); ++column)
        rule[column] = QString(widths[column], QLatin1Char('-'));
    QString table;
    for (size_t at = 0; at < lines.size(); ++at)
        table += format(lines[at]) + (at == 0 ? format(rule) : QString());
    return table;
}

int Report::MissedTargets() const
{
    return int(
        std::count_if(rows_.begin(), rows_.end(), [](const ReportRow &row) { return row.target && !row.target->met; }));
}

int Report::CheckedTargets() const
{
    return int(std::count_if(rows_.begin(), rows_.end(), [](const ReportRow &row) { return row.target.has_value(); }));
}
