/*
 * Builds the units slide's cards. They are three sample cards from construction until QML
 * completes the object. From then on they come from the provided UnitProvider, rebuilt on each of
 * its changed signals.
 */
#include "features/tutorial/units_showcase_state.h"

#include "core/providers/unit_provider.h"
#include "features/main/screen_scope.h"

#include <QVariantMap>

namespace tutorial {

namespace {

QVariantMap card(const QString& name, const QString& type, qint64 roomCount, const QString& badge)
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("type"), type},
            {QStringLiteral("roomsLabel"), QStringLiteral("%1 rooms").arg(roomCount)},
            {QStringLiteral("badge"), badge}};
}

QVariantList sampleCards()
{
    return {card(QStringLiteral("Bayview Villa"), QStringLiteral("Airbnb"), 7, QStringLiteral("Live")),
            card(QStringLiteral("Market St. Loft"), QStringLiteral("Office"), 4, QStringLiteral("Draft")),
            card(QStringLiteral("Palm Heights"), QStringLiteral("Rental"), 5, QStringLiteral("Live"))};
}

} // namespace

UnitsShowcaseState::UnitsShowcaseState(QObject* parent) : QObject(parent), cards_(sampleCards()) {}

void UnitsShowcaseState::componentComplete()
{
    // Read once QML creation has completed, not in the constructor. Only from this point are the
    // cards tied to the provider.
    units_ = &features::providersOf(*this).read<core::UnitProvider>();
    connect(units_, &core::UnitProvider::changed, this, &UnitsShowcaseState::rebuild);
    rebuild();
}

void UnitsShowcaseState::rebuild()
{
    // With no provider, or one holding no units, the samples come back, so the slide never shows
    // zero cards. A loaded default unit is badged "Default", the others "Active".
    if (!units_ || units_->units().isEmpty()) {
        cards_ = sampleCards();
    } else {
        cards_.clear();
        for (const core::Unit& unit : units_->units())
            cards_.append(card(unit.name, unit.type, unit.roomCount,
                               unit.isDefault ? QStringLiteral("Default") : QStringLiteral("Active")));
    }
    emit cardsChanged();
}

} // namespace tutorial

#include "moc_units_showcase_state.cpp"
