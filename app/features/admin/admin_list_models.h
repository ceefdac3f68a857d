#pragma once

#include "core/list_models/keyed_row_model.h"

#include <QtQml/qqmlregistration.h>

namespace admin {

// The console's user cards, one row per user in the backend's order; the users screen's
// state computes the rows and owns this model.
class AdminUserCardsModel : public app::KeyedRowModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The users screen's state owns its cards")
public:
    enum Roles {
        UserIdRole = Qt::UserRole + 1, // the user's record id, the row's key
        NameRole,                      // the name shown
        EmailRole,                     // the e-mail address, or "No email"
        DevicesRole,                   // how many devices the user owns, in words
    };
    Q_ENUM(Roles)

    explicit AdminUserCardsModel(QObject* parent = nullptr);
    QHash<int, QByteArray> roleNames() const override;
};

// The devices of one installation stage in the console, one row per device.
class AdminDeviceCardsModel : public app::KeyedRowModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The devices screen's state owns its cards")
public:
    enum Roles {
        IdRole = Qt::UserRole + 1, // the device's id, the row's key
        NameRole,                  // the device's name
        OwnerRole,                 // the owner's name as shown
        ConnectedRole,             // whether the device is online
        IconRole,                  // the icon of its type
    };
    Q_ENUM(Roles)

    explicit AdminDeviceCardsModel(QObject* parent = nullptr);
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace admin
