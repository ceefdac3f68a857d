#include "features/dashboard/unit_choices_model.h"

namespace dashboard {

UnitChoicesModel::UnitChoicesModel(QObject* parent) : KeyedRowModel(SelectedRole - IdRole + 1, parent) {}

QHash<int, QByteArray> UnitChoicesModel::roleNames() const
{
    return {
        {IdRole, "id"},         {NameRole, "name"},         {AddressRole, "address"},
        {SymbolRole, "symbol"}, {SelectedRole, "selected"},
    };
}

} // namespace dashboard

#include "moc_unit_choices_model.cpp"
