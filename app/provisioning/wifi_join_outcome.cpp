/*
 * Maps a failed status to a join outcome by comparing its error text exactly with the device's
 * known failure texts.
 */
#include "provisioning/wifi_join_outcome.h"

namespace provisioning {

WifiJoinOutcome WifiJoinOutcome::fromFailedStatus(const WifiConnectionStatus& status)
{
    // A status without any error text counts as a plain connection failure.
    const QString reason = status.error.value_or(failure_text::kConnectionFailed);
    if (reason == failure_text::kAuthenticationFailed)
        return {Failure::wrongPassword, reason};
    if (reason == failure_text::kNetworkNotFound)
        return {Failure::networkNotFound, reason};
    return {Failure::connectionFailed, reason};
}

} // namespace provisioning
