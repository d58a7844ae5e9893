#pragma once

#include "ApparatusView.h"
#include "ControlAdapters.h"
#include "CycleModel.h"
#include "CycleParameters.h"
#include "DiagramLayer.h"
#include "Readouts.h"

#include <QTimer>
#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QSlider;
class QSoundEffect;
class LayerControl;
class PictureControl;
class TImage2;

// The main window: the p–V diagram, the cylinder, the settings, the commands and the read-outs.
// Every control event has one handler here, named after the control and the event; the
// handlers are public because they are the window's commands.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    void FormCreate(QObject* Sender);
    void trcT1Change(QObject* Sender);
    void trcT2Change(QObject* Sender);
    void trcVMaxChange(QObject* Sender);
    void trcSpeedChange(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Timer1Timer(QObject* Sender);
    void Image1Click(QObject* Sender);
    void FormCloseQuery(QObject* Sender);
    void Image3Click(QObject* Sender);
    void Image4Click(QObject* Sender);
    void Image21MouseEnter(QObject* Sender);
    void Image21MouseLeave(QObject* Sender);
    void Image22MouseEnter(QObject* Sender);
    void Image22MouseLeave(QObject* Sender);

    // Read access for tests and for the rest of the shell.
    const teplobeh::CycleParameters& parameters() const { return params_; }
    const teplobeh::CycleModel& model() const { return model_; }
    const teplobeh::DiagramLayer& diagram() const { return diagram_; }
    QTimer& timer1() { return Timer1; }
    // The commentary player, once the commentary has been asked for (null before).
    const QSoundEffect* commentary() const { return commentary_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    template <typename T> T* control(const char* name);
    void findControls();
    void connectHandlers();
    void setUpViews();
    void setTabOrder();
    void setSettingsEnabled(bool enabled);
    void repaintDiagram(const QRect& changed);
    void centreOnDesktop();
    [[noreturn]] static void endProcess();
    void keepFocusNear(QWidget* hadFocus, QWidget* next);

    // The controls that handlers touch, found by name after the layout is built.
    QSlider* trcT1 = nullptr;
    QSlider* trcT2 = nullptr;
    QSlider* trcVMax = nullptr;
    QSlider* trcSpeed = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    LayerControl* GRAF = nullptr;
    PictureControl* Image1 = nullptr;
    PictureControl* Kom = nullptr;
    PictureControl* KomNop = nullptr;
    PictureControl* KomCer = nullptr;
    PictureControl* KomCerNop = nullptr;
    TImage2* Image21 = nullptr;
    TImage2* Image22 = nullptr;
    QTimer Timer1;

    teplobeh::CycleParameters params_;
    teplobeh::CycleModel model_{params_};
    teplobeh::DiagramLayer diagram_;
    std::array<WidgetElement, 12> elements_;
    std::unique_ptr<teplobeh::ApparatusView> apparatus_;
    std::array<LabelText, 10> texts_;
    std::unique_ptr<teplobeh::Readouts> readouts_;
    QSoundEffect* commentary_ = nullptr;
    bool placed_ = false;  // centred once, when first shown; later showings keep the place
};
