#pragma once

#include "core/list_models/keyed_row_model.h"
#include "core/models/unit.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace dashboard {

// The rows of the unit sheet, one per loaded unit in load order. A model rather than a list
// of maps, so that the sheet makes only the rows it shows however many units there are.
class UnitChoicesModel : public app::KeyedRowModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The dashboard's state owns the unit sheet's rows")
public:
    enum Roles {
        IdRole = Qt::UserRole + 1, // the unit's id, the row's key
        NameRole,                  // the unit's name
        AddressRole,               // its address, empty when it has none
        SymbolRole,                // the symbol of its type
        SelectedRole,              // whether it is the dashboard's selected unit
    };
    Q_ENUM(Roles)

    explicit UnitChoicesModel(QObject* parent = nullptr);
    QHash<int, QByteArray> roleNames() const override;

    // Shows these units, the one with selectedId checked, and answers that one's row (-1
    // when no unit has it). Their keys are indexed on a pool thread: for ten thousand units
    // that held the UI thread for milliseconds as the sheet opened.
    QCoro::Task<int> showUnits(QList<core::Unit> units, std::optional<QString> selectedId);
};

} // namespace dashboard
