/*
 * Tests the pure helpers behind the unit screens without any UI. The type label and icon are
 * looked up without regard to case, with a fallback of "Other". countText uses the singular only
 * for exactly one, and isRentalProperty needs the exact type. The tests also cover the name rule
 * on trimmed text, the mapping between the form's type words and the backend's, how editedUnit
 * merges form texts into a unit, and the variant round trip for a unit.
 */
#include "features/units/unit_form.h"
#include "features/units/unit_values.h"

#include <gtest/gtest.h>

namespace {

struct PresentationCase {
    const char* type;
    const char* label;
    // Icons are compared as plain integers.
    int icon;
};

class UnitTypePresentation : public ::testing::TestWithParam<PresentationCase> {};

TEST_P(UnitTypePresentation, IsLookedUpWithoutRegardToCase)
{
    const PresentationCase& c = GetParam();
    EXPECT_EQ(units::unitTypeLabel(QString::fromLatin1(c.type)), QString::fromLatin1(c.label));
    EXPECT_EQ(units::unitTypeIcon(QString::fromLatin1(c.type)), c.icon);
}

INSTANTIATE_TEST_SUITE_P(
    Types, UnitTypePresentation,
    ::testing::Values(PresentationCase{"home", "Home", 0xE9B2}, PresentationCase{"HOME", "Home", 0xE9B2},
                      PresentationCase{"Airbnb", "Airbnb", 0xE549}, PresentationCase{"office", "Office", 0xE7EE},
                      PresentationCase{"garage", "Garage", 0xF011}, PresentationCase{"work", "Other", 0xF1DB},
                      PresentationCase{"", "Other", 0xF1DB}, PresentationCase{"castle", "Other", 0xF1DB}));

TEST(UnitCounts, OnlyExactlyOneTakesTheSingular)
{
    EXPECT_EQ(units::countText(0, QStringLiteral("room")), QStringLiteral("0 rooms"));
    EXPECT_EQ(units::countText(1, QStringLiteral("room")), QStringLiteral("1 room"));
    EXPECT_EQ(units::countText(2, QStringLiteral("device")), QStringLiteral("2 devices"));
    // Anything other than exactly 1 takes the plural, including 0 and -1.
    EXPECT_EQ(units::countText(-1, QStringLiteral("device")), QStringLiteral("-1 devices"));
}

TEST(RentalProperty, TheTypeMustReadExactlyAirbnb)
{
    core::Unit unit;
    unit.type = QStringLiteral("airbnb");
    EXPECT_TRUE(units::isRentalProperty(unit));
    unit.type = QStringLiteral("Airbnb");
    // Unlike the label lookup, this check is case-sensitive.
    EXPECT_FALSE(units::isRentalProperty(unit));
}

struct NameCase {
    const char* name;
    const char* error;
};

class UnitNameRule : public ::testing::TestWithParam<NameCase> {};

TEST_P(UnitNameRule, ChecksTheTrimmedName)
{
    // An empty error string means the name is accepted.
    EXPECT_EQ(units::unitNameError(QString::fromUtf8(GetParam().name)), QString::fromUtf8(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(Names, UnitNameRule,
                         ::testing::Values(NameCase{"", "Please enter a unit name"},
                                           NameCase{"   ", "Please enter a unit name"},
                                           NameCase{" a ", "Unit name must be at least 2 characters"},
                                           NameCase{"ab", ""}, NameCase{"  Beach House ", ""}));

TEST(UnitTypes, TheFormsWorkIsTheBackendsOffice)
{
    EXPECT_EQ(units::apiTypeOf(QStringLiteral("work")), QStringLiteral("office"));
    EXPECT_EQ(units::apiTypeOf(QStringLiteral("home")), QStringLiteral("home"));
    EXPECT_EQ(units::apiTypeOf(QStringLiteral("airbnb")), QStringLiteral("airbnb"));
    // A type with no backend word yields nullopt, while formTypeOf passes unknown words through
    // unchanged.
    EXPECT_EQ(units::apiTypeOf(QStringLiteral("garage")), std::nullopt);
    EXPECT_EQ(units::formTypeOf(QStringLiteral("office")), QStringLiteral("work"));
    EXPECT_EQ(units::formTypeOf(QStringLiteral("garage")), QStringLiteral("garage"));
}

TEST(EditedUnit, KeepsWhatTheFormDoesNotShowAndTakesTheTrimmedTexts)
{
    core::Unit unit;
    unit.id = QStringLiteral("u1");
    unit.userId = QStringLiteral("owner");
    unit.type = QStringLiteral("garage");
    unit.address = QStringLiteral("1 Dock Road");
    unit.isDefault = true;
    unit.createdAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4), Qt::UTC);
    unit.roomCount = 3;
    unit.deviceCount = 7;
    const QDateTime now(QDate(2026, 5, 6), QTime(7, 8), Qt::UTC);

    // Judging by the results, the form fields are name, address, description and type. Each text
    // field is trimmed, so "  " empties the address.
    const core::Unit kept = units::editedUnit(
        unit, {QStringLiteral("  Boat Shed "), QStringLiteral("  "), QStringLiteral(" dry "), QStringLiteral("garage")},
        now);
    EXPECT_EQ(kept.id, unit.id);
    EXPECT_EQ(kept.userId, unit.userId);
    EXPECT_TRUE(kept.isDefault);
    EXPECT_EQ(kept.createdAt, unit.createdAt);
    EXPECT_EQ(kept.roomCount, 3);
    EXPECT_EQ(kept.deviceCount, 7);
    EXPECT_EQ(kept.name, QStringLiteral("Boat Shed"));
    EXPECT_EQ(kept.address, QString()); // emptied: empty text, not left out
    EXPECT_EQ(kept.description, QStringLiteral("dry"));
    EXPECT_EQ(kept.type, QStringLiteral("garage"));
    // updatedAt takes the time passed in, while createdAt keeps the unit's own value.
    EXPECT_EQ(kept.updatedAt, now);

    const core::Unit retyped = units::editedUnit(unit, {QStringLiteral("Shed"), {}, {}, QStringLiteral("work")}, now);
    // The form's "work" is stored as "office".
    EXPECT_EQ(retyped.type, QStringLiteral("office"));
}

TEST(UnitVariant, CarriesAUnitAndNothingElse)
{
    core::Unit unit;
    unit.id = QStringLiteral("u9");
    EXPECT_EQ(units::unitFromVariant(units::unitToVariant(unit)), unit);
    EXPECT_EQ(units::unitFromVariant(QVariant()), std::nullopt);
    // A plain map carrying an id is refused; only a variant made by unitToVariant yields a unit.
    EXPECT_EQ(units::unitFromVariant(QVariantMap{{QStringLiteral("id"), QStringLiteral("u9")}}), std::nullopt);
}

} // namespace
