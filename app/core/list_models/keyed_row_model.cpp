#include "core/list_models/keyed_row_model.h"

#include <algorithm>

namespace app {

namespace {

// The rows a model with a maker keeps: more than a window's delegates read.
constexpr int kKeptRows = 64;

// More moves than this make one reset cheaper than the moves' signals.
int moveLimit(qsizetype rows) { return std::max<int>(8, int(rows / 8)); }

// Each key's place, the last for a repeated key.
QHash<QString, int> indexOf(const QStringList& keys)
{
    QHash<QString, int> index;
    index.reserve(keys.size());
    for (int i = 0; i < keys.size(); ++i)
        index.insert(keys.at(i), i);
    return index;
}

// The moves that turning `from` into `to` takes, walking `to` and moving each key that is out
// of place to where it belongs; -1 once they pass the limit. `from` holds no key that `to`
// lacks; present tells the keys of both.
template <typename Present>
int movesNeeded(QStringList from, const QStringList& to, const Present& present)
{
    int moves = 0;
    const int limit = moveLimit(to.size());
    for (int i = 0; i < to.size(); ++i) {
        if (i < from.size() && from.at(i) == to.at(i))
            continue;
        if (!present(to.at(i))) {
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

int KeyedRowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(keys_.size()); }

QVariant KeyedRowModel::data(const QModelIndex& index, int role) const
{
    const int column = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= keys_.size() || column < 0 || column >= roleCount_)
        return {};
    return shownRow(index.row()).value(column);
}

KeyedRowModel::Row KeyedRowModel::shownRow(int index) const
{
    Row row = rows_.at(index);
    if (!row.isEmpty() || !make_)
        return row;
    row = make_(keys_.at(index));
    if (!row.isEmpty()) {
        rows_[index] = row;
        keep(keys_.at(index));
    }
    return row;
}

void KeyedRowModel::keep(const QString& key) const
{
    keptKeys_.append(key);
    while (keptKeys_.size() > kKeptRows) {
        const QString oldest = keptKeys_.takeFirst();
        // The index may be stale while the keys change; then the row is only made again.
        const int at = rowByKey_.value(oldest, -1);
        if (at >= 0 && at < keys_.size() && keys_.at(at) == oldest && !keptKeys_.contains(oldest))
            rows_[at] = {};
    }
}

QVariantMap KeyedRowModel::rowAt(int row) const
{
    QVariantMap values;
    if (row < 0 || row >= keys_.size())
        return values;
    const Row shown = shownRow(row);
    const QHash<int, QByteArray> names = roleNames();
    for (auto name = names.cbegin(); name != names.cend(); ++name) {
        const int column = name.key() - Qt::UserRole - 1;
        if (column >= 0 && column < roleCount_)
            values.insert(QString::fromUtf8(name.value()), shown.value(column));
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

void KeyedRowModel::resetTo(QStringList keys, QList<Row> rows, QHash<QString, int> index)
{
    const qsizetype before = keys_.size();
    beginResetModel();
    keys_ = std::move(keys);
    rows_ = std::move(rows);
    rowByKey_ = std::move(index);
    endResetModel();
    if (keys_.size() != before)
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

void KeyedRowModel::setRows(QList<Row> rows)
{
    make_ = nullptr;
    keptKeys_.clear();
    QStringList keys;
    keys.reserve(rows.size());
    for (const Row& row : std::as_const(rows))
        keys.append(keyOf(row));
    QHash<QString, int> index = indexOf(keys);
    showKeys(std::move(keys), std::move(rows), std::move(index));
}

void KeyedRowModel::setKeys(QStringList keys, RowMaker make)
{
    QHash<QString, int> index = indexOf(keys);
    setKeys(std::move(keys), std::move(index), std::move(make));
}

void KeyedRowModel::setKeys(QStringList keys, QHash<QString, int> index, RowMaker make)
{
    make_ = std::move(make);
    keptKeys_.clear();
    QList<Row> unmade(keys.size());
    showKeys(std::move(keys), std::move(unmade), std::move(index));
    // Any row may show other values now; the view reads again the rows it shows.
    if (!keys_.isEmpty())
        emit dataChanged(createIndex(0, 0), createIndex(int(keys_.size()) - 1, 0));
}

KeyedRowModel::Places KeyedRowModel::placesOf(const QStringList& ids)
{
    Places places;
    places.keys.reserve(ids.size());
    places.placeOf.reserve(ids.size());
    // Gives the key that place unless another record holds it.
    const auto claim = [&places](const QString& key, int place) {
        const qsizetype before = places.placeOf.size();
        int& held = places.placeOf[key];
        if (places.placeOf.size() == before)
            return false;
        held = place;
        places.keys.append(key);
        return true;
    };
    // Ids rarely repeat: they are counted only once one does.
    QHash<QString, int> timesSeen;
    for (int place = 0; place < ids.size(); ++place) {
        const QString& id = ids.at(place);
        if (claim(id, place))
            continue;
        int& before = timesSeen[id];
        before = std::max(before, 1);
        // A separator that ids do not hold keeps the made keys apart from them.
        while (!claim(id + QChar(0x1F) + QString::number(before), place))
            ++before;
        ++before;
    }
    return places;
}

void KeyedRowModel::setPlaces(const QStringList& ids, std::function<Row(int place)> make)
{
    setPlaces(placesOf(ids), std::move(make));
}

void KeyedRowModel::setPlaces(Places places, std::function<Row(int place)> make)
{
    // The places are the rows' index too: each key is shown at its record's place.
    const QHash<QString, int> placeOf = places.placeOf;
    setKeys(std::move(places.keys), std::move(places.placeOf), [placeOf, make = std::move(make)](const QString& key) {
        const int place = placeOf.value(key, -1);
        return place < 0 ? Row() : make(place);
    });
}

bool KeyedRowModel::remakeRow(const QString& key)
{
    const int index = rowOf(key);
    if (index < 0 || !make_)
        return false;
    if (rows_.at(index).isEmpty()) {
        const QModelIndex at = createIndex(index, 0);
        emit dataChanged(at, at);
        return true;
    }
    replaceAt(index, make_(key));
    return true;
}

void KeyedRowModel::showKeys(QStringList newKeys, QList<Row> rows, QHash<QString, int> wanted)
{
    if (wanted.size() != newKeys.size() || keys_.isEmpty() || newKeys.isEmpty()) {
        if (!(keys_.isEmpty() && newKeys.isEmpty()))
            resetTo(std::move(newKeys), std::move(rows), std::move(wanted));
        return;
    }

    // The shown keys' index stays as it is until the end: it tells which keys were shown.
    const QHash<QString, int> shown = rowByKey_;
    const auto kept = [&](const QString& key) { return shown.contains(key) && wanted.contains(key); };
    QStringList keptKeys;
    for (const QString& key : std::as_const(keys_)) {
        if (wanted.contains(key))
            keptKeys.append(key);
    }
    if (movesNeeded(keptKeys, newKeys, kept) < 0) {
        resetTo(std::move(newKeys), std::move(rows), std::move(wanted));
        return;
    }

    // A kept row takes its new values; without them (rows to be made) it is made again.
    const auto renew = [&](int i) {
        if (rows.at(i).isEmpty())
            rows_[i] = {};
        else
            replaceAt(i, rows.at(i));
    };
    const qsizetype before = keys_.size();
    // Removals from the end, a run of neighbours at a time.
    for (int last = int(keys_.size()) - 1; last >= 0;) {
        if (wanted.contains(keys_.at(last))) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !wanted.contains(keys_.at(first - 1)))
            --first;
        beginRemoveRows({}, first, last);
        keys_.remove(first, last - first + 1);
        rows_.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }
    // Then the new order: changed values, moves and runs of insertions.
    for (int i = 0; i < newKeys.size();) {
        if (i < keys_.size() && keys_.at(i) == newKeys.at(i)) {
            renew(i);
            ++i;
            continue;
        }
        if (kept(newKeys.at(i))) {
            int from = i + 1;
            while (keys_.at(from) != newKeys.at(i))
                ++from;
            beginMoveRows({}, from, from, {}, i);
            keys_.move(from, i);
            rows_.move(from, i);
            endMoveRows();
            renew(i);
            ++i;
            continue;
        }
        int end = i;
        while (end < newKeys.size() && !kept(newKeys.at(end)))
            ++end;
        beginInsertRows({}, i, end - 1);
        for (int at = i; at < end; ++at) {
            keys_.insert(at, newKeys.at(at));
            rows_.insert(at, rows.at(at));
        }
        endInsertRows();
        i = end;
    }
    rowByKey_ = std::move(wanted);
    if (keys_.size() != before)
        emit countChanged();
}

} // namespace app

#include "moc_keyed_row_model.cpp"
