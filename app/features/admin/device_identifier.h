#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace admin {

// The identifier a device gives in its identifier characteristic: the UTF-8 text before the
// first zero byte, or the whole value when it starts with one. None when the value is empty
// or is not strict UTF-8.
std::optional<QString> decodeDeviceIdentifier(const QByteArray& value);

// Whether the text holds a control character (NUL included), which no backend record takes.
bool hasControlCharacters(const QString& text);

} // namespace admin
