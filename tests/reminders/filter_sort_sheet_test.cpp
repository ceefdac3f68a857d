/*
 * Exercises FilterSortSheet, which is built from a layout, the filters already in force, a sort
 * key, a direction and three callbacks. The automation layout takes rooms and the reminder layout
 * takes devices. The sheet's state is read back through groups() and sortRows(), lists of
 * QVariantMaps whose "key", "chips", "selected" and "label" entries the helpers below pick apart.
 * Reports records every callback call in order, so a test can check both what the sheet shows and
 * what it told its owner.
 */
#include "features/reminders/filter_sort_sheet.h"
#include "features/reminders/sheet_layouts.h"

#include <QSignalSpy>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

using reminders::FilterSortSheet;
using reminders::FilterValues;

// The callbacks capture this. Each test declares Reports before its sheet, so the sheet is
// destroyed first.
struct Reports {
    std::vector<FilterValues> filters;
    std::vector<std::pair<QString, bool>> sorts;
    int clears = 0;

    // Positional: the filter report, then the sort report with key and direction, then the clear
    // report.
    FilterSortSheet::Callbacks callbacks()
    {
        return {[this](const FilterValues& v) { filters.push_back(v); },
                [this](const QString& key, bool ascending) { sorts.emplace_back(key, ascending); },
                [this] { ++clears; }};
    }
};

core::Room room(const QString& id, const QString& name)
{
    core::Room r;
    r.id = id;
    r.name = name;
    return r;
}

// Linear search by key. An empty map stands for a missing group, which is how the reminder sheet's
// absent device group is detected.
QVariantMap groupOf(const FilterSortSheet& sheet, const QString& key)
{
    for (const QVariant& group : sheet.groups()) {
        if (group.toMap().value(QStringLiteral("key")) == key)
            return group.toMap();
    }
    return {};
}

// The labels of the selected chips of a group.
QStringList selectedChips(const FilterSortSheet& sheet, const QString& key)
{
    QStringList labels;
    for (const QVariant& chip : groupOf(sheet, key).value(QStringLiteral("chips")).toList()) {
        if (chip.toMap().value(QStringLiteral("selected")).toBool())
            labels.append(chip.toMap().value(QStringLiteral("label")).toString());
    }
    return labels;
}

TEST(FilterSortSheet, AnAutomationSheetWithoutFiltersSelectsEveryAllChip)
{
    Reports reports;
    // No filters are passed in, so each group's All chip is the selection.
    FilterSortSheet sheet(reminders::automationSheetLayout({room("r1", "Kitchen"), room("r2", "Hall")}), {},
                          QStringLiteral("name"), true, reports.callbacks());
    EXPECT_FALSE(sheet.property("hasActiveFilters").toBool());
    for (const char* key : {"status", "triggerType", "actionType"})
        EXPECT_EQ(selectedChips(sheet, QString::fromLatin1(key)), QStringList({"All"})) << key;
    EXPECT_EQ(selectedChips(sheet, QStringLiteral("room")), QStringList({"All Rooms"}));
    const QVariantList roomChips = groupOf(sheet, QStringLiteral("room")).value(QStringLiteral("chips")).toList();
    // The room group holds "All Rooms" plus one chip per room in the given order, so Hall, the
    // second room, sits at index 2.
    ASSERT_EQ(roomChips.size(), 3);
    EXPECT_EQ(roomChips.at(2).toMap().value(QStringLiteral("label")), QStringLiteral("Hall"));
}

TEST(FilterSortSheet, TappingAChipTwiceSetsAndClearsItAndReportsEveryTime)
{
    Reports reports;
    FilterSortSheet sheet(reminders::automationSheetLayout({room("r1", "Kitchen")}),
                          {{QStringLiteral("room"), QStringLiteral("r1")}}, QStringLiteral("name"), true,
                          reports.callbacks());
    // Tapping the same value twice toggles it on and then off. The last argument is false for this
    // status chip and true for the room reset below.
    sheet.tapChip(QStringLiteral("status"), QStringLiteral("paused"), false);
    EXPECT_EQ(selectedChips(sheet, QStringLiteral("status")), QStringList({"Paused"}));
    sheet.tapChip(QStringLiteral("status"), QStringLiteral("paused"), false);
    EXPECT_EQ(selectedChips(sheet, QStringLiteral("status")), QStringList({"All"}));
    ASSERT_EQ(reports.filters.size(), 2u);
    // Every report carries the sheet's whole set of filters.
    EXPECT_EQ(reports.filters[0].value(QStringLiteral("status")), QStringLiteral("paused"));
    EXPECT_EQ(reports.filters[0].value(QStringLiteral("room")), QStringLiteral("r1"));
    // Four entries match the automation layout's four groups (status, triggerType, actionType,
    // room). The room r1 given at construction is carried along in the report.
    EXPECT_EQ(reports.filters[0].size(), 4);
    EXPECT_EQ(reports.filters[1].value(QStringLiteral("status")), std::nullopt);

    // Tapping the room group with an empty value clears the room filter and reselects All Rooms.
    sheet.tapChip(QStringLiteral("room"), QString(), true);
    EXPECT_EQ(reports.filters.back().value(QStringLiteral("room")), std::nullopt);
    EXPECT_EQ(selectedChips(sheet, QStringLiteral("room")), QStringList({"All Rooms"}));
}

TEST(FilterSortSheet, ChoosingASortKeepsTheDirectionAndTheArrowFlipsIt)
{
    Reports reports;
    // Starts descending. Choosing a new key reports it with the direction unchanged, and flipping
    // then reports the same key ascending.
    FilterSortSheet sheet(reminders::automationSheetLayout({}), {}, QStringLiteral("name"), false, reports.callbacks());
    sheet.chooseSort(QStringLiteral("created"));
    sheet.flipSortDirection();
    ASSERT_EQ(reports.sorts.size(), 2u);
    EXPECT_EQ(reports.sorts[0], std::make_pair(QStringLiteral("created"), false));
    EXPECT_EQ(reports.sorts[1], std::make_pair(QStringLiteral("created"), true));
    QStringList selected;
    for (const QVariant& row : sheet.sortRows()) {
        if (row.toMap().value(QStringLiteral("selected")).toBool())
            selected.append(row.toMap().value(QStringLiteral("label")).toString());
    }
    EXPECT_EQ(selected, QStringList({"Date Created"}));
    // Sort changes never go through the filter callback.
    EXPECT_TRUE(reports.filters.empty());
}

TEST(FilterSortSheet, ReminderSheetHasNoAllChipsAndADeviceGroupOnlyWithDevices)
{
    Reports reports;
    // With no devices the reminder layout has no device group. Its status group has no All chip,
    // so nothing is selected there.
    FilterSortSheet empty(reminders::reminderSheetLayout({}), {}, QStringLiteral("executeAt"), true,
                          reports.callbacks());
    EXPECT_TRUE(groupOf(empty, QStringLiteral("device")).isEmpty());
    EXPECT_TRUE(selectedChips(empty, QStringLiteral("status")).isEmpty());
    EXPECT_TRUE(empty.selectedIconOnPrimary());

    core::Device lamp;
    lamp.id = QStringLiteral("dev-1");
    lamp.name = QStringLiteral("Lamp");
    FilterSortSheet sheet(reminders::reminderSheetLayout({lamp}), {{QStringLiteral("action"), QStringLiteral("off")}},
                          QStringLiteral("executeAt"), true, reports.callbacks());
    EXPECT_EQ(selectedChips(sheet, QStringLiteral("action")), QStringList({"Turn Off"}));
    // The device group, once present, does carry an All Devices chip.
    EXPECT_EQ(selectedChips(sheet, QStringLiteral("device")), QStringList({"All Devices"}));
    EXPECT_TRUE(sheet.property("hasActiveFilters").toBool());

    // clearFilters reports once through the clear callback and also asks the sheet to close once.
    QSignalSpy closing(&sheet, &FilterSortSheet::closeRequested);
    sheet.clearFilters();
    EXPECT_EQ(reports.clears, 1);
    EXPECT_EQ(closing.count(), 1);
}

} // namespace
