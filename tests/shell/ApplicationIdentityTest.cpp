// The application names its menu entry: Wayland compositors take the desktop file name as the
// window's application id, and docks find the entry's icon by it. On X11 the window class
// does the same (checked on the installed program by tests/integration/check_install.sh).
#include "shell/app/Application.h"

#include <QFile>
#include <QtTest>

class ApplicationIdentityTest : public QObject {
    Q_OBJECT
private slots:
    void namesTheInstalledMenuEntry()
    {
        const QString desktopFile = QGuiApplication::desktopFileName();
        QCOMPARE(desktopFile, QStringLiteral(TEPLOBEH_APP_ID));
        QVERIFY2(QFile::exists(QStringLiteral(TEPLOBEH_PACKAGING_DIR "/") + desktopFile
                               + QStringLiteral(".desktop")),
                 qPrintable(desktopFile + QStringLiteral(".desktop is not in packaging/")));
    }
};

int main(int argc, char** argv)
{
    teplobeh::Application application(argc, argv);
    ApplicationIdentityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ApplicationIdentityTest.moc"
