#include "platform/WorkerThread.h"

#include "platform/ErrorText.h"
#include "platform/StopRequest.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <future>
#include <memory>

WorkerThread::WorkerThread() : inside_(new QObject)
{
    thread_.setObjectName(QStringLiteral("FTP work"));
    inside_->moveToThread(&thread_);
    thread_.start();
}

WorkerThread::~WorkerThread()
{
    // Queued behind every piece given, so that all of them run first.
    QMetaObject::invokeMethod(
        inside_, [this] { thread_.quit(); }, Qt::QueuedConnection);
    thread_.wait();
    delete inside_;
}

void WorkerThread::Run(std::function<void()> work, QObject *context, Done done)
{
    QMetaObject::invokeMethod(
        inside_,
        [work = std::move(work), context = QPointer<QObject>(context), done = std::move(done)] {
            std::optional<QString> error = ErrorTextOf(work);
            if (context && done)
                QMetaObject::invokeMethod(
                    context, [done, error = std::move(error)] { done(error); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void WorkerThread::Run(std::function<void()> work) { Run(std::move(work), nullptr, {}); }

bool AskOnThreadOf(QObject *context, std::function<bool()> question, const std::atomic<bool> &abandon)
{
    // Shared, so that an answer that comes after the wait was given up has
    // somewhere to go.
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> answered = answer->get_future();
    QMetaObject::invokeMethod(
        context,
        [answer, question = std::move(question)] {
            try {
                answer->set_value(question());
            } catch (...) {
                answer->set_exception(std::current_exception());  // thrown where the answer is awaited
            }
        },
        Qt::QueuedConnection);
    while (answered.wait_for(std::chrono::milliseconds(StopRequest::SliceMilliseconds)) != std::future_status::ready)
        if (abandon.load())
            return false;
    return answered.get();
}
