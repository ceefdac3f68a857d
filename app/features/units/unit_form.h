#pragma once

#include "core/models/unit.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace units {

// One unit type the form offers: the segment's value, its label and glyph, and the type's
// word on the wire.
struct UnitTypeOption {
    QString value;
    QString label;
    int icon = 0;
    QString apiValue;
};

const QList<UnitTypeOption>& unitTypeOptions();
// The segments for the segmented button: {value, label, icon (glyph text)}.
QVariantList unitTypeSegments();

// The form's value for a unit's wire type; a type no option names stays as it is.
QString formTypeOf(const QString& apiType);
// The wire type of a form value, or nothing when no option has that value.
std::optional<QString> apiTypeOf(const QString& formType);

// The name's check message, or empty text when the name passes.
QString unitNameError(const QString& name);

// The text as sent: trimmed, and left out when nothing remains.
std::optional<QString> optionalText(const QString& text);

struct UnitFields {
    QString name;
    QString address;
    QString description;
    QString type; // the form's value
};

// The unit as edited: identity, owner, default flag, creation time and counts kept; the
// texts trimmed (an emptied field gives empty text); the type of the chosen segment, or the
// unit's own when none is chosen.
core::Unit editedUnit(const core::Unit& unit, const UnitFields& fields, const QDateTime& now);

} // namespace units
