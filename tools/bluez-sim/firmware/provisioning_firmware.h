#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

// The device's side of provisioning and of the identifier exchange, as an unprovisioned
// device's firmware runs it behind its GATT characteristics. The test fake behind the app's
// Bluetooth channel and the stand-in Bluetooth daemon both put this one implementation behind
// their characteristics.
namespace devicesim {

// The identifiers an unprovisioned device offers, written out here on their own so that a
// wrong constant in the client does not go unnoticed.
namespace uuids {
inline const QString kService = QStringLiteral("1775244d-6b43-439b-877c-060f2d9bed07");
inline const QString kControl = QStringLiteral("1775ff4f-6b43-439b-877c-060f2d9bed07");
inline const QString kWifiScan = QStringLiteral("1775ff50-6b43-439b-877c-060f2d9bed07");
inline const QString kSession = QStringLiteral("1775ff51-6b43-439b-877c-060f2d9bed07");
inline const QString kConfig = QStringLiteral("1775ff52-6b43-439b-877c-060f2d9bed07");
inline const QString kProtoVersion = QStringLiteral("1775ff53-6b43-439b-877c-060f2d9bed07");
inline const QString kCustomData = QStringLiteral("1775ff54-6b43-439b-877c-060f2d9bed07");
inline const QString kIdentifier = QStringLiteral("1775ff55-6b43-439b-877c-060f2d9bed07");
inline const QString kGenericAccess = QStringLiteral("00001800-0000-1000-8000-00805f9b34fb");
inline const QString kDeviceName = QStringLiteral("00002a00-0000-1000-8000-00805f9b34fb");
} // namespace uuids

// The device's GATT layout: services in order, each with its characteristics in order.
using GattLayout = QList<std::pair<QString, QStringList>>;
GattLayout provisioningLayout();

// One network the device sees in its Wi-Fi scan.
struct SimulatedNetwork {
    QByteArray ssid;
    int channel = 1;
    int rssi = -50;
    QByteArray bssid = QByteArray::fromHex("a0b1c2d3e4f5");
    int auth = 3;
};

// How the device fares when it tries the Wi-Fi credentials.
// connectionFailed gives a reason number that the schema does not name, as newer firmware may.
enum class JoinOutcome { joins, wrongPassword, networkNotFound, connectionFailed };

// When the device drops the Bluetooth LE link after taking a configuration.
enum class LinkDrop {
    never,
    afterApplyReply, // once the apply reply was read: the next status write finds no link
    onStatusWrite,   // while answering the status write: its reply can no longer be read
};

// A write to an endpoint characteristic is answered by the value read from it afterwards. The
// public members shape the device; set them before the exchange.
class ProvisioningFirmware {
public:
    // Identity: a write of the single byte 0x00 to the identifier characteristic makes it
    // read this value; before such a write it reads empty, and any other write empties it.
    QByteArray identifierValue = QByteArrayLiteral("NIM-7F3A21");

    // Provisioning session.
    bool answersSession = true; // false: the session reply is empty

    // Wi-Fi scan.
    QList<SimulatedNetwork> networks;
    int statusPollsBeforeFinished = 0;          // status replies that say "not finished" first
    std::optional<std::uint64_t> reportedCount; // the count the device claims; default: all networks
    std::optional<int> entriesPerBatch;         // at most this many entries in one result reply
    std::optional<int> failResultsRequest;      // the n-th result request (from 1) fails to write

    // Wi-Fi configuration.
    JoinOutcome outcome = JoinOutcome::joins;
    int connectingReplies = 0; // status replies that say "connecting" before the outcome
    std::uint64_t setConfigStatus = 0;
    std::uint64_t applyConfigStatus = 0;
    LinkDrop linkDrop = LinkDrop::never;
    QByteArray ipAddress = QByteArrayLiteral("192.168.4.20");
    int joinedChannel = 6;

    // A reply of the caller's own for a write to a characteristic; none keeps the device's reply.
    std::function<std::optional<QByteArray>(const QString& characteristic, const QByteArray& request)> replyOverride;

    // What the device was given.
    QList<std::pair<std::uint64_t, std::uint64_t>> resultRequests; // start index, count
    QByteArray receivedSsid;
    QByteArray receivedPassphrase;
    QByteArray receivedUserId;

    // A write with response: false when the device refuses it.
    bool write(const QString& characteristic, const QByteArray& request);
    // The characteristic's value now.
    QByteArray read(const QString& characteristic);
    // True once the device has decided to drop the link; the transport then drops it and
    // clears the flag with linkDropped().
    bool dropsLink() const { return dropNow_; }
    void linkDropped() { dropNow_ = false; }

private:
    std::optional<QByteArray> reactToWrite(const QString& characteristic, const QByteArray& request);
    std::optional<QByteArray> scanReply(const QByteArray& request);
    QByteArray configReply(const QByteArray& request);
    QByteArray statusReply();

    bool dropAfterNextRead_ = false;
    bool dropNow_ = false;
    int statusPolls_ = 0;
    int statusQueries_ = 0;
    int resultRequestCount_ = 0;
    QHash<QString, QByteArray> values_;
};

} // namespace devicesim
