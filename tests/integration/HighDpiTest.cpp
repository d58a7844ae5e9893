// The real main window at a device pixel ratio of 2: twice the pixels in both directions,
// the diagram layer enlarged by pixel replication so that every pixel of it keeps one of its
// four exact colours, while pictures and text are drawn at the finer resolution.
#include "Main.h"
#include "WaitFor.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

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
        form_ = std::make_unique<TForm1>();
        form_->show();
        ASSERT_TRUE(waitFor([&] { return form_->isVisible(); }));
    }

    QWidget* child(const char* objectName)
    {
        return form_->findChild<QWidget*>(QString::fromLatin1(objectName));
    }

    std::unique_ptr<TForm1> form_;
};

TEST_F(HighDpiWindow, WindowIsTwiceAsManyDevicePixelsWithTheLayoutIn96PpiUnits)
{
    ASSERT_DOUBLE_EQ(form_->devicePixelRatioF(), 2.0);
    EXPECT_EQ(form_->size(), windowSize);
    const QPixmap grab = form_->grab();
    EXPECT_EQ(grab.size(), windowSize * scale);
    EXPECT_DOUBLE_EQ(grab.devicePixelRatio(), 2.0);
    QWidget* graf = child("GRAF");
    ASSERT_NE(graf, nullptr);
    EXPECT_EQ(graf->geometry(), diagramRect);
}

TEST_F(HighDpiWindow, DiagramPixelsKeepTheirFourColoursWhileTheCycleRuns)
{
    const QImage before = grabOf(*form_);

    QWidget* start = child("Button1");
    ASSERT_NE(start, nullptr);
    QMetaObject::invokeMethod(start, "click");
    // A few ticks: the first red strips and the start of the curve.
    QWidget* volume = child("txtV");
    ASSERT_TRUE(waitFor([&] {
        const QString v = volume->property("text").toString();
        return v != QStringLiteral("0,10") && v != QStringLiteral("0.10");
    }));
    QMetaObject::invokeMethod(child("Button2"), "click"); // pause: the picture holds still
    const QImage after = grabOf(*form_);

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
    const QImage image = grabOf(*form_);
    // Text drawn at device resolution has edges inside 2 x 2 blocks; text drawn at 96 ppi and
    // enlarged would not.
    for (const char* text : {"txtP", "Label3", "lblT1"}) {
        QWidget* label = child(text);
        ASSERT_NE(label, nullptr) << text;
        EXPECT_GT(nonUniformBlocks(image, label->geometry()), 0) << text << " looks enlarged";
    }
    // Pictures are resampled smoothly, not replicated. (These three lie clear of any label,
    // whose text would make the blocks uneven by itself.)
    for (const char* picture : {"Image1", "Image21", "Image22"}) {
        QWidget* control = child(picture);
        ASSERT_NE(control, nullptr) << picture;
        EXPECT_GT(nonUniformBlocks(image, control->geometry()), 0) << picture << " is blocky";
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
