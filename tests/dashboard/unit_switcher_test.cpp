/*
 * Loads a preview page that holds the unit switcher chip, hands it a unit map built by unit(), and
 * checks the chip's label, its type icon and the tap count the preview keeps in its taps property.
 * Each case waits on the page rather than reading it at once, because the icon and label update
 * after the page is shown.
 */
#include "screen_fixture.h"

#include <QTest>

namespace {

const QString kPreview = QStringLiteral("qrc:/dashboard_stand_ins/SwitcherPreview.qml");

// Builds the map that the preview takes as its unit property; the tests set only name and type,
// and the label and icon are drawn from those two.
QVariantMap unit(const QString& name, const QString& type)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("type"), type}};
}

using UnitSwitcherTest = testsupport::ScreenTest;

TEST_F(UnitSwitcherTest, WithoutAUnitItWarnsAndStillReportsTaps)
{
    QQuickItem* preview = showPage(kPreview);
    ASSERT_TRUE(preview);
    EXPECT_EQ(textOf(QStringLiteral("unitSwitcher.label")), "No Unit Selected");
    EXPECT_FALSE(find(QStringLiteral("unitSwitcher.icon")));
    click(QStringLiteral("preview.switcher"));
    // The preview counts taps in its taps property. Waiting for exactly one shows that a tap still
    // reaches the preview when no unit is chosen, and that one click counts once.
    EXPECT_TRUE(waitUntil([&] { return preview->property("taps").toInt() == 1; }));
}

TEST_F(UnitSwitcherTest, ShowsTheUnitsTypeGlyphAndName)
{
    // The types come in mixed letter case, and both WORK and office expect the same code point.
    const struct {
        const char* type;
        int glyph;
    } cases[] = {{"home", 0xE9B2},   {"WORK", 0xE7EE},   {"office", 0xE7EE},
                 {"Airbnb", 0xE549}, {"garage", 0xF011}, {"boat", 0xF1DB}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.type);
        QQuickItem* preview =
            showPage(kPreview, {{QStringLiteral("unit"), unit("Lake House", QString::fromLatin1(entry.type))}});
        ASSERT_TRUE(preview);
        EXPECT_EQ(textOf(QStringLiteral("unitSwitcher.label")), "Lake House");
        QQuickItem* icon = waitFor(QStringLiteral("unitSwitcher.icon"));
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->property("codePoint").toInt(), entry.glyph);
        // Each case shows a fresh preview, so the stack is cleared before the next case pushes its
        // own page.
        resetStack();
    }
}

TEST_F(UnitSwitcherTest, ALongNameEndsInAnEllipsisOnOneLine)
{
    QQuickItem* preview = showPage(
        kPreview,
        {{QStringLiteral("unit"),
          unit(QStringLiteral("The Very Long Name Of A Countryside Retreat By The Lake"), QStringLiteral("home"))}});
    ASSERT_TRUE(preview);
    QQuickItem* label = waitFor(QStringLiteral("unitSwitcher.label"));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->property("truncated").toBool());
    EXPECT_EQ(label->property("lineCount").toInt(), 1);
    QQuickItem* chip = find(QStringLiteral("preview.switcher"));
    // Even with the long name the chip must stay within 220 wide, so the ellipsis takes up the
    // overflow and the chip does not grow.
    EXPECT_LE(chip->width(), 220);
    click(chip);
    EXPECT_TRUE(waitUntil([&] { return preview->property("taps").toInt() == 1; }));
}

} // namespace
