/*
 * Declares the QML page state that collects one automation rule and hands it to the API service.
 * Every property shares the single `changed` notification, so any setter refreshes every binding
 * at once. The text and option fields live in an AutomationChoices value. The room and device
 * picks are kept as optional ids that read as an empty string when unset. The caller supplies an
 * ActionFormContext through `context`, and `createAutomation` starts the asynchronous creation
 * without waiting for it.
 */
#pragma once

#include "features/app/screen_state.h"
#include "features/reminders/automation_form.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace core {
class ApiService;
} // namespace core

namespace reminders {

class ActionFormContext;

// The page that makes a rule: when a room's temperature or humidity is above, below or equal
// to a threshold, one of its air-conditioners or fans is switched.
class AddAutomationPageState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* context READ context WRITE setContext NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString thresholdText READ thresholdText WRITE setThresholdText NOTIFY changed)
    Q_PROPERTY(QString triggerType READ triggerType NOTIFY changed)
    Q_PROPERTY(QString condition READ condition NOTIFY changed)
    Q_PROPERTY(QString actionType READ actionType NOTIFY changed)
    Q_PROPERTY(QString nameHint READ nameHint NOTIFY changed)
    Q_PROPERTY(QString thresholdLabel READ thresholdLabel NOTIFY changed)
    Q_PROPERTY(QString thresholdSuffix READ thresholdSuffix NOTIFY changed)
    // [{value, label}]
    Q_PROPERTY(QVariantList roomEntries READ roomEntries NOTIFY changed)
    Q_PROPERTY(QVariantList deviceEntries READ deviceEntries NOTIFY changed)
    // The selected ids, "" for none.
    Q_PROPERTY(QString selectedRoom READ selectedRoom NOTIFY changed)
    Q_PROPERTY(QString selectedDevice READ selectedDevice NOTIFY changed)
    Q_PROPERTY(bool canCreate READ _canCreateAutomation NOTIFY changed)
public:
    explicit AddAutomationPageState(QObject* parent = nullptr);

    QObject* context() const;
    void setContext(QObject* context);
    QString name() const { return choices_.name; }
    void setName(const QString& name);
    QString thresholdText() const { return choices_.thresholdText; }
    void setThresholdText(const QString& text);
    QString triggerType() const { return choices_.triggerType; }
    QString condition() const { return choices_.condition; }
    QString actionType() const { return choices_.actionType; }
    QString nameHint() const;
    QString thresholdLabel() const;
    QString thresholdSuffix() const;
    QVariantList roomEntries() const;
    QVariantList deviceEntries() const;
    QString selectedRoom() const { return selectedRoomId_.value_or(QString()); }
    QString selectedDevice() const { return selectedDeviceId_.value_or(QString()); }
    // Backs the `canCreate` property despite the leading underscore.
    bool _canCreateAutomation() const;

    Q_INVOKABLE void setTriggerType(const QString& type);
    Q_INVOKABLE void selectRoom(const QString& roomId);
    Q_INVOKABLE void selectDevice(const QString& deviceId);
    Q_INVOKABLE void setCondition(const QString& condition);
    Q_INVOKABLE void setActionType(const QString& action);
    // Starts the creation coroutine and returns at once; the task is dropped, so QML gets no
    // result from this call.
    Q_INVOKABLE void createAutomation() { _createAutomation(); }

signals:
    void changed();

private:
    void initState() override;

    QCoro::Task<> _createAutomation();
    QList<core::Room> _getAvailableRooms() const;
    QList<core::Device> _getAvailableDevices() const;
    bool _hasAcOrFanDevices() const;
    bool isTemperature() const;

    // A QPointer, so it reads as null once the context object is destroyed instead of dangling.
    QPointer<ActionFormContext> context_;
    core::ApiService* api_ = nullptr;
    // Holds the name, the threshold text and the trigger, condition and action strings, which
    // start as "temperature", "above" and "turn_on".
    AutomationChoices choices_;
    std::optional<QString> selectedRoomId_;
    std::optional<QString> selectedDeviceId_;
    bool creating_ = false;
};

} // namespace reminders
