#pragma once
// The errors that travel from a failing step to the default error display.
// Their texts are the ones the user sees, in the platform's wording.

#include <QString>
#include <exception>

class PembrookError : public std::exception {
public:
    explicit PembrookError(QString text) : text_(std::move(text)), utf8_(text_.toUtf8()) {}
    const QString &Text() const { return text_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString text_;
    QByteArray utf8_;
};

// A text that is no valid whole number ("'%s' is not a valid integer value").
class EConvertError : public PembrookError {
public:
    using PembrookError::PembrookError;
};

// A local file that could not be created, opened or written.
class EFileError : public PembrookError {
public:
    using PembrookError::PembrookError;
};

// The FTP server answered with a code the step does not accept; the text is
// the reply's text without the codes. A completion reply in the wrong place
// (one that fits no command, a transfer reported done before its data
// connection was made) is told in a text of its own that quotes the reply,
// code included, so that its success text never reads as the failure.
class EFtpReplyError : public PembrookError {
public:
    EFtpReplyError(int code, QString text) : PembrookError(std::move(text)), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

// The network failed: no connection, a lost connection, a wait that ran out.
class ENetworkError : public PembrookError {
public:
    using PembrookError::PembrookError;
};

// The work was stopped from another thread (the user cancelled it or closed
// the window). A network error, so that the connection it cut is closed.
class EStopped : public ENetworkError {
public:
    EStopped() : ENetworkError(QStringLiteral("Stopped")) {}
};
