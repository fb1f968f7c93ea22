#include "app/DesignGeometry.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>
#include <cmath>

int DesignGeometry::Scaled(int designValue, double scale)
{
    return static_cast<int>(std::lround(designValue * scale));
}

void DesignGeometry::Apply(double scale) const
{
    for (const Item &item : items_)
        item.widget->setGeometry(Scaled(item.design.x(), scale), Scaled(item.design.y(), scale),
                                 Scaled(item.design.width(), scale),
                                 Scaled(item.design.height(), scale));
}

double DesignGeometry::RequiredScale(const QHash<QString, QString> &textsByObjectName,
                                     double atLeast) const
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

double DesignGeometry::RequiredScaleFor(QWidget &widget, const QRect &design, const QString &text,
                                        double atLeast)
{
    // Asks the widget itself what the text needs, with the text put in for a
    // moment.
    const QVariant shown = widget.property("text");
    const auto fitting = [](double needed, int designSize) { return needed / designSize; };
    double scale = 1.0;
    if (auto *label = qobject_cast<QLabel *>(&widget)) {
        label->setText(text);
        if (label->wordWrap()) {
            // A wrapping label keeps its rectangle; find the factor, in
            // hundredths up to 4, at which the wrapped text fits its height.
            // Laying the text out is the slow part of the start, and a wider
            // label never needs more lines: so the factor already required
            // is tried first, and otherwise the hundredths are halved.
            const auto fits = [&](double s) {
                return label->heightForWidth(Scaled(design.width(), s)) <= Scaled(design.height(), s);
            };
            const auto hundredths = [](int step) { return 1.0 + step / 100.0; };
            if (fits(atLeast)) {
                scale = atLeast;
            } else {
                int first = 0, last = 300;  // the first step that fits is in [first, last]
                while (first < last) {
                    const int middle = (first + last) / 2;
                    if (fits(hundredths(middle)))
                        last = middle;
                    else
                        first = middle + 1;
                }
                scale = hundredths(first);
            }
        } else {
            const QSize hint = label->sizeHint();
            scale = std::max(fitting(hint.width(), design.width()), fitting(hint.height(), design.height()));
        }
        label->setText(shown.toString());
    } else if (auto *button = qobject_cast<QAbstractButton *>(&widget)) {
        button->setText(text);
        const QSize hint = button->sizeHint();
        scale = std::max(fitting(hint.width(), design.width()), fitting(hint.height(), design.height()));
        button->setText(shown.toString());
    } else if (const auto *group = qobject_cast<const QGroupBox *>(&widget)) {
        scale = fitting(group->fontMetrics().horizontalAdvance(text) + 16, design.width());
    }
    return scale;
}
