#include "app/WindowLanguage.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace {
const QSize kClientDesignSize(257, 289);
}  // namespace

const QString WindowLanguage::ResultsCaption = QStringLiteral("Label5");

WindowLanguage::WindowLanguage(QMainWindow &window) : window_(window) {}

// One size for the whole run: every text of every language found fits.
// Measuring texts is the slow part of the start; a set of texts measured
// already (the built-in language's own file) is not measured again.
void WindowLanguage::Measure(const LanguageTexts &texts)
{
    for (QHash<QString, QString> &shown : shownTextsOf(texts)) {
        if (measured_.contains(shown))
            continue;
        requiredScale_ = geometry_.RequiredScale(shown, requiredScale_);
        measured_.append(std::move(shown));
    }
}

void WindowLanguage::ScaleToFit() { applyLayoutScale(std::min(requiredScale_, largestScaleOnScreen())); }

// The captions change at once; the other texts are kept for whoever shows them.
void WindowLanguage::Apply(const LanguageTexts &texts)
{
    for (int i = 0; i < LanguageRowCount; ++i) {
        const LanguageRow &row = LanguageTable[i];
        if (row.logSlot)
            logMessages_[static_cast<int>(*row.logSlot)] = texts[i];
        else if (row.promptText)
            promptTexts_[*row.promptText] = texts[i];
        else if (row.pageText)
            pageTexts_[static_cast<int>(*row.pageText)] = texts[i];
        else
            SetCaption(QString::fromLatin1(row.objectName), row.Shown(texts[i]));
    }
}

void WindowLanguage::applyLayoutScale(double scale)
{
    layoutScale_ = scale;
    geometry_.Apply(scale);
    window_.centralWidget()->setFixedSize(DesignGeometry::Scaled(kClientDesignSize.width(), scale),
                                          DesignGeometry::Scaled(kClientDesignSize.height(), scale));
    window_.layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QString WindowLanguage::WithoutLetterMarks(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && ++i == text.size())
            break;
        plain += text[i];
    }
    return plain;
}

QString WindowLanguage::menuBarTitle(const QString &text) const
{
    // The three titles share one row of the bar; a longer one is cut to its
    // share, so that none goes behind the bar's extension button.
    const QMenuBar *bar = window_.menuBar();
    const QStyle *style = bar->style();
    QStyleOptionMenuItem option;
    option.initFrom(bar);
    const int itemFrame = style->sizeFromContents(QStyle::CT_MenuBarItem, &option, QSize(0, 0), bar).width()
                          + style->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, bar);
    const int barFrame = 2
                         * (style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar)
                            + style->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar));
    const int share = (window_.centralWidget()->width() - barFrame) / int(bar->actions().size()) - itemFrame;
    return bar->fontMetrics().elidedText(text, Qt::ElideRight, std::max(share, 0), Qt::TextShowMnemonic);
}

double WindowLanguage::largestScaleOnScreen() const
{
    const QScreen *screen = window_.screen();
    if (!screen || screen->availableGeometry().isEmpty())
        return std::numeric_limits<double>::infinity();
    // The window manager frames the window only once it is shown; until
    // then room is left for a title bar and borders.
    QMargins frame = window_.windowHandle() ? window_.windowHandle()->frameMargins() : QMargins();
    if (frame.isNull()) {
        const int line = window_.fontMetrics().height();
        frame = QMargins(line / 2, 2 * line, line / 2, line / 2);
    }
    const QSize room =
        screen->availableGeometry().marginsRemoved(frame).size() - QSize(0, window_.menuBar()->sizeHint().height());
    return DesignGeometry::LargestScaleWithin(kClientDesignSize, room);
}

// The texts that controls show in a language: their captions, and page 5's
// caption once the work has ended.
QList<QHash<QString, QString>> WindowLanguage::shownTextsOf(const LanguageTexts &texts) const
{
    QHash<QString, QString> captions, afterTheWork;
    for (int i = 0; i < LanguageRowCount; ++i) {
        const LanguageRow &row = LanguageTable[i];
        if (row.objectName)
            captions.insert(QString::fromLatin1(row.objectName), row.Shown(texts[i]));
        else if (row.pageText == PageText::ResultsDone)
            afterTheWork.insert(ResultsCaption, texts[i]);
    }
    return {captions, afterTheWork};
}

void WindowLanguage::SetCaption(const QString &objectName, const QString &text)
{
    QObject *target = window_.findChild<QObject *>(objectName);
    if (auto *menu = qobject_cast<QMenu *>(target))
        target = menu->menuAction();
    if (auto *action = qobject_cast<QAction *>(target)) {
        if (window_.menuBar()->actions().contains(action)) {
            action->setText(menuBarTitle(text));
            action->setToolTip(WithoutLetterMarks(text));  // shown by eventFilter where the title is cut
        } else {
            action->setText(text);
        }
        return;
    }
    auto *control = qobject_cast<QWidget *>(target);
    if (!control)
        return;
    // A text too long for its control even at the largest size the screen
    // allows is shown cut, and whole as the control's tooltip.
    const QString shown = geometry_.FittingText(control, text, layoutScale_);
    control->setToolTip(shown == text ? QString() : text);
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(shown);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(shown);
    else if (auto *group = qobject_cast<QGroupBox *>(control))
        group->setTitle(shown);
}
