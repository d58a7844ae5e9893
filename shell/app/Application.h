#pragma once

#include <QApplication>
#include <QString>

namespace teplobeh {

// The application object. It knows the program's title and is the one place where an
// exception escaping an event handler is caught, shown to the user and survived.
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
