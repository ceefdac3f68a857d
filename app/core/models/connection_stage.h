#pragma once

namespace core {

// The stages of one device onboarding. The order matters: screens pick their texts by it.
enum class ConnectionStage {
    scanning,                 // 0
    connecting,               // 1
    discoveringServices,      // 2
    initializingTransport,    // 3
    establishingSession,      // 4
    gettingVerificationCode,  // 5: connected and ready for the Wi-Fi setup
    sendingWiFiCredentials,   // 6
    waitingForWifiConnection, // 7
    wifiConnected,            // 8
    wifiConnectionFailed,     // 9
};

} // namespace core
