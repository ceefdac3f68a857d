#pragma once

#include "engine/plugin_registrar.h"
#include "preferences_file.h"

namespace host {

// The preferences store: "get" (with the "type" the value is read as), "set" and "remove" of
// one key, "addToList" and "removeFromList" of one text in a list of texts, and "startFresh",
// which moves a damaged file aside (its result is where it was kept). Kept in preferences.json
// in the application-support directory unless a file is given.
class PreferencesPlugin final : public engine::Plugin {
public:
    explicit PreferencesPlugin(QString filePath = {});
    void attach(engine::BinaryMessenger& messenger) override;

private:
    PreferencesFile file_;
};

} // namespace host
