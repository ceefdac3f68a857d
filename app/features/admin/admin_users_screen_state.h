#pragma once

#include "core/models/listed_user.h"
#include "features/admin/admin_list_models.h"
#include "features/app/screen_state.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace core {
class ApiService;
} // namespace core

namespace admin {

// The console's list of every user with the number of devices each owns.
class AdminUsersScreenState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString errorTitle READ errorTitle NOTIFY changed)
    // One card per user, in the backend's order.
    Q_PROPERTY(admin::AdminUserCardsModel* userCards READ userCards CONSTANT)
public:
    explicit AdminUsersScreenState(QObject* parent = nullptr);

    bool loading() const { return loading_; }
    bool hasError() const { return errorMessage_.has_value(); }
    QString errorMessage() const { return errorMessage_.value_or(QString()); }
    QString errorTitle() const;
    AdminUserCardsModel* userCards() const { return cards_; }

    Q_INVOKABLE void loadData() { _loadData(); }

signals:
    void changed();

protected:
    void initState() override;

private:
    QCoro::Task<> _loadData();
    void refreshCards();

    core::ApiService* api_ = nullptr;
    QList<core::ListedUser> users_;
    // The cards' keys, made with users_.
    app::KeyedRowModel::Places places_;
    QHash<QString, int> deviceCounts_;
    bool loading_ = true;
    std::optional<QString> errorMessage_;
    AdminUserCardsModel* cards_;
};

} // namespace admin
