#include "app/pages/ReviewPage.h"

#include "app/pages/PageControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

namespace {
// A line's text without its end.
QString LineText(QByteArrayView bytes)
{
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}
}  // namespace

ReviewPage::ReviewPage(QWidget *parent, DesignGeometry &geometry) : WizardPage(parent, "Panel6", geometry)
{
    fixedLabel(this, "Label16", 8, 8, 225, 13);  // the page's caption
    fileView = geometry_.Place(Named(new QPlainTextEdit(this), "Memo1"), 8, 24, 225, 110);
    fileView->setReadOnly(true);
    fileView->setLineWrapMode(QPlainTextEdit::NoWrap);
    fileView->setTabChangesFocus(true);  // Tab leads on to the buttons
    fileView->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // The numbers and the files are set by the window, never by a language.
    countsLabel_ = geometry_.Place(Named(new QLabel(this), "Label17"), 8, 136, 225, 13);
    countsLabel_->setTextFormat(Qt::PlainText);
    namesLabel_ = geometry_.Place(Named(new QLabel(this), "Label18"), 8, 150, 225, 26);
    namesLabel_->setTextFormat(Qt::PlainText);
    namesLabel_->setWordWrap(true);
    namesLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    noticeList = geometry_.Place(Named(new QListWidget(this), "ListBox1"), 8, 178, 225, 42);
    folderRulesCheckBox = checkBox(this, "CheckBox8", 8, 221, 225, 17);
    backButton = button(this, "Button10", 64, 240, 81, 25);
    nextButton = button(this, "Button11", 152, 240, 81, 25);
}

void ReviewPage::showReview(const ReviewedRobotsTxt &reviewed, const RobotsTxtFile *current, const Texts &texts,
                            const LogMessages &messages)
{
    showFile(reviewed.file, current);
    countsLabel_->setText(
        WithValues(texts.counts, {QString::number(reviewed.file.added), QString::number(reviewed.file.removed),
                                  QString::number(reviewed.file.kept)}));
    QStringList names{WithValues(texts.localFile, {reviewed.localPath})};
    if (!reviewed.backupName.isEmpty())
        names << WithValues(texts.backup, {QString::fromUtf8(reviewed.backupName)});
    namesLabel_->setText(names.join(QLatin1Char('\n')));
    namesLabel_->setToolTip(namesLabel_->text());

    noticeList->clear();
    for (const RobotsTxtWarning &warning : reviewed.warnings)
        noticeList->addItem(warning.Text(messages));
    for (const QByteArray &path : reviewed.file.sharedRulesKept)
        noticeList->addItem(WithValues(texts.sharedKept, {QString::fromUtf8(path)}));
    QStringList offers;
    for (const FolderRuleOffer &offer : reviewed.folderRuleOffers)
        offers << WithValues(messages[int(LogSlot::OfferFolderRule)],
                             {FolderSelection::AsPath(offer.folder), QString::number(offer.entryRules)});
    noticeList->addItems(offers);
    for (int row = 0; row < noticeList->count(); ++row)
        noticeList->item(row)->setToolTip(noticeList->item(row)->text());
    folderRulesCheckBox->setEnabled(!offers.isEmpty());
    folderRulesCheckBox->setToolTip(offers.join(QLatin1Char('\n')));
}

// Every line of the new file, and the lines the current one loses where
// they stood, each after a gutter: "+ " added, "- " removed, two blanks kept.
void ReviewPage::showFile(const MergedRobotsTxt &file, const RobotsTxtFile *current)
{
    QString text;
    text.reserve(file.bytes.size() + 3 * qsizetype(file.diff.size()));
    for (const RobotsTxtDiffLine &line : file.diff) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        switch (line.change) {
        case RobotsTxtDiffLine::Kept:
            text += QLatin1String("  ") + LineText(QByteArrayView(file.bytes).sliced(line.start, line.size));
            break;
        case RobotsTxtDiffLine::Added:
            text += QLatin1String("+ ") + LineText(QByteArrayView(file.bytes).sliced(line.start, line.size));
            break;
        case RobotsTxtDiffLine::Removed:
            text += QLatin1String("- ") + (current ? LineText(current->LineBytes(line.currentLine)) : QString());
            break;
        }
    }
    fileView->setPlainText(text);
    // A new file is all added lines: only changes to a current one are coloured.
    if (!current)
        return;
    QTextBlockFormat added, removed;
    added.setBackground(QColor(0xd4, 0xf4, 0xd4));
    removed.setBackground(QColor(0xf8, 0xd4, 0xd4));
    QTextCursor cursor(fileView->document());
    cursor.beginEditBlock();
    QTextBlock block = fileView->document()->firstBlock();
    for (const RobotsTxtDiffLine &line : file.diff) {
        if (!block.isValid())
            break;
        if (line.change != RobotsTxtDiffLine::Kept) {
            const bool isAdded = line.change == RobotsTxtDiffLine::Added;
            cursor.setPosition(block.position());
            cursor.setBlockFormat(isAdded ? added : removed);
            block.setUserState(isAdded ? AddedLine : RemovedLine);
        }
        block = block.next();
    }
    cursor.endEditBlock();
}
