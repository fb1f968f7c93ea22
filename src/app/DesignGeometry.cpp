#include "app/DesignGeometry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QtMath>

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

double DesignGeometry::RequiredScale(const QHash<QString, QString> &textsByObjectName) const
{
    double scale = 1.0;
    for (const Item &item : items_) {
        const auto text = textsByObjectName.constFind(item.widget->objectName());
        if (text != textsByObjectName.constEnd())
            scale = std::max(scale, RequiredScaleFor(*item.widget, item.design, *text));
    }
    // Round up to whole percents so that small differences give one layout.
    return std::ceil(scale * 100.0 - 1e-9) / 100.0;
}

double DesignGeometry::RequiredScaleFor(const QWidget &widget, const QRect &design,
                                        const QString &text)
{
    const QFontMetrics metrics(widget.font());
    const QStyle *style = widget.style();
    const double lineHeight = metrics.height();
    const double textWidth = metrics.horizontalAdvance(text);
    auto fitting = [](double needed, int designSize) { return needed / designSize; };

    if (const auto *label = qobject_cast<const QLabel *>(&widget); label && label->wordWrap()) {
        // A wrapping label keeps its design rectangle; find the factor at which
        // the wrapped text fits its height.
        for (double scale = 1.0; scale < 4.0; scale += 0.01) {
            const QRect room(0, 0, Scaled(design.width(), scale), Scaled(design.height(), scale));
            const QRect needed = metrics.boundingRect(room, Qt::TextWordWrap | label->alignment(), text);
            if (needed.width() <= room.width() && needed.height() <= room.height())
                return scale;
        }
        return 4.0;
    }
    double width = textWidth;
    double height = lineHeight;
    if (qobject_cast<const QPushButton *>(&widget)) {
        width += 2 * (style->pixelMetric(QStyle::PM_ButtonMargin) + style->pixelMetric(QStyle::PM_DefaultFrameWidth)) + 4;
    } else if (qobject_cast<const QRadioButton *>(&widget)) {
        width += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth)
                 + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) + 2;
        height = std::max(height, double(style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight)));
    } else if (qobject_cast<const QCheckBox *>(&widget)) {
        width += style->pixelMetric(QStyle::PM_IndicatorWidth)
                 + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + 2;
        height = std::max(height, double(style->pixelMetric(QStyle::PM_IndicatorHeight)));
    } else if (qobject_cast<const QGroupBox *>(&widget)) {
        width += 16;  // the frame's inset before and after the title
    } else if (!qobject_cast<const QLabel *>(&widget)) {
        return 1.0;
    }
    return std::max(fitting(width, design.width()), fitting(height, design.height()));
}
