#pragma once

#include <QCborMap>
#include <QString>

#include <optional>

namespace host {

// The preferences as one JSON object in a file. A file that cannot be read or parsed is never
// overwritten: every operation fails until it is repaired, removed or moved aside with
// startFresh().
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

    // Whether the last load found a file that cannot be read as preferences.
    bool damaged() const { return damaged_; }
    // Moves a damaged file aside, beside it under its name with ".damaged-" and the UTC time
    // (never deleting it), and starts a new, empty file. The result is the moved file's path,
    // or empty when the file was not damaged; or the reason why it could not be done.
    struct FreshStart {
        QString keptAs;
        std::optional<QString> failure;
    };
    FreshStart startFresh();

private:
    std::optional<QString> save(const QCborMap& values);

    QString path_;
    QCborMap values_;
    bool loaded_ = false;
    bool damaged_ = false;
};

} // namespace host
