#pragma once

// The names of the channels between App and the host's plug-ins. Both sides read them here.
namespace engine::channels {

inline constexpr const char* kConnectivity = "draviks/connectivity";
inline constexpr const char* kConnectivityChanges = "draviks/connectivity/changes";
inline constexpr const char* kDynamicColor = "draviks/dynamic_color";
inline constexpr const char* kBleCentral = "draviks/ble_central";
inline constexpr const char* kBleCentralEvents = "draviks/ble_central/events";
inline constexpr const char* kSecureStore = "draviks/secure_store";
inline constexpr const char* kAppSupportDir = "draviks/app_support_dir";
inline constexpr const char* kPreferences = "draviks/preferences";
inline constexpr const char* kUrlLauncher = "draviks/url_launcher";

// Error codes of a platform failure that App tells apart.
namespace errors {
// The secure store cannot reach the system's Secret Service.
inline constexpr const char* kSecureStoreUnavailable = "secure-store-unavailable";
// The preferences file cannot be read as preferences; "startFresh" moves it aside.
inline constexpr const char* kPreferencesDamaged = "preferences-damaged";
// The preferences cannot be written.
inline constexpr const char* kPreferencesUnavailable = "preferences-unavailable";
} // namespace errors

} // namespace engine::channels
