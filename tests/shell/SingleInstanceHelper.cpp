// The running copy for the single-instance test: claims the place as the program does and says
// so ("claimed", or "not first" and ends), then, given a number, spends that many milliseconds
// before its event loop runs (a copy on its way to its window), says "running" once the loop
// runs and "front" each time a later start asks it to come to the front.

#include "shell/app/SingleInstance.h"

#include <QGuiApplication>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

using namespace teplobeh;

namespace {

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
#if defined(__linux__)
    // Ends with the test, also when the test is killed while this copy is stopped.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    QGuiApplication application(argc, argv);
    const std::unique_ptr<SingleInstance> instance = SingleInstance::claim();
    if (!instance->isFirst()) {
        say("not first");
        return 0;
    }
    say("claimed");
    QObject::connect(instance.get(), &SingleInstance::frontWanted, [] { say("front"); });
    if (argc > 1)
        QThread::msleep(static_cast<unsigned long>(std::atol(argv[1])));
    QTimer::singleShot(0, [] { say("running"); });
    return QGuiApplication::exec();
}
