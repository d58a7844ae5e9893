// The program's own fontconfig configuration: it must leave fontconfig nothing but the carried
// faces, and render them with the same settings as the system's configuration would.
#include "shell/pictures/FontConfiguration.h"
#include "shell/pictures/Picture.h"

#include <QFontDatabase>
#include <QSet>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using ConfigPtr = std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)>;
using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

ConfigPtr carriedConfiguration()
{
    ConfigPtr config(FcConfigCreate(), &FcConfigDestroy);
    EXPECT_TRUE(FcConfigParseAndLoadFromMemory(
        config.get(), reinterpret_cast<const FcChar8*>(teplobeh::carriedFontsConfiguration()), FcTrue));
    EXPECT_TRUE(FcConfigBuildFonts(config.get()));
    return config;
}

// What Qt reads back from fontconfig's match to set up a face's rendering.
constexpr const char* kRenderingProperties[] = {
    FC_ANTIALIAS, FC_HINTING, FC_HINT_STYLE, FC_AUTOHINT, FC_LCD_FILTER, FC_RGBA, FC_EMBOLDEN,
    FC_EMBEDDED_BITMAP,
};

// The match Qt asks for: the face's file, its family and the pixel size.
PatternPtr match(FcConfig* config, const std::string& file, const char* family, double pixelSize, int weight)
{
    EXPECT_TRUE(FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str())));
    PatternPtr pattern(FcPatternCreate(), &FcPatternDestroy);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern.get(), FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str()));
    FcPatternAddInteger(pattern.get(), FC_INDEX, 0);
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixelSize);
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    return PatternPtr(FcFontMatch(config, pattern.get(), &result), &FcPatternDestroy);
}

} // namespace

TEST(FontConfiguration, LeavesOnlyTheCarriedFaces)
{
    // main() set the configuration up before the application, as the program does.
    teplobeh::loadEmbeddedFonts();
    // Qt lists its generic families whatever the configuration holds.
    QStringList families = QFontDatabase::families();
    families.removeIf([](const QString& family) {
        return family == "Sans Serif" || family == "Serif" || family == "Monospace";
    });
    EXPECT_EQ(QSet<QString>(families.begin(), families.end()),
              QSet<QString>({teplobeh::narrowFontFamily(), teplobeh::arialFontFamily()}))
        << families.join(", ").toStdString();
}

TEST(FontConfiguration, RendersTheCarriedFacesAsTheSystemWould)
{
    ConfigPtr system(FcInitLoadConfigAndFonts(), &FcConfigDestroy);
    ASSERT_TRUE(system);
    ConfigPtr carried = carriedConfiguration();
    const std::string fonts = TEPLOBEH_FONT_DIR;
    struct Case {
        const char* file;
        const char* family;
        double pixelSize;
        int weight;
    };
    // The sizes the window's labels use, small and large, and a bold request, for which the
    // system's rules would embolden a regular face.
    const Case cases[] = {
        {"LiberationSans-Regular.ttf", "Liberation Sans", 11, FC_WEIGHT_REGULAR},
        {"LiberationSans-Regular.ttf", "Liberation Sans", 13, FC_WEIGHT_BOLD},
        {"LiberationSansNarrow-Regular.ttf", "Liberation Sans Narrow", 16, FC_WEIGHT_REGULAR},
        {"LiberationSansNarrow-Regular.ttf", "Liberation Sans Narrow", 21, FC_WEIGHT_REGULAR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.pixelSize) + " px, weight " +
                     std::to_string(c.weight));
        const std::string file = fonts + "/" + c.file;
        PatternPtr expected = match(system.get(), file, c.family, c.pixelSize, c.weight);
        PatternPtr actual = match(carried.get(), file, c.family, c.pixelSize, c.weight);
        ASSERT_TRUE(expected && actual);
        for (const char* property : kRenderingProperties) {
            FcValue want{}, got{};
            const FcResult wantResult = FcPatternGet(expected.get(), property, 0, &want);
            const FcResult gotResult = FcPatternGet(actual.get(), property, 0, &got);
            EXPECT_EQ(gotResult, wantResult) << property;
            if (wantResult == FcResultMatch && gotResult == FcResultMatch) {
                EXPECT_TRUE(FcValueEqual(got, want)) << property;
            }
        }
    }
}
