#pragma once

#include <QCborMap>
#include <QString>

#include <optional>

namespace host {

// The preferences as one JSON object in a file. A file that cannot be read or parsed is never
// overwritten: every operation fails until it is repaired or removed.
class PreferencesFile {
public:
    explicit PreferencesFile(QString path);

    const QString& path() const { return path_; }

    // The stored values, or the reason why the file cannot be used.
    std::optional<QString> load();
    const QCborMap& values() const { return values_; }

    // Replaces the file atomically with the values after the change; nothing changes on failure.
    std::optional<QString> set(const QString& key, const QCborValue& value);
    std::optional<QString> remove(const QString& key);

private:
    std::optional<QString> save(const QCborMap& values);

    QString path_;
    QCborMap values_;
    bool loaded_ = false;
};

} // namespace host
