#pragma once
// Blocking work (the FTP transfers) done on a thread of its own, one piece
// after another in the order given, so that the thread that gives it, the
// window's, stays free to draw and to take input. Objects the work creates
// (sockets) belong to that thread and are used only there.

#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <optional>

class QObject;

class WorkerThread {
public:
    WorkerThread();
    // Runs the pieces already given, then ends the thread.
    ~WorkerThread();
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    // What a piece's end reports: the text of the error that ended it,
    // nothing when it ran to its end.
    using Done = std::function<void(const std::optional<QString> &error)>;
    // `done` runs on `context`'s thread, and not at all once `context` is
    // gone.
    void Run(std::function<void()> work, QObject *context, Done done);
    void Run(std::function<void()> work);

private:
    QThread thread_;
    QObject *inside_;  // lives on thread_: the pieces are delivered to it
};

// For work on another thread that must ask the user: runs `question` on
// `context`'s thread and waits for its answer. Gives false, without waiting
// further, once `abandon` is set (the window is going away).
bool AskOnThreadOf(QObject *context, std::function<bool()> question, const std::atomic<bool> &abandon);
