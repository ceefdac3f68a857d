/*
 * Maps each connection stage to the status line shown under the pairing page's step view. Each
 * stage named in the switch gets fixed English text. Stages still in progress end with an
 * ellipsis, while the two that end the WiFi step, connected and failed, have none. The function
 * keeps no state, so any stage value can be passed at any time.
 */
#include "features/device_pairing/stage_texts.h"

namespace pairing {

QString stageText(core::ConnectionStage stage)
{
    using core::ConnectionStage;
    switch (stage) {
    case ConnectionStage::scanning:
        return QStringLiteral("Scanning for devices...");
    case ConnectionStage::connecting:
        return QStringLiteral("Connecting to device...");
    case ConnectionStage::discoveringServices:
        return QStringLiteral("Discovering services...");
    case ConnectionStage::initializingTransport:
        return QStringLiteral("Initializing transport...");
    case ConnectionStage::establishingSession:
        return QStringLiteral("Establishing secure session...");
    case ConnectionStage::gettingVerificationCode:
        return QStringLiteral("Preparing WiFi setup...");
    case ConnectionStage::sendingWiFiCredentials:
        return QStringLiteral("Sending WiFi credentials...");
    case ConnectionStage::waitingForWifiConnection:
        return QStringLiteral("Waiting for WiFi connection...");
    case ConnectionStage::wifiConnected:
        return QStringLiteral("WiFi connected successfully!");
    case ConnectionStage::wifiConnectionFailed:
        return QStringLiteral("WiFi connection failed");
    }
    // Reached only for a value that matches no case above, such as one cast from an unknown
    // number; the caller then gets an empty line.
    return {};
}

} // namespace pairing
