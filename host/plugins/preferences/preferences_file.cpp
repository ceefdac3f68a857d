/*
 * Keeps preferences as a JSON object whose values are text, integers, flags or lists of text.
 * Every read loads the file afresh. Every change takes an exclusive flock on a ".lock" file beside
 * it, reloads, applies one edit to the loaded map and saves the whole map, all while the lock is
 * held. A load failure or a wrong-shaped read is returned as damage and stops changes. A
 * wrong-shaped read is also remembered in wrongShape_, so that startFresh moves the file aside
 * even though it parses.
 */
#include "preferences_file.h"

#include "engine/whole_file.h"

#include <QCborArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

namespace {

// The file may hold a URL with user info: only its owner reads it.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Only the kinds of value the store knows: text, whole numbers, flags and lists of text.
std::optional<QCborValue> fromJson(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return QCborValue(value.toString());
    case QJsonValue::Bool:
        return QCborValue(value.toBool());
    // Integral numbers come back from toVariant as Int or LongLong; a number with a fraction, such
    // as 1.5, does not, and makes the whole file damaged.
    case QJsonValue::Double: {
        const QVariant number = value.toVariant();
        if (number.typeId() != QMetaType::LongLong && number.typeId() != QMetaType::Int)
            return std::nullopt;
        return QCborValue(number.toLongLong());
    }
    case QJsonValue::Array: {
        QCborArray list;
        // A list holding anything but text, such as a number, makes the whole value unknown.
        for (const QJsonValue& item : value.toArray()) {
            if (!item.isString())
                return std::nullopt;
            list.append(item.toString());
        }
        return QCborValue(list);
    }
    // Null and nested objects have no place in the store, so they also mark the file damaged.
    default:
        return std::nullopt;
    }
}

bool isTextList(const QCborValue& value)
{
    if (!value.isArray())
        return false;
    for (const QCborValue& item : value.toArray()) {
        if (!item.isString())
            return false;
    }
    return true;
}

bool isStorable(const QCborValue& value)
{
    return value.isString() || value.isBool() || value.isInteger() || isTextList(value);
}

// Whether a stored value reads as the named type; an unknown name matches nothing.
bool isOfType(const QCborValue& value, const QString& type)
{
    if (type == QLatin1String("String"))
        return value.isString();
    if (type == QLatin1String("int"))
        return value.isInteger();
    if (type == QLatin1String("bool"))
        return value.isBool();
    if (type == QLatin1String("List<String>"))
        return isTextList(value);
    return false;
}

// An exclusive lock between the copies of the program, held while one change reads and
// replaces the file. The lock file stays in place (empty, so it needs no room on a full disk)
// and the lock goes with the process that holds it.
class ChangeLock {
public:
    explicit ChangeLock(const QString& path)
    {
        // The folder is made first so that the lock file, and the preferences file after it, can
        // be created on a first run.
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            failure_ = QStringLiteral("Cannot create the folder of %1").arg(path);
            return;
        }
        const QByteArray name = QFile::encodeName(path);
        fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            failure_ = QStringLiteral("Cannot lock %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        int result;
        // Without the retry, a signal that interrupts the wait would read as a failed lock; only
        // other errors end the wait.
        do {
            result = ::flock(fd_, LOCK_EX);
        } while (result != 0 && errno == EINTR);
        if (result != 0)
            failure_ = QStringLiteral("Cannot lock %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    // Closing the descriptor releases the flock, so the lock lasts exactly as long as this object.
    ~ChangeLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ChangeLock(const ChangeLock&) = delete;
    ChangeLock& operator=(const ChangeLock&) = delete;

    const std::optional<QString>& failure() const { return failure_; }

private:
    int fd_ = -1;
    std::optional<QString> failure_;
};

// damage sets Failure::damaged, which the plugin reports as a damaged file; unwritable leaves it
// false.
PreferencesFile::Failure damage(QString text) { return {true, std::move(text)}; }
PreferencesFile::Failure unwritable(QString text) { return {false, std::move(text)}; }

} // namespace

PreferencesFile::PreferencesFile(QString path) : path_(std::move(path)) {}

PreferencesFile::Loaded PreferencesFile::load() const
{
    // A file that does not exist yet means empty preferences, not damage.
    if (!QFileInfo::exists(path_))
        return {};
    // From here on, whatever stops the file from reading as preferences makes it damaged.
    QFile file(path_);
    // A folder in the file's place counts as damage, like an unreadable file.
    if (QFileInfo(path_).isDir() || !file.open(QIODevice::ReadOnly))
        return {{}, damage(QStringLiteral("Cannot read %1: %2").arg(path_, file.errorString()))};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {{}, damage(QStringLiteral("Cannot read %1: the file is damaged (%2)").arg(path_, error.errorString()))};
    QCborMap values;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto value = fromJson(it.value());
        if (!value)
            return {
                {},
                damage(QStringLiteral("Cannot read %1: the value of \"%2\" has an unknown type").arg(path_, it.key()))};
        values.insert(it.key(), *value);
    }
    return {values, std::nullopt};
}

PreferencesFile::Read PreferencesFile::get(const QString& key, const std::optional<QString>& type)
{
    const Loaded loaded = load();
    if (loaded.failure)
        return {{}, loaded.failure};
    const QCborValue value = loaded.values.value(key);
    // An absent key passes any type; only a stored value of a different type counts.
    if (type && !value.isUndefined() && !isOfType(value, *type)) {
        // Remembered so that startFresh treats this file as damaged although it parses.
        wrongShape_ = QStringLiteral("Cannot read %1: the value of \"%2\" is not of type %3").arg(path_, key, *type);
        return {{}, damage(*wrongShape_)};
    }
    return {value, std::nullopt};
}

template <typename Change>
PreferencesFile::Outcome PreferencesFile::change(Change&& apply)
{
    // The lock lives until the return, so the reload, the edit and the save all happen under it,
    // and no other copy can write in between.
    const ChangeLock lock(path_ + QStringLiteral(".lock"));
    if (lock.failure())
        return unwritable(*lock.failure());
    Loaded loaded = load();
    if (loaded.failure)
        return loaded.failure;
    std::optional<Outcome> refused;
    // An apply that returns false writes nothing. Its answer is the failure it left in refused, or
    // success when it left none, as when removing an absent key.
    if (!apply(loaded.values, refused))
        return refused.value_or(std::nullopt);
    return save(loaded.values);
}

template <typename Edit>
PreferencesFile::Outcome PreferencesFile::changeList(const QString& key, Edit&& edit)
{
    return change([&](QCborMap& values, std::optional<Outcome>& refused) {
        const QCborValue stored = values.value(key);
        // A missing value starts as an empty list, since toArray of an undefined value is empty.
        if (!stored.isUndefined() && !isTextList(stored)) {
            wrongShape_ =
                QStringLiteral("Cannot read %1: the value of \"%2\" is not of type List<String>").arg(path_, key);
            refused = damage(*wrongShape_);
            return false;
        }
        QCborArray list = stored.toArray();
        // An edit that changes nothing, such as adding an item already there, returns false, so
        // the file is not rewritten.
        if (!edit(list))
            return false;
        values.insert(key, list);
        return true;
    });
}

PreferencesFile::Outcome PreferencesFile::set(const QString& key, const QCborValue& value)
{
    // Checked before the lock is taken. An unstorable value is reported as unwritable rather than
    // as damage, since the file is untouched.
    if (!isStorable(value))
        return unwritable(QStringLiteral("The value of \"%1\" has a type the preferences cannot store").arg(key));
    return change([&](QCborMap& values, std::optional<Outcome>&) {
        values.insert(key, value);
        return true;
    });
}

PreferencesFile::Outcome PreferencesFile::remove(const QString& key)
{
    return change([&](QCborMap& values, std::optional<Outcome>&) {
        if (!values.contains(key))
            return false;
        values.remove(key);
        return true;
    });
}

PreferencesFile::Outcome PreferencesFile::addToList(const QString& key, const QString& item)
{
    return changeList(key, [&](QCborArray& list) {
        if (list.contains(item))
            return false;
        list.append(item);
        return true;
    });
}

PreferencesFile::Outcome PreferencesFile::removeFromList(const QString& key, const QString& item)
{
    return changeList(key, [&](QCborArray& list) {
        // Only the first match goes: removing "a" from ["a", "b", "a"] leaves ["b", "a"].
        for (qsizetype at = 0; at < list.size(); ++at) {
            if (list.at(at) == QCborValue(item)) {
                list.removeAt(at);
                return true;
            }
        }
        return false;
    });
}

PreferencesFile::FreshStart PreferencesFile::startFresh()
{
    const ChangeLock lock(path_ + QStringLiteral(".lock"));
    if (lock.failure())
        return {{}, unwritable(*lock.failure())};
    // A file that loads and was never read as the wrong shape is left as it is.
    if (!load().failure && !wrongShape_)
        return {};
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString keptAs = QStringLiteral("%1.damaged-%2").arg(path_, stamp);
    // Two moves within the same second would clash, so a counter from 2 upward is appended until
    // the name is free.
    for (int n = 2; QFileInfo::exists(keptAs); ++n)
        keptAs = QStringLiteral("%1.damaged-%2-%3").arg(path_, stamp).arg(n);
    if (!QDir().rename(path_, keptAs))
        return {{}, damage(QStringLiteral("Cannot move %1 aside to %2").arg(path_, keptAs))};
    // The shape complaint belonged to the file that was just moved away.
    wrongShape_.reset();
    // keptAs is returned even when writing the new empty file fails, because the old one has
    // already been moved.
    return {keptAs, save(QCborMap())};
}

PreferencesFile::Outcome PreferencesFile::save(const QCborMap& values) const
{
    // The whole map is written, not just the changed key; the other keys are whatever the reload
    // under the lock found.
    const QByteArray text = QJsonDocument(values.toJsonObject()).toJson(QJsonDocument::Indented);
    if (auto failure = engine::replaceWholeFile(path_, text, kOwnerOnly))
        return unwritable(*failure);
    return std::nullopt;
}

} // namespace host
