/*
 * Fills the unit sheet's model. The units' keys are indexed on a pool thread; the model then gets
 * those places and a row maker that builds a unit's row from its own copy of the units. The
 * selected unit's row is returned to the caller.
 */
#include "features/dashboard/unit_choices_model.h"

#include "core/list_models/places_off_thread.h"
#include "features/dashboard/symbols.h"

#include <QPointer>

namespace dashboard {

// Five roles, IdRole to SelectedRole.
UnitChoicesModel::UnitChoicesModel(QObject* parent) : KeyedRowModel(SelectedRole - IdRole + 1, parent) {}

QHash<int, QByteArray> UnitChoicesModel::roleNames() const
{
    return {
        {IdRole, "id"},         {NameRole, "name"},         {AddressRole, "address"},
        {SymbolRole, "symbol"}, {SelectedRole, "selected"},
    };
}

QCoro::Task<int> UnitChoicesModel::showUnits(QList<core::Unit> units, std::optional<QString> selectedId)
{
    QPointer<UnitChoicesModel> self(this);
    // The lambda holds its own copy of the units, so the pool thread never reads the list this
    // coroutine keeps.
    QCoro::Task<Places> indexing = app::placesOffThread([units] { return app::idsOf(units); });
    Places places = co_await std::move(indexing);
    // A model destroyed during the indexing answers -1, as when no unit is selected.
    if (!self)
        co_return -1;
    int selectedRow = -1;
    // A nullopt selectedId equals no id, so the answer stays -1. With a repeated id, the last
    // match wins.
    for (int place = 0; place < units.size(); ++place) {
        if (units.at(place).id == selectedId)
            selectedRow = place;
    }
    // A row is made when the sheet shows it.
    setPlaces(std::move(places), [units, selectedId](int place) {
        // A place past the units gets an empty row.
        if (place >= units.size())
            return Row();
        const core::Unit& unit = units.at(place);
        return Row{unit.id, unit.name, unit.address.value_or(QString()), unitTypeSymbol(unit.type),
                   unit.id == selectedId};
    });
    co_return selectedRow;
}

} // namespace dashboard

#include "moc_unit_choices_model.cpp"
