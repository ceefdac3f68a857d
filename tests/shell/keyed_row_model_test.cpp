/*
 * Tests KeyedRowModel through a two-column subclass and a Mirror that rebuilds its own copy of the
 * rows only from the model's reset, insert, remove, move and dataChanged signals. Parametrized
 * cases give a before and after list as text. They check that the mirror ends equal to the new
 * rows, that a reset happens only where expected, and how many rows were signalled as changed. The
 * same cases run again through setKeys, where a callback builds rows on demand. Further tests
 * cover lazy rows with few kept, remakeRow, setPlaces with repeated ids, and a large reorder.
 */
#include "core/list_models/keyed_row_model.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace {

// Rows of a key and one value.
class PairModel : public app::KeyedRowModel {
public:
    PairModel() : KeyedRowModel(2, nullptr) {}
    QHash<int, QByteArray> roleNames() const override
    {
        // The tests read the key through UserRole + 1 and the value through UserRole + 2.
        return {{Qt::UserRole + 1, "key"}, {Qt::UserRole + 2, "value"}};
    }
};

// "a1 b2" is the rows a with value 1 and b with value 2.
QList<app::KeyedRowModel::Row> rowsOf(const QString& text)
{
    QList<app::KeyedRowModel::Row> rows;
    for (const QString& item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        rows.append({item.left(1), item.mid(1)});
    return rows;
}

QString textOf(const QList<app::KeyedRowModel::Row>& rows)
{
    QStringList items;
    for (const app::KeyedRowModel::Row& row : rows)
        items.append(row.at(0).toString() + row.at(1).toString());
    // The inverse of rowsOf, so rows compare as text.
    return items.join(QLatin1Char(' '));
}

// What a view sees: a copy kept up to date from the model's signals alone.
struct Mirror {
    QList<app::KeyedRowModel::Row> rows;
    int resets = 0;
    int inserts = 0;
    int removals = 0;
    int moves = 0;
    int changedRows = 0;

    explicit Mirror(PairModel& model)
    {
        const auto rowAt = [&model](int row) {
            return app::KeyedRowModel::Row{model.index(row).data(Qt::UserRole + 1),
                                           model.index(row).data(Qt::UserRole + 2)};
        };
        // A reset re-reads every row from the model.
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this, &model, rowAt] {
            ++resets;
            rows.clear();
            for (int row = 0; row < model.rowCount(); ++row)
                rows.append(rowAt(row));
        });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [this, rowAt](const QModelIndex&, int first, int last) {
                             ++inserts;
                             // The model already holds the new rows when rowsInserted fires, so
                             // rowAt reads them.
                             for (int row = first; row <= last; ++row)
                                 rows.insert(row, rowAt(row));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            ++removals;
            rows.remove(first, last - first + 1);
        });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                         [this](const QModelIndex&, int first, int, const QModelIndex&, int destination) {
                             ++moves;
                             // Qt's destination counts rows before the move, so moving down lands
                             // one above it: row 0 to destination 3 among four rows ends at index
                             // 2.
                             rows.move(first, destination > first ? destination - 1 : destination);
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this, rowAt](const QModelIndex& from, const QModelIndex& to) {
                             for (int row = from.row(); row <= to.row(); ++row) {
                                 ++changedRows;
                                 // Each row in the range counts, so a range of three adds three.
                                 rows[row] = rowAt(row);
                             }
                         });
    }
};

// reset says whether the change is expected as one model reset; changedRows is checked only when
// it is not.
struct Case {
    const char* name;
    const char* from;
    const char* to;
    bool reset;
    int changedRows;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class KeyedRowModelTest : public ::testing::TestWithParam<Case> {};

TEST_P(KeyedRowModelTest, AViewFollowingTheSignalsEndsWithTheNewRows)
{
    PairModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(rowsOf(QString::fromLatin1(GetParam().from)));
    Mirror mirror(model);
    // The mirror connects after the first setRows and saw none of its signals, so it starts from
    // those rows.
    mirror.rows = rowsOf(QString::fromLatin1(GetParam().from));

    model.setRows(rowsOf(QString::fromLatin1(GetParam().to)));

    EXPECT_EQ(textOf(mirror.rows), QString::fromLatin1(GetParam().to));
    EXPECT_EQ(mirror.resets, GetParam().reset ? 1 : 0);
    if (!GetParam().reset) {
        EXPECT_EQ(mirror.changedRows, GetParam().changedRows);
    }
    EXPECT_EQ(model.count(), int(rowsOf(QString::fromLatin1(GetParam().to)).size()));
    // Each key finds its row, unless keys repeat.
    for (int row = 0; row < model.count() && !GetParam().reset; ++row)
        EXPECT_EQ(model.rowOf(model.rowAt(row).value(QStringLiteral("key")).toString()), row);
}

// Going to or from empty and repeating a key are expected as resets. The other cases use finer
// signals, where changedRows counts value changes only: in "moves" just d's value changes, from 1
// to 2.
INSTANTIATE_TEST_SUITE_P(Differences, KeyedRowModelTest,
                         ::testing::Values(Case{"nothingChanged", "a1 b1 c1", "a1 b1 c1", false, 0},
                                           Case{"oneValue", "a1 b1 c1", "a1 b2 c1", false, 1},
                                           Case{"removalsAtBothEnds", "a1 b1 c1 d1", "b1 d1", false, 0},
                                           Case{"insertions", "a1 d1", "a1 b1 c1 d1 e1", false, 0},
                                           Case{"moves", "a1 b1 c1 d1", "d2 b1 c1 a1", false, 1},
                                           Case{"allAtOnce", "a1 b1 c1", "c1 x1 a2", false, 1},
                                           Case{"emptied", "a1 b1", "", true, 0}, Case{"filled", "", "a1 b1", true, 0},
                                           Case{"repeatedKeys", "a1 b1", "a1 a2", true, 0}));

// The same changes with rows made as they are read: the view still ends with the new rows.
TEST_P(KeyedRowModelTest, AViewOfRowsMadeAsTheyAreReadEndsWithTheNewRows)
{
    // With a repeated key the later row replaces the earlier in current, so "a1 a2" shows a2
    // twice.
    QHash<QString, app::KeyedRowModel::Row> current;
    const auto show = [&current](PairModel& model, const char* text) {
        current.clear();
        QStringList keys;
        for (const app::KeyedRowModel::Row& row : rowsOf(QString::fromLatin1(text))) {
            keys.append(row.at(0).toString());
            current.insert(keys.last(), row);
        }
        // The maker reads current by reference, so current must stay alive while the model may
        // still ask for rows.
        model.setKeys(keys, [&current](const QString& key) { return current.value(key); });
    };
    PairModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    show(model, GetParam().from);
    Mirror mirror(model);
    mirror.rows = rowsOf(QString::fromLatin1(GetParam().from));

    show(model, GetParam().to);

    // A key has one row: repeated keys all show the row its maker gives.
    QList<app::KeyedRowModel::Row> expected;
    for (const app::KeyedRowModel::Row& row : rowsOf(QString::fromLatin1(GetParam().to)))
        expected.append(current.value(row.at(0).toString()));
    EXPECT_EQ(textOf(mirror.rows), textOf(expected));
    EXPECT_EQ(mirror.resets, GetParam().reset ? 1 : 0);
    for (int row = 0; row < model.count() && !GetParam().reset; ++row)
        EXPECT_EQ(model.rowOf(model.rowAt(row).value(QStringLiteral("key")).toString()), row);
}

TEST(KeyedRowModel, MakesOnlyTheRowsReadAndKeepsAFewOfThem)
{
    QHash<QString, QString> values;
    int made = 0;
    QStringList keys;
    for (int i = 0; i < 10000; ++i) {
        keys.append(QString::number(i));
        values.insert(keys.last(), QStringLiteral("1"));
    }
    PairModel model;
    model.setKeys(keys, [&](const QString& key) {
        ++made;
        return app::KeyedRowModel::Row{key, values.value(key)};
    });
    EXPECT_EQ(model.count(), 10000);
    // setKeys makes no row up front; reading index 5 is the first call to the maker.
    EXPECT_EQ(made, 0);
    EXPECT_EQ(model.index(5).data(Qt::UserRole + 2), QStringLiteral("1"));
    EXPECT_EQ(model.index(5).data(Qt::UserRole + 1), QStringLiteral("5"));
    EXPECT_EQ(made, 1);

    // A kept row that is made again signals only what changed.
    QList<QList<int>> signalled;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                         EXPECT_EQ(from.row(), to.row());
                         signalled.append(roles);
                     });
    values.insert(QStringLiteral("5"), QStringLiteral("2"));
    EXPECT_TRUE(model.remakeRow(QStringLiteral("5")));
    // For a kept row, dataChanged lists only the changed value role.
    EXPECT_EQ(signalled, QList<QList<int>>{{Qt::UserRole + 2}});
    EXPECT_EQ(model.index(5).data(Qt::UserRole + 2), QStringLiteral("2"));

    // Reading every row keeps no more than a few: the first is made again when read again.
    for (int row = 0; row < model.count(); ++row)
        (void)model.index(row).data(Qt::UserRole + 2);
    made = 0;
    (void)model.index(0).data(Qt::UserRole + 2);
    // After reading all 10000 rows, row 0 is no longer kept, so reading it makes it again.
    EXPECT_EQ(made, 1);
    // A row not kept is signalled whole: a view may still show it.
    signalled.clear();
    values.insert(QStringLiteral("0"), QStringLiteral("3"));
    EXPECT_TRUE(model.remakeRow(QStringLiteral("1")));
    // An empty role list in dataChanged means every role.
    EXPECT_EQ(signalled, QList<QList<int>>{{}});
    // An unknown key is reported as false.
    EXPECT_FALSE(model.remakeRow(QStringLiteral("none")));
}

TEST(KeyedRowModel, RecordsOfARepeatedIdEachShowTheirOwnRow)
{
    QList<app::KeyedRowModel::Row> records;
    PairModel model;
    const auto show = [&] {
        QStringList ids;
        for (const app::KeyedRowModel::Row& record : std::as_const(records))
            ids.append(record.at(0).toString());
        // Rows are asked for by place, so records of one id can each show their own values.
        model.setPlaces(ids, [&records](int place) { return records.at(place); });
    };
    Mirror mirror(model);
    records = rowsOf("a1 b2 a3 a4");
    show();
    EXPECT_EQ(textOf(mirror.rows), QStringLiteral("a1 b2 a3 a4"));
    // The later records of an id keep their rows as the list changes, rather than a reset.
    records = rowsOf("a1 a3 b2");
    show();
    EXPECT_EQ(textOf(mirror.rows), QStringLiteral("a1 a3 b2"));
    // The one reset is the first show filling the empty model. The change itself is one move, b2
    // after a3, and one removal, a4.
    EXPECT_EQ(mirror.resets, 1);
    EXPECT_EQ(mirror.moves, 1);
    EXPECT_EQ(mirror.removals, 1);
}

TEST(KeyedRowModel, ReordersManyRowsWithOneReset)
{
    QString ascending;
    QString descending;
    // 'A' to 'z' gives 58 one-character keys, including the punctuation between the two letter
    // ranges.
    for (char key = 'A'; key <= 'z'; ++key) {
        ascending += QLatin1Char(key) + QStringLiteral("1 ");
        descending.prepend(QLatin1Char(key) + QStringLiteral("1 "));
    }
    PairModel model;
    model.setRows(rowsOf(ascending));
    Mirror mirror(model);
    model.setRows(rowsOf(descending));
    // Reversing 58 rows is expected as one reset rather than row-by-row moves.
    EXPECT_EQ(mirror.resets, 1);
    EXPECT_EQ(mirror.moves, 0);
    // Each word was built with a trailing blank, hence trimmed.
    EXPECT_EQ(textOf(mirror.rows), descending.trimmed());
}

} // namespace
