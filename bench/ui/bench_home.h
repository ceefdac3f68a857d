#pragma once

#include <string>

// The home of a bench run: devices 0..n-1 of the demo owner, in the rooms of the default unit.
// bench_ui seeds the stand-in backend with them; bare_list shows the same cards.
namespace bench {

enum class Kind { switch3, sensor, purifier };

inline constexpr const char* kRoomIds[] = {"room-living", "room-bedroom", "room-kitchen"};
inline constexpr const char* kRoomNames[] = {"Living Room", "Master Bedroom", "Kitchen"};
inline constexpr int kRoomCount = 3;

inline Kind kindOf(int i) { return i % 3 == 0 ? Kind::switch3 : i % 3 == 1 ? Kind::sensor : Kind::purifier; }
inline bool connectedAt(int i) { return i % 7 != 6; }
inline int roomAt(int i) { return i % kRoomCount; }
inline int batteryAt(int i) { return 20 + i % 80; }
inline std::string deviceId(int i) { return "bench-" + std::to_string(i); }
inline std::string deviceName(int i) { return "Device " + std::to_string(i); }

// A switch's three gangs: a light, the fan at speed 2 (off) and a socket (off); the light is on.
struct GangSpec {
    const char* name;
    const char* connectedTo;
    bool on;
};
inline constexpr GangSpec kGangs[] = {
    {"Light", "light", true}, {"Ceiling Fan", "fan", false}, {"Socket", "socket", false}};
inline constexpr int kFanLevel = 2;

} // namespace bench
