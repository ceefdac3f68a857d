/*
 * Runs the Actions tab: it loads the selected unit's devices and rooms, then the reminders and
 * automations, sorts them off the UI thread and hands the result to two card models that build
 * each row only when asked for it. The filter and sort sheets write the user's choices back
 * through callbacks, and each change rebuilds the cards at once. Toggling and deleting go to the
 * API and then reload everything. Every coroutine keeps a QPointer to the state and checks it and
 * mounted() after each await before touching members, since the tab can close while a request is
 * still pending.
 */
#include "features/reminders/reminders_screen_state.h"

#include "core/providers/unit_provider.h"
#include "core/services/api_service.h"
#include "core/services/answer_reader.h"
#include "core/services/network_error_handler.h"
#include "core/utils/free_off_thread.h"
#include "failure/failure.h"
#include "features/reminders/action_failures.h"
#include "features/reminders/action_form_context.h"
#include "features/reminders/filter_sort_sheet.h"
#include "features/reminders/sheet_layouts.h"
#include "material/navigation/messenger.h"
#include "material/navigation/motion.h"
#include "material/navigation/navigator.h"
#include "material/navigation/snack_bars.h"
#include "platform/failure_text.h"

#include <QVariantMap>

#include <algorithm>

namespace reminders {

namespace {

// QML files that the sheet, the delete dialog and the two creation pages open; each gets the
// property map built beside it.
const QUrl kFilterSortSheet(QStringLiteral("qrc:/Draviks/Reminders/FilterSortBottomSheet.qml"));
const QUrl kDeleteDialog(QStringLiteral("qrc:/Draviks/Reminders/DeleteConfirmationDialog.qml"));
const QUrl kAddReminderPage(QStringLiteral("qrc:/Draviks/Reminders/AddReminderPage.qml"));
const QUrl kAddAutomationPage(QStringLiteral("qrc:/Draviks/Reminders/AddAutomationPage.qml"));

// Builds the confirmation dialog with the name quoted in the message, e.g. name Lamp gives: Are
// you sure you want to delete "Lamp"?. The dialog resolves to a value that the delete coroutines
// read with toBool().
material::Page deleteDialogPage(const QString& title, const QString& name, bool destructive)
{
    return {kDeleteDialog,
            {{QStringLiteral("title"), title},
             {QStringLiteral("message"), QStringLiteral("Are you sure you want to delete \"%1\"?").arg(name)},
             {QStringLiteral("destructive"), destructive}}};
}

// The sheet goes in as a plain QObject* property; _showSheet deletes it, not the page.
material::Page sheetPage(FilterSortSheet* sheet)
{
    return {kFilterSortSheet, {{QStringLiteral("sheet"), QVariant::fromValue<QObject*>(sheet)}}};
}

material::Modal::Options sheetOptions()
{
    material::Modal::Options options;
    // Lets the sheet grow to 95% of the available height.
    options.maxHeightFraction = 0.95;
    options.showDragHandle = false; // the sheet draws its own and sizes itself
    return options;
}

// A copy with only the status replaced, which becomes the body of the update request.
core::Automation withStatus(const core::Automation& automation, const QString& status)
{
    return automation.copyWith({.status = status});
}

// Linear scan that returns a copy of the first item whose id matches, or nullopt when none does.
// The copy lets a coroutine keep its item while a reload replaces the list during an await.
template <typename T>
std::optional<T> findById(const QList<T>& list, const QString& id)
{
    const auto found = std::find_if(list.cbegin(), list.cend(), [&](const T& item) { return item.id == id; });
    return found != list.cend() ? std::optional<T>(*found) : std::nullopt;
}

} // namespace

// Both models are parented to the state, so Qt deletes them with it, and they stay the same object
// for the CONSTANT properties.
RemindersScreenState::RemindersScreenState(QObject* parent)
    : ScreenState(parent), reminderCards_(new ReminderCardsModel(this)),
      automationCards_(new AutomationCardsModel(this))
{
}

// The connection is made before the first load so that no unit change is missed. The first
// _watchSelectedUnit call finds lastUnitId_ empty, so with a unit selected it records the id and
// schedules one more load after the next frame. With no unit selected it does nothing.
void RemindersScreenState::initState()
{
    api_ = &providers().read<core::ApiService>();
    unitProvider_ = &providers().read<core::UnitProvider>();
    connect(unitProvider_, &core::UnitProvider::changed, this, &RemindersScreenState::_watchSelectedUnit);
    _loadData();
    _watchSelectedUnit();
}

void RemindersScreenState::_watchSelectedUnit()
{
    const std::optional<core::Unit>& unit = unitProvider_->selectedUnit();
    const std::optional<QString> id = unit ? std::optional<QString>(unit->id) : std::nullopt;
    // Only a change of unit id reloads; a changed signal that keeps the same unit is ignored.
    // Moving to no unit counts as a change and loads with no unit id.
    if (id == lastUnitId_)
        return;
    lastUnitId_ = id;
    // After the tab's next frame (opened, its first), and only while the tab is still shown:
    // the load started on opening has the machine to itself until then.
    afterNextFrame([this] { _loadData(); });
}

QString RemindersScreenState::errorTitle() const
{
    // Falls back to the generic title when the helper finds nothing more specific for the message.
    return core::loadFailureTitle(errorMessage_, QStringLiteral("Something went wrong"));
}

void RemindersScreenState::setCurrentTab(int index)
{
    // Only the two known tab indices are accepted, and a repeat of the current tab sends no
    // signal. The cards are not rebuilt here, only signalled.
    if (index == currentTab_ || (index != kRemindersTab && index != kAutomationsTab))
        return;
    currentTab_ = index;
    emit changed();
}

bool RemindersScreenState::filterDotVisible() const
{
    // The dot reflects only the filters of the sub-tab now shown.
    return currentTab_ == kRemindersTab ? reminderFilters_.any() : automationFilters_.any();
}

QString RemindersScreenState::addToolTip() const
{
    return currentTab_ == kRemindersTab ? QStringLiteral("Add Reminder") : QStringLiteral("Add Automation");
}

QString RemindersScreenState::reminderView() const
{
    // An empty stored list wins over noMatch. noMatch needs both an active filter and an empty
    // shown order, so an empty order with no filter still reports list.
    if (reminders_.isEmpty())
        return QStringLiteral("empty");
    if (reminderFilters_.any() && shown_.reminderOrder.isEmpty())
        return QStringLiteral("noMatch");
    return QStringLiteral("list");
}

QString RemindersScreenState::automationView() const
{
    if (automations_.isEmpty())
        return QStringLiteral("empty");
    if (automationFilters_.any() && shown_.automationOrder.isEmpty())
        return QStringLiteral("noMatch");
    return QStringLiteral("list");
}

QList<core::Reminder> RemindersScreenState::_getFilteredAndSortedReminders() const
{
    // Recomputed from the stored lists on every call, independent of shown_.
    return filteredAndSortedReminders(reminders_, reminderFilters_, reminderSort_);
}

QList<core::Automation> RemindersScreenState::_getFilteredAndSortedAutomations() const
{
    return filteredAndSortedAutomations(automations_, automationFilters_, automationSort_);
}

// Only the lists, the filters and the sort change the cards: a change of sub-tab or the start
// of a load leaves them as they are, so a long list is not rebuilt for it.
void RemindersScreenState::_redraw()
{
    refreshCards();
    emit changed();
}

// Filters and sorts on the calling thread, unlike the load, which sorts on a worker thread.
void RemindersScreenState::refreshCards() { showCards(shownActions(reminders_, automations_, choices())); }

ActionChoices RemindersScreenState::choices() const
{
    return {reminderFilters_, reminderSort_, automationFilters_, automationSort_};
}

void RemindersScreenState::showCards(ShownActions shown)
{
    // A card's row is made when its list shows it: a thousand of each made at once held the UI
    // thread for about 20 ms. Ten thousand let go there held it for milliseconds more.
    core::freeOffThread(std::exchange(shown_, std::move(shown)));
    // The factory reads shown_ and reminders_ when a row is made rather than now. A place beyond
    // the order gives an empty row.
    reminderCards_->setPlaces(shown_.reminderPlaces, [this](int place) {
        return place < shown_.reminderOrder.size()
                   ? reminderCards_->rowFrom(reminderCard(reminders_.at(shown_.reminderOrder.at(place))))
                   : app::KeyedRowModel::Row();
    });
    automationCards_->setPlaces(shown_.automationPlaces, [this](int place) {
        return place < shown_.automationOrder.size()
                   ? automationCards_->rowFrom(automationCard(automations_.at(shown_.automationOrder.at(place))))
                   : app::KeyedRowModel::Row();
    });
}

QVariantMap RemindersScreenState::reminderCard(const core::Reminder& reminder) const
{
    // The current time is taken per row, so time texts are relative to when the row is built.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const StatusLook look = reminderStatusLook(reminder, now);
    return {
        {QStringLiteral("id"), reminder.id},
        {QStringLiteral("name"), reminder.name},
        {QStringLiteral("deviceName"), reminderDeviceName(reminder, devices_)},
        {QStringLiteral("statusLabel"), look.label},
        {QStringLiteral("statusIcon"), look.icon},
        {QStringLiteral("statusTone"), look.tone},
        {QStringLiteral("timeText"), formatDateTime(reminder.scheduledTime, now)},
        {QStringLiteral("gangText"), reminderGangText(reminder.gangIndex)},
    };
}

QVariantMap RemindersScreenState::automationCard(const core::Automation& automation) const
{
    const StatusLook look = automationStatusLook(automation);
    // The status is compared without case: active offers pause, and any other status offers play.
    // The trigger type is lowered the same way before the icon lookup.
    const bool active = automation.status.toLower() == QLatin1String("active");
    return {
        {QStringLiteral("id"), automation.id},
        {QStringLiteral("name"), automation.name},
        {QStringLiteral("description"), automationDescription(automation, rooms_)},
        {QStringLiteral("statusLabel"), look.label},
        {QStringLiteral("statusIcon"), look.icon},
        {QStringLiteral("statusTone"), look.tone},
        {QStringLiteral("toggleIcon"), active ? QStringLiteral("pause") : QStringLiteral("play_arrow")},
        {QStringLiteral("triggerIcon"), automationTriggerIcon(automation.triggerType.toLower())},
        {QStringLiteral("triggerText"), automationTriggerText(automation)},
    };
}

QCoro::Task<> RemindersScreenState::_loadData()
{
    // Devices, rooms, reminders and automations are requested one after another. Only the first
    // two take the unit id, which is nullopt when no unit is selected.
    QPointer<RemindersScreenState> self(this);
    loading_ = true;
    errorMessage_.reset();
    emit changed();
    const std::optional<core::Unit>& unit = unitProvider_->selectedUnit();
    const std::optional<QString> unitId = unit ? std::optional<QString>(unit->id) : std::nullopt;
    // The lists' orders as the cards will show them, and the choices that sorted them.
    const auto sorted = std::make_shared<ShownActions>();
    // Stays empty unless sorting started, so any failure ends in refreshCards over the lists
    // already held.
    std::optional<ActionChoices> usedChoices;
    try {
        QCoro::Task<QList<core::Device>> deviceRequest = api_->getDevices(unitId);
        QList<core::Device> devices = co_await std::move(deviceRequest);
        if (!self || !mounted())
            co_return;
        QCoro::Task<QList<core::Room>> roomRequest = api_->getRooms(unitId);
        QList<core::Room> rooms = co_await std::move(roomRequest);
        if (!self || !mounted())
            co_return;
        QList<core::Reminder> reminders;
        try {
            QCoro::Task<QList<core::Reminder>> reminderRequest = api_->getReminders();
            reminders = co_await std::move(reminderRequest);
        } catch (const std::exception& error) {
            // A missing reminder list counts as no reminders; any other error goes to the outer
            // catch and fails the whole load.
            if (!isMissingList(error))
                throw;
        }
        if (!self || !mounted())
            co_return;
        QList<core::Automation> automations;
        try {
            QCoro::Task<QList<core::Automation>> automationRequest = api_->getAutomations();
            automations = co_await std::move(automationRequest);
        } catch (const std::exception& error) {
            // Same rule for automations.
            if (!isMissingList(error))
                throw;
        }
        if (!self || !mounted())
            co_return;
        // Ten thousand sorted on the UI thread held it for about 10 ms.
        usedChoices = choices();
        // The worker gets its own copies of the lists and choices and writes only into the shared
        // result, which this coroutine also holds.
        QCoro::Task<> sorting =
            core::runOffThread([sorted, reminders, automations,
                                choices = *usedChoices] { *sorted = shownActions(reminders, automations, choices); },
                               core::PoolHeap::keep);
        co_await std::move(sorting);
        if (!self || !mounted())
            co_return;
        // The new lists replace the old ones only after sorting succeeded, so a failed load keeps
        // the previous data. The old lists are released off the UI thread.
        core::freeOffThread(std::exchange(devices_, std::move(devices)));
        core::freeOffThread(std::exchange(rooms_, std::move(rooms)));
        core::freeOffThread(std::exchange(reminders_, std::move(reminders)));
        core::freeOffThread(std::exchange(automations_, std::move(automations)));
        errorMessage_.reset();
    } catch (const std::exception& error) {
        if (!self || !mounted())
            co_return;
        // On failure the stored lists stay as they were and only the message is set.
        errorMessage_ = core::NetworkErrorHandler::getUserFriendlyErrorMessage(error);
        usedChoices.reset();
    }
    // A load that returned early above leaves loading_ untouched.
    loading_ = false;
    // Choices changed while the lists were sorted are applied here.
    if (usedChoices && *usedChoices == choices())
        showCards(std::move(*sorted));
    else
        refreshCards();
    emit changed();
}

void RemindersScreenState::toggleAutomation(const QString& id)
{
    // An id no longer in the list is ignored; the copy found is what the coroutine works on.
    if (const std::optional<core::Automation> automation = findById(automations_, id))
        _toggleAutomation(*automation);
}

void RemindersScreenState::deleteAutomation(const QString& id)
{
    if (const std::optional<core::Automation> automation = findById(automations_, id))
        _deleteAutomation(*automation);
}

void RemindersScreenState::deleteReminder(const QString& id)
{
    if (const std::optional<core::Reminder> reminder = findById(reminders_, id))
        _deleteReminder(*reminder);
}

QCoro::Task<> RemindersScreenState::_toggleAutomation(core::Automation automation)
{
    QPointer<RemindersScreenState> self(this);
    // The new status is fixed before the request, so the snack bar names what was asked for:
    // activated for active, paused for anything else.
    const QString newStatus = toggledAutomationStatus(automation);
    try {
        QCoro::Task<core::Automation> update = api_->updateAutomation(withStatus(automation, newStatus));
        co_await std::move(update);
        if (!self || !mounted())
            co_return;
        // Reloads instead of patching the list, so the card shows what the server now holds.
        _loadData();
        messenger().showSnackBar(material::plainSnackBar(
            QStringLiteral("Automation ") +
            (newStatus == QLatin1String("active") ? QStringLiteral("activated") : QStringLiteral("paused"))));
    } catch (const std::exception& error) {
        if (self && mounted())
            messenger().showSnackBar(withSignInOffer(
                material::plainSnackBar(QStringLiteral("Failed to update automation: ") + platform::failureText(error)),
                error));
    }
}

QCoro::Task<> RemindersScreenState::_deleteReminder(core::Reminder reminder)
{
    QPointer<RemindersScreenState> self(this);
    QCoro::Task<QVariant> dialog =
        messenger().showDialog(deleteDialogPage(QStringLiteral("Delete Action"), reminder.name, false));
    const QVariant confirmed = co_await std::move(dialog);
    // Anything other than a confirming result, such as a dismissed dialog, cancels without a
    // request.
    if (!self || !mounted() || !confirmed.toBool())
        co_return;
    try {
        QCoro::Task<bool> removal = api_->deleteReminder(reminder.id);
        co_await std::move(removal);
        if (!self || !mounted())
            co_return;
        _loadData();
        messenger().showSnackBar(material::plainSnackBar(QStringLiteral("Action deleted successfully")));
    } catch (const std::exception& error) {
        // Reminder failures use the error snack bar and the user-friendly message, while the
        // automation paths use a plain snack bar with their own error text.
        if (self && mounted())
            messenger().showSnackBar(
                withSignInOffer(material::errorSnackBar(QStringLiteral("Failed to delete action: ") +
                                                        core::NetworkErrorHandler::getUserFriendlyErrorMessage(error)),
                                error));
    }
}

QCoro::Task<> RemindersScreenState::_deleteAutomation(core::Automation automation)
{
    QPointer<RemindersScreenState> self(this);
    // Unlike the reminder dialog, this one is marked destructive.
    QCoro::Task<QVariant> dialog =
        messenger().showDialog(deleteDialogPage(QStringLiteral("Delete Automation"), automation.name, true));
    const QVariant confirmed = co_await std::move(dialog);
    if (!self || !mounted() || !confirmed.toBool())
        co_return;
    try {
        QCoro::Task<bool> removal = api_->deleteAutomation(automation.id);
        co_await std::move(removal);
        if (!self || !mounted())
            co_return;
        _loadData();
        messenger().showSnackBar(material::plainSnackBar(QStringLiteral("Automation deleted successfully")));
    } catch (const std::exception& error) {
        if (self && mounted())
            messenger().showSnackBar(
                withSignInOffer(material::plainSnackBar(QStringLiteral("Failed to delete automation: ") +
                                                        withoutExceptionPrefix(error)),
                                error));
    }
}

void RemindersScreenState::_clearReminderFilters()
{
    // Clears only the reminder filters; the sort stays.
    reminderFilters_ = {};
    _redraw();
}

void RemindersScreenState::_clearFilters()
{
    // Clears only the automation filters, whatever the name suggests.
    automationFilters_ = {};
    _redraw();
}

void RemindersScreenState::showFilterSortForCurrentTab()
{
    // Any tab other than the reminders tab means automations.
    if (currentTab_ == kRemindersTab)
        _showReminderFilterSortDialog();
    else
        _showFilterSortDialog();
}

void RemindersScreenState::addForCurrentTab()
{
    if (currentTab_ == kRemindersTab)
        _showAddReminderDialog();
    else
        _showAddAutomationDialog();
}

void RemindersScreenState::_showReminderFilterSortDialog()
{
    const QPointer<RemindersScreenState> self(this);
    // The sheet opens showing the current filters; each callback below applies a change and
    // redraws at once, with no confirm step.
    const FilterValues filters{{QString::fromLatin1(sheetkeys::kStatus), reminderFilters_.status},
                               {QString::fromLatin1(sheetkeys::kAction), reminderFilters_.action},
                               {QString::fromLatin1(sheetkeys::kDevice), reminderFilters_.deviceId}};
    FilterSortSheet::Callbacks callbacks;
    // The callbacks hold a QPointer, so a sheet that outlives the state calls into nothing.
    callbacks.onFiltersChanged = [self](const FilterValues& values) {
        if (!self)
            return;
        self->reminderFilters_ = {values.value(QString::fromLatin1(sheetkeys::kStatus)),
                                  values.value(QString::fromLatin1(sheetkeys::kAction)),
                                  values.value(QString::fromLatin1(sheetkeys::kDevice))};
        self->_redraw();
    };
    callbacks.onSortChanged = [self](const QString& key, bool ascending) {
        if (!self)
            return;
        self->reminderSort_ = {key, ascending};
        self->_redraw();
    };
    callbacks.onClearFilters = [self] {
        if (self)
            self->_clearReminderFilters();
    };
    // The device chips come from devices_ as they are when the sheet opens. The sheet is parented
    // to the state.
    _showSheet(new FilterSortSheet(reminderSheetLayout(devices_), filters, reminderSort_.key, reminderSort_.ascending,
                                   std::move(callbacks), this));
}

void RemindersScreenState::_showFilterSortDialog()
{
    const QPointer<RemindersScreenState> self(this);
    const FilterValues filters{{QString::fromLatin1(sheetkeys::kStatus), automationFilters_.status},
                               {QString::fromLatin1(sheetkeys::kTriggerType), automationFilters_.triggerType},
                               {QString::fromLatin1(sheetkeys::kActionType), automationFilters_.actionType},
                               {QString::fromLatin1(sheetkeys::kRoom), automationFilters_.roomId}};
    FilterSortSheet::Callbacks callbacks;
    callbacks.onFiltersChanged = [self](const FilterValues& values) {
        if (!self)
            return;
        self->automationFilters_ = {values.value(QString::fromLatin1(sheetkeys::kStatus)),
                                    values.value(QString::fromLatin1(sheetkeys::kTriggerType)),
                                    values.value(QString::fromLatin1(sheetkeys::kActionType)),
                                    values.value(QString::fromLatin1(sheetkeys::kRoom))};
        self->_redraw();
    };
    callbacks.onSortChanged = [self](const QString& key, bool ascending) {
        if (!self)
            return;
        self->automationSort_ = {key, ascending};
        self->_redraw();
    };
    callbacks.onClearFilters = [self] {
        if (self)
            self->_clearFilters();
    };
    // The room chips come from rooms_ as they are when the sheet opens.
    _showSheet(new FilterSortSheet(automationSheetLayout(rooms_), filters, automationSort_.key,
                                   automationSort_.ascending, std::move(callbacks), this));
}

// The sheet object lives while its view is open.
QCoro::Task<> RemindersScreenState::_showSheet(FilterSortSheet* sheet)
{
    // The guard covers the sheet being deleted with its parent state while the view is still open.
    // deleteLater lets events already queued for it finish first.
    const QPointer<FilterSortSheet> guard(sheet);
    QCoro::Task<QVariant> shown = messenger().showModalBottomSheet(sheetPage(sheet), sheetOptions());
    co_await std::move(shown);
    if (guard)
        guard->deleteLater();
}

void RemindersScreenState::_showAddReminderDialog() { _pushCreatingPage(kAddReminderPage); }

void RemindersScreenState::_showAddAutomationDialog() { _pushCreatingPage(kAddAutomationPage); }

void RemindersScreenState::_pushCreatingPage(const QUrl& page)
{
    const QPointer<RemindersScreenState> self(this);
    // Once: a second creation on the same page would otherwise close the tab's page too.
    auto closed = std::make_shared<bool>(false);
    auto* context = new ActionFormContext(devices_, rooms_, [self, closed] {
        if (!self)
            return;
        // Every creation reloads the lists, but only the first one pops the page.
        self->_loadData();
        if (*closed)
            return;
        *closed = true;
        self->navigator().pop();
    });
    QCoro::Task<QVariant> shown = navigator().push(material::M3MotionTheme::createRoute(
        {page, {{QStringLiteral("context"), QVariant::fromValue<QObject*>(context)}}}));
}

} // namespace reminders

#include "moc_reminders_screen_state.cpp"
