#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace reminders {

// One chip, sort row or item of a sheet: label, value and symbol name.
struct SheetOption {
    QString label;
    QString value;
    QString icon;
};

// A titled group of filter chips over one filter. With `allLabel` the group starts with a
// chip of that label that stands for no filter.
struct ChipGroup {
    QString key;
    QString title;
    QList<SheetOption> chips;
    QString allLabel;
};

// What a sheet offers: its sort rows and its chip groups, in order.
struct SheetLayout {
    QList<SheetOption> sortOptions;
    QList<ChipGroup> groups;
    // Reminder sheets draw a selected chip's icon in the on-primary colour.
    bool selectedIconOnPrimary = false;
};

// The filter values of a sheet by group key; none is no filter.
using FilterValues = QMap<QString, std::optional<QString>>;

// The filter and sort sheet of one sub-tab: it edits its own copy of the tab's choices and
// reports every change at once through the callbacks, so the list behind it follows each tap.
class FilterSortSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the actions tab")
    // [{label, value, icon, selected}]
    Q_PROPERTY(QVariantList sortRows READ sortRows NOTIFY changed)
    Q_PROPERTY(bool sortAscending READ sortAscending NOTIFY changed)
    // [{key, title, chips: [{label, value, icon, selected, isAll}]}]
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    Q_PROPERTY(bool hasActiveFilters READ _hasActiveFilters NOTIFY changed)
    Q_PROPERTY(bool selectedIconOnPrimary READ selectedIconOnPrimary CONSTANT)
public:
    struct Callbacks {
        std::function<void(const FilterValues&)> onFiltersChanged;
        std::function<void(const QString& sortBy, bool ascending)> onSortChanged;
        std::function<void()> onClearFilters;
    };

    FilterSortSheet(SheetLayout layout, FilterValues filters, QString sortBy, bool sortAscending, Callbacks callbacks,
                    QObject* parent = nullptr);

    QVariantList sortRows() const;
    bool sortAscending() const { return _sortAscending; }
    QVariantList groups() const;
    bool selectedIconOnPrimary() const { return layout_.selectedIconOnPrimary; }
    const FilterValues& filters() const { return _filters; }
    const QString& sortBy() const { return _sortBy; }

    Q_INVOKABLE void chooseSort(const QString& value);
    Q_INVOKABLE void flipSortDirection();
    // A chip of a group; the group's "All" chip is the empty value.
    Q_INVOKABLE void tapChip(const QString& groupKey, const QString& value, bool isAll);
    // Reports onClearFilters, then asks the sheet's view to close.
    Q_INVOKABLE void clearFilters();

signals:
    void changed();
    void closeRequested();

private:
    bool _hasActiveFilters() const;

    SheetLayout layout_;
    FilterValues _filters;
    QString _sortBy;
    bool _sortAscending;
    Callbacks callbacks_;
};

} // namespace reminders
