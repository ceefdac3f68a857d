/*
 * Runs the units list screen: it loads units, keeps the selected unit, and feeds the card model,
 * which refreshCards rebuilds on every changed signal. Tapping a card selects it and opens an
 * options sheet. The sheet's result string routes to dashboard text, a named page, editing, making
 * default, or a delete confirmation. Editing and creation open the unit sheet, and edits and
 * deletes go through _storeThenReload, which sends the request, reloads the list and confirms with
 * a snack bar. Every coroutine holds a QPointer to itself and stops after each await if the page
 * is gone or unmounted.
 */
#include "features/units/units_list_page_real_state.h"

#include "core/list_models/places_off_thread.h"
#include "core/services/api_service.h"
#include "core/services/network_error_handler.h"
#include "core/utils/free_off_thread.h"
#include "failure/failure.h"
#include "features/units/unit_pages.h"
#include "features/units/unit_values.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/navigation/snack_bars.h"

#include <QPointer>
#include <QUrl>

#include <algorithm>

namespace units {

namespace {

// What the options sheet closes with.
const QString kViewDashboard = QStringLiteral("view_dashboard");
const QString kAirbnbScenes = QStringLiteral("airbnb_scenes");
const QString kPropertyAnalytics = QStringLiteral("property_analytics");
const QString kEdit = QStringLiteral("edit");
const QString kSetDefault = QStringLiteral("set_default");
const QString kDelete = QStringLiteral("delete");

// Passes the sheet only the name, the rental flag and the default flag, not the whole unit.
material::Page optionsSheetPage(const core::Unit& unit)
{
    material::Page page;
    page.component = QUrl(QStringLiteral("qrc:/Draviks/Units/UnitOptionsSheet.qml"));
    page.properties = {
        {QStringLiteral("name"), unit.name},
        {QStringLiteral("rentalProperty"), isRentalProperty(unit)},
        {QStringLiteral("isDefault"), unit.isDefault},
    };
    return page;
}

material::Modal::Options optionsSheetOptions()
{
    material::Modal::Options options;
    // Caps the options sheet at 90 percent of the window height.
    options.maxHeightFraction = 0.9;
    return options;
}

material::Page deleteDialogPage(const QString& message)
{
    material::Page page;
    page.component = QUrl(QStringLiteral("qrc:/Draviks/Units/DeleteUnitDialog.qml"));
    page.properties = {{QStringLiteral("message"), message}};
    return page;
}

// The menu and the options sheet confirm deletion with different wording about what happens to the
// rooms.
QString menuDeleteMessage(const QString& name)
{
    return QStringLiteral("Are you sure you want to delete \"%1\"? This action cannot be undone. All rooms and "
                          "devices in this unit will need to be reassigned.")
        .arg(name);
}

QString sheetDeleteMessage(const QString& name)
{
    return QStringLiteral("Are you sure you want to delete \"%1\"? This will unassign all rooms from this unit, but "
                          "the rooms themselves will not be deleted.")
        .arg(name);
}

QVariantMap unitArguments(const core::Unit& unit) { return {{QStringLiteral("unit"), unitToVariant(unit)}}; }

} // namespace

UnitsListPageRealState::UnitsListPageRealState(QObject* parent) : ScreenState(parent), cards_(new UnitCardsModel(this))
{
    // Connected in the constructor so that every emit of changed, whether from loads, selection or
    // default changes, rebuilds the cards.
    connect(this, &UnitsListPageRealState::changed, this, &UnitsListPageRealState::refreshCards);
}

void UnitsListPageRealState::initState()
{
    api_ = &providers().read<core::ApiService>();
    _loadUnits();
}

QString UnitsListPageRealState::errorTitle() const
{
    return core::loadFailureTitle(errorText_, QStringLiteral("Failed to load units"));
}

void UnitsListPageRealState::refreshCards()
{
    // A card's row is made when the list shows it.
    cards_->setPlaces(places_, [this](int place) {
        // A place at or beyond units_.size() yields an empty row instead of an out-of-range read.
        if (place >= units_.size())
            return app::KeyedRowModel::Row();
        const core::Unit& unit = units_.at(place);
        // The card is marked selected by comparing ids, so an older copy in selectedUnit_ still
        // matches its unit after a reload.
        return cards_->rowFrom(unitCardItem(unit, selectedUnit_ && selectedUnit_->id == unit.id));
    });
}

// Returns a copy of the first unit with that id, or nothing; the public actions below silently
// ignore an id that is no longer in the list.
std::optional<core::Unit> UnitsListPageRealState::unitWithId(const QString& unitId) const
{
    const auto found =
        std::find_if(units_.cbegin(), units_.cend(), [&unitId](const core::Unit& unit) { return unit.id == unitId; });
    return found != units_.cend() ? std::optional<core::Unit>(*found) : std::nullopt;
}

void UnitsListPageRealState::selectUnit(const QString& unitId)
{
    if (const auto unit = unitWithId(unitId))
        _handleUnitSelected(*unit);
}

void UnitsListPageRealState::editUnit(const QString& unitId)
{
    if (const auto unit = unitWithId(unitId))
        _handleEditUnit(*unit);
}

void UnitsListPageRealState::setDefault(const QString& unitId)
{
    if (const auto unit = unitWithId(unitId))
        _handleSetDefault(*unit);
}

void UnitsListPageRealState::confirmDeleteFromMenu(const QString& unitId)
{
    if (const auto unit = unitWithId(unitId))
        _confirmDelete(*unit, menuDeleteMessage(unit->name));
}

QCoro::Task<> UnitsListPageRealState::_loadUnits()
{
    QPointer<UnitsListPageRealState> self(this);
    loading_ = true;
    errorText_.reset();
    emit changed();
    try {
        QCoro::Task<QList<core::Unit>> request = api_->getUnits();
        QList<core::Unit> loaded = co_await std::move(request);
        if (!self || !mounted())
            co_return;
        // Card places are computed from a copy of the loaded units on another thread, so the UI
        // thread is not held while indexing.
        QCoro::Task<app::KeyedRowModel::Places> indexing =
            app::placesOffThread([units = loaded] { return app::idsOf(units); });
        app::KeyedRowModel::Places places = co_await std::move(indexing);
        if (!self || !mounted())
            co_return;
        // Ten thousand units let go on the UI thread held it up for milliseconds.
        core::freeOffThread(std::exchange(units_, std::move(loaded)));
        places_ = std::move(places);
        // Every successful load resets the selection to the first default unit, else the first
        // unit, else none. With units A and B where only B is default, B is selected even if A was
        // picked before.
        const auto firstDefault =
            std::find_if(units_.cbegin(), units_.cend(), [](const core::Unit& unit) { return unit.isDefault; });
        if (firstDefault != units_.cend())
            selectedUnit_ = *firstDefault;
        else if (!units_.isEmpty())
            selectedUnit_ = units_.first();
        else
            selectedUnit_.reset();
    } catch (const std::exception& error) {
        if (!self || !mounted())
            co_return;
        // On failure, units_, places_ and the selection from the last good load are kept, and only
        // the error text changes.
        errorText_ = core::NetworkErrorHandler::getUserFriendlyErrorMessage(error);
    }
    loading_ = false;
    emit changed();
}

QCoro::Task<> UnitsListPageRealState::_handleUnitSelected(core::Unit unit)
{
    // Not itself a coroutine: the selection and changed happen at once, before the options sheet
    // opens.
    selectedUnit_ = unit;
    emit changed();
    return _showUnitOptionsDialog(std::move(unit));
}

QCoro::Task<> UnitsListPageRealState::_showUnitOptionsDialog(core::Unit unit)
{
    QPointer<UnitsListPageRealState> self(this);
    QCoro::Task<QVariant> sheet = messenger().showModalBottomSheet(optionsSheetPage(unit), optionsSheetOptions());
    const QVariant result = co_await std::move(sheet);
    if (!self || !mounted())
        co_return;
    // A dismissed sheet, or any unlisted result, falls through every branch and does nothing.
    const QString choice = result.toString();
    if (choice == kViewDashboard) {
        messenger().showSnackBar(
            material::primaryContainerSnackBar(QStringLiteral("Opening %1 dashboard...").arg(unit.name)));
    } else if (choice == kAirbnbScenes || choice == kPropertyAnalytics) {
        const QString route =
            choice == kAirbnbScenes ? QStringLiteral("/airbnb-scenes") : QStringLiteral("/property-analytics");
        // The pushed page's task is not awaited, so this coroutine ends without waiting for that
        // page to close.
        QCoro::Task<QVariant> shown = navigator().pushNamed(route, unitArguments(unit));
    } else if (choice == kEdit) {
        _handleEditUnit(unit);
    } else if (choice == kSetDefault) {
        _handleSetDefault(unit);
    } else if (choice == kDelete) {
        _confirmDelete(unit, sheetDeleteMessage(unit.name));
    }
}

QCoro::Task<> UnitsListPageRealState::_handleEditUnit(core::Unit unit)
{
    QPointer<UnitsListPageRealState> self(this);
    // A failed update opens the sheet again with what was typed, so that Save can be pressed again.
    core::Unit shown = std::move(unit);
    // Loops until the sheet closes with no unit, the store succeeds, or the page goes away. After
    // a failure the sheet reopens showing the edited unit.
    for (;;) {
        QCoro::Task<QVariant> sheet = messenger().showModalBottomSheet(unitCreatePage(shown, this), unitSheetOptions());
        const QVariant result = co_await std::move(sheet);
        const std::optional<core::Unit> edited = unitFromVariant(result);
        if (!self || !mounted() || !edited)
            co_return;
        QCoro::Task<bool> storing =
            _storeThenReload(api_->updateUnit(*edited), QStringLiteral("Failed to update unit: "),
                             QStringLiteral("Updated unit: ") + edited->name);
        const bool stored = co_await std::move(storing);
        if (stored || !self || !mounted())
            co_return;
        shown = *edited;
    }
}

QCoro::Task<> UnitsListPageRealState::_handleCreateUnit()
{
    QPointer<UnitsListPageRealState> self(this);
    // The sheet performs the create request itself and closes with the created unit, so only a
    // reload and the assignment page remain here.
    QCoro::Task<QVariant> sheet =
        messenger().showModalBottomSheet(unitCreatePage(std::nullopt, this), unitSheetOptions());
    const QVariant result = co_await std::move(sheet);
    const std::optional<core::Unit> created = unitFromVariant(result);
    if (!self || !mounted() || !created)
        co_return;
    // The reload is awaited first, so the list already holds the new unit when the assignment page
    // is pushed.
    QCoro::Task<> reload = _loadUnits();
    co_await std::move(reload);
    if (!self || !mounted())
        co_return;
    // The assignment page runs on by itself; this list does not reload when it closes.
    QCoro::Task<QVariant> shown = navigator().push(unitRoomAssignmentPage(*created));
}

void UnitsListPageRealState::_handleSetDefault(const core::Unit& unit)
{
    // Changes only the local list, with no request: copyWith receives true just for the unit whose
    // id matches, and false for all others.
    for (core::Unit& listed : units_)
        listed = listed.copyWith(listed.id == unit.id);
    // The selection becomes a copy given true as well, and the changed signal then redraws the
    // cards.
    selectedUnit_ = unit.copyWith(true);
    emit changed();
    messenger().showSnackBar(
        material::primaryContainerSnackBar(QStringLiteral("Set %1 as default unit").arg(unit.name)));
}

QCoro::Task<> UnitsListPageRealState::_confirmDelete(core::Unit unit, QString message)
{
    QPointer<UnitsListPageRealState> self(this);
    QCoro::Task<QVariant> dialog = messenger().showDialog(deleteDialogPage(message));
    const QVariant result = co_await std::move(dialog);
    // Only a dialog result equal to the delete string goes on; any other result, or a dismissal,
    // cancels.
    if (!self || !mounted() || result.toString() != kDelete)
        co_return;
    _handleDeleteUnit(std::move(unit));
}

QCoro::Task<> UnitsListPageRealState::_handleDeleteUnit(core::Unit unit)
{
    QCoro::Task<bool> stored =
        _storeThenReload(api_->deleteUnit(unit.id), QStringLiteral("Failed to delete unit: "),
                         QStringLiteral("%1 deleted successfully. Rooms have been unassigned.").arg(unit.name));
    co_await std::move(stored);
}

// Returns false only when the request throws, which for edits reopens the sheet. When the page is
// gone after the request, it still returns true and skips the reload and confirmation.
QCoro::Task<bool> UnitsListPageRealState::_storeThenReload(QCoro::Task<bool> request, QString failurePrefix,
                                                           QString confirmation)
{
    QPointer<UnitsListPageRealState> self(this);
    try {
        // The request's bool result is not inspected; completing without an exception counts as
        // stored.
        co_await std::move(request);
    } catch (const std::exception& error) {
        if (self && mounted()) {
            messenger().showSnackBar(
                withSignInOffer(material::errorContainerSnackBar(
                                    failurePrefix + core::NetworkErrorHandler::getUserFriendlyErrorMessage(error)),
                                error));
        }
        co_return false;
    }
    if (!self || !mounted())
        co_return true;
    QCoro::Task<> reload = _loadUnits();
    co_await std::move(reload);
    if (!self || !mounted())
        co_return true;
    // The confirmation shows only after the reload has finished, so the list already reflects the
    // change.
    messenger().showSnackBar(material::primaryContainerSnackBar(confirmation));
    co_return true;
}

} // namespace units

#include "moc_units_list_page_real_state.cpp"
