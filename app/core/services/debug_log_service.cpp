/*
 * Appends timestamped messages to one process-wide bounded list, then signals each new entry;
 * debugLog is the free-function shortcut.
 */
#include "core/services/debug_log_service.h"

namespace core {

DebugLogService& DebugLogService::instance()
{
    static DebugLogService service;
    return service;
}

void DebugLogService::log(const QString& message)
{
    DebugLogEntry entry{QDateTime::currentDateTime(), message};
    // At the cap the oldest entry goes first, keeping at most kMaxEntries.
    if (entries_.size() >= kMaxEntries)
        entries_.removeFirst();
    entries_.append(entry);
    emit entryAdded(entry);
}

void debugLog(const QString& message) { DebugLogService::instance().log(message); }

} // namespace core

#include "moc_debug_log_service.cpp"
