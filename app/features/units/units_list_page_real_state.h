#pragma once

#include "core/models/unit.h"
#include "features/app/screen_state.h"
#include "features/units/unit_cards_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace core {
class ApiService;
}

namespace units {

// The units list: loads the owner's units, keeps this screen's own selected unit (the
// shared UnitProvider is neither read nor changed) and carries out every action on a unit.
class UnitsListPageRealState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString errorTitle READ errorTitle NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    // One card (see unitCardItem) per unit, in the list's order.
    Q_PROPERTY(units::UnitCardsModel* units READ units CONSTANT)
    Q_PROPERTY(QString selectedUnitId READ selectedUnitId NOTIFY changed)
public:
    explicit UnitsListPageRealState(QObject* parent = nullptr);

    bool loading() const { return loading_; }
    QString errorText() const { return errorText_.value_or(QString()); }
    QString errorTitle() const;
    bool failed() const { return errorText_.has_value(); }
    UnitCardsModel* units() const { return cards_; }
    QString selectedUnitId() const { return selectedUnit_ ? selectedUnit_->id : QString(); }

    Q_INVOKABLE void loadUnits() { _loadUnits(); }
    Q_INVOKABLE void selectUnit(const QString& unitId);
    Q_INVOKABLE void editUnit(const QString& unitId);
    Q_INVOKABLE void setDefault(const QString& unitId);
    Q_INVOKABLE void createUnit() { _handleCreateUnit(); }
    // The card menu's delete, with its own wording.
    Q_INVOKABLE void confirmDeleteFromMenu(const QString& unitId);

signals:
    void changed();

private:
    void initState() override;
    std::optional<core::Unit> unitWithId(const QString& unitId) const;
    // The cards follow every change; the model signals only the rows that changed.
    void refreshCards();

    QCoro::Task<> _loadUnits();
    QCoro::Task<> _handleUnitSelected(core::Unit unit);
    QCoro::Task<> _showUnitOptionsDialog(core::Unit unit);
    QCoro::Task<> _handleEditUnit(core::Unit unit);
    QCoro::Task<> _handleCreateUnit();
    void _handleSetDefault(const core::Unit& unit);
    QCoro::Task<> _confirmDelete(core::Unit unit, QString message);
    QCoro::Task<> _handleDeleteUnit(core::Unit unit);
    // Sends the change; on success reloads the list and confirms, on failure says why.
    // True when the request succeeded.
    QCoro::Task<bool> _storeThenReload(QCoro::Task<bool> request, QString failurePrefix, QString confirmation);

    core::ApiService* api_ = nullptr;
    QList<core::Unit> units_;
    // The cards' keys, made with units_.
    app::KeyedRowModel::Places places_;
    std::optional<core::Unit> selectedUnit_;
    bool loading_ = true;
    std::optional<QString> errorText_;
    UnitCardsModel* cards_;
};

} // namespace units
