// The program's own fontconfig configuration: it must leave fontconfig nothing but the carried
// faces, and render them with the settings it gives them.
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

// The rendering Qt reads back for each carried face: antialiased, slight hinting, the default
// LCD filter, and a regular face emboldened only where bold is asked for, whatever the
// machine's own fontconfig says.
TEST(FontConfiguration, RendersTheCarriedFacesAsTheProgramSetsThemUp)
{
    ConfigPtr carried = carriedConfiguration();
    const std::string fonts = TEPLOBEH_FONT_DIR;
    struct Case {
        const char* file;
        const char* family;
        double pixelSize;
        int weight;
        bool emboldened;
    };
    // The sizes the window's labels use, small and large, and a bold request.
    const Case cases[] = {
        {"LiberationSans-Regular.ttf", "Liberation Sans", 11, FC_WEIGHT_REGULAR, false},
        {"LiberationSans-Regular.ttf", "Liberation Sans", 13, FC_WEIGHT_BOLD, true},
        {"LiberationSansNarrow-Regular.ttf", "Liberation Sans Narrow", 16, FC_WEIGHT_REGULAR, false},
        {"LiberationSansNarrow-Regular.ttf", "Liberation Sans Narrow", 21, FC_WEIGHT_REGULAR, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.pixelSize) + " px, weight " +
                     std::to_string(c.weight));
        PatternPtr font = match(carried.get(), fonts + "/" + c.file, c.family, c.pixelSize, c.weight);
        ASSERT_TRUE(font);
        FcBool antialias = FcFalse, embolden = FcFalse;
        int hintStyle = -1, lcdFilter = -1;
        EXPECT_EQ(FcPatternGetBool(font.get(), FC_ANTIALIAS, 0, &antialias), FcResultMatch);
        EXPECT_TRUE(antialias);
        EXPECT_EQ(FcPatternGetInteger(font.get(), FC_HINT_STYLE, 0, &hintStyle), FcResultMatch);
        EXPECT_EQ(hintStyle, FC_HINT_SLIGHT);
        EXPECT_EQ(FcPatternGetInteger(font.get(), FC_LCD_FILTER, 0, &lcdFilter), FcResultMatch);
        EXPECT_EQ(lcdFilter, FC_LCD_DEFAULT);
        FcPatternGetBool(font.get(), FC_EMBOLDEN, 0, &embolden);
        EXPECT_EQ(bool(embolden), c.emboldened);
    }
}
