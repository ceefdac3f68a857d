/*
 * Maps the State to JSON through nlohmann serializers and keeps it in one file. Empty optionals
 * become null, times become ISO UTC text, and a "format" field tags the layout so that reading
 * rejects anything else. save serializes first, then writes an owner-only mkstemp temporary beside
 * the target, fsyncs it, renames it over the target and fsyncs the folder. If anything fails
 * before the rename, TempFile's destructor unlinks the temporary, and the old file stays as it
 * was.
 */
#include "backend/storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace nlohmann {

// An empty optional is stored as JSON null, and null reads back as empty.
template <typename T>
struct adl_serializer<std::optional<T>> {
    static void to_json(json& j, const std::optional<T>& value)
    {
        if (value)
            j = *value;
        else
            j = nullptr;
    }
    static void from_json(const json& j, std::optional<T>& value)
    {
        if (j.is_null())
            value.reset();
        else
            value = j.get<T>();
    }
};

template <>
struct adl_serializer<backend::TimePoint> {
    static void to_json(json& j, const backend::TimePoint& time) { j = backend::isoUtc(time); }
    // A bad time throws runtime_error, which load reports together with the file path.
    static void from_json(const json& j, backend::TimePoint& time)
    {
        const auto parsed = backend::parseIso(j.get<std::string>());
        if (!parsed)
            throw std::runtime_error("invalid time in the state file: " + j.get<std::string>());
        time = *parsed;
    }
};

} // namespace nlohmann

namespace backend {

// The WITH_DEFAULT variants leave a member at its default when its key is missing, so a file
// without a field still loads.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PasswordHash, salt, hash, iterations)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(User, id, name, username, email, mobile, gender, countryCode, role,
                                                password, createdAt, updatedAt, lastLoginAt, smartHomePlatforms)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Session, tokenHash, userId, createdAt)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Electrician, id, userId, createdAt)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Unit, id, userId, name, type, address, description, isDefault,
                                                createdAt, updatedAt)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Room, id, userId, name, type, unitId, description, createdAt, updatedAt)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Gang, name, on, level, connectedTo, endpoints, supportedTypes,
                                                datapointId, onSince)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Assignment, electricianId, notes, expectedInstallationDate, assignedAt)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Device, id, name, model, serialNumber, type, switchType, userId,
                                                registrationStatus, roomId, isConnected, powerOn, batteryLevel,
                                                sensorData, gangs, assignment, createdAt, lastUpdated)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(UsageSession, deviceId, gangIndex, startedAt, endedAt)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Reminder, id, userId, deviceId, gangIndex, action, scheduledTime, name,
                                                status, createdAt, updatedAt, executedAt, message, isMultiAction,
                                                delayMinutes, offAt)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Automation, id, userId, name, roomId, sourceDeviceId, targetDeviceIds,
                                                sensorType, condition, threshold, action, enabled, createdAt, updatedAt,
                                                lastTriggered, triggerCount, conditionMet)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(State, users, sessions, electricians, units, rooms, devices, usage,
                                                reminders, automations)

namespace {

constexpr int storageFormat = 1;

// Must run right after the failing call, before anything else can overwrite errno.
std::string osError(const std::string& what) { return what + ": " + std::strerror(errno); }

// Closes the descriptor and removes the temporary file unless the rename went through.
class TempFile {
public:
    explicit TempFile(std::string pathTemplate) : path_(std::move(pathTemplate))
    {
        // mkstemp rewrites the trailing XXXXXX in place, so path_ then holds the real name that
        // the destructor and rename use.
        fd_ = ::mkstemp(path_.data());
        if (fd_ < 0)
            throw PersistError(osError("cannot create a temporary file beside the state file"));
    }
    ~TempFile()
    {
        // fd_ is -1 once write has closed it, so the descriptor is never closed twice.
        if (fd_ >= 0)
            ::close(fd_);
        if (!kept_)
            ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    void write(const std::string& data)
    {
        // The mode is set before any byte is written, so the hashes never sit in a file with wider
        // permissions.
        if (::fchmod(fd_, S_IRUSR | S_IWUSR) != 0)
            throw PersistError(osError("cannot restrict the state file's permissions"));
        size_t done = 0;
        while (done < data.size()) {
            // write may accept only part of the data; the loop resumes at done and retries on
            // EINTR.
            const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw PersistError(osError("cannot write the state file"));
            }
            done += size_t(n);
        }
        // Flushed before the rename, so the target name never points at partly written data after
        // a crash.
        if (::fsync(fd_) != 0)
            throw PersistError(osError("cannot flush the state file"));
        // fd_ is cleared before close, so a failing close is not retried by the destructor.
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            throw PersistError(osError("cannot close the state file"));
    }

    void renameTo(const std::filesystem::path& target)
    {
        // rename replaces the target in one step only within one filesystem, which is why the
        // temporary is made in the same folder. kept_ is set only on success.
        if (::rename(path_.c_str(), target.c_str()) != 0)
            throw PersistError(osError("cannot replace the state file"));
        kept_ = true;
    }

private:
    std::string path_;
    int fd_ = -1;
    bool kept_ = false;
};

void syncFolder(const std::filesystem::path& folder)
{
    // Syncing the folder makes the rename itself durable. Errors are ignored because the new file
    // is already in place.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

nlohmann::json toStorage(const State& state)
{
    nlohmann::json stored = state;
    // The format tag is added after conversion, which makes the State an object with one extra
    // key.
    stored["format"] = storageFormat;
    return stored;
}

State fromStorage(const nlohmann::json& stored)
{
    // A missing format reads as 0 and is rejected like any other mismatch.
    if (!stored.is_object() || stored.value("format", 0) != storageFormat)
        throw std::runtime_error("the state file has an unknown format");
    return stored.get<State>();
}

StateFile::StateFile(std::filesystem::path path) : path_(std::move(path)) {}

std::optional<State> StateFile::load() const
{
    std::ifstream in(path_, std::ios::binary);
    // Only a truly absent file means "no state"; a file that exists but cannot be opened throws.
    if (!in) {
        if (!std::filesystem::exists(path_))
            return std::nullopt;
        throw std::runtime_error("cannot open the state file " + path_.string());
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    // A file holding only whitespace counts as empty, so demo seeding can still happen.
    if (content.find_first_not_of(" \t\r\n") == std::string::npos)
        return std::nullopt;
    try {
        return fromStorage(nlohmann::json::parse(content));
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot read the state file " + path_.string() + ": " + e.what());
    }
}

std::filesystem::path StateFile::folder() const
{
    // A bare file name yields ".", so the temporary still lands beside the file.
    return path_.has_parent_path() ? path_.parent_path() : std::filesystem::path(".");
}

std::string StateFile::temporaryPrefix() const { return "." + path_.filename().string() + ".tmp-"; }

void StateFile::save(const State& state) const
{
    // Serialized before the temporary exists, so a conversion error leaves nothing on disk.
    const std::string text = toStorage(state).dump(1);
    const std::filesystem::path folder = this->folder();
    TempFile temp((folder / (temporaryPrefix() + "XXXXXX")).string());
    temp.write(text);
    temp.renameTo(path_);
    syncFolder(folder);
}

void StateFile::removeLeftoverTemporaries() const
{
    const std::string prefix = temporaryPrefix();
    std::error_code error;
    // The error_code overloads make an unreadable folder end the loop quietly instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder(), error)) {
        const std::string name = entry.path().filename().string();
        // mkstemp's six characters after the prefix, on a plain file (never a link followed).
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix) && entry.is_regular_file(error) &&
            !entry.is_symlink(error))
            std::filesystem::remove(entry.path(), error);
    }
}

} // namespace backend
