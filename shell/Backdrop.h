#pragma once

#include <QPointer>
#include <QWidget>

// The black backdrop over the whole desktop. It is the program's taskbar entry and the window
// whose closing ends the program; whenever it becomes active it hands the front to the window
// it keeps in front, the main window.
class Backdrop : public QWidget {
    Q_OBJECT
public:
    explicit Backdrop(QWidget* parent = nullptr);

    // The window shown, raised and activated whenever the backdrop becomes active.
    void keepInFront(QWidget* window);
    // Shows the backdrop maximised over the area spanned by all monitors.
    void showBackdrop();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void bringFrontWindowForward();

    QPointer<QWidget> front_;
};
