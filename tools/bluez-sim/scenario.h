#pragma once

#include "firmware/provisioning_firmware.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace bluezsim {

// A GATT call that the device answers with a D-Bus error instead.
struct FailureRule {
    QString characteristic; // UUID, lower case
    QString operation;      // "read", "write" or "notify"
    QString error;          // e.g. "org.bluez.Error.NotPermitted"
};

// One LE device in radio range.
struct DeviceScenario {
    QString address;
    QString name;  // the name the device gives itself
    QString alias; // what the daemon calls it: its name unless a user renamed it
    qint16 rssi = -50;
    QStringList uuids; // advertised services
    QMap<quint16, QByteArray> manufacturerData;
    int appearAfterMs = 0;    // from the start of discovery
    int advertiseEveryMs = 0; // 0: heard once
    // Failure switches.
    bool refuseConnect = false;
    bool resolvesServices = true;
    int delayMs = 0; // before every answer
    QList<FailureRule> failures;
    devicesim::ProvisioningFirmware firmware;
};

struct Scenario {
    bool adapterPresent = true;
    bool powered = true;
    QList<DeviceScenario> devices;
};

// A scenario from its JSON text (the format is in this folder's README); throws
// std::runtime_error naming what is wrong.
Scenario scenarioFromJson(const QByteArray& json);

} // namespace bluezsim
