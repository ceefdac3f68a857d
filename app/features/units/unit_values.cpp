/*
 * Turns a unit's type and counts into the labels, glyphs and texts its card shows, and wraps units
 * in QVariants for passing between pages.
 */
#include "features/units/unit_values.h"

namespace units {

namespace {

struct TypePresentation {
    const char* type;
    const char* label;
    int icon;
};

constexpr TypePresentation kTypes[] = {
    {"home", "Home", kHomeGlyph},
    {"airbnb", "Airbnb", kAirbnbGlyph},
    {"office", "Office", kOfficeGlyph},
    {"garage", "Garage", kGarageGlyph},
};

// Lowercases before matching, so HOME and Home both find the home entry. A miss returns null,
// which callers turn into Other and kOtherGlyph.
const TypePresentation* presentationOf(const QString& type)
{
    const QString lowered = type.toLower();
    for (const TypePresentation& presentation : kTypes) {
        if (lowered == QLatin1String(presentation.type))
            return &presentation;
    }
    return nullptr;
}

} // namespace

QString unitTypeLabel(const QString& type)
{
    const TypePresentation* presentation = presentationOf(type);
    return presentation ? QString::fromLatin1(presentation->label) : QStringLiteral("Other");
}

int unitTypeIcon(const QString& type)
{
    const TypePresentation* presentation = presentationOf(type);
    return presentation ? presentation->icon : kOtherGlyph;
}

QString countText(qint64 count, const QString& singular)
{
    // Only a count of exactly 1 stays singular; the plural just appends an s to the given word.
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? singular : singular + QLatin1Char('s'));
}

// This is an exact comparison, unlike the case-blind lookup above, so a type of Airbnb shows the
// Airbnb label but is not a rental.
bool isRentalProperty(const core::Unit& unit) { return unit.type == QLatin1String("airbnb"); }

QVariant unitToVariant(const core::Unit& unit) { return QVariant::fromValue(unit); }

std::optional<core::Unit> unitFromVariant(const QVariant& value)
{
    // Requires the exact core::Unit meta type; an empty variant or a map gives nothing rather than
    // a default unit.
    if (value.metaType() != QMetaType::fromType<core::Unit>())
        return std::nullopt;
    return value.value<core::Unit>();
}

QVariantMap unitCardItem(const core::Unit& unit, bool selected)
{
    return {
        {QStringLiteral("id"), unit.id},
        {QStringLiteral("name"), unit.name},
        {QStringLiteral("typeLabel"), unitTypeLabel(unit.type)},
        {QStringLiteral("typeIcon"), unitTypeIcon(unit.type)},
        {QStringLiteral("address"), unit.address.value_or(QString())},
        {QStringLiteral("isDefault"), unit.isDefault},
        {QStringLiteral("selected"), selected},
        {QStringLiteral("roomsText"), countText(unit.roomCount, QStringLiteral("room"))},
        {QStringLiteral("devicesText"), countText(unit.deviceCount, QStringLiteral("device"))},
    };
}

} // namespace units
