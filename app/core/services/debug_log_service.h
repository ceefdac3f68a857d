#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

namespace core {

struct DebugLogEntry {
    QDateTime timestamp; // local time of writing
    QString message;
};

// The in-memory debug log of the process. Secrets (tokens, passphrases, keys) never go in.
class DebugLogService : public QObject {
    Q_OBJECT
public:
    // Oldest entries are dropped beyond this many, so a long session cannot grow it forever.
    static constexpr qsizetype kMaxEntries = 2000;

    static DebugLogService& instance();

    void log(const QString& message);
    const QList<DebugLogEntry>& entries() const { return entries_; }

signals:
    // Every new entry, to whoever listens at that moment.
    void entryAdded(const core::DebugLogEntry& entry);

private:
    DebugLogService() = default;
    QList<DebugLogEntry> entries_;
};

// Writes one entry to the process's debug log.
void debugLog(const QString& message);

} // namespace core
