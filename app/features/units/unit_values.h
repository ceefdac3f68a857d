#pragma once

#include "core/models/unit.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace units {

// Glyphs of the outlined symbol font.
inline constexpr int kHomeGlyph = 0xE9B2;
inline constexpr int kAirbnbGlyph = 0xE549;
inline constexpr int kOfficeGlyph = 0xE7EE;
inline constexpr int kGarageGlyph = 0xF011;
inline constexpr int kOtherGlyph = 0xF1DB;

// Label and glyph of a unit type, looked up without regard to case.
QString unitTypeLabel(const QString& type);
int unitTypeIcon(const QString& type);

// "1 room", "0 rooms", "2 rooms".
QString countText(qint64 count, const QString& singular);

// Only a unit whose type reads exactly "airbnb" is a rental property.
bool isRentalProperty(const core::Unit& unit);

// A unit travels between pages and sheets inside a QVariant.
QVariant unitToVariant(const core::Unit& unit);
std::optional<core::Unit> unitFromVariant(const QVariant& value);

// What a unit's card draws.
QVariantMap unitCardItem(const core::Unit& unit, bool selected);

} // namespace units
