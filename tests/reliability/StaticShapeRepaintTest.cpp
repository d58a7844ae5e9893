// A filled shape without an outline repaints only what it gains when it grows (the moving gas,
// every tick). What the screen shows must still be exactly the shape at its new size: read back
// from the window's backing store, which the off-screen platform hands out as the screen.

#include "shell/widgets/ShapeControl.h"
#include "shell/pictures/WindowColour.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using namespace teplobeh;

namespace {

const QColor background(teplobeh::kWindowColour);
const QColor silver(192, 192, 192);

class StaticShapeRepaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setFixedSize(300, 100);
        QPalette colours = window.palette();
        colours.setColor(QPalette::Window, background);
        window.setPalette(colours);
        window.setAutoFillBackground(true);
        gas = new ShapeControl(&window);
        gas->setFill(silver);
        gas->setPen(ShapeControl::Pen::None);
        gas->setGeometry(10, 10, 150, 50);
        window.show();
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    QImage screen() const
    {
        return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage();
    }

    // Every pixel of the window is the shape's colour inside its geometry, the window's outside.
    void expectShows(const QRect& shape)
    {
        const QImage shown = screen();
        ASSERT_EQ(shown.size(), window.size());
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor want = shape.contains(x, y) ? silver : background;
                ASSERT_EQ(QColor(shown.pixel(x, y)), want) << "at " << x << "," << y;
            }
    }

    QWidget window;
    ShapeControl* gas = nullptr;
};

TEST_F(StaticShapeRepaint, GrowingAndShrinkingLeaveNoStaleOrMissingPixels)
{
    expectShows(QRect(10, 10, 150, 50));
    for (int width : {154, 246, 120, 5, 1, 200}) {
        gas->resize(width, 50);
        settle();
        expectShows(QRect(10, 10, width, 50));
    }
}

TEST_F(StaticShapeRepaint, AnOutlinedShapeIsRedrawnWholeWhenResized)
{
    gas->setPen(ShapeControl::Pen::Solid, Qt::black);
    EXPECT_FALSE(gas->testAttribute(Qt::WA_StaticContents));
    gas->setPen(ShapeControl::Pen::None);
    EXPECT_TRUE(gas->testAttribute(Qt::WA_StaticContents));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
