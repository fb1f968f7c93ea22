#include "app/DesignGeometry.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {
const QChar kEllipsis(0x2026);

// The first `length` characters of a text, never half a character, without
// the blanks before the cut.
QString Beginning(const QString &text, qsizetype length)
{
    QString beginning = text.left(length);
    if (!beginning.isEmpty() && beginning.back().isHighSurrogate())
        beginning.chop(1);
    while (!beginning.isEmpty() && beginning.back().isSpace())
        beginning.chop(1);
    return beginning;
}
}  // namespace

int DesignGeometry::Scaled(int designValue, double scale) { return static_cast<int>(std::lround(designValue * scale)); }

void DesignGeometry::Apply(double scale) const
{
    for (const Item &item : items_)
        item.widget->setGeometry(Scaled(item.design.x(), scale), Scaled(item.design.y(), scale),
                                 Scaled(item.design.width(), scale), Scaled(item.design.height(), scale));
}

double DesignGeometry::RequiredScale(const QHash<QString, QString> &textsByObjectName, double atLeast) const
{
    double scale = std::max(1.0, atLeast);
    for (const Item &item : items_) {
        const auto text = textsByObjectName.constFind(item.widget->objectName());
        if (text != textsByObjectName.constEnd())
            scale = std::max(scale, RequiredScaleFor(*item.widget, item.design, *text, scale));
    }
    // Round up to whole percents so that small differences give one layout.
    return std::ceil(scale * 100.0 - 1e-9) / 100.0;
}

double DesignGeometry::LargestScaleWithin(const QSize &design, const QSize &room)
{
    const double scale = std::min(double(room.width()) / design.width(), double(room.height()) / design.height());
    return std::floor(scale * 100.0 + 1e-9) / 100.0;
}

QString DesignGeometry::FittingText(QWidget *widget, const QString &text, double scale) const
{
    const auto item =
        std::find_if(items_.begin(), items_.end(), [widget](const Item &placed) { return placed.widget == widget; });
    if (item == items_.end() || Fits(*widget, item->design, text, scale))
        return text;
    // The longest beginning that fits: a longer beginning never needs less
    // room, so the lengths can be halved.
    qsizetype fitting = 0, tooLong = text.size();
    while (tooLong - fitting > 1) {
        const qsizetype middle = (fitting + tooLong) / 2;
        if (Fits(*widget, item->design, Beginning(text, middle) + kEllipsis, scale))
            fitting = middle;
        else
            tooLong = middle;
    }
    return Beginning(text, fitting) + kEllipsis;
}

double DesignGeometry::RequiredScaleFor(QWidget &widget, const QRect &design, const QString &text, double atLeast)
{
    if (auto *label = qobject_cast<QLabel *>(&widget); label && label->wordWrap()) {
        // A wrapping label keeps its rectangle; find the factor, in
        // hundredths up to 4, at which the wrapped text fits its height.
        // Laying the text out is the slow part of the start, and a wider
        // label never needs more lines: so the factor already required is
        // tried first, and otherwise the hundredths are halved.
        const auto fits = [&](double s) { return Fits(widget, design, text, s); };
        const auto hundredths = [](int step) { return 1.0 + step / 100.0; };
        if (fits(atLeast))
            return atLeast;
        int first = 0, last = 300;  // the first step that fits is in [first, last]
        while (first < last) {
            const int middle = (first + last) / 2;
            if (fits(hundredths(middle)))
                last = middle;
            else
                first = middle + 1;
        }
        return hundredths(first);
    }
    const auto fitting = [&](const QSize &needed) {
        return std::max(double(needed.width()) / design.width(), double(needed.height()) / design.height());
    };
    // Asks the widget itself what the text needs, with the text put in for a
    // moment.
    if (auto *label = qobject_cast<QLabel *>(&widget)) {
        const QString shown = label->text();
        label->setText(text);
        const double scale = fitting(label->sizeHint());
        label->setText(shown);
        return scale;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(&widget)) {
        const QString shown = button->text();
        button->setText(text);
        const double scale = fitting(button->sizeHint());
        button->setText(shown);
        return scale;
    }
    if (const auto *group = qobject_cast<const QGroupBox *>(&widget))
        return double(group->fontMetrics().horizontalAdvance(text) + 16) / design.width();
    return 1.0;
}

bool DesignGeometry::Fits(QWidget &widget, const QRect &design, const QString &text, double scale)
{
    if (auto *label = qobject_cast<QLabel *>(&widget); label && label->wordWrap()) {
        const QString shown = label->text();
        label->setText(text);
        const bool fits = label->heightForWidth(Scaled(design.width(), scale)) <= Scaled(design.height(), scale);
        label->setText(shown);
        return fits;
    }
    return RequiredScaleFor(widget, design, text, scale) <= scale + 1e-9;
}
