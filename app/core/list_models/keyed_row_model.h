#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace app {

// The rows a screen's list shows, as its state computed them: each row holds one value per
// role, the first role being the key that tells rows apart (a device's or a reminder's id).
// The state stays the owner of the records; it hands this model the rows to show, and the
// model tells the view only what changed, so a change to one record redraws one delegate.
// A list of thousands hands over its keys instead, and the model makes a row only when the
// view reads it, keeping the last few it made.
// Subclasses name the roles: a Roles enum starting at Qt::UserRole + 1 with the key first,
// and roleNames().
class KeyedRowModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    using Row = QList<QVariant>;
    // The row of a key, in the order of the roles; an empty row for a key the state no longer has.
    using RowMaker = std::function<Row(const QString& key)>;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    int count() const { return int(keys_.size()); }

    // Shows these rows: rows whose key is gone are removed, new keys inserted, rows that
    // moved moved and changed values signalled per row. When the keys repeat or much of the
    // order changed, the list is reset instead.
    void setRows(QList<Row> rows);
    // The same from maps of role name to value, as cards are often built.
    void setMaps(const QList<QVariantMap>& maps);
    // Shows the rows of these keys, made by `make` as the view reads them: keys are removed,
    // inserted and moved as setRows does, and every row is signalled as possibly changed. A
    // key has one row: repeated keys all show the row `make` gives for it.
    void setKeys(QStringList keys, RowMaker make);
    // The keys of a list of records by id and the place of each. A repeated id's later
    // records get keys of their own (the id and how many times it came before), so that each
    // record shows its own row. Made by placesOf, on any thread: for ten thousand records
    // the keys and their index take milliseconds, which a screen spends off the UI thread.
    struct Places {
        QStringList keys;
        QHash<QString, int> placeOf;
    };
    static Places placesOf(const QStringList& ids);
    // Shows a list of records by id, a row made from its record's place in the list.
    void setPlaces(const QStringList& ids, std::function<Row(int place)> make);
    void setPlaces(Places places, std::function<Row(int place)> make);
    // Makes the row of that key again and signals the roles whose values changed (every role
    // when the row was not kept); false when no row has the key.
    bool remakeRow(const QString& key);

    // A row from a map of role name to value.
    Row rowFrom(const QVariantMap& map) const;
    // The row of that key, or -1.
    int rowOf(const QString& key) const;
    // The values of a row by role name (for views and checks that read a row whole).
    Q_INVOKABLE QVariantMap rowAt(int row) const;

signals:
    void countChanged();

protected:
    KeyedRowModel(int roleCount, QObject* parent);

private:
    static QString keyOf(const Row& row) { return row.value(0).toString(); }
    // The row at that index, made when it is not kept.
    Row shownRow(int index) const;
    void keep(const QString& key) const;
    void replaceAt(int index, const Row& row);
    void resetTo(QStringList keys, QList<Row> rows, QHash<QString, int> index);
    // Turns the shown keys into these, each kept or new row at i taking rows.at(i). index
    // holds each key's place in keys, the last for a repeated key.
    void showKeys(QStringList keys, QList<Row> rows, QHash<QString, int> index);
    void setKeys(QStringList keys, QHash<QString, int> index, RowMaker make);

    int roleCount_;
    QStringList keys_;
    // Without a maker every row; with one, the rows kept (empty until made).
    mutable QList<Row> rows_;
    RowMaker make_;
    // With a maker, the keys of the rows kept, oldest first.
    mutable QStringList keptKeys_;
    QHash<QString, int> rowByKey_;
    mutable QStringList roleOrder_;
};

// The ids of records in their order, as setPlaces takes them.
template <typename Record>
QStringList idsOf(const QList<Record>& records)
{
    QStringList ids;
    ids.reserve(records.size());
    for (const Record& record : records)
        ids.append(record.id);
    return ids;
}

} // namespace app
