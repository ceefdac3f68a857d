#pragma once

#include "provisioning/wifi_connection_status.h"

#include <QString>

namespace provisioning {

// How handing a device its Wi-Fi credentials ended, and why the device is not on the network
// when it is not.
struct WifiJoinOutcome {
    enum class Failure {
        none,
        wrongPassword,    // the device reported an authentication failure
        networkNotFound,  // the device reported that it cannot find the network
        connectionFailed, // the device reported a failed connection without a known reason
        other,            // no report of the device: refused, cut short or never answered
    };

    Failure failure = Failure::other;
    // The device's own words when its status reply gave a reason, else what went wrong on
    // the way; empty when the device joined.
    QString reason;

    static WifiJoinOutcome joined() { return {Failure::none, {}}; }
    static WifiJoinOutcome failed(QString reason) { return {Failure::other, std::move(reason)}; }
    // The outcome that a status of a failed connection stands for.
    static WifiJoinOutcome fromFailedStatus(const WifiConnectionStatus& status);

    bool hasJoined() const { return failure == Failure::none; }
    // The device tried these credentials and the network refused them or was not there:
    // trying them again cannot help.
    bool credentialsRejected() const
    {
        return failure == Failure::wrongPassword || failure == Failure::networkNotFound;
    }

    friend bool operator==(const WifiJoinOutcome&, const WifiJoinOutcome&) = default;
};

} // namespace provisioning
