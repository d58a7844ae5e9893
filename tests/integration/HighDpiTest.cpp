// The real main window at a device pixel ratio of 2: twice the pixels in both directions,
// the diagram layer enlarged by pixel replication so that every pixel of it keeps one of its
// four exact colours, while pictures and text are drawn at the finer resolution.
#include "shell/widgets/HoverPictureButton.h"
#include "shell/widgets/LayerControl.h"
#include "shell/window/MainWindow.h"
#include "shell/widgets/PictureControl.h"
#include "WaitFor.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QBackingStore>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace teplobeh;

// Readable failures for the boxes compared below.
void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

namespace {

constexpr int scale = 2;
constexpr QSize windowSize(800, 598);
// The diagram layer control and its place in the window (96-ppi units).
constexpr QRect diagramRect(8, 24, 450, 550);
// The part of it above the cylinder, where nothing but the layer changes during a cycle: the
// strips reach down to layer row 379 and the curve two pixels further.
constexpr QRect diagramAboveCylinder(8, 24, 450, 430);

QImage grabOf(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool isLayerColour(QRgb c)
{
    const QRgb rgb = c & 0xFFFFFF;
    return rgb == 0xFFFFFF || rgb == 0xFF0000 || rgb == 0x0000FF || rgb == 0x000000;
}

// Whether the 2 x 2 block of device pixels that shows window pixel (x, y) is one colour.
bool blockIsUniform(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x * scale, y * scale);
    return image.pixel(x * scale + 1, y * scale) == c && image.pixel(x * scale, y * scale + 1) == c
        && image.pixel(x * scale + 1, y * scale + 1) == c;
}

int nonUniformBlocks(const QImage& image, const QRect& windowArea)
{
    int count = 0;
    for (int y = windowArea.top(); y <= windowArea.bottom(); ++y)
        for (int x = windowArea.left(); x <= windowArea.right(); ++x)
            count += blockIsUniform(image, x, y) ? 0 : 1;
    return count;
}

class HighDpiWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = std::make_unique<MainWindow>();
        window_->show();
        ASSERT_TRUE(waitFor([&] { return window_->isVisible(); }));
    }

    const MainWindowControls& controls() const { return window_->controls(); }

    std::unique_ptr<MainWindow> window_;
};

TEST_F(HighDpiWindow, WindowIsTwiceAsManyDevicePixelsWithTheLayoutIn96PpiUnits)
{
    ASSERT_DOUBLE_EQ(window_->devicePixelRatioF(), 2.0);
    EXPECT_EQ(window_->size(), windowSize);
    const QPixmap grab = window_->grab();
    EXPECT_EQ(grab.size(), windowSize * scale);
    EXPECT_DOUBLE_EQ(grab.devicePixelRatio(), 2.0);
    EXPECT_EQ(controls().diagramLayer->geometry(), diagramRect);
}

// On a scaled screen Qt repaints what each tick changes (the read-outs, the strip, the piston
// and the gas); what it leaves on the screen is what painting the whole window anew gives, at
// every stage of a cycle and at its end. A disabled track bar's scale comes out a shade
// lighter in a grab than on the screen, so the track bars are left out.
TEST_F(HighDpiWindow, ScreenShowsTheWindowAsPaintedAnewWhileTheCycleRuns)
{
    const auto withoutTrackBars = [&](QImage image) {
        image.setDevicePixelRatio(scale);
        QPainter blank(&image);
        for (const QSlider* bar : window_->findChildren<QSlider*>())
            blank.fillRect(bar->geometry(), Qt::black);
        return image;
    };
    // What the window system is handed: the window's backing store, in device pixels.
    const auto onScreen = [&] {
        QPaintDevice* const shown = window_->backingStore()->paintDevice();
        EXPECT_EQ(shown->devType(), QInternal::Image);
        return withoutTrackBars(static_cast<QImage*>(shown)->convertToFormat(QImage::Format_RGB32));
    };
    controls().startButton->click();
    QCoreApplication::processEvents();
    std::vector<int> differing;
    int ticks = 0;
    while (window_->cycleTimer().isActive() && ticks < 1000) {
        window_->advanceCycle();
        QCoreApplication::processEvents();
        if (++ticks % 40 != 0 && window_->cycleTimer().isActive())
            continue;
        // Paused, so that no tick of the timer comes between the two pictures.
        const bool running = window_->cycleTimer().isActive();
        if (running)
            window_->togglePause();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (onScreen() != withoutTrackBars(grabOf(*window_)))
            differing.push_back(ticks);
        if (running)
            window_->togglePause();
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(window_->cycleTimer().isActive());
    EXPECT_EQ(differing, std::vector<int>());
}

TEST_F(HighDpiWindow, DiagramPixelsKeepTheirFourColoursWhileTheCycleRuns)
{
    const QImage before = grabOf(*window_);

    controls().startButton->click();
    // A few ticks: the first red strips and the start of the curve.
    ASSERT_TRUE(waitFor([&] {
        const QString v = controls().volumeReadout->text();
        return v != QStringLiteral("0,10") && v != QStringLiteral("0.10");
    }));
    controls().pauseButton->click(); // the picture holds still
    const QImage after = grabOf(*window_);

    int changed = 0, red = 0, black = 0;
    const QRect area = diagramAboveCylinder;
    for (int y = area.top() * scale; y < (area.bottom() + 1) * scale; ++y) {
        for (int x = area.left() * scale; x < (area.right() + 1) * scale; ++x) {
            const QRgb now = after.pixel(x, y);
            if (now == before.pixel(x, y))
                continue;
            ++changed;
            // Whatever the layer changed is drawn in one of its colours, with no blend at the
            // edges of the strips and the curve.
            ASSERT_TRUE(isLayerColour(now)) << "device pixel " << x << "," << y << " is #" << std::hex
                                            << (now & 0xFFFFFF);
            ASSERT_TRUE(blockIsUniform(after, x / scale, y / scale))
                << "window pixel " << x / scale << "," << y / scale << " is not replicated";
            red += (now & 0xFFFFFF) == 0xFF0000 ? 1 : 0;
            black += (now & 0xFFFFFF) == 0x000000 ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 0);
    EXPECT_GT(red, 0) << "no red strip was drawn";
    EXPECT_GT(black, 0) << "no curve was drawn";
}

TEST_F(HighDpiWindow, TextAndPicturesUseTheFinerResolution)
{
    const QImage image = grabOf(*window_);
    const MainWindowControls& c = controls();
    // Text drawn at device resolution has edges inside 2 x 2 blocks; text drawn at 96 ppi and
    // enlarged would not. (A heading, a setting's text and a read-out.)
    auto* heading = window_->findChild<QLabel*>(QStringLiteral("largestVolumeHeading"));
    ASSERT_NE(heading, nullptr);
    const QWidget* const labels[] = {c.pressureReadout, heading, c.heaterTemperatureText};
    for (const QWidget* label : labels) {
        EXPECT_GT(nonUniformBlocks(image, label->geometry()), 0)
            << qPrintable(label->objectName()) << " looks enlarged";
    }
    // Pictures are resampled smoothly, not replicated. (These three lie clear of any label,
    // whose text would make the blocks uneven by itself.)
    const PictureControl* const pictures[] = {c.closeBox, c.commentaryPlay, c.commentaryStop};
    for (const PictureControl* picture : pictures) {
        EXPECT_GT(nonUniformBlocks(image, picture->geometry()), 0)
            << qPrintable(picture->objectName()) << " is blocky";
    }
}

// The lettered pictures come from their finer renderings on such a screen: the title, the
// commentary button and the diagram's background show exactly the pixels of NAME@2x.
TEST_F(HighDpiWindow, LetteredPicturesShowTheirFinerRendering)
{
    const QImage image = grabOf(*window_);
    const MainWindowControls& c = controls();
    const std::pair<const PictureControl*, const char*> pictures[] = {
        {c.titlePicture, "Image2"}, {c.commentaryPlay, "Kom"}};
    for (const auto& [control, name] : pictures) {
        SCOPED_TRACE(name);
        const QImage finer = teplobeh::Picture::fromResource(QString::fromLatin1(name)).imageFor(2.0);
        ASSERT_EQ(finer.size(), control->size() * 2);
        const QRect onScreen(control->geometry().topLeft() * 2, finer.size());
        // Where a control stacked above it (the title under the "P [MPa]" caption) covers it,
        // the screen shows that control instead.
        QRegion uncovered(control->geometry());
        const QObjectList& stacking = window_->children();
        for (qsizetype i = stacking.indexOf(control) + 1; i < stacking.size(); ++i) {
            if (auto* above = qobject_cast<QWidget*>(stacking.at(i)); above && above->isVisible())
                uncovered -= above->geometry();
        }
        const QImage shown = image.copy(onScreen);
        int compared = 0, differing = 0;
        for (int y = 0; y < finer.height(); ++y) {
            for (int x = 0; x < finer.width(); ++x) {
                if (!uncovered.contains(control->geometry().topLeft() + QPoint(x / 2, y / 2)))
                    continue;
                ++compared;
                differing += (shown.pixel(x, y) & 0xFFFFFF) != (finer.pixel(x, y) & 0xFFFFFF);
            }
        }
        EXPECT_GT(compared, finer.width() * finer.height() / 2);
        EXPECT_EQ(differing, 0) << "of " << compared << " pixels";
    }
}

// What a screen reader is told of the window: every box in the screen's device pixels, where
// its pointer and magnifier work, and a point there finds the control drawn under it, found
// the way Qt's AT-SPI bridge looks: from the application down, with the client's point.
TEST_F(HighDpiWindow, ScreenReadersMeasureInDevicePixels)
{
    const auto devicePixels = [](const QWidget* widget) {
        return QRect(widget->mapToGlobal(QPoint(0, 0)) * scale, widget->size() * scale);
    };
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window_.get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->rect(), devicePixels(window_.get()));
    int measured = 0;
    for (int i = 0; i < frame->childCount(); ++i) {
        QAccessibleInterface* child = frame->child(i);
        ASSERT_NE(child, nullptr);
        const auto* widget = qobject_cast<const QWidget*>(child->object());
        ASSERT_NE(widget, nullptr);
        if (!widget->isVisible())
            continue;
        EXPECT_EQ(child->rect(), devicePixels(widget)) << qPrintable(widget->objectName());
        ++measured;
    }
    EXPECT_GE(measured, 30) << "the window's controls are not all in the tree";

    // A push button, a setting, a read-out, a plain label and a picture button.
    const MainWindowControls& c = controls();
    const QWidget* const targets[] = {c.startButton, c.heaterTemperature, c.pressureReadout,
                                      window_->findChild<QLabel*>(QStringLiteral("heaterHeading")), c.closeBox};
    QAccessibleInterface* program = QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    ASSERT_NE(program, nullptr);
    for (const QWidget* target : targets) {
        ASSERT_NE(target, nullptr);
        const QPoint centre = devicePixels(target).center();
        QAccessibleInterface* found = nullptr;
        for (QAccessibleInterface* at = program->childAt(centre.x(), centre.y()); at;
             at = at->childAt(centre.x(), centre.y()))
            found = at;
        ASSERT_NE(found, nullptr) << "nothing at the centre of " << qPrintable(target->objectName());
        EXPECT_EQ(found->object(), target) << "at the centre of " << qPrintable(target->objectName()) << ": "
                                           << qPrintable(found->object()->objectName());
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
