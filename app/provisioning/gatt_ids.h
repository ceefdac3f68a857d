#pragma once

// The identifiers of the custom GATT service that unprovisioned devices offer, shared by every
// part that talks to such a device.
namespace provisioning {

// UUIDs are compared as lower-case text.
namespace gatt {
inline constexpr const char* kProvisioningService = "1775244d-6b43-439b-877c-060f2d9bed07";
inline constexpr const char* kControl = "1775ff4f-6b43-439b-877c-060f2d9bed07";
inline constexpr const char* kWifiScan = "1775ff50-6b43-439b-877c-060f2d9bed07";
inline constexpr const char* kSession = "1775ff51-6b43-439b-877c-060f2d9bed07";
inline constexpr const char* kConfig = "1775ff52-6b43-439b-877c-060f2d9bed07";
inline constexpr const char* kProtocolVersion = "1775ff53-6b43-439b-877c-060f2d9bed07";
inline constexpr const char* kCustomData = "1775ff54-6b43-439b-877c-060f2d9bed07";
inline constexpr const char* kDeviceIdentifier = "1775ff55-6b43-439b-877c-060f2d9bed07";
} // namespace gatt

} // namespace provisioning
