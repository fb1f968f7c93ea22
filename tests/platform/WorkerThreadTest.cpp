// The worker thread on its own: pieces run one after another in the order
// given and off the giving thread; each end is reported on the context's
// thread with the error's text, and not at all once the context is gone;
// the destructor runs what was given before the thread ends. A question put
// from the worker is answered on the context's thread, and given up as a no
// once the asker abandons it.

#include "platform/WorkerThread.h"
#include "platform/Errors.h"
#include "support/TestRegistry.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class WorkerThreadTest : public QObject {
    Q_OBJECT

private slots:
    void piecesRunInOrderOffTheGivingThread()
    {
        QList<int> ran;
        std::mutex mutex;
        QList<QThread *> threads;
        QList<std::optional<QString>> ends;
        QObject context;
        {
            WorkerThread worker;
            for (int piece = 0; piece < 50; ++piece)
                worker.Run(
                    [&, piece] {
                        const std::lock_guard lock(mutex);
                        ran.append(piece);
                        threads.append(QThread::currentThread());
                    },
                    &context, [&](const std::optional<QString> &error) { ends.append(error); });
            QTRY_COMPARE_WITH_TIMEOUT(ends.size(), 50, 5000);
        }
        QList<int> expected;
        for (int piece = 0; piece < 50; ++piece)
            expected.append(piece);
        QCOMPARE(ran, expected);
        QVERIFY(!threads.contains(QThread::currentThread()));
        QCOMPARE(QSet<QThread *>(threads.begin(), threads.end()).size(), 1);
        QVERIFY(std::all_of(ends.begin(), ends.end(), [](const auto &error) { return !error; }));
    }

    // The end comes on the context's thread, with the text of the error
    // that ended the piece; a later piece runs all the same.
    void errorTextReachesTheContextsThread()
    {
        WorkerThread worker;
        QObject context;
        std::optional<QString> failed;
        QThread *reportedOn = nullptr;
        bool laterRan = false;
        worker.Run([] { throw ENetworkError(QStringLiteral("The server closed the connection")); }, &context,
                   [&](const std::optional<QString> &error) {
                       failed = error;
                       reportedOn = QThread::currentThread();
                   });
        worker.Run([&] { laterRan = true; }, &context, {});
        QTRY_VERIFY_WITH_TIMEOUT(failed.has_value(), 5000);
        QCOMPARE(*failed, QStringLiteral("The server closed the connection"));
        QCOMPARE(reportedOn, QThread::currentThread());
        QTRY_VERIFY_WITH_TIMEOUT(laterRan, 5000);
    }

    // A context that is gone hears nothing; the destructor still runs every
    // piece given before it.
    void goneContextHearsNothingAndQueuedWorkRuns()
    {
        std::atomic<int> ran = 0;
        bool reported = false;
        {
            WorkerThread worker;
            auto context = std::make_unique<QObject>();
            worker.Run(
                [&] {
                    QThread::msleep(100);
                    ++ran;
                },
                context.get(), [&](const std::optional<QString> &) { reported = true; });
            for (int piece = 0; piece < 5; ++piece)
                worker.Run([&] { ++ran; });
            context.reset();
        }
        QCOMPARE(ran.load(), 6);
        QCoreApplication::processEvents();
        QVERIFY(!reported);
    }

    void questionIsAskedOnTheContextsThread_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void questionIsAskedOnTheContextsThread()
    {
        QFETCH(bool, answer);
        WorkerThread worker;
        QObject context;
        std::atomic<bool> abandon = false;
        QThread *askedOn = nullptr;
        std::optional<bool> answered;
        worker.Run(
            [&] {
                answered = AskOnThreadOf(
                    &context,
                    [&] {
                        askedOn = QThread::currentThread();
                        return answer;
                    },
                    abandon);
            },
            &context, {});
        QTRY_VERIFY_WITH_TIMEOUT(answered.has_value(), 5000);
        QCOMPARE(*answered, answer);
        QCOMPARE(askedOn, QThread::currentThread());
    }

    // The window is going away while its question waits (its thread never
    // gets to it): the worker hears no within one slice and goes on.
    void abandonedQuestionIsANo()
    {
        WorkerThread worker;
        QObject context;
        std::atomic<bool> abandon = false;
        std::atomic<int> outcome = -1;  // -1 waiting, 0 no, 1 yes
        worker.Run([&] {
            outcome = AskOnThreadOf(
                          &context, [] { return true; }, abandon)
                          ? 1
                          : 0;
        });
        QThread::msleep(100);
        QCOMPARE(outcome.load(), -1);  // the question waits for this thread
        abandon = true;
        QElapsedTimer given;
        given.start();
        while (outcome.load() == -1 && given.elapsed() < 2000)
            QThread::msleep(5);  // no events: the question is never shown
        QCOMPARE(outcome.load(), 0);
        QVERIFY(given.elapsed() < 500);
    }

    // A question that fails throws where its answer is awaited.
    void failingQuestionThrowsOnTheWorker()
    {
        WorkerThread worker;
        QObject context;
        std::atomic<bool> abandon = false;
        std::optional<QString> error;
        worker.Run(
            [&] {
                AskOnThreadOf(
                    &context, []() -> bool { throw EFileError(QStringLiteral("No dialog")); }, abandon);
            },
            &context, [&](const std::optional<QString> &ended) { error = ended.value_or(QString()); });
        QTRY_VERIFY_WITH_TIMEOUT(error.has_value(), 5000);
        QCOMPARE(*error, QStringLiteral("No dialog"));
    }
};

PEMBROOK_TEST(WorkerThreadTest)
#include "WorkerThreadTest.moc"
