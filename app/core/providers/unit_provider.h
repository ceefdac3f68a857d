#pragma once

#include "core/models/unit.h"

#include <QList>
#include <QObject>

#include <optional>

namespace core {

// The loaded units and the selected unit, shared by the dashboard, devices and actions tabs.
// changed() is emitted synchronously after every setUnits and after a selection change.
class UnitProvider : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const QList<Unit>& units() const { return units_; }
    const std::optional<Unit>& selectedUnit() const { return selectedUnit_; }

    // Keeps the selection while its unit is listed; otherwise selects the first default unit,
    // else the first unit. Always notifies.
    void setUnits(QList<Unit> units);
    // Changes only when the id differs from the selected one (none counts as no id).
    void setSelectedUnit(std::optional<Unit> unit);

signals:
    void changed();

private:
    QList<Unit> units_;
    std::optional<Unit> selectedUnit_;
};

} // namespace core
