#pragma once

#include <QApplication>
#include <QString>

namespace teplobeh {

// The application object. It knows the program's title, shows the error box, and is the last
// net for an exception that escapes an event handler: the fault is shown once the event loop
// is free again, and the program survives it.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // The title of the taskbar entry and of the error box: the program file's name without
    // its directory, cut at the first full stop, first letter upper case, the rest lower case.
    static QString titleFromProgramPath(const QString& programPath);

    QString title() const { return title_; }

    // The standard error box: the message, the program's title as caption, an OK button.
    void showError(const QString& message);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    QString title_;
    bool showingError_ = false;
};

} // namespace teplobeh
