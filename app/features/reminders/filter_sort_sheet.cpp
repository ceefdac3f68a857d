/*
 * Implements the filter and sort sheet. It builds rows and chip groups from its layout for QML and
 * edits its own copies of the filter map, the sort key and the direction. After each edit it emits
 * `changed` and then calls the matching callback with the whole new state. Clearing is left to the
 * owner's callback, after which the sheet only asks to close.
 */
#include "features/reminders/filter_sort_sheet.h"

#include <QVariantMap>

#include <algorithm>

namespace reminders {

FilterSortSheet::FilterSortSheet(SheetLayout layout, FilterValues filters, QString sortBy, bool sortAscending,
                                 Callbacks callbacks, QObject* parent)
    : QObject(parent), layout_(std::move(layout)), _filters(std::move(filters)), _sortBy(std::move(sortBy)),
      _sortAscending(sortAscending), callbacks_(std::move(callbacks))
{
    // Every layout group gets a key, unset if none was given, so tapChip accepts it and groups
    // shows its "All" chip as selected.
    for (const ChipGroup& group : layout_.groups) {
        if (!_filters.contains(group.key))
            _filters.insert(group.key, std::nullopt);
    }
}

QVariantList FilterSortSheet::sortRows() const
{
    QVariantList rows;
    for (const SheetOption& option : layout_.sortOptions) {
        rows.append(QVariantMap{{QStringLiteral("label"), option.label},
                                {QStringLiteral("value"), option.value},
                                {QStringLiteral("icon"), option.icon},
                                {QStringLiteral("selected"), option.value == _sortBy}});
    }
    return rows;
}

QVariantList FilterSortSheet::groups() const
{
    QVariantList groups;
    for (const ChipGroup& group : layout_.groups) {
        const std::optional<QString> current = _filters.value(group.key);
        QVariantList chips;
        // Without an allLabel there is no "All" chip, and a group is cleared only by tapping its
        // selected chip again.
        if (!group.allLabel.isEmpty()) {
            chips.append(QVariantMap{{QStringLiteral("label"), group.allLabel},
                                     {QStringLiteral("value"), QString()},
                                     {QStringLiteral("icon"), QStringLiteral("select_all")},
                                     {QStringLiteral("selected"), !current.has_value()},
                                     {QStringLiteral("isAll"), true}});
        }
        for (const SheetOption& chip : group.chips) {
            chips.append(QVariantMap{{QStringLiteral("label"), chip.label},
                                     {QStringLiteral("value"), chip.value},
                                     {QStringLiteral("icon"), chip.icon},
                                     {QStringLiteral("selected"), current && *current == chip.value},
                                     {QStringLiteral("isAll"), false}});
        }
        groups.append(QVariantMap{{QStringLiteral("key"), group.key},
                                  {QStringLiteral("title"), group.title},
                                  {QStringLiteral("chips"), chips}});
    }
    return groups;
}

bool FilterSortSheet::_hasActiveFilters() const
{
    return std::any_of(_filters.cbegin(), _filters.cend(),
                       [](const std::optional<QString>& v) { return v.has_value(); });
}

void FilterSortSheet::chooseSort(const QString& value)
{
    // The value is not checked against the sort rows, and the direction is kept.
    _sortBy = value;
    emit changed();
    if (callbacks_.onSortChanged)
        callbacks_.onSortChanged(_sortBy, _sortAscending);
}

void FilterSortSheet::flipSortDirection()
{
    _sortAscending = !_sortAscending;
    emit changed();
    if (callbacks_.onSortChanged)
        callbacks_.onSortChanged(_sortBy, _sortAscending);
}

void FilterSortSheet::tapChip(const QString& groupKey, const QString& value, bool isAll)
{
    // Keys outside the layout are ignored without a signal.
    if (!_filters.contains(groupKey))
        return;
    std::optional<QString>& current = _filters[groupKey];
    // Tapping value A twice sets A and then clears it; tapping B while A is set replaces A.
    if (isAll || (current && *current == value))
        current.reset();
    else
        current = value;
    emit changed();
    // The callback gets the whole map, not just the group that changed.
    if (callbacks_.onFiltersChanged)
        callbacks_.onFiltersChanged(_filters);
}

void FilterSortSheet::clearFilters()
{
    // The sheet's own filter map is left as it is.
    if (callbacks_.onClearFilters)
        callbacks_.onClearFilters();
    // The tab has cleared that sub-tab's filters; the sheet goes with them.
    emit closeRequested();
}

} // namespace reminders

#include "moc_filter_sort_sheet.cpp"
