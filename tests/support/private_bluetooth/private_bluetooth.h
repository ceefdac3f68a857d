#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// A private D-Bus system bus with the stand-in Bluetooth daemon on it, for Qt Bluetooth's
// BlueZ back end in this process. Qt opens the system bus once per process: start the bus
// before anything asks for it. Both processes end with this object.
class PrivateBluetooth {
public:
    PrivateBluetooth() = default;
    ~PrivateBluetooth();
    PrivateBluetooth(const PrivateBluetooth&) = delete;
    PrivateBluetooth& operator=(const PrivateBluetooth&) = delete;

    // Starts the bus and points DBUS_SYSTEM_BUS_ADDRESS at it; false when it does not start.
    bool startBus();
    // Starts the daemon with the scenario (its format is in tools/bluez-sim/README.md), ending
    // one started before; false when it does not take org.bluez.
    bool startDaemon(const QJsonObject& scenario);
    void stopAll();
    // Switches the running daemon's adapter on or off, as the desktop's Bluetooth switch does;
    // false when the daemon did not take it.
    bool setPowered(bool powered) const;
    // The daemon's record of one device: its calls in order and what its firmware was given.
    QJsonObject journalOf(const QString& address) const;
    // Bytes that the device took, from the journal's hex text.
    static QByteArray bytesOf(const QJsonObject& journal, const char* key);
    // The journal's calls on one characteristic, as "WriteValue 00 request" or "ReadValue".
    static QStringList callsOn(const QJsonObject& journal, const QString& characteristic);

private:
    QTemporaryDir folder_;
    QProcess bus_;
    QProcess daemon_;
};

} // namespace testsupport
