#pragma once

#include <QWidget>

// The black backdrop over the whole desktop. It is the program's taskbar entry and the window
// whose closing ends the program; whenever it becomes active it hands the front to Form1.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    // Shows the backdrop maximised over the area spanned by all monitors.
    void showBackdrop();

    void FormActivate(QObject* Sender);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

extern TForm2* Form2;
