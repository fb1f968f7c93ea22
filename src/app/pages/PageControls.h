#pragma once
// Making a control at its design place: every control carries its design
// name as its object name, and a captioned one starts with the built-in text
// of that name.

#include "app/LanguageTable.h"

#include <QLabel>
#include <QString>
#include <type_traits>

class QListView;
class WidestRowDelegate;
class QWidget;

template <class W>
W *Named(W *widget, const char *objectName)
{
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

template <class W>
W *Captioned(QWidget *parent, const char *objectName)
{
    W *widget = Named(new W(BuiltInText(objectName), parent), objectName);
    if constexpr (std::is_same_v<W, QLabel>)
        widget->setTextFormat(Qt::PlainText);  // a language text is never markup
    return widget;
}

// A list of rows of one height, each shown whole: a horizontal scroll bar
// appears whenever a row is wider than the view. `delegate` (made for `list`)
// draws the rows; a plain WidestRowDelegate when none is given.
void ShowWholeRows(QListView *list, WidestRowDelegate *delegate = nullptr);
