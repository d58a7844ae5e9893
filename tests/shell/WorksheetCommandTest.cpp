// The worksheet command (Ctrl+P and the ledger panel's button): before a cycle has ended it
// says so in the panel; after one it asks where to save, proposing the settings' name in the
// documents folder, and writes the PDF only to a file the user chose. The save dialog is a
// stand-in that records what it was offered and answers as the user would.

#include "MainWindowTestSupport.h"

#include "shell/widgets/LedgerPanel.h"
#include "shell/window/Backdrop.h"
#include "shell/window/LedgerSetup.h"

#include <QAction>
#include <QDirIterator>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace teplobeh;
using namespace window_test;

namespace {

struct SaveDialog {
    QStringList offered;  // the proposed paths, one per time the dialog was shown
    QString answer;       // empty: the user cancels
};

struct Program {
    Backdrop backdrop;
    MainWindow* window;
    LedgerPanel* panel;

    explicit Program(SaveDialog& dialog) : window(new MainWindow)
    {
        backdrop.hold(window);
        panel = offerLedgerPanel(backdrop, *window, WorksheetExport([&dialog](QWidget*, const QString& proposed) {
                                     dialog.offered << proposed;
                                     return dialog.answer;
                                 }));
        backdrop.setGeometry(0, 0, 1920, 1080);
        backdrop.show();
    }
    QAction* command() const { return window->commands()[Command::Worksheet]; }
};

// Every file under `dir`.
QStringList filesUnder(const QString& dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

class WorksheetCommandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A home of the test's own: its documents folder starts empty.
        QVERIFY(home_.isValid());
        qputenv("HOME", home_.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home_.path() + QStringLiteral("/.config")).toLocal8Bit());
        documents_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(documents_.startsWith(home_.path()));
    }

    void beforeACycleEndsItSaysOneMustRun()
    {
        SaveDialog dialog;
        Program p(dialog);
        QCOMPARE(p.command()->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
        QVERIFY(p.command()->isEnabled());
        p.command()->trigger();
        // The answer is in the panel, which the command opened.
        QVERIFY(p.window->commands()[Command::Ledger]->isChecked());
        QVERIFY(p.panel->isVisible());
        QVERIFY2(p.panel->worksheetNote()->text().contains(QStringLiteral("nejdřív spusťte cyklus")),
                 qPrintable(p.panel->worksheetNote()->text()));
        // Half a cycle is not a cycle; nor is a finished one whose settings were moved since.
        p.window->startCycle();
        tick(*p.window, 100);
        p.panel->worksheetButton()->click();
        runToEnd(*p.window);
        p.window->controls().coolerTemperature->setValue(800);
        p.command()->trigger();
        QVERIFY(dialog.offered.isEmpty());
        QVERIFY(filesUnder(home_.path()).isEmpty());
    }

    void afterACycle_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<bool>("byButton");
        QTest::newRow("cancelled, Ctrl+P") << false << false;
        QTest::newRow("cancelled, the panel's button") << false << true;
        QTest::newRow("saved, Ctrl+P") << true << false;
    }

    void afterACycle()
    {
        QFETCH(bool, chosen);
        QFETCH(bool, byButton);
        SaveDialog dialog;
        QTemporaryDir elsewhere;
        if (chosen)
            dialog.answer = elsewhere.filePath(QStringLiteral("list.pdf"));
        Program p(dialog);
        p.window->startCycle();
        QCOMPARE(runToEnd(*p.window), kDefaultCycleTicks);
        if (byButton) {
            p.window->commands()[Command::Ledger]->setChecked(true);
            QTest::mouseClick(p.panel->worksheetButton(), Qt::LeftButton);
        } else {
            p.backdrop.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&p.backdrop));
            QTest::keyClick(&p.backdrop, Qt::Key_P, Qt::ControlModifier);
        }
        // The settings' name, with the decimal comma of the Czech regional settings.
        QCOMPARE(dialog.offered, QStringList{documents_ + QStringLiteral("/teplobeh-list-T1-1200-T2-500-V2-0,40.pdf")});
        // Nothing is written without a file chosen, nor anywhere but there.
        QVERIFY(filesUnder(home_.path()).isEmpty());
        if (!chosen) {
            QVERIFY(filesUnder(elsewhere.path()).isEmpty());
            QVERIFY(p.panel->worksheetNote()->text().isEmpty());
            return;
        }
        QCOMPARE(filesUnder(elsewhere.path()), QStringList{dialog.answer});
        QFile pdf(dialog.answer);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray data = pdf.readAll();
        QVERIFY(data.startsWith("%PDF-"));
        QVERIFY(data.trimmed().endsWith("%%EOF"));
        QVERIFY(p.panel->worksheetNote()->text().contains(dialog.answer));
    }

private:
    QTemporaryDir home_;
    QString documents_;
};

QTEST_MAIN(WorksheetCommandTest)
#include "WorksheetCommandTest.moc"
