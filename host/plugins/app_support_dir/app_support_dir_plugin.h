#pragma once

#include "engine/plugin_registrar.h"

namespace host {

// The application-support directory ("path"), created when it does not exist yet.
class AppSupportDirPlugin final : public engine::Plugin {
public:
    void attach(engine::BinaryMessenger& messenger) override;
};

} // namespace host
