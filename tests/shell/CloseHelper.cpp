// Builds the main window, starts a cycle and the commentary, then asks the window to close
// ("close") or clicks its close box ("closebox"). The process must end there with status 0.

#include "Main.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString how = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("close");
    auto* form = new TForm1();
    form->show();
    form->Button1Click(form);
    form->Image3Click(form);
    QTimer::singleShot(400, form, [form, how] {
        if (how == QLatin1String("closebox"))
            form->Image1Click(form);
        else
            form->close();
        std::printf("returned from the close\n");
    });
    const int status = QApplication::exec();
    std::printf("event loop returned %d\n", status);
    return 3;
}
