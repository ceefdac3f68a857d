#pragma once

#include "engine/method_channel.h"

#include <QColor>
#include <QCoro/QCoroTask>

#include <optional>

namespace platform {

// The desktop's accent colour, when the desktop offers one.
class DynamicColor {
public:
    DynamicColor();
    explicit DynamicColor(engine::BinaryMessenger& messenger);

    QCoro::Task<std::optional<QColor>> accentColor() const;

private:
    engine::MethodChannel channel_;
};

} // namespace platform
