#pragma once
// How a piece of the session's work ended: its result, or the error that
// ended it, told apart from a stop the user asked for.

#include <QString>
#include <utility>
#include <variant>

struct SessionError {
    enum class Kind { Failed, Cancelled };
    Kind kind = Kind::Failed;
    QString text;  // what to show the user; empty for a cancel
};

template <class T>
class SessionResult {
public:
    SessionResult(T value) : outcome_(std::move(value)) {}
    SessionResult(SessionError error) : outcome_(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<T>(outcome_); }
    const T &Value() const { return std::get<T>(outcome_); }
    const SessionError &Error() const { return std::get<SessionError>(outcome_); }
    bool Cancelled() const { return !Ok() && Error().kind == SessionError::Kind::Cancelled; }

private:
    std::variant<T, SessionError> outcome_;
};
