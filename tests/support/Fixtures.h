#pragma once
// Small fixtures shared by the tests.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <sys/resource.h>

// The display the tests use where none records: what would be shown goes to
// standard error, so no test blocks on a message box.
void ReportErrorsOnStandardError();
// The answer where no test gives one: no, and the question goes to standard
// error.
void AnswerQuestionsNo();

// Records what the default error display shows while it lives.
class ErrorRecorder {
public:
    ErrorRecorder();
    ~ErrorRecorder();
    QStringList shown;
};

// Records the questions put to the user while it lives and gives them
// `answer`.
class QuestionRecorder {
public:
    explicit QuestionRecorder(bool answer);
    ~QuestionRecorder();
    QStringList asked;
};

// Sets the clock of the date and time functions while it lives.
class FixedClock {
public:
    explicit FixedClock(const QDateTime &now);
    ~FixedClock();
    void Set(const QDateTime &now) { now_ = now; }

private:
    QDateTime now_;
};

// A fresh, empty working directory while it lives.
class WorkingDirectory {
public:
    WorkingDirectory();
    ~WorkingDirectory();
    QString Path() const { return dir_.path(); }
    QString FilePath(const QString &name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Points the temporary directory (TMPDIR) at a fresh directory while it lives.
class TempDirOverride {
public:
    TempDirOverride() : hadPrevious_(qEnvironmentVariableIsSet("TMPDIR")), previous_(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(Path()));
    }
    ~TempDirOverride()
    {
        if (hadPrevious_)
            qputenv("TMPDIR", previous_);
        else
            qunsetenv("TMPDIR");
    }
    QString Path() const { return QDir(dir_.path()).canonicalPath(); }
    QString FilePath(const QString &name) const { return Path() + QLatin1Char('/') + name; }

private:
    QTemporaryDir dir_;
    bool hadPrevious_;
    QByteArray previous_;
};

QByteArray ReadFileBytes(const QString &path);
void WriteFileBytes(const QString &path, const QByteArray &bytes);

// Files this process creates may grow to `limit` bytes while it lives; a
// write beyond fails (instead of killing the process), as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit);
    ~FileSizeLimit();

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// The process's peak resident memory so far.
qint64 PeakMegabytes();

// Whether the build runs under the address sanitizer, which keeps freed
// memory aside: peak memory then says little.
constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
    __has_feature(address_sanitizer);
#else
    false;
#endif
