// A test build of the program whose start-up fails: the background picture of the diagram is
// handed in as bytes that no decoder accepts, so building the main window throws. Everything
// else is the shipped start-up routine, error net included.
#include "shell/pictures/Picture.h"
#include "shell/app/Startup.h"

#include <QByteArray>
#include <QString>

int main(int argc, char** argv)
{
    using teplobeh::Picture;
    teplobeh::StartupOptions options;
    options.pictures = [](const QString& name) {
        return name == QLatin1String("IMG") ? Picture::fromData(QByteArrayLiteral("garbage"), name)
                                            : Picture::fromResource(name);
    };
    return teplobeh::runApplication(argc, argv, options);
}
