#pragma once

#include "provisioning/console.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace provisioning {

// One access point from the device's Wi-Fi scan.
struct WifiAP {
    QString ssid;
    int rssi = 0;
    int channel = 0;
    int auth = 0; // the raw auth-mode number

    friend bool operator==(const WifiAP&, const WifiAP&) = default;
};

// The Wi-Fi scan payloads have no schema of their own on the client: requests are fixed bytes
// and replies are read by hand.
QByteArray scanStartRequest();
QByteArray scanStatusRequest();
QByteArray scanResultsRequest(std::uint64_t startIndex, std::uint64_t count);

// What the status replies have told so far; a reply leaves the values it does not carry as
// they were.
struct ScanStatus {
    bool finished = false;
    std::uint64_t resultCount = 0;
};

// Reads one scan status reply into the status. A reply cut short ends the reading with a
// console line; the values read before it stand.
void readScanStatusReply(const QByteArray& reply, ScanStatus& status, const LineSink& print);

// The outcome of reading one scan result reply.
struct ScanResultReply {
    enum class Outcome {
        entries,       // the access points of this batch (possibly none)
        noResultField, // the reply has no result field: the scan ends
        readError,     // the reply is cut short or malformed: the scan ends
    };
    Outcome outcome = Outcome::noResultField;
    QList<WifiAP> accessPoints; // empty unless outcome is entries
};

ScanResultReply readScanResultReply(const QByteArray& reply, const LineSink& print);

} // namespace provisioning
