#pragma once

#include <QString>

namespace admin {

// The title of the devices and users tabs' error view for the stored message.
QString loadErrorTitle(const QString& message);

} // namespace admin
