/*
 * Holds the assignment sheet's choices: the electrician id, the notes and an optional date picked
 * through the Messenger's date picker. Setters emit changed only on a real change, and choices
 * packs the three values into the map AssignmentChoice::result builds.
 */
#include "features/admin/assign_device_sheet_state.h"

#include "material/navigation/messenger.h"

#include <QDateTime>
#include <QLocale>
#include <QPointer>
#include <QQmlEngine>

namespace admin {

namespace {

constexpr qint64 kSecondsPerDay = 24 * 60 * 60;
// Together these let the picker offer dates from one day before now to 730 days after now.
constexpr qint64 kLatestDateSeconds = 730 * kSecondsPerDay;

} // namespace

AssignDeviceSheetState::AssignDeviceSheetState(QObject* parent) : QObject(parent) {}

void AssignDeviceSheetState::setElectricianId(const QString& id)
{
    if (id == electricianId_)
        return;
    electricianId_ = id;
    emit changed();
}

void AssignDeviceSheetState::setNotes(const QString& notes)
{
    if (notes == notes_)
        return;
    notes_ = notes;
    emit changed();
}

QString AssignDeviceSheetState::dateLabel() const
{
    if (!chosenDate_)
        return {};
    // Formatted in the default locale; empty until a date is picked.
    return mediumDateText(*chosenDate_, QLocale());
}

QVariantMap AssignDeviceSheetState::choices() const
{
    return AssignmentChoice::result(electricianId_, notes_, chosenDate_);
}

QCoro::Task<> AssignDeviceSheetState::_pickDate()
{
    material::Messenger* messenger = material::Messenger::of(qmlEngine(this));
    // With no Messenger for this object's QML engine, the call does nothing.
    if (!messenger)
        co_return;
    QPointer<AssignDeviceSheetState> self(this);
    const QDateTime now = QDateTime::currentDateTime();
    // The picker opens on the chosen date, or on today before any choice.
    const QDate initial = chosenDate_.value_or(now.date());
    QCoro::Task<std::optional<QDate>> picking =
        messenger->showDatePicker(initial, now.addSecs(-kSecondsPerDay).date(), now.addSecs(kLatestDateSeconds).date());
    const std::optional<QDate> picked = co_await std::move(picking);
    // A cancelled pick keeps the previous choice; self covers the sheet being destroyed while the
    // picker was open.
    if (!self || !picked)
        co_return;
    chosenDate_ = picked;
    emit changed();
}

} // namespace admin

#include "moc_assign_device_sheet_state.cpp"
