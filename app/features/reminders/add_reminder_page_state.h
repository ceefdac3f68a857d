/*
 * Declares the reminder page's state for QML. Each property reads from the chosen values and the
 * given ActionFormContext, and all of them share one `changed` signal. The Q_INVOKABLE slots start
 * the pickers and the save as coroutines without waiting for them, and timeOfDay exposes the
 * chosen time to C++ callers.
 */
#pragma once

#include "core/models/device.h"
#include "core/models/reminder_type.h"
#include "features/app/screen_state.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QTime>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace core {
class ApiService;
} // namespace core

namespace reminders {

class ActionFormContext;

// The page that schedules a device action: one switch on or off at a time of day, or on at
// that time and off again after a delay.
class AddReminderPageState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* context READ context WRITE setContext NOTIFY changed)
    Q_PROPERTY(QString actionName READ actionName WRITE setActionName NOTIFY changed)
    Q_PROPERTY(QString nameHint READ nameHint NOTIFY changed)
    // "single" or "multiAction".
    Q_PROPERTY(QString actionType READ actionType NOTIFY changed)
    Q_PROPERTY(QString action READ action NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    Q_PROPERTY(QString delayText READ delayText NOTIFY changed)
    // [{value, label}]; the value of "All Devices" is "".
    Q_PROPERTY(QVariantList roomEntries READ roomEntries NOTIFY changed)
    Q_PROPERTY(QString selectedRoom READ selectedRoom NOTIFY changed)
    // [{id, name, icon, selected, gangText}]
    Q_PROPERTY(QVariantList deviceTiles READ deviceTiles NOTIFY changed)
public:
    explicit AddReminderPageState(QObject* parent = nullptr);

    QObject* context() const;
    void setContext(QObject* context);
    QString actionName() const { return actionName_; }
    void setActionName(const QString& name);
    QString nameHint() const;
    QString actionType() const;
    QString action() const { return action_; }
    QString timeText() const;
    QString delayText() const;
    QVariantList roomEntries() const;
    QString selectedRoom() const { return selectedRoomId_.value_or(QString()); }
    QVariantList deviceTiles() const;

    Q_INVOKABLE void setActionType(const QString& type);
    Q_INVOKABLE void setAction(const QString& action);
    Q_INVOKABLE void selectRoom(const QString& roomId);
    Q_INVOKABLE void selectDevice(const QString& deviceId);
    // Each of these starts its coroutine and drops the returned task.
    Q_INVOKABLE void pickTime() { _pickTime(); }
    Q_INVOKABLE void pickDelayDuration() { _pickDelayDuration(); }
    Q_INVOKABLE void save() { _save(); }

    const QTime& timeOfDay() const { return timeOfDay_; }

signals:
    void changed();

private:
    void initState() override;

    QCoro::Task<> _pickTime();
    QCoro::Task<> _pickDelayDuration();
    QCoro::Task<> _showGangSelectionDialog(core::Device device);
    QCoro::Task<> _save();
    QList<core::Device> _getDevicesInSelectedRoom() const;
    // Pointer into the context's device list, or null.
    const core::Device* selectedDevice() const;

    QPointer<ActionFormContext> context_;
    core::ApiService* api_ = nullptr;
    // Single by default; only multiAction reminders carry delay_.
    core::ReminderType actionType_ = core::ReminderType::single;
    // Hour and minute only; the seconds are always zero.
    QTime timeOfDay_;
    // Ten minutes by default; the delay dialog only ever sets positive whole minutes.
    std::chrono::minutes delay_{10};
    QString actionName_;
    // Unset means all rooms.
    std::optional<QString> selectedRoomId_;
    std::optional<QString> selectedDeviceId_;
    // Gang indexes of the selected device, in the order they were checked; empty means all gangs.
    QList<qint64> selectedGangs_;
    // Always "on" or "off".
    QString action_ = QStringLiteral("on");
    // True while a create request is out; a save started during that time returns at once.
    bool saving_ = false;
};

} // namespace reminders
