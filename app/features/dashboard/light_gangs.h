#pragma once

#include "core/models/device.h"

#include <QList>
#include <QString>

namespace dashboard {

using Json = nlohmann::ordered_json;

// A gang that drives a light, with the device that owns it and its place in the device's
// gang list.
struct LightGang {
    core::Device device;
    int index = 0;
    Json gang;
};

// Named like a light ("light", "lamp" anywhere in the name) or connected to one.
bool isLightGang(const Json& gang);
// The light gangs of a room's Orvane devices, in device order and then gang order.
QList<LightGang> lightGangs(const QList<core::Device>& orvaneDevices);
// At least one light gang is on.
bool areLightsOn(const QList<LightGang>& gangs);
// At least one device that owns a light gang is not connected.
bool areLightDevicesOffline(const QList<LightGang>& gangs);

// What a room-lights reply tells the user.
struct LightsReport {
    QString text;
    bool partial = false; // some lights were not reached
};
// Raises TypeFailure when "errors" or "offline_devices" is not a list.
LightsReport lightsReport(const Json& reply, const QString& action);

} // namespace dashboard
