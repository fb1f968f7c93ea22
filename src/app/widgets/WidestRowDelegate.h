#pragma once
// A list view with uniform row sizes takes the size of every row from one
// sample row: when that row is short, the horizontal scroll bar is missing and
// every longer row is cut. This delegate gives any row the width of the
// widest row, so the view scrolls as far as its widest row goes. Widths are
// the sums of the characters' advances, measured once for each row added: a
// list of a hundred thousand rows is measured in milliseconds.

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>
#include <vector>

class QListView;
class QFontMetricsF;

class WidestRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Serves `view`, whose model is set before this is made.
    explicit WidestRowDelegate(QListView *view);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A row that the view's edge cuts shows whole as its tooltip, the row's
    // own tooltip below it.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    void MeasureFromScratch() const { measuredRows_ = 0, widestText_ = 0; }
    void MeasureNewRows(const QFontMetricsF &metrics) const;
    qreal TextWidth(const QString &text, const QFontMetricsF &metrics) const;
    bool TextCut(const QAbstractItemView &view, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    QListView *view_;
    // Rows [0, measuredRows_) are measured; widestText_ is their widest text.
    mutable int measuredRows_ = 0;
    mutable qreal widestText_ = 0;
    mutable QFont measuredFont_;
    mutable std::vector<qreal> latinAdvances_;  // -1 where not yet measured
    mutable QHash<char16_t, qreal> otherAdvances_;
};
