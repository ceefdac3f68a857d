#include "core/list_models/keyed_row_model.h"

#include <QSet>

#include <algorithm>

namespace app {

namespace {

// More moves than this make one reset cheaper than the moves' signals.
int moveLimit(qsizetype rows) { return std::max<int>(8, int(rows / 8)); }

// The moves that turning `from` into `to` takes, walking `to` and moving each key that is out
// of place to where it belongs; -1 once they pass the limit. `from` holds no key that `to`
// lacks.
int movesNeeded(QStringList from, const QStringList& to, const QSet<QString>& present)
{
    int moves = 0;
    const int limit = moveLimit(to.size());
    for (int i = 0; i < to.size(); ++i) {
        if (i < from.size() && from.at(i) == to.at(i))
            continue;
        if (!present.contains(to.at(i))) {
            from.insert(i, to.at(i));
            continue;
        }
        if (++moves > limit)
            return -1;
        from.move(from.indexOf(to.at(i), i + 1), i);
    }
    return moves;
}

} // namespace

KeyedRowModel::KeyedRowModel(int roleCount, QObject* parent) : QAbstractListModel(parent), roleCount_(roleCount) {}

int KeyedRowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant KeyedRowModel::data(const QModelIndex& index, int role) const
{
    const int column = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= rows_.size() || column < 0 || column >= roleCount_)
        return {};
    return rows_.at(index.row()).value(column);
}

QVariantMap KeyedRowModel::rowAt(int row) const
{
    QVariantMap values;
    if (row < 0 || row >= rows_.size())
        return values;
    const QHash<int, QByteArray> names = roleNames();
    for (auto name = names.cbegin(); name != names.cend(); ++name) {
        const int column = name.key() - Qt::UserRole - 1;
        if (column >= 0 && column < roleCount_)
            values.insert(QString::fromUtf8(name.value()), rows_.at(row).value(column));
    }
    return values;
}

KeyedRowModel::Row KeyedRowModel::rowFrom(const QVariantMap& map) const
{
    if (roleOrder_.isEmpty()) {
        const QHash<int, QByteArray> names = roleNames();
        for (int column = 0; column < roleCount_; ++column)
            roleOrder_.append(QString::fromUtf8(names.value(Qt::UserRole + 1 + column)));
    }
    Row row;
    row.reserve(roleCount_);
    for (const QString& name : std::as_const(roleOrder_))
        row.append(map.value(name));
    return row;
}

void KeyedRowModel::setMaps(const QList<QVariantMap>& maps)
{
    QList<Row> rows;
    rows.reserve(maps.size());
    for (const QVariantMap& map : maps)
        rows.append(rowFrom(map));
    setRows(std::move(rows));
}

int KeyedRowModel::rowOf(const QString& key) const { return rowByKey_.value(key, -1); }

void KeyedRowModel::reindex()
{
    rowByKey_.clear();
    rowByKey_.reserve(rows_.size());
    for (int i = 0; i < rows_.size(); ++i)
        rowByKey_.insert(keyOf(rows_.at(i)), i);
}

void KeyedRowModel::resetTo(QList<Row> rows)
{
    const qsizetype before = rows_.size();
    beginResetModel();
    rows_ = std::move(rows);
    reindex();
    endResetModel();
    if (rows_.size() != before)
        emit countChanged();
}

void KeyedRowModel::replaceAt(int index, const Row& row)
{
    Row& shown = rows_[index];
    QList<int> changed;
    for (int column = 0; column < roleCount_; ++column) {
        if (shown.value(column) != row.value(column))
            changed.append(Qt::UserRole + 1 + column);
    }
    if (changed.isEmpty())
        return;
    shown = row;
    const QModelIndex at = createIndex(index, 0);
    emit dataChanged(at, at, changed);
}

bool KeyedRowModel::updateRow(const Row& row)
{
    const int index = rowOf(keyOf(row));
    if (index < 0)
        return false;
    replaceAt(index, row);
    return true;
}

void KeyedRowModel::setRows(QList<Row> rows)
{
    QStringList newKeys;
    newKeys.reserve(rows.size());
    QSet<QString> wanted;
    wanted.reserve(rows.size());
    for (const Row& row : rows) {
        newKeys.append(keyOf(row));
        wanted.insert(newKeys.last());
    }
    if (wanted.size() != newKeys.size() || rows_.isEmpty() || rows.isEmpty()) {
        if (!(rows_.isEmpty() && rows.isEmpty()))
            resetTo(std::move(rows));
        return;
    }

    QStringList keptKeys;
    QSet<QString> kept;
    for (const Row& row : std::as_const(rows_)) {
        if (wanted.contains(keyOf(row))) {
            keptKeys.append(keyOf(row));
            kept.insert(keyOf(row));
        }
    }
    if (movesNeeded(keptKeys, newKeys, kept) < 0) {
        resetTo(std::move(rows));
        return;
    }

    const qsizetype before = rows_.size();
    // Removals from the end, a run of neighbours at a time.
    for (int last = int(rows_.size()) - 1; last >= 0;) {
        if (wanted.contains(keyOf(rows_.at(last)))) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !wanted.contains(keyOf(rows_.at(first - 1))))
            --first;
        beginRemoveRows({}, first, last);
        rows_.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }
    // Then the new order: changed values, moves and runs of insertions.
    for (int i = 0; i < rows.size();) {
        if (i < rows_.size() && keyOf(rows_.at(i)) == newKeys.at(i)) {
            replaceAt(i, rows.at(i));
            ++i;
            continue;
        }
        if (kept.contains(newKeys.at(i))) {
            int from = i + 1;
            while (keyOf(rows_.at(from)) != newKeys.at(i))
                ++from;
            beginMoveRows({}, from, from, {}, i);
            rows_.move(from, i);
            endMoveRows();
            replaceAt(i, rows.at(i));
            ++i;
            continue;
        }
        int end = i;
        while (end < rows.size() && !kept.contains(newKeys.at(end)))
            ++end;
        beginInsertRows({}, i, end - 1);
        for (int at = i; at < end; ++at)
            rows_.insert(at, rows.at(at));
        endInsertRows();
        i = end;
    }
    reindex();
    if (rows_.size() != before)
        emit countChanged();
}

} // namespace app

#include "moc_keyed_row_model.cpp"
