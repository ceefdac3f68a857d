#pragma once

#include "engine/plugin_registrar.h"

#include <QColor>
#include <QDBusVariant>

#include <optional>

namespace host {

// The desktop's accent colour from the desktop portal's appearance settings ("accentColor":
// an ARGB integer, or null when there is no portal or no accent colour).
class DynamicColorPlugin final : public engine::Plugin {
public:
    void attach(engine::BinaryMessenger& messenger) override;

    // The portal's value: three doubles (red, green, blue) from 0 to 1; anything else is none.
    static std::optional<QColor> accentFromPortalValue(const QVariant& value);
};

} // namespace host
