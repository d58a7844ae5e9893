#include "Main.h"

#include "Application.h"

#include "Accessibility.h"
#include "AppError.h"
#include "LayerControl.h"
#include "MainLayout.h"
#include "Obrazky.h"
#include "PictureControl.h"
#include "pictures/Picture.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSoundEffect>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

constexpr int kClientWidth = 800;
constexpr int kClientHeight = 598;
// The window colour, a light cream that is also the background of every picture, so that the
// pictures blend into the window. Kept as the Windows colour value (0x00BBGGRR) it is known by.
constexpr unsigned kWindowColourValue = 15726583;
const QColor kWindowColour(kWindowColourValue & 0xffu, (kWindowColourValue >> 8) & 0xffu,
                           (kWindowColourValue >> 16) & 0xffu);  // (247, 247, 239)
// The window's default font, used by the buttons, the track bars and the speed heading.
constexpr int kDefaultFontPixels = 11;
// One tick of the animation.
constexpr int kTickMilliseconds = 10;

const char* const kCommentary = "qrc:/sounds/AUDIO1.wav";
const char* const kPause = "Pauza";
const char* const kContinue = "Pokračovat";

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Form1"));
    setFixedSize(kClientWidth, kClientHeight);
    teplobeh::loadEmbeddedFonts();
    QFont windowFont(teplobeh::defaultFontFamily());
    windowFont.setPixelSize(kDefaultFontPixels);
    setFont(windowFont);

    layout::buildControls(this, mainWindowLayout());
    findControls();
    setUpViews();
    connectHandlers();
    setTabOrder();
    // Names and values for screen readers; hints stay off, these are not tooltips.
    teplobeh::setUpAccessibility(this);

    Timer1.setInterval(kTickMilliseconds);
    Timer1.setTimerType(Qt::PreciseTimer);

    // As on the original platform, a fault inside the creation handler is reported and the
    // window is still built; only a failure to build the controls aborts the start-up.
    try {
        FormCreate(this);
    } catch (const std::exception& error) {
        auto* app = qobject_cast<teplobeh::Application*>(QCoreApplication::instance());
        if (!app)
            throw;
        app->showError(QString::fromUtf8(error.what()));
    }
}

TForm1::~TForm1() = default;

template <typename T> T* TForm1::control(const char* name)
{
    T* found = findChild<T*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    // Only a broken layout table gets here; the start-up error net shows it.
    if (!found)
        throw teplobeh::AppError(std::string("The main window has no control ") + name + ".");
    return found;
}

void TForm1::findControls()
{
    trcT1 = control<QSlider>("trcT1");
    trcT2 = control<QSlider>("trcT2");
    trcVMax = control<QSlider>("trcVMax");
    trcSpeed = control<QSlider>("trcSpeed");
    Button1 = control<QPushButton>("Button1");
    Button2 = control<QPushButton>("Button2");
    Button3 = control<QPushButton>("Button3");
    GRAF = control<LayerControl>("GRAF");
    Image1 = control<PictureControl>("Image1");
    Kom = control<PictureControl>("Kom");
    KomNop = control<PictureControl>("KomNop");
    KomCer = control<PictureControl>("KomCer");
    KomCerNop = control<PictureControl>("KomCerNop");
    Image21 = control<TImage2>("Image21");
    Image22 = control<TImage2>("Image22");
}

void TForm1::setUpViews()
{
    const char* const elementNames[] = {"Shape4", "plyn", "pist", "Shape1", "Shape2", "Shape3",
        "Zaklopka1", "Zaklopka3", "Zaklopka2", "Zaklopka4", "sipkar", "sipkal"};
    for (std::size_t i = 0; i < elements_.size(); ++i)
        elements_[i] = WidgetElement(control<QWidget>(elementNames[i]));
    apparatus_ = std::make_unique<teplobeh::ApparatusView>(teplobeh::ApparatusElements{
        .restingGas = &elements_[0],
        .movingGas = &elements_[1],
        .piston = &elements_[2],
        .v1Mark = &elements_[3],
        .v2MarkCylinder = &elements_[4],
        .v2MarkDiagram = &elements_[5],
        .heaterClosed = &elements_[6],
        .heaterOpen = &elements_[7],
        .coolerClosed = &elements_[8],
        .coolerOpen = &elements_[9],
        .heatInArrow = &elements_[10],
        .heatOutArrow = &elements_[11],
    });

    const char* const textNames[] = {"lblT1", "lblT2", "lblV2", "txtT", "txtV", "txtP", "txtW",
        "txtVys1", "txtVys2", "txtVys3"};
    for (std::size_t i = 0; i < texts_.size(); ++i)
        texts_[i] = LabelText(control<QLabel>(textNames[i]));
    readouts_ = std::make_unique<teplobeh::Readouts>(teplobeh::ReadoutTargets{
        .lblT1 = &texts_[0],
        .lblT2 = &texts_[1],
        .lblV2 = &texts_[2],
        .txtT = &texts_[3],
        .txtV = &texts_[4],
        .txtP = &texts_[5],
        .txtW = &texts_[6],
        .txtVys1 = &texts_[7],
        .txtVys2 = &texts_[8],
        .txtVys3 = &texts_[9],
    });

    GRAF->setSource([this]() -> const QImage& { return diagram_.shownImage(); });
}

void TForm1::connectHandlers()
{
    // valueChanged is delivered directly: a position set from code runs its handler before
    // the setter returns, which the snapping, the T1/T2 coupling and Reset rely on.
    connect(trcT1, &QSlider::valueChanged, this, [this] { trcT1Change(trcT1); });
    connect(trcT2, &QSlider::valueChanged, this, [this] { trcT2Change(trcT2); });
    connect(trcVMax, &QSlider::valueChanged, this, [this] { trcVMaxChange(trcVMax); });
    connect(trcSpeed, &QSlider::valueChanged, this, [this] { trcSpeedChange(trcSpeed); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(Button2); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(Button3); });
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(&Timer1); });
    connect(Image1, &PictureControl::clicked, this, [this] { Image1Click(Image1); });
    connect(Image21, &PictureControl::clicked, this, [this] { Image3Click(Image21); });
    connect(Image22, &PictureControl::clicked, this, [this] { Image4Click(Image22); });
    Image21->OnMouseEnter = [this](QObject* sender) { Image21MouseEnter(sender); };
    Image21->OnMouseLeave = [this](QObject* sender) { Image21MouseLeave(sender); };
    Image22->OnMouseEnter = [this](QObject* sender) { Image22MouseEnter(sender); };
    Image22->OnMouseLeave = [this](QObject* sender) { Image22MouseLeave(sender); };
}

void TForm1::setTabOrder()
{
    QWidget* const order[] = {trcT1, trcT2, Button1, trcVMax, Button2, Button3, trcSpeed};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // Given now, the focus is where it should be as soon as the window first becomes active.
    trcT1->setFocus(Qt::OtherFocusReason);
}

void TForm1::setSettingsEnabled(bool enabled)
{
    trcT1->setEnabled(enabled);
    trcT2->setEnabled(enabled);
    trcVMax->setEnabled(enabled);
}

void TForm1::repaintDiagram(const QRect& changed)
{
    if (!changed.isEmpty())
        GRAF->update(changed);
}

void TForm1::FormCreate(QObject*)
{
    // Qt composes every repaint of a widget off-screen and copies it whole to the screen, so
    // the window is double-buffered without being asked.
    repaintDiagram(diagram_.prepare());
    apparatus_->prepare();
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kWindowColour);
    setPalette(colours);
    setAutoFillBackground(true);
    params_.applySpeedLevel(teplobeh::CycleParameters::kDefaultSpeedLevel);
    trcT1Change(trcT1);
}

void TForm1::trcT1Change(QObject*)
{
    const int T1 = params_.applyT1(trcT1->value());
    if (T1 != trcT1->value())
        trcT1->setValue(T1);
    readouts_->showT1(T1);
    repaintDiagram(diagram_.showStartDot(T1));
    readouts_->showStartValues(T1, teplobeh::startingPressure(T1));
}

void TForm1::trcT2Change(QObject*)
{
    const int T2 = params_.applyT2(trcT2->value());
    if (T2 != trcT2->value())
        trcT2->setValue(T2);
    readouts_->showT2(T2);
}

void TForm1::trcVMaxChange(QObject*)
{
    params_.applyV2Position(trcVMax->value());
    apparatus_->placeV2Marks(params_.V2Position);
    readouts_->showV2(params_.V2Position);
}

void TForm1::trcSpeedChange(QObject*)
{
    params_.applySpeedLevel(trcSpeed->value());
}

void TForm1::Button1Click(QObject*)
{
    QWidget* const hadFocus = focusWidget();
    const float p0 = model_.startCycle();
    diagram_.beginCycle(p0);
    setSettingsEnabled(false);
    Button1->setEnabled(false);
    Button2->setEnabled(true);
    keepFocusNear(hadFocus, Button2);
    apparatus_->showStart();
    readouts_->showStart();
    repaintDiagram(diagram_.clear());
    Timer1.start();
}

void TForm1::Button2Click(QObject*)
{
    if (Timer1.isActive()) {
        Button2->setText(QString::fromUtf8(kContinue));
        Timer1.stop();
    } else {
        Button2->setText(QString::fromUtf8(kPause));
        Timer1.start();
    }
}

void TForm1::Button3Click(QObject*)
{
    apparatus_->showReset();
    // Each bar that moves runs its own handler before the next one is set.
    trcT1->setValue(teplobeh::CycleParameters::kDefaultT1);
    trcT2->setValue(teplobeh::CycleParameters::kDefaultT2);
    trcVMax->setValue(teplobeh::CycleParameters::kDefaultV2Position);
    // Bars already at their defaults ran nothing; this makes the model side hold regardless.
    params_.resetParameters();
    Timer1.stop();
    setSettingsEnabled(true);
    readouts_->showReset();
    trcT1Change(trcT1);
    Button1->setEnabled(true);
    Button2->setEnabled(false);
    Button2->setText(QString::fromUtf8(kPause));
}

void TForm1::Timer1Timer(QObject*)
{
    const teplobeh::TickReport report = model_.tick();
    repaintDiagram(diagram_.showTick(report, model_.V1(), model_.V2()));
    apparatus_->showTick(report);
    readouts_->showTick(report);
    if (report.cycleFinished) {
        QWidget* const hadFocus = focusWidget();
        Timer1.stop();
        setSettingsEnabled(true);
        Button2->setEnabled(false);
        Button1->setEnabled(true);
        keepFocusNear(hadFocus, Button1);
    }
}

void TForm1::keepFocusNear(QWidget* hadFocus, QWidget* next)
{
    // Qt passes the focus of a control being disabled along the tab order, where it lands on
    // Reset: a stray Space would then abandon the cycle. The command that comes next is the
    // better place for it.
    if (hadFocus != nullptr && !hadFocus->isEnabled())
        next->setFocus(Qt::OtherFocusReason);
}

void TForm1::endProcess()
{
    // At once and with status 0: no destructors, no exit handlers of libraries with threads
    // still running (the sound output), nothing that could fail on the way out.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(0);
}

void TForm1::Image1Click(QObject*)
{
    endProcess();
}

void TForm1::FormCloseQuery(QObject*)
{
    endProcess();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    event->ignore();
    FormCloseQuery(this);
}

void TForm1::Image3Click(QObject*)
{
    // Made on first use, so a program whose commentary is never played never opens the sound
    // output. Without a sound device it plays silently and says nothing.
    if (!commentary_) {
        commentary_ = new QSoundEffect(this);
        commentary_->setSource(QUrl(QString::fromLatin1(kCommentary)));
    }
    commentary_->stop();
    commentary_->play();
}

void TForm1::Image4Click(QObject*)
{
    if (commentary_)
        commentary_->stop();
}

void TForm1::Image21MouseEnter(QObject*)
{
    Image21->setPicture(*KomCer->picture());
}

void TForm1::Image21MouseLeave(QObject*)
{
    Image21->setPicture(*Kom->picture());
}

void TForm1::Image22MouseEnter(QObject*)
{
    Image22->setPicture(*KomCerNop->picture());
}

void TForm1::Image22MouseLeave(QObject*)
{
    Image22->setPicture(*KomNop->picture());
}

void TForm1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        readouts_->refreshDecimalSeparator();
    QWidget::changeEvent(event);
}

void TForm1::centreOnDesktop()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The desktop is the area spanned by all monitors together.
    const QRect desktop = screen->virtualGeometry();
    const int left = std::max(0, (desktop.width() - kClientWidth) / 2);
    const int top = std::max(0, (desktop.height() - kClientHeight) / 2);
    move(desktop.topLeft() + QPoint(left, top));
}

void TForm1::showEvent(QShowEvent* event)
{
    // Sent before the window is mapped, so it appears in its place at once.
    if (!placed_) {
        placed_ = true;
        centreOnDesktop();
    }
    QWidget::showEvent(event);
}
