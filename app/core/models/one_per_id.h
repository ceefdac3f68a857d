#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <algorithm>

namespace core {

// The records with one record per id: where ids repeat, the later record stands in the
// place of the last one and the earlier ones are dropped, so that a list keyed by id never
// shows one record's state on another's card.
template <typename Record>
QList<Record> onePerId(QList<Record> records)
{
    QSet<QString> seen;
    seen.reserve(records.size());
    QList<Record> kept;
    kept.reserve(records.size());
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (!seen.contains(record->id)) {
            seen.insert(record->id);
            kept.append(std::move(*record));
        }
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

} // namespace core
