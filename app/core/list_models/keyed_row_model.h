#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace app {

// The rows a screen's list shows, as its state computed them: each row holds one value per
// role, the first role being the key that tells rows apart (a device's or a reminder's id).
// The state stays the owner of the records; it hands this model the rows to show, and the
// model tells the view only what changed, so a change to one record redraws one delegate.
// Subclasses name the roles: a Roles enum starting at Qt::UserRole + 1 with the key first,
// and roleNames().
class KeyedRowModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    using Row = QList<QVariant>;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    int count() const { return int(rows_.size()); }

    // Shows these rows: rows whose key is gone are removed, new keys inserted, rows that
    // moved moved and changed values signalled per row. When the keys repeat or much of the
    // order changed, the list is reset instead.
    void setRows(QList<Row> rows);
    // The same from maps of role name to value, as cards are often built.
    void setMaps(const QList<QVariantMap>& maps);
    // Replaces the row of that key, signalling only the roles whose values changed; false when
    // no row has the key.
    bool updateRow(const Row& row);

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
    Row rowFrom(const QVariantMap& map) const;
    void replaceAt(int index, const Row& row);
    void resetTo(QList<Row> rows);
    void reindex();

    int roleCount_;
    QList<Row> rows_;
    QHash<QString, int> rowByKey_;
    mutable QStringList roleOrder_;
};

} // namespace app
