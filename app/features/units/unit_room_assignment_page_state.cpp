/*
 * Lets the owner pick rooms for a freshly made unit and assign them one request at a time.
 * initState loads the rooms, and refreshChoices rebuilds the choice model from rooms_ and
 * chosenRoomIds_. Every tick change bumps choiceRevision_, so a running save can tell that the
 * choices moved. Saving with nothing ticked just pops the page, like skip.
 */
#include "features/units/unit_room_assignment_page_state.h"

#include "core/services/api_service.h"
#include "core/services/network_error_handler.h"
#include "failure/failure.h"
#include "features/units/unit_values.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/navigation/snack_bars.h"

#include <QPointer>
#include <QVariantMap>

namespace units {

UnitRoomAssignmentPageState::UnitRoomAssignmentPageState(QObject* parent)
    : ScreenState(parent), choices_(new RoomChoicesModel(this))
{
}

void UnitRoomAssignmentPageState::initState()
{
    api_ = &providers().read<core::ApiService>();
    _loadRooms();
}

QVariant UnitRoomAssignmentPageState::unit() const { return unit_ ? unitToVariant(*unit_) : QVariant(); }

void UnitRoomAssignmentPageState::setUnit(const QVariant& unit)
{
    unit_ = unitFromVariant(unit);
    emit unitChanged();
}

QString UnitRoomAssignmentPageState::unitName() const { return unit_ ? unit_->name : QString(); }

// Rows are rebuilt whole after each load and each tick; a room's description shows as empty text
// when it has none.
void UnitRoomAssignmentPageState::refreshChoices()
{
    QList<app::KeyedRowModel::Row> rows;
    rows.reserve(rooms_.size());
    // In the order of RoomChoicesModel::Roles.
    for (const core::Room& room : std::as_const(rooms_))
        rows.append({room.id, room.name, room.description.value_or(QString()), chosenRoomIds_.contains(room.id)});
    choices_->setRows(std::move(rows));
}

QString UnitRoomAssignmentPageState::primaryLabel() const
{
    return chosenRoomIds_.isEmpty() ? QStringLiteral("Skip for Now")
                                    : QStringLiteral("Assign %1 Room(s)").arg(chosenRoomIds_.size());
}

void UnitRoomAssignmentPageState::setRoomChosen(const QString& roomId, bool chosen)
{
    // Ticking an already ticked room, or unticking an unticked one, changes nothing and bumps no
    // revision.
    if (chosen == chosenRoomIds_.contains(roomId))
        return;
    if (chosen)
        chosenRoomIds_.append(roomId);
    else
        chosenRoomIds_.removeAll(roomId);
    ++choiceRevision_;
    refreshChoices();
    emit changed();
}

QCoro::Task<> UnitRoomAssignmentPageState::_loadRooms()
{
    QPointer<UnitRoomAssignmentPageState> self(this);
    loading_ = true;
    errorText_.reset();
    emit changed();
    try {
        QCoro::Task<QList<core::Room>> request = api_->getRooms();
        QList<core::Room> loaded = co_await std::move(request);
        if (!self || !mounted())
            co_return;
        rooms_ = std::move(loaded);
        refreshChoices();
    } catch (const std::exception& error) {
        if (!self || !mounted())
            co_return;
        // On failure the rooms from an earlier load stay listed, and only the error text is set.
        errorText_ = core::NetworkErrorHandler::getUserFriendlyErrorMessage(error);
    }
    loading_ = false;
    emit changed();
}

void UnitRoomAssignmentPageState::_handleSkip() { navigator().pop(); }

QCoro::Task<> UnitRoomAssignmentPageState::_handleSave()
{
    if (saving_ || !unit_)
        co_return;
    if (chosenRoomIds_.isEmpty()) {
        _handleSkip();
        co_return;
    }
    QPointer<UnitRoomAssignmentPageState> self(this);
    saving_ = true;
    emit changed();
    // The run works on its own copies: leaving the page meanwhile sends the rest all the same.
    core::ApiService* const api = api_;
    // The ids are copied, so ticks changed during the run do not alter which rooms get requests;
    // the revision check below catches such changes instead.
    const QStringList roomIds = chosenRoomIds_;
    const quint64 revision = choiceRevision_;
    const QString unitId = unit_->id;
    try {
        for (const QString& roomId : roomIds) {
            QCoro::Task<bool> request = api->assignRoomToUnit(roomId, unitId);
            // Requests run in sequence, and a failure in one stops the rest. Rooms already
            // assigned stay assigned, since this code sends no undo.
            co_await std::move(request);
            // A tick changed under the run: it ends here, as a failure. Once the page is gone
            // nothing can change the ticks.
            if (self && mounted() && choiceRevision_ != revision)
                throw core::Failure("The chosen rooms changed while they were being assigned");
        }
        if (!self || !mounted())
            co_return;
        // The count is read from chosenRoomIds_ at this point, and the revision check keeps it
        // equal to the copy that was sent.
        messenger().showSnackBar(material::primaryContainerSnackBar(
            QStringLiteral("%1 room(s) assigned to %2").arg(chosenRoomIds_.size()).arg(unit_->name)));
        navigator().pop();
    } catch (const std::exception& error) {
        if (!self || !mounted())
            co_return;
        messenger().showSnackBar(
            withSignInOffer(material::errorSnackBar(QStringLiteral("Failed to assign rooms: ") +
                                                    core::NetworkErrorHandler::getUserFriendlyErrorMessage(error)),
                            error));
    }
    // saving_ is cleared after both success and failure, but only while the page is still mounted.
    if (self && mounted()) {
        saving_ = false;
        emit changed();
    }
}

} // namespace units

#include "moc_unit_room_assignment_page_state.cpp"
