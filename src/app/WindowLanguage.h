#pragma once
// The window's texts in the language applied, and the size it is laid out
// at: one scale for the whole run, at which every text of every language
// found fits (but no larger than the screen allows); each caption set by
// object name, cut to its control where it still does not fit.

#include "app/DesignGeometry.h"
#include "app/LanguageTable.h"
#include "app/PromptTexts.h"
#include "robots/LogSlots.h"
#include "settings/Language.h"

#include <QHash>
#include <QList>
#include <QString>
#include <array>

class QMainWindow;

class WindowLanguage {
public:
    explicit WindowLanguage(QMainWindow &window);

    // Where the controls are placed, in design units.
    DesignGeometry &Geometry() { return geometry_; }

    // Notes what the texts of one language need; ScaleToFit then lays the
    // window out at the smallest scale at which all noted fit.
    void Measure(const LanguageTexts &texts);
    void ScaleToFit();

    // Sets every caption; the log's, the questions' and the pages' own texts
    // are kept for those who show them.
    void Apply(const LanguageTexts &texts);
    const LogMessages &LogTexts() const { return logMessages_; }
    const PromptTexts &Prompts() const { return promptTexts_; }
    const QString &PageTextOf(PageText text) const { return pageTexts_[static_cast<int>(text)]; }

    // A control's, a menu's or a menu item's text, by object name.
    void SetCaption(const QString &objectName, const QString &text);

    // Page 5's caption, which tells when the work has ended.
    static const QString ResultsCaption;

    // A menu text as it reads: "&File" is "File", "A&&B" is "A&B".
    static QString WithoutLetterMarks(const QString &text);

private:
    void applyLayoutScale(double scale);
    double largestScaleOnScreen() const;
    QString menuBarTitle(const QString &text) const;
    QList<QHash<QString, QString>> shownTextsOf(const LanguageTexts &texts) const;

    QMainWindow &window_;
    DesignGeometry geometry_;
    double layoutScale_ = 1.0;
    double requiredScale_ = 1.0;
    QList<QHash<QString, QString>> measured_;
    PromptTexts promptTexts_;  // of the encryption questions
    LogMessages logMessages_{};
    std::array<QString, PageTextCount> pageTexts_;
};
