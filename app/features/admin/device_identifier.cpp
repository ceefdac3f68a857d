/*
 * Turns the raw bytes of the identifier characteristic into text, cutting at the first zero byte
 * and refusing invalid UTF-8, and checks text for control characters.
 */
#include "features/admin/device_identifier.h"

#include <QStringDecoder>

#include <algorithm>

namespace admin {

std::optional<QString> decodeDeviceIdentifier(const QByteArray& value)
{
    if (value.isEmpty())
        return std::nullopt;
    const qsizetype zero = value.indexOf('\0');
    // Only a zero byte after the start cuts the value; "\0AB" is decoded whole, NUL included.
    const QByteArray text = zero > 0 ? value.left(zero) : value;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString decoded = decoder.decode(text);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

bool hasControlCharacters(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace admin
