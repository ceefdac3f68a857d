#pragma once

#include <QStringView>

#include <optional>

namespace core {

// A decimal integer with an optional sign, surrounding white space allowed; none for any other
// text or one outside the 64-bit range.
std::optional<qint64> parseDecimalInteger(QStringView text);

} // namespace core
