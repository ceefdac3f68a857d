#pragma once

#include "features/dashboard/device_refs.h"

#include <QList>
#include <QString>

namespace dashboard {

using Json = nlohmann::ordered_json;

// A gang that drives a light: the device that owns it, which outlives the list, and its place
// in the device's gang list.
struct LightGang {
    const core::Device* device = nullptr;
    int index = 0;
    const Json& gang() const { return device->gangs->at(index); }
};

// Named like a light ("light", "lamp" anywhere in the name) or connected to one.
bool isLightGang(const Json& gang);
// The light gangs of a room's Orvane devices, in device order and then gang order.
QList<LightGang> lightGangs(const DeviceRefs& orvaneDevices);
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
