#pragma once

#include "engine/plugin_registrar.h"

namespace host {

// The secure key store on the desktop's Secret Service (libsecret): "read", "write" and
// "delete" of one string under a key, in the default collection, and "readEach" of several
// keys at once.
class SecureStorePlugin final : public engine::Plugin {
public:
    void attach(engine::BinaryMessenger& messenger) override;
};

} // namespace host
