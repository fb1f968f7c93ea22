#pragma once
// An edit field with the two key hooks the page-1 fields need: a filter that
// sees each typed character before the field does and may discard it, and a
// notification of every key release with its key code (13 for Return/Enter).
// An Enter released here whose press went elsewhere (it closed a message box
// or chose a menu item) is no key release of this field.

#include <QLineEdit>
#include <functional>
#include <optional>

class QKeyEvent;

class KeyHookLineEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int EnterKeyCode = 13;

    using CharFilter = std::function<bool(QChar typed)>;  // true lets it through
    explicit KeyHookLineEdit(QWidget *parent = nullptr);
    void SetCharFilter(CharFilter filter) { charFilter_ = std::move(filter); }

    // Typing and pasting stop at `limit` characters; a longer text that the
    // program sets with SetWholeText is kept whole, and takes no further
    // characters until it is shorter than the limit.
    void SetTypingLimit(int limit);
    void SetWholeText(const QString &text);

    // The character a key press types, as a classic keyboard driver reports it:
    // Backspace is 8, Enter 13, Escape 27, Ctrl+letter a control character;
    // editing keys such as Delete, the arrows, Home and End type none.
    static std::optional<QChar> TypedCharacter(const QKeyEvent &event);

signals:
    void keyReleased(int keyCode);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void FollowTypingLimit();

    CharFilter charFilter_;
    int typingLimit_ = 0;
    bool enterPressedHere_ = false;
};
