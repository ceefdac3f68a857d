#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <stdexcept>

#include "backend/records.h"

namespace backend {

struct PersistError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

nlohmann::json toStorage(const State& state);
State fromStorage(const nlohmann::json& stored);

// The JSON file that keeps the state between runs. It holds password hashes and token hashes,
// so it is written readable by its owner only.
class StateFile {
public:
    explicit StateFile(std::filesystem::path path);

    // Nothing when the file is absent or empty; throws std::runtime_error when it cannot be read.
    std::optional<State> load() const;
    // Replaces the file atomically: a temporary file in the same folder, fsync, rename.
    // Throws PersistError; the old file is then left as it was.
    void save(const State& state) const;
    // Removes what a save cut short by a crash or a kill left beside the file: the temporary
    // files that only this class makes. For the start, before anything is saved.
    void removeLeftoverTemporaries() const;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path folder() const;
    std::string temporaryPrefix() const;

    std::filesystem::path path_;
};

} // namespace backend
