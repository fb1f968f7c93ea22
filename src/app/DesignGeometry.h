#pragma once
// The window is laid out in design units (pixels at 96 ppi for a narrow 8 pt
// font). Linux fonts are wider, so every position and size is scaled by one
// factor, chosen so that every text fits its control, but never so large that
// the window leaves the screen. A text that still does not fit is cut.

#include <QHash>
#include <QRect>
#include <QString>
#include <vector>

class QWidget;

class DesignGeometry {
public:
    // Records the design rectangle of a widget (relative to its parent).
    template <class W>
    W *Place(W *widget, int x, int y, int width, int height)
    {
        items_.push_back({widget, QRect(x, y, width, height)});
        return widget;
    }

    // The smallest factor (at least 1 and at least `atLeast`) at which the
    // given texts, keyed by object name, fit the controls that carry those
    // names.
    double RequiredScale(const QHash<QString, QString> &textsByObjectName, double atLeast = 1.0) const;

    // The largest factor, in whole hundredths, at which a design area of
    // `design` takes no more than `room`.
    static double LargestScaleWithin(const QSize &design, const QSize &room);

    // The text as `widget` shows it at `scale`: the whole text where it fits,
    // else its longest beginning that fits with an ellipsis behind it.
    QString FittingText(QWidget *widget, const QString &text, double scale) const;

    void Apply(double scale) const;
    static int Scaled(int designValue, double scale);

private:
    struct Item {
        QWidget *widget;
        QRect design;
    };
    static double RequiredScaleFor(QWidget &widget, const QRect &design, const QString &text, double atLeast);
    static bool Fits(QWidget &widget, const QRect &design, const QString &text, double scale);
    std::vector<Item> items_;
};
