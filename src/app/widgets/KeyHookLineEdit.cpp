#include "app/widgets/KeyHookLineEdit.h"

#include <QKeyEvent>

#include <algorithm>
#include <utility>

KeyHookLineEdit::KeyHookLineEdit(QWidget *parent) : QLineEdit(parent) {}

std::optional<QChar> KeyHookLineEdit::TypedCharacter(const QKeyEvent &event)
{
    const int key = event.key();
    switch (key) {
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Escape:
        return QChar(27);
    case Qt::Key_Tab:
        return QChar(9);
    default:
        break;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(key - Qt::Key_A + 1);
    const QString text = event.text();
    if (text.isEmpty() || text[0].unicode() < 32 || text[0].unicode() == 127)
        return std::nullopt;
    return text[0];
}

namespace {
bool IsEnter(const QKeyEvent &event) { return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter; }
}  // namespace

void KeyHookLineEdit::SetTypingLimit(int limit)
{
    if (typingLimit_ == 0)
        connect(this, &QLineEdit::textChanged, this, &KeyHookLineEdit::FollowTypingLimit);
    typingLimit_ = limit;
    FollowTypingLimit();
}

void KeyHookLineEdit::SetWholeText(const QString &text)
{
    if (typingLimit_ > 0 && text.size() > maxLength())
        setMaxLength(int(text.size()));
    setText(text);
}

// The field's own length limit is the typing limit, or the length of a
// longer text while it stands.
void KeyHookLineEdit::FollowTypingLimit()
{
    const int limit = std::max(typingLimit_, int(text().size()));
    if (limit == maxLength())
        return;
    // Setting the limit puts the text in again; the cursor stays where it was.
    const int cursor = cursorPosition();
    setMaxLength(limit);
    setCursorPosition(cursor);
}

void KeyHookLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (IsEnter(*event))
        enterPressedHere_ = true;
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
    if (IsEnter(*event)) {
        if (!std::exchange(enterPressedHere_, false))
            return;
        emit keyReleased(EnterKeyCode);
        return;
    }
    emit keyReleased(event->key());
}

void KeyHookLineEdit::focusOutEvent(QFocusEvent *event)
{
    enterPressedHere_ = false;  // its release goes elsewhere
    QLineEdit::focusOutEvent(event);
}
