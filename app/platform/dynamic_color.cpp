#include "platform/dynamic_color.h"

#include "engine/channel_names.h"
#include "platform/channel_call.h"
#include "platform/platform_messenger.h"

namespace platform {

DynamicColor::DynamicColor() : DynamicColor(platform::messenger()) {}

DynamicColor::DynamicColor(engine::BinaryMessenger& messenger) : channel_(messenger, engine::channels::kDynamicColor) {}

QCoro::Task<std::optional<QColor>> DynamicColor::accentColor() const
{
    // The host answers an ARGB integer, or null when the desktop has no accent colour.
    const QCborValue answer = co_await callMethod(channel_, QStringLiteral("accentColor"));
    if (!answer.isInteger())
        co_return std::nullopt;
    co_return QColor::fromRgba(static_cast<QRgb>(answer.toInteger()));
}

} // namespace platform
