// A test build of the program whose start-up fails: the background picture of the diagram is
// replaced by bytes that no decoder accepts, so building the main window throws. Everything
// else is the shipped start-up routine, error net included.
#include "Startup.h"
#include "Picture.h"

#include <QByteArray>
#include <QString>

int main(int argc, char** argv)
{
    return teplobeh::runApplication(argc, argv, [] {
        teplobeh::testing::overridePicture(QStringLiteral("IMG"), QByteArrayLiteral("garbage"));
    });
}
