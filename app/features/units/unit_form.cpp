/*
 * Maps between the form's unit-type segments and the API's type words, checks the unit name, and
 * turns typed fields into what is sent or stored. The three options are built once into a static
 * list that every lookup walks in order.
 */
#include "features/units/unit_form.h"

#include "features/units/unit_values.h"

#include <QVariantMap>

namespace units {

namespace {

// The form value work is sent as office; the other two options use the same word on both sides.
QList<UnitTypeOption> makeOptions()
{
    return {
        {QStringLiteral("home"), QStringLiteral("Home"), kHomeGlyph, QStringLiteral("home")},
        {QStringLiteral("work"), QStringLiteral("Work"), kOfficeGlyph, QStringLiteral("office")},
        {QStringLiteral("airbnb"), QStringLiteral("Airbnb"), kAirbnbGlyph, QStringLiteral("airbnb")},
    };
}

} // namespace

const QList<UnitTypeOption>& unitTypeOptions()
{
    static const QList<UnitTypeOption> options = makeOptions();
    return options;
}

QVariantList unitTypeSegments()
{
    QVariantList segments;
    for (const UnitTypeOption& option : unitTypeOptions()) {
        segments.append(QVariantMap{
            {QStringLiteral("value"), option.value},
            {QStringLiteral("label"), option.label},
            {QStringLiteral("icon"), QString(QChar(char16_t(option.icon)))},
        });
    }
    return segments;
}

// For example, office gives work, and an unlisted garage comes back unchanged, which apiTypeOf
// then reports as nothing.
QString formTypeOf(const QString& apiType)
{
    for (const UnitTypeOption& option : unitTypeOptions()) {
        if (option.apiValue == apiType)
            return option.value;
    }
    return apiType;
}

std::optional<QString> apiTypeOf(const QString& formType)
{
    for (const UnitTypeOption& option : unitTypeOptions()) {
        if (option.value == formType)
            return option.apiValue;
    }
    return std::nullopt;
}

QString unitNameError(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Please enter a unit name");
    // Counts UTF-16 units after trimming, so " a " fails as too short while "ab" passes.
    if (trimmed.size() < 2)
        return QStringLiteral("Unit name must be at least 2 characters");
    return {};
}

std::optional<QString> optionalText(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

core::Unit editedUnit(const core::Unit& unit, const UnitFields& fields, const QDateTime& now)
{
    core::Unit edited = unit;
    edited.name = fields.name.trimmed();
    // Unlike optionalText, an emptied field is stored as empty text rather than left out.
    edited.address = fields.address.trimmed();
    edited.description = fields.description.trimmed();
    edited.type = apiTypeOf(fields.type).value_or(unit.type);
    edited.updatedAt = now;
    return edited;
}

} // namespace units
