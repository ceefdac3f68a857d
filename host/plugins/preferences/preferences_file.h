#pragma once

#include <QCborMap>
#include <QString>

#include <optional>

namespace host {

// The preferences as one JSON object in a file, shared by every copy of the program on the
// same home folder. Each read looks at the file as it is now; each change re-reads it under a
// lock and writes back only its own key, so no copy undoes another's change.
// A file that cannot be read as preferences is never overwritten: every operation fails until
// it is repaired, removed or moved aside with startFresh().
class PreferencesFile {
public:
    struct Failure {
        bool damaged; // the file cannot be read as preferences (else: it cannot be written)
        QString text;
    };
    using Outcome = std::optional<Failure>;

    explicit PreferencesFile(QString path);

    const QString& path() const { return path_; }

    // The value under `key`, null when absent. `type` ("String", "int", "bool",
    // "List<String>"), when given, is the type the caller reads it as: a value of another
    // type means a file of the wrong shape, which counts as damaged until startFresh().
    struct Read {
        QCborValue value;
        Outcome failure;
    };
    Read get(const QString& key, const std::optional<QString>& type);

    // Replaces the file atomically, written only by its owner; on failure the file stays as it
    // was.
    Outcome set(const QString& key, const QCborValue& value);
    Outcome remove(const QString& key);
    // One text added to (when absent) or removed from (its first occurrence) the list under
    // `key`, against the list as it is in the file now, so that two copies changing the same
    // list at once keep each other's items. A value there that is no list of texts is a file
    // of the wrong shape.
    Outcome addToList(const QString& key, const QString& item);
    Outcome removeFromList(const QString& key, const QString& item);

    // Moves a damaged file aside, beside it under its name with ".damaged-" and the UTC time
    // (never deleting it), and starts a new, empty file. `keptAs` is the moved file's path,
    // or empty when the file was not damaged.
    struct FreshStart {
        QString keptAs;
        Outcome failure;
    };
    FreshStart startFresh();

private:
    struct Loaded {
        QCborMap values;
        Outcome failure;
    };
    Loaded load() const;
    template <typename Change>
    Outcome change(Change&& apply);
    Outcome save(const QCborMap& values) const;
    template <typename Edit>
    Outcome changeList(const QString& key, Edit&& edit);

    QString path_;
    std::optional<QString> wrongShape_; // why a read found the file of the wrong shape
};

} // namespace host
