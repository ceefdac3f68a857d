/*
 * Declares the QML-facing state of the Actions tab: one changed signal notifies every property
 * except the two card models, which never change. The public invokables forward to private
 * underscore methods, several of which are coroutines whose task the callers drop. The filters and
 * sorts for each sub-tab live here, and shown_ stores indices into the held reminder and
 * automation lists, so those lists and shown_ must be replaced together.
 */
#pragma once

#include "core/models/automation.h"
#include "core/models/device.h"
#include "core/models/reminder.h"
#include "core/models/room.h"
#include "features/app/screen_state.h"
#include "features/reminders/action_cards_model.h"
#include "features/reminders/action_lists.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace core {
class ApiService;
class UnitProvider;
} // namespace core

namespace reminders {

class FilterSortSheet;

// The Actions tab: the user's reminders and automations with the devices and rooms of the
// selected unit, each sub-tab filtered and sorted by choices that live only here.
class RemindersScreenState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString errorTitle READ errorTitle NOTIFY changed)
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY changed)
    Q_PROPERTY(bool filterDotVisible READ filterDotVisible NOTIFY changed)
    Q_PROPERTY(QString addToolTip READ addToolTip NOTIFY changed)
    // "empty", "noMatch" or "list".
    Q_PROPERTY(QString reminderView READ reminderView NOTIFY changed)
    Q_PROPERTY(QString automationView READ automationView NOTIFY changed)
    Q_PROPERTY(reminders::ReminderCardsModel* reminderCards READ reminderCards CONSTANT)
    Q_PROPERTY(reminders::AutomationCardsModel* automationCards READ automationCards CONSTANT)
public:
    // The only indices setCurrentTab accepts.
    static constexpr int kRemindersTab = 0;
    static constexpr int kAutomationsTab = 1;

    explicit RemindersScreenState(QObject* parent = nullptr);

    // loading_ starts true, so the tab shows loading until the first load finishes.
    bool loading() const { return loading_; }
    bool hasError() const { return errorMessage_.has_value(); }
    // An empty string when there is no error.
    QString errorMessage() const { return errorMessage_.value_or(QString()); }
    QString errorTitle() const;
    int currentTab() const { return currentTab_; }
    void setCurrentTab(int index);
    bool filterDotVisible() const;
    QString addToolTip() const;
    QString reminderView() const;
    QString automationView() const;
    ReminderCardsModel* reminderCards() const { return reminderCards_; }
    AutomationCardsModel* automationCards() const { return automationCards_; }

    const ReminderFilters& reminderFilters() const { return reminderFilters_; }
    const AutomationFilters& automationFilters() const { return automationFilters_; }
    const SortChoice& reminderSort() const { return reminderSort_; }
    const SortChoice& automationSort() const { return automationSort_; }
    // Public despite the underscore; each call filters and sorts the stored lists afresh.
    QList<core::Reminder> _getFilteredAndSortedReminders() const;
    QList<core::Automation> _getFilteredAndSortedAutomations() const;

    // The task is dropped; the coroutine keeps running on its own.
    Q_INVOKABLE void loadData() { _loadData(); }
    Q_INVOKABLE void toggleAutomation(const QString& id);
    Q_INVOKABLE void deleteAutomation(const QString& id);
    Q_INVOKABLE void deleteReminder(const QString& id);
    // Clears the automation filters only.
    Q_INVOKABLE void clearReminderFilters() { _clearReminderFilters(); }
    Q_INVOKABLE void clearFilters() { _clearFilters(); }
    // The filter and add buttons act on the sub-tab shown.
    Q_INVOKABLE void showFilterSortForCurrentTab();
    Q_INVOKABLE void addForCurrentTab();
    Q_INVOKABLE void showAddReminderDialog() { _showAddReminderDialog(); }
    Q_INVOKABLE void showAddAutomationDialog() { _showAddAutomationDialog(); }

signals:
    // Emitted for any property change, so QML rereads every bound property.
    void changed();

private:
    void initState() override;

    QCoro::Task<> _loadData();
    QCoro::Task<> _toggleAutomation(core::Automation automation);
    QCoro::Task<> _deleteAutomation(core::Automation automation);
    QCoro::Task<> _deleteReminder(core::Reminder reminder);
    void _showReminderFilterSortDialog();
    void _showFilterSortDialog();
    QCoro::Task<> _showSheet(FilterSortSheet* sheet);
    void _showAddReminderDialog();
    void _showAddAutomationDialog();
    void _pushCreatingPage(const QUrl& page);
    void _clearReminderFilters();
    void _clearFilters();
    void _watchSelectedUnit();
    // The cards anew, then the change signalled; the models signal only the rows that changed.
    void _redraw();
    void refreshCards();
    ActionChoices choices() const;
    void showCards(ShownActions shown);
    QVariantMap reminderCard(const core::Reminder& reminder) const;
    QVariantMap automationCard(const core::Automation& automation) const;

    // Null until initState reads it from the providers.
    core::ApiService* api_ = nullptr;
    QPointer<core::UnitProvider> unitProvider_;

    // Replaced whole by each successful load; the card factories index into these with shown_.
    QList<core::Reminder> reminders_;
    QList<core::Automation> automations_;
    QList<core::Device> devices_;
    QList<core::Room> rooms_;
    bool loading_ = true;
    std::optional<QString> errorMessage_;
    // Empty both before the first check and when no unit is selected.
    std::optional<QString> lastUnitId_;
    int currentTab_ = kRemindersTab;

    AutomationFilters automationFilters_;
    // The default sort keys match values offered by the sort options in sheet_layouts.cpp.
    SortChoice automationSort_{QStringLiteral("name"), true};
    ReminderFilters reminderFilters_;
    SortChoice reminderSort_{QStringLiteral("executeAt"), true};
    // The stored lists' order as the cards show them, filtered and sorted when they last changed.
    ShownActions shown_;
    ReminderCardsModel* reminderCards_;
    AutomationCardsModel* automationCards_;
};

} // namespace reminders
