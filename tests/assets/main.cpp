// The picture and font tests need a QGuiApplication; without a display they use the
// offscreen platform.
#include "shell/pictures/FontConfiguration.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The fonts as the program sets them up.
    teplobeh::useCarriedFontsOnly();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
