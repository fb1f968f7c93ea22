#include "platform/KeyHookLineEdit.h"

#include <QKeyEvent>

KeyHookLineEdit::KeyHookLineEdit(QWidget *parent) : QLineEdit(parent) {}

std::optional<QChar> KeyHookLineEdit::TypedCharacter(const QKeyEvent &event)
{
    const int key = event.key();
    switch (key) {
    case Qt::Key_Backspace: return QChar(8);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(13);
    case Qt::Key_Escape: return QChar(27);
    case Qt::Key_Tab: return QChar(9);
    default: break;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier) && key >= Qt::Key_A
        && key <= Qt::Key_Z)
        return QChar(key - Qt::Key_A + 1);
    const QString text = event.text();
    if (text.isEmpty() || text[0].unicode() < 32 || text[0].unicode() == 127)
        return std::nullopt;
    return text[0];
}

void KeyHookLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (charFilter_) {
        if (const std::optional<QChar> typed = TypedCharacter(*event); typed && !charFilter_(*typed)) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void KeyHookLineEdit::keyReleaseEvent(QKeyEvent *event)
{
    QLineEdit::keyReleaseEvent(event);
    if (event->isAutoRepeat())
        return;  // a key held down acts once, at its real release
    const int key = event->key();
    emit keyReleased(key == Qt::Key_Return || key == Qt::Key_Enter ? EnterKeyCode : key);
}
