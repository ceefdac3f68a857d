/*
 * Builds fixed sample content for a property's showcase pages as QVariant maps and lists that QML
 * can read directly. Two local helpers, scene and breakdownEntry, turn C-string arguments into
 * keyed maps. The four public functions assemble these into scenes, an energy summary, device
 * health and occupancy figures. Every call builds fresh containers from literals, so nothing is
 * shared or kept between calls.
 */
#include "features/units/showcase_samples.h"

#include <QStringList>

namespace units {

namespace {

// Packs one scene into a map under the keys the header documents. The three text arguments are
// read as UTF-8, the icon stays a plain int glyph and the colour is stored as a QColor value.
QVariantMap scene(const char* id, const char* name, const char* description, int icon, const QColor& color,
                  const QStringList& actions, bool isActive)
{
    return {
        {QStringLiteral("id"), QString::fromUtf8(id)},
        {QStringLiteral("name"), QString::fromUtf8(name)},
        {QStringLiteral("description"), QString::fromUtf8(description)},
        {QStringLiteral("icon"), icon},
        {QStringLiteral("color"), color},
        {QStringLiteral("actions"), actions},
        {QStringLiteral("isActive"), isActive},
    };
}

// One row of the energy breakdown: value is a double, and icon is a text name rather than a glyph
// code.
QVariantMap breakdownEntry(const char* label, double value, const char* icon)
{
    return {
        {QStringLiteral("label"), QString::fromUtf8(label)},
        {QStringLiteral("value"), value},
        {QStringLiteral("icon"), QString::fromUtf8(icon)},
    };
}

} // namespace

// Five scenes in display order. Only check_in and check_out start active, and each action list is
// plain text shown as written.
QVariantList sampleScenes()
{
    return {
        scene("check_in", "Guest Check-In", "Welcome scene for arriving guests", 0xEA77, kGreen500,
              {QStringLiteral("Unlock front door"), QStringLiteral("Turn on entryway lights"),
               QStringLiteral("Set AC to 72°F"), QStringLiteral("Enable WiFi guest network"),
               QStringLiteral("Turn on welcome music")},
              true),
        scene("check_out", "Guest Check-Out", "Reset property after guest departure", 0xE9BA, kOrange500,
              {QStringLiteral("Lock all doors"), QStringLiteral("Turn off all lights"),
               QStringLiteral("Set AC to 75°F"), QStringLiteral("Enable cleaning mode"),
               QStringLiteral("Activate security system")},
              true),
        scene("cleaning", "Cleaning Mode", "Optimize for cleaning staff", 0xF0FF, kBlue500,
              {QStringLiteral("Brighten all lights"), QStringLiteral("Turn on exhaust fans"),
               QStringLiteral("Set AC to 70°F"), QStringLiteral("Disable security sensors")},
              false),
        scene("away", "Away Mode", "Energy-saving mode when unoccupied", 0xF8C7, kGrey500,
              {QStringLiteral("Lock all doors"), QStringLiteral("Turn off non-essential devices"),
               QStringLiteral("Set AC to 78°F"), QStringLiteral("Enable security system"),
               QStringLiteral("Activate motion sensors")},
              false),
        scene("evening", "Evening Comfort", "Cozy evening atmosphere", 0xF03D, kPurple500,
              {QStringLiteral("Dim living room lights"), QStringLiteral("Turn on bedroom lights"),
               QStringLiteral("Set AC to 70°F"), QStringLiteral("Enable ambient lighting")},
              false),
    };
}

// The total matches the breakdown, since 78.5 + 32.2 + 25.0 + 10.0 = 145.7, so changing one entry
// means changing the total too.
QVariantMap sampleEnergyData()
{
    return {
        {QStringLiteral("total"), 145.7},
        {QStringLiteral("breakdown"),
         QVariantList{breakdownEntry("HVAC", 78.5, "ac_unit"), breakdownEntry("Lighting", 32.2, "lightbulb"),
                      breakdownEntry("Appliances", 25.0, "kitchen"), breakdownEntry("Other", 10.0, "power")}},
    };
}

// Reports every device online, 12 of 12, with the status colour taken from the shared green shade.
QVariantMap sampleDeviceHealth()
{
    return {
        {QStringLiteral("status"), QStringLiteral("Excellent")},
        {QStringLiteral("statusColor"), kGreen500},
        {QStringLiteral("online"), 12},
        {QStringLiteral("total"), 12},
        {QStringLiteral("batteryAvg"), 87},
        {QStringLiteral("uptime"), 45},
    };
}

QVariantMap sampleOccupancyData()
{
    return {
        {QStringLiteral("rate"), 78},
        {QStringLiteral("bookings"), 12},
        {QStringLiteral("avgStay"), 3.5},
        {QStringLiteral("revenue"), 4560},
    };
}

} // namespace units
