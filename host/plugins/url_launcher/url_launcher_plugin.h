#pragma once

#include "engine/plugin_registrar.h"

namespace host {

// URL launching: "canLaunch" (the desktop has a handler for the URL's scheme) and "launch".
class UrlLauncherPlugin final : public engine::Plugin {
public:
    void attach(engine::BinaryMessenger& messenger) override;
};

} // namespace host
