#pragma once

#include <QColor>
#include <QVariantList>
#include <QVariantMap>

namespace units {

// The fixed sample content of a property's showcase pages.

// The 500 shades of the standard Material palette.
inline const QColor kGreen500{0x4C, 0xAF, 0x50};
inline const QColor kOrange500{0xFF, 0x98, 0x00};
inline const QColor kBlue500{0x21, 0x96, 0xF3};
inline const QColor kGrey500{0x9E, 0x9E, 0x9E};
inline const QColor kPurple500{0x9C, 0x27, 0xB0};

// The five guest scenes: {id, name, description, icon (glyph), color, actions, isActive}.
QVariantList sampleScenes();

// {total, breakdown: [{label, value, icon}]}
QVariantMap sampleEnergyData();
// {status, statusColor, online, total, batteryAvg, uptime}
QVariantMap sampleDeviceHealth();
// {rate, bookings, avgStay, revenue}
QVariantMap sampleOccupancyData();

} // namespace units
