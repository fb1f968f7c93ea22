#pragma once
// One of the window's five pages: a raised panel at the same place as the
// others, which makes its controls at their design geometry. The window
// shows one page at a time.

#include "app/DesignGeometry.h"

#include <QFrame>

class KeyHookLineEdit;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

class WizardPage : public QFrame {
public:
    WizardPage(QWidget *parent, const char *objectName, DesignGeometry &geometry);

protected:
    KeyHookLineEdit *edit(QWidget *parent, const char *name, int x, int y, int w, int h);
    QPushButton *button(QWidget *parent, const char *name, int x, int y, int w, int h);
    // These labels size themselves to their text; each is given the room up
    // to the next control or the panel's edge, so any language fits.
    QLabel *label(QWidget *parent, const char *name, int x, int y, int w, int h);
    // A label that wraps its text within its rectangle, e.g. a caption.
    QLabel *fixedLabel(QWidget *parent, const char *name, int x, int y, int w, int h, Qt::Alignment alignment = {});
    QCheckBox *checkBox(QWidget *parent, const char *name, int x, int y, int w, int h);
    QRadioButton *radio(QWidget *parent, const char *name, int x, int y, int w, int h);

    DesignGeometry &geometry_;
};
