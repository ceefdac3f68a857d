#pragma once

#include "core/list_models/keyed_row_model.h"

#include <QtQml/qqmlregistration.h>

namespace reminders {

// The reminder cards of the Actions tab, filtered and sorted, one row per reminder. The tab's
// state computes the rows and owns this model.
class ReminderCardsModel : public app::KeyedRowModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Actions tab's state owns its cards")
public:
    enum Roles {
        IdRole = Qt::UserRole + 1, // the reminder's id, the row's key
        NameRole,                  // the reminder's name
        DeviceNameRole,            // the name of the device it switches
        StatusLabelRole,           // the status chip's text
        StatusIconRole,            // the status chip's icon
        StatusToneRole,            // the status chip's colours
        TimeTextRole,              // when it runs
        GangTextRole,              // which gang it switches
    };
    Q_ENUM(Roles)

    explicit ReminderCardsModel(QObject* parent = nullptr);
    QHash<int, QByteArray> roleNames() const override;
};

// The automation cards of the Actions tab, filtered and sorted, one row per automation.
class AutomationCardsModel : public app::KeyedRowModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Actions tab's state owns its cards")
public:
    enum Roles {
        IdRole = Qt::UserRole + 1, // the automation's id, the row's key
        NameRole,                  // the automation's name
        DescriptionRole,           // what it does, where
        StatusLabelRole,           // the status chip's text
        StatusIconRole,            // the status chip's icon
        StatusToneRole,            // the status chip's colours
        ToggleIconRole,            // the pause or play icon of its toggle
        TriggerIconRole,           // the icon of its trigger
        TriggerTextRole,           // its trigger in words
    };
    Q_ENUM(Roles)

    explicit AutomationCardsModel(QObject* parent = nullptr);
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace reminders
