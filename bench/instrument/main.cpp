// teplobeh-instrumented: the program as shipped, with the benchmarks' recorder watching it.
// With TEPLOBEH_INSTRUMENT_OUT naming a file, SIGUSR1 writes the recording there as JSON;
// without it the program runs unwatched.
#include "Recorder.h"
#include "shell/app/Startup.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    teplobeh::StartupOptions options;
    options.beforeWindows = [] {
        const QByteArray path = qgetenv("TEPLOBEH_INSTRUMENT_OUT");
        if (path.isEmpty())
            return;
        auto* recorder = new Recorder(QString::fromLocal8Bit(path), QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(recorder);
    };
    return teplobeh::runApplication(argc, argv, options);
}
