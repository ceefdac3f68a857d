// Colour science against published reference values of CAM16 / HCT and the tonal-spot
// scheme, and the theme's blending between schemes.
#include "material/color/cam16.h"
#include "material/color/color_math.h"
#include "material/color/color_scheme.h"
#include "material/color/hct.h"
#include "material/color/tonal_palette.h"
#include "material/theme/theme.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace material::color;

// CAM16 correlates of the sRGB primaries and white under the standard viewing conditions,
// as published with the CAM16-based HCT colour space.
struct CamCase {
    QRgb argb;
    double j, chroma, hue, m, s, q;
};

const CamCase kCamCases[] = {
    {0xFFFF0000, 46.445, 113.357, 27.408, 89.494, 91.889, 105.988},
    {0xFF00FF00, 79.331, 108.410, 142.139, 85.587, 78.604, 138.520},
    {0xFF0000FF, 25.465, 87.230, 282.788, 68.867, 93.674, 78.481},
    {0xFFFFFFFF, 100.0, 2.869, 209.492, 2.265, 12.068, 155.521},
    {0xFF000000, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
};

TEST(Cam16, MatchesPublishedCorrelates)
{
    for (const CamCase& c : kCamCases) {
        const Cam16 cam = Cam16::fromArgb(c.argb);
        SCOPED_TRACE(QString::number(c.argb, 16).toStdString());
        EXPECT_NEAR(cam.j, c.j, 0.002);
        EXPECT_NEAR(cam.chroma, c.chroma, 0.002);
        if (c.chroma > 0) {
            EXPECT_NEAR(cam.hue, c.hue, 0.002);
        }
        EXPECT_NEAR(cam.m, c.m, 0.002);
        EXPECT_NEAR(cam.s, c.s, 0.002);
        EXPECT_NEAR(cam.q, c.q, 0.002);
    }
}

TEST(Hct, ToneIsCieLightness)
{
    // L* of sRGB red from Y = 0.2126: 116 * cbrt(0.2126) - 16.
    EXPECT_NEAR(Hct::fromArgb(0xFFFF0000).tone(), 53.2329, 1e-3);
    EXPECT_NEAR(Hct::fromArgb(0xFF777777).tone(), 50.0, 0.2);
    EXPECT_EQ(argbFromLstar(100), qRgb(255, 255, 255));
}

TEST(Hct, SolvedColoursKeepHueAndToneAndRoundTrip)
{
    for (const QRgb argb : {0xFF4ECCA3u, 0xFF6750A4u, 0xFFB3261Eu, 0xFF00639Bu, 0xFFFFD700u}) {
        const Hct original = Hct::fromArgb(argb);
        // Asking for the colour's own hue, chroma and tone gives the colour back.
        EXPECT_EQ(Hct::from(original.hue(), original.chroma(), original.tone()).argb(),
                  qRgb(qRed(argb), qGreen(argb), qBlue(argb)));
        // An unreachable chroma gives the most colourful colour of that hue and tone.
        const Hct vivid = Hct::from(original.hue(), 200, original.tone());
        EXPECT_NEAR(vivid.tone(), original.tone(), 0.5);
        EXPECT_NEAR(vivid.hue(), original.hue(), 2.0);
        EXPECT_GE(vivid.chroma(), original.chroma() - 0.5);
    }
}

// Tones of the palette of pure blue (hue 282.788, chroma 87.230): most lie on the edge of
// the sRGB gamut, so they test the gamut search.
// The band colours of readings as text on light and on dark tiles: each reaches 4.5:1, keeps
// its hue, and one that already reads is kept as it is.
TEST(Hct, TextColoursReachTheContrastAtTheSameHue)
{
    const QRgb bands[] = {0xFF4CAF50, 0xFFFFEB3B, 0xFFFF9800, 0xFFF44336, 0xFF9C27B0, 0xFFB71C1C, 0xFF2196F3};
    const QRgb backgrounds[] = {0xFFFCF5D9, 0xFFFEF7FF, 0xFFE6E0E9, 0xFF36343B, 0xFF141218};
    for (const QRgb band : bands) {
        for (const QRgb background : backgrounds) {
            SCOPED_TRACE(QColor(band).name().toStdString() + " on " + QColor(background).name().toStdString());
            const QRgb text = withContrast(band, background, 4.5);
            EXPECT_GE(contrastRatio(text, background), 4.5);
            if (contrastRatio(band, background) >= 4.5) {
                EXPECT_EQ(text, band);
            }
            const double hueShift = std::abs(Hct::fromArgb(text).hue() - Hct::fromArgb(band).hue());
            EXPECT_LT(std::min(hueShift, 360 - hueShift), 12);
        }
    }
}

TEST(TonalPalette, BlueMatchesReference)
{
    const Hct blue = Hct::fromArgb(0xFF0000FF);
    const TonalPalette palette(blue.hue(), blue.chroma());
    const std::pair<int, QRgb> expected[] = {
        {0, 0xff000000},  {10, 0xff00006e}, {20, 0xff0001ac},  {30, 0xff0000ef}, {40, 0xff343dff},
        {50, 0xff5a64ff}, {60, 0xff7c84ff}, {70, 0xff9da3ff},  {80, 0xffbec2ff}, {90, 0xffe0e0ff},
        {95, 0xfff1efff}, {99, 0xfffffbff}, {100, 0xffffffff},
    };
    for (const auto& [tone, argb] : expected)
        EXPECT_EQ(palette.tone(tone), argb) << "tone " << tone;
}

TEST(ColorScheme, ErrorRolesAreTheStandardRedPalette)
{
    const ColorScheme light = ColorScheme::tonalSpot(QColor::fromRgba(0xFF4ECCA3), false);
    const ColorScheme dark = ColorScheme::tonalSpot(QColor::fromRgba(0xFF4ECCA3), true);
    EXPECT_EQ(light.error.rgb(), 0xFFBA1A1A);
    EXPECT_EQ(light.onError.rgb(), 0xFFFFFFFF);
    EXPECT_EQ(light.errorContainer.rgb(), 0xFFFFDAD6);
    EXPECT_EQ(light.onErrorContainer.rgb(), 0xFF93000A);
    EXPECT_EQ(dark.error.rgb(), 0xFFFFB4AB);
    EXPECT_EQ(dark.onError.rgb(), 0xFF690005);
    EXPECT_EQ(dark.errorContainer.rgb(), 0xFF93000A);
}

// The tonal-spot key colours of the seed: primary at chroma 36, secondary 16, tertiary 24 a
// sixth of the circle on, neutrals at 6 and 8, each role at its tone.
TEST(ColorScheme, TonalSpotOfTheSeed)
{
    const double seedHue = Hct::fromArgb(material::kSeedColor).hue();
    EXPECT_NEAR(seedHue, 170.75, 0.05);
    struct Role {
        const char* name;
        QColor ColorScheme::*member;
        double hue;
        double chroma;
        double lightTone;
        double darkTone;
    };
    const Role roles[] = {
        {"primary", &ColorScheme::primary, seedHue, 36, 40, 80},
        {"primaryContainer", &ColorScheme::primaryContainer, seedHue, 36, 90, 30},
        {"secondary", &ColorScheme::secondary, seedHue, 16, 40, 80},
        {"tertiary", &ColorScheme::tertiary, sanitizeDegrees(seedHue + 60), 24, 40, 80},
        {"surface", &ColorScheme::surface, seedHue, 6, 98, 6},
        {"surfaceContainerHighest", &ColorScheme::surfaceContainerHighest, seedHue, 6, 90, 22},
        {"outline", &ColorScheme::outline, seedHue, 8, 50, 60},
        {"onSurfaceVariant", &ColorScheme::onSurfaceVariant, seedHue, 8, 30, 80},
    };
    for (const bool dark : {false, true}) {
        const ColorScheme scheme = ColorScheme::tonalSpot(QColor::fromRgba(material::kSeedColor), dark);
        for (const Role& role : roles) {
            SCOPED_TRACE(std::string(role.name) + (dark ? " dark" : " light"));
            const Hct hct = Hct::fromArgb((scheme.*role.member).rgb());
            // 8-bit rounding moves hue and chroma a little, more so for greyish colours.
            EXPECT_NEAR(hct.tone(), dark ? role.darkTone : role.lightTone, 0.5);
            // The palette's chroma, or the most that sRGB holds at that hue and tone.
            const double reachable = Hct::from(role.hue, 200, hct.tone()).chroma();
            EXPECT_NEAR(hct.chroma(), std::min(role.chroma, reachable), 1.5);
            EXPECT_NEAR(hct.hue(), role.hue, role.chroma > 10 ? 2.0 : 6.0);
        }
    }
}

TEST(ColorScheme, AccentColourReplacesTheSeed)
{
    const auto [light, dark] = material::schemesForAccent(QColor(0x00, 0x63, 0x9B));
    EXPECT_NEAR(Hct::fromArgb(light.primary.rgb()).hue(), Hct::fromArgb(0xFF00639B).hue(), 2.0);
    EXPECT_FALSE(light.dark);
    EXPECT_TRUE(dark.dark);
    const auto [fallbackLight, fallbackDark] = material::schemesForAccent(std::nullopt);
    EXPECT_EQ(fallbackLight, ColorScheme::tonalSpot(QColor::fromRgba(material::kSeedColor), false));
    EXPECT_EQ(fallbackDark, ColorScheme::tonalSpot(QColor::fromRgba(material::kSeedColor), true));
}

TEST(Theme, BlendsToTheOtherSchemeIn200Ms)
{
    material::Theme& theme = material::Theme::instance();
    theme.setDark(true);
    QTest::qWait(300);
    ASSERT_EQ(theme.shown(), theme.darkScheme());

    QSignalSpy changes(&theme, &material::Theme::colorsChanged);
    theme.setDark(false);
    EXPECT_FALSE(theme.dark());
    QTest::qWait(100);
    EXPECT_NE(theme.shown().surface, theme.lightScheme().surface);
    EXPECT_NE(theme.shown().surface, theme.darkScheme().surface);
    QTest::qWait(200);
    EXPECT_EQ(theme.shown(), theme.lightScheme());
    EXPECT_GT(changes.count(), 2);
    theme.setDark(true);
    QTest::qWait(300);
}

} // namespace
