#pragma once

#include <QString>

#include <optional>

namespace core {

// Makes text share held's data when the two are equal, so that the records of a list that
// repeat a text (their owner, their unit) hold it once instead of a copy each.
inline void shareIfEqual(QString& text, const QString& held)
{
    if (text == held)
        text = held;
}

inline void shareIfEqual(std::optional<QString>& text, const std::optional<QString>& held)
{
    if (text && held)
        shareIfEqual(*text, *held);
}

} // namespace core
