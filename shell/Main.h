#pragma once

#include <QWidget>

// The main window: the p–V diagram, the cylinder, the settings, the commands and the read-outs.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
};
