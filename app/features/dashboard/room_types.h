#pragma once

#include <QStringList>
#include <QVariantList>

namespace dashboard {

// The room types offered when a room is created, in order; the first is chosen at first.
const QStringList& roomTypes();
// [{value, label}] with labels like "LIVING ROOM".
QVariantList roomTypeChoices();

} // namespace dashboard
