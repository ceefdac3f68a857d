/*
 * Keeps the selection pointing at a listed unit whenever the units are replaced, and compares
 * selections by id alone.
 */
#include "core/providers/unit_provider.h"

#include <algorithm>

namespace core {

namespace {
std::optional<QString> idOf(const std::optional<Unit>& unit)
{
    return unit ? std::optional<QString>(unit->id) : std::nullopt;
}
} // namespace

void UnitProvider::setUnits(QList<Unit> units)
{
    units_ = std::move(units);
    // A selection whose id is gone from the new list is dropped, so the fallback below picks one;
    // an empty list leaves none.
    if (selectedUnit_ &&
        std::none_of(units_.cbegin(), units_.cend(), [&](const Unit& u) { return u.id == selectedUnit_->id; }))
        selectedUnit_.reset();
    if (!selectedUnit_ && !units_.isEmpty()) {
        const auto preferred = std::find_if(units_.cbegin(), units_.cend(), [](const Unit& u) { return u.isDefault; });
        selectedUnit_ = preferred != units_.cend() ? *preferred : units_.first();
    }
    emit changed();
}

void UnitProvider::setSelectedUnit(std::optional<Unit> unit)
{
    // Two empty selections compare equal; a unit with the selected id but other fields is not
    // stored and emits nothing.
    if (idOf(unit) == idOf(selectedUnit_))
        return;
    selectedUnit_ = std::move(unit);
    emit changed();
}

} // namespace core

#include "moc_unit_provider.cpp"
