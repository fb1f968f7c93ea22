#include "support/Fixtures.h"

#include "app/widgets/ErrorDisplay.h"
#include "app/widgets/QuestionBox.h"
#include "util/MyFunctions.h"

#include <QFile>
#include <csignal>
#include <cstdio>

ErrorRecorder::ErrorRecorder()
{
    ErrorDisplay::SetDisplay([this](const QString &text) { shown.append(text); });
}

void ReportErrorsOnStandardError()
{
    ErrorDisplay::SetDisplay(
        [](const QString &text) { std::fprintf(stderr, "error display: %s\n", qPrintable(text)); });
}

void AnswerQuestionsNo()
{
    QuestionBox::SetAnswerer([](const QString &question) {
        std::fprintf(stderr, "question answered no: %s\n", qPrintable(question));
        return false;
    });
}

QuestionRecorder::QuestionRecorder(bool answer)
{
    QuestionBox::SetAnswerer([this, answer](const QString &question) {
        asked.append(question);
        return answer;
    });
}

QuestionRecorder::~QuestionRecorder() { AnswerQuestionsNo(); }

ErrorRecorder::~ErrorRecorder() { ReportErrorsOnStandardError(); }

FixedClock::FixedClock(const QDateTime &now) : now_(now)
{
    MyFunctions::SetClock([this] { return now_; });
}

FixedClock::~FixedClock() { MyFunctions::SetClock({}); }

WorkingDirectory::WorkingDirectory() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }

WorkingDirectory::~WorkingDirectory() { QDir::setCurrent(previous_); }

QByteArray ReadFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

FileSizeLimit::FileSizeLimit(rlim_t limit)
{
    getrlimit(RLIMIT_FSIZE, &previous_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = previous_;
    lowered.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &lowered);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
}

qint64 PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}
