// The claim of the single running copy, between this test and a helper process that claims the
// place as the program does (SingleInstanceHelper.cpp) in a private runtime directory: a later
// start is answered and the running copy comes to the front; beside a running copy that is
// frozen (SIGSTOP), on its way to its window or in its event loop, a start ends its claim in
// bounded time, runs on its own and leaves the frozen copy its place.

#include "shell/app/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

using namespace teplobeh;

namespace {

// What the brief of a start beside a frozen copy allows: a second, in all.
constexpr qint64 kStartBesideFrozenMs = 1000;
// More starts than the running copy's listen backlog takes: the later ones find it full.
constexpr int kStartsBesideFrozen = 12;

// The helper as the running copy: started, told apart by the lines it says, stopped and
// continued; ended on the way out whatever a check left it in.
class Copy {
public:
    explicit Copy(const QStringList& arguments = {})
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(TEPLOBEH_SINGLE_INSTANCE_HELPER), arguments);
    }
    ~Copy()
    {
        if (process_.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(process_.processId()), SIGCONT);
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    // Waits until the helper has said LINE COUNT times in all.
    bool said(const QByteArray& line, int count = 1, int timeoutMs = 10000)
    {
        QElapsedTimer waited;
        waited.start();
        while (times(line) < count) {
            const qint64 left = timeoutMs - waited.elapsed();
            if (left <= 0)
                return false;
            process_.waitForReadyRead(static_cast<int>(left));
        }
        return true;
    }
    int times(const QByteArray& line)
    {
        output_ += process_.readAllStandardOutput();
        return static_cast<int>(output_.split('\n').count(line));
    }
    void stop() { ::kill(static_cast<pid_t>(process_.processId()), SIGSTOP); }
    void resume() { ::kill(static_cast<pid_t>(process_.processId()), SIGCONT); }
    QProcess& process() { return process_; }

private:
    QProcess process_;
    QByteArray output_;
};

// A claim, timed.
struct Claim {
    std::unique_ptr<SingleInstance> instance;
    qint64 ms;
};
Claim timedClaim()
{
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<SingleInstance> instance = SingleInstance::claim();
    return {std::move(instance), clock.elapsed()};
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_;

    // The running copy's socket file (one in the runtime directory), by its inode: 0 if none.
    ino_t socketFile() const
    {
        const QStringList sockets = QDir(runtime_.path()).entryList({QStringLiteral("*.socket")}, QDir::System);
        if (sockets.size() != 1)
            return 0;
        struct stat status {};
        const QByteArray path = QFile::encodeName(runtime_.filePath(sockets.first()));
        return ::stat(path.constData(), &status) == 0 && S_ISSOCK(status.st_mode) ? status.st_ino : 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(runtime_.isValid());
        // Private to this test: no other copy of the program shares its place.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    }

    // This process claims the place; a start meanwhile waits until its event loop runs, is
    // answered, and this copy is asked to come to the front. Its socket goes with it.
    void firstStartClaimsAndAnswersTheNext()
    {
        auto first = SingleInstance::claim();
        QVERIFY(first->isFirst());
        QVERIFY(socketFile() != 0);
        QSignalSpy front(first.get(), &SingleInstance::frontWanted);
        Copy later;
        QVERIFY(front.wait(10000));
        QVERIFY(later.said("not first"));
        QVERIFY(later.process().waitForFinished(5000));
        QCOMPARE(later.process().exitCode(), 0);
        first.reset();
        QCOMPARE(socketFile(), ino_t(0));
    }

    void laterStartIsAnswered()
    {
        Copy running;
        QVERIFY(running.said("running"));
        const Claim later = timedClaim();
        QVERIFY(!later.instance->isFirst());
        QVERIFY2(later.ms < kStartBesideFrozenMs, qPrintable(QStringLiteral("%1 ms").arg(later.ms)));
        QVERIFY(running.said("front"));
    }

    // The running copy stopped in its event loop: each start ends its claim within a second,
    // runs on its own and leaves the socket file to the stopped copy, also once the backlog is
    // full. Continued, the copy is not brought to the front by the starts that gave up on it,
    // and answers the next one.
    void startBesideFrozenCopyRunsOnItsOwn()
    {
        Copy running;
        QVERIFY(running.said("running"));
        const ino_t place = socketFile();
        QVERIFY(place != 0);
        running.stop();
        QStringList times;
        for (int start = 1; start <= kStartsBesideFrozen; ++start) {
            const Claim beside = timedClaim();
            times << QStringLiteral("%1 ms").arg(beside.ms);
            QVERIFY2(beside.ms <= kStartBesideFrozenMs,
                     qPrintable(QStringLiteral("start %1 took %2 ms").arg(start).arg(beside.ms)));
            QVERIFY2(beside.instance->isFirst(), qPrintable(QStringLiteral("start %1 ended showing nothing").arg(start)));
            QCOMPARE(socketFile(), place);
        }
        qInfo("starts beside the frozen copy: %s", qPrintable(times.join(QStringLiteral(", "))));
        running.resume();
        // Until it has taken the waiting connections off its full backlog, a start still
        // finds it silent.
        std::unique_ptr<SingleInstance> after;
        QElapsedTimer continued;
        continued.start();
        do
            after = SingleInstance::claim();
        while (after->isFirst() && continued.elapsed() < 5000);
        QVERIFY(!after->isFirst());
        QVERIFY(running.said("front"));
        QTest::qWait(300);
        QCOMPARE(running.times("front"), 1);
        QCOMPARE(socketFile(), place);
    }

    // A start a moment after the first one, which is still on its way to its window, waits
    // for it and is answered.
    void startWaitsForCopyOnItsWay()
    {
        Copy starting({QStringLiteral("2000")});
        QVERIFY(starting.said("claimed"));
        const Claim later = timedClaim();
        QVERIFY(!later.instance->isFirst());
        QVERIFY(starting.said("front"));
    }

    // The first copy stopped on its way to its window, holding the lock: the start gives up
    // waiting for it in bounded time and runs on its own.
    void copyFrozenOnItsWayDoesNotHoldStartForever()
    {
        Copy starting({QStringLiteral("60000")});
        QVERIFY(starting.said("claimed"));
        starting.stop();
        const Claim later = timedClaim();
        QVERIFY2(later.instance->isFirst(), "the start ended showing nothing");
        QVERIFY2(later.ms < 15000, qPrintable(QStringLiteral("%1 ms").arg(later.ms)));
        qInfo("a start beside a copy stopped on its way to its window: %lld ms", later.ms);
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
