#include "app/widgets/WidestRowDelegate.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QListView>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {
constexpr char16_t kLatinEnd = 0x250;  // Latin-1 and the Latin extensions A and B
}

WidestRowDelegate::WidestRowDelegate(QListView *view)
    : QStyledItemDelegate(view), view_(view), latinAdvances_(kLatinEnd, -1)
{
    QAbstractItemModel *model = view->model();
    // Rows added behind the measured ones are measured when the view next
    // asks; any other change measures every row again.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first) {
        if (first < measuredRows_)
            MeasureFromScratch();
    });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &, const QList<int> &roles) {
                if (topLeft.row() < measuredRows_ && (roles.isEmpty() || roles.contains(Qt::DisplayRole)))
                    MeasureFromScratch();
            });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { MeasureFromScratch(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { MeasureFromScratch(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { MeasureFromScratch(); });
}

QSize WidestRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (option.font != measuredFont_) {
        measuredFont_ = option.font;
        latinAdvances_.assign(kLatinEnd, -1);
        otherAdvances_.clear();
        MeasureFromScratch();
    }
    const QFontMetricsF metrics(option.font);
    MeasureNewRows(metrics);
    const qreal ownText = TextWidth(index.data(Qt::DisplayRole).toString(), metrics);
    size.rwidth() += std::max(0, int(std::ceil(widestText_ - ownText)));
    return size;
}

void WidestRowDelegate::MeasureNewRows(const QFontMetricsF &metrics) const
{
    const QAbstractItemModel *model = view_->model();
    const int rows = model->rowCount(view_->rootIndex());
    for (; measuredRows_ < rows; ++measuredRows_) {
        const QModelIndex row = model->index(measuredRows_, view_->modelColumn(), view_->rootIndex());
        widestText_ = std::max(widestText_, TextWidth(row.data(Qt::DisplayRole).toString(), metrics));
    }
}

qreal WidestRowDelegate::TextWidth(const QString &text, const QFontMetricsF &metrics) const
{
    qreal width = 0;
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        if (code < kLatinEnd) {
            qreal &advance = latinAdvances_[code];
            if (advance < 0)
                advance = metrics.horizontalAdvance(character);
            width += advance;
        } else {
            auto known = otherAdvances_.constFind(code);
            if (known == otherAdvances_.constEnd())
                known = otherAdvances_.insert(code, metrics.horizontalAdvance(character));
            width += *known;
        }
    }
    return width;
}

bool WidestRowDelegate::TextCut(const QAbstractItemView &view, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QStyle *style = view.style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, &view);
    // The style draws the text inside this margin on either side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &item, &view) + 1;
    const qreal textEnd = textRect.left() + margin + QFontMetricsF(item.font).horizontalAdvance(item.text);
    return textRect.left() < 0 || textEnd > view.viewport()->width();
}

bool WidestRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    if (!event || !view || event->type() != QEvent::ToolTip || !index.isValid() || !TextCut(*view, option, index))
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QString tip = index.data(Qt::DisplayRole).toString();
    if (const QString own = index.data(Qt::ToolTipRole).toString(); !own.isEmpty())
        tip += QLatin1Char('\n') + own;
    QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
    return true;
}
