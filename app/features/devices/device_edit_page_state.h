#pragma once

#include "core/models/device.h"
#include "core/models/room.h"
#include "features/app/screen_state.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <nlohmann/json.hpp>

#include <optional>

namespace core {
class ApiService;
}

namespace devices {

class DevicesScreenState;

// Edits one device: its name, its room and, for a switch, each gang's name and load; and
// deletes it. Pops with true after a successful save or deletion. The devices tab that opened
// it reloads after a save that went out and did not end in that pop (the user left while it
// ran, or it failed part-way).
class DeviceEditPageState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant device READ device WRITE setDevice NOTIFY deviceChanged)
    Q_PROPERTY(devices::DevicesScreenState* devicesScreen READ devicesScreen WRITE setDevicesScreen)
    Q_PROPERTY(QString title READ title NOTIFY deviceChanged)
    Q_PROPERTY(int iconCodePoint READ iconCodePoint NOTIFY deviceChanged)
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY deviceChanged)
    Q_PROPERTY(QString infoLine READ infoLine NOTIFY deviceChanged)
    Q_PROPERTY(QString name MEMBER _name NOTIFY nameChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // [{value, label}], "" standing for no room
    Q_PROPERTY(QVariantList roomOptions READ roomOptions NOTIFY changed)
    Q_PROPERTY(QString shownRoom READ shownRoom NOTIFY changed)
    Q_PROPERTY(bool gangsShown READ gangsShown NOTIFY deviceChanged)
    // [{index, title, on, name, fanEndpoint, kindChosen, kindGlyph, kindLabel}]
    Q_PROPERTY(QVariantList gangs READ gangs NOTIFY changed)
    Q_PROPERTY(bool statusShown READ statusShown NOTIFY deviceChanged)
    // "Battery: 80%", or empty when there is no battery line
    Q_PROPERTY(QString batteryLine READ batteryLine NOTIFY deviceChanged)
    Q_PROPERTY(QString connectedLine READ connectedLine NOTIFY deviceChanged)
    Q_PROPERTY(QString lastUpdatedLine READ lastUpdatedLine NOTIFY deviceChanged)
public:
    using Json = nlohmann::ordered_json;

    explicit DeviceEditPageState(QObject* parent = nullptr);

    QVariant device() const;
    void setDevice(const QVariant& device);
    DevicesScreenState* devicesScreen() const;
    void setDevicesScreen(DevicesScreenState* screen);
    QString title() const { return QStringLiteral("Edit ") + device_.name; }
    int iconCodePoint() const { return isSwitch() ? 0xE1F4 : 0xE97E; }
    QString deviceName() const { return device_.name; }
    QString infoLine() const;
    bool busy() const { return busy_; }
    QString errorText() const { return errorText_.value_or(QString()); }
    QVariantList roomOptions() const;
    QString shownRoom() const;
    bool gangsShown() const { return isSwitch() && device_.gangs.has_value(); }
    QVariantList gangs() const;
    bool statusShown() const { return !isSwitch(); }
    QString batteryLine() const;
    QString connectedLine() const;
    QString lastUpdatedLine() const;

    Q_INVOKABLE void setGangName(int gangIndex, const QString& name);
    Q_INVOKABLE void chooseRoom(const QString& roomId);
    Q_INVOKABLE void showDeviceSelectionMenu(int gangIndex) { _showDeviceSelectionMenu(gangIndex); }
    Q_INVOKABLE void saveChanges() { _saveChanges(); }
    Q_INVOKABLE void confirmDelete() { _showDeleteConfirmation(); }

    bool _isFanEndpoint(int gangIndex) const;
    std::optional<QStringList> _getSupportedDeviceTypes(int gangIndex) const;

signals:
    void changed();
    void deviceChanged();
    void nameChanged();

private:
    void initState() override;
    bool isSwitch() const { return device_.type == QLatin1String("orvane"); }

    QCoro::Task<> _loadRooms();
    QCoro::Task<> _showDeviceSelectionMenu(int gangIndex);
    QCoro::Task<> _saveChanges();
    QCoro::Task<> _showDeleteConfirmation();
    QCoro::Task<> _deleteDevice();
    // The fields that a save sends.
    Json changedFields() const;

    core::ApiService* api_ = nullptr;
    QPointer<DevicesScreenState> devicesScreen_;
    core::Device device_;
    QString _name;
    QStringList _gangNames;
    bool busy_ = false;
    std::optional<QString> errorText_;
    QList<core::Room> rooms_;
    std::optional<QString> chosenRoomId_;
    QHash<int, QString> chosenKinds_;
};

} // namespace devices
