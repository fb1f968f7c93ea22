#pragma once
// The page between page 4 and page 5: robots.txt as it will be published,
// with the lines it adds and removes marked, the numbers of rules added,
// removed and kept, the files it writes, what the user should know about it,
// and the offer of one rule for each wholly ticked folder.

#include "app/pages/WizardPage.h"
#include "robots/LogSlots.h"
#include "session/SiteSession.h"

class QListWidget;
class QPlainTextEdit;

class ReviewPage : public WizardPage {
public:
    ReviewPage(QWidget *parent, DesignGeometry &geometry);

    // The page's own lines in the language applied (PageText's Review… texts).
    struct Texts {
        QString counts, localFile, backup, sharedKept;
    };
    // `current`: the file merged into, for the lines it loses; none when the
    // file is new.
    void showReview(const ReviewedRobotsTxt &reviewed, const RobotsTxtFile *current, const Texts &texts,
                    const LogMessages &messages);

    // How a line of the text view is marked: its block's user state.
    enum LineMark { KeptLine = 0, AddedLine = 1, RemovedLine = 2 };

    QPlainTextEdit *fileView;
    QListWidget *noticeList;  // the warnings, the rules kept in shared groups, the folder rules offered
    QCheckBox *folderRulesCheckBox;
    QPushButton *backButton, *nextButton;

private:
    void showFile(const MergedRobotsTxt &file, const RobotsTxtFile *current);
    QLabel *countsLabel_, *namesLabel_;
};
