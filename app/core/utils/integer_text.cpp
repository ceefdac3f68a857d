/*
 * Parses trimmed decimal text with one optional sign into a qint64, or none.
 */
#include "core/utils/integer_text.h"

#include <limits>

namespace core {

std::optional<qint64> parseDecimalInteger(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // Accumulate negatively so that the minimum value fits.
    qint64 value = 0;
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // value * 10 - digit stays at or above min exactly when value >= (min + digit) / 10: from
        // -922337203685477580, digit 8 reaches min and digit 9 is refused.
        if (value < (min + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // Only a minus sign may end at min; +9223372036854775808 has no qint64.
        if (value == min)
            return std::nullopt;
        value = -value;
    }
    return value;
}

} // namespace core
