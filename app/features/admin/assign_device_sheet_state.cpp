#include "features/admin/assign_device_sheet_state.h"

#include "material/navigation/messenger.h"

#include <QDateTime>
#include <QLocale>
#include <QPointer>
#include <QQmlEngine>
#include <QRegularExpression>

namespace admin {

namespace {

constexpr qint64 kSecondsPerDay = 24 * 60 * 60;
constexpr qint64 kLatestDateSeconds = 730 * kSecondsPerDay;
const QString kElectricianKey = QStringLiteral("electricianId");
const QString kNotesKey = QStringLiteral("notes");
const QString kDateKey = QStringLiteral("date");

} // namespace

std::optional<AssignmentChoice> AssignmentChoice::fromResult(const QVariant& result)
{
    const QVariantMap map = result.toMap();
    if (!map.contains(kElectricianKey))
        return std::nullopt;
    AssignmentChoice choice;
    choice.electricianId = map.value(kElectricianKey).toString();
    const QString notes = map.value(kNotesKey).toString().trimmed();
    if (!notes.isEmpty())
        choice.notes = notes;
    const QDate date = QDate::fromString(map.value(kDateKey).toString(), Qt::ISODate);
    if (date.isValid())
        choice.expectedInstallationDate = date;
    return choice;
}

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
    return mediumDateText(*chosenDate_, QLocale());
}

QString mediumDateText(const QDate& date, const QLocale& locale)
{
    // Qt knows a short and a long form only: the medium one is the long one without the
    // weekday and with the short month name.
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("d{4}[,.]?\\s*")));
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return locale.toString(date, format.trimmed());
}

QVariantMap AssignDeviceSheetState::choices() const
{
    return {
        {kElectricianKey, electricianId_},
        {kNotesKey, notes_},
        {kDateKey, chosenDate_ ? chosenDate_->toString(Qt::ISODate) : QString()},
    };
}

QCoro::Task<> AssignDeviceSheetState::_pickDate()
{
    material::Messenger* messenger = material::Messenger::of(qmlEngine(this));
    if (!messenger)
        co_return;
    QPointer<AssignDeviceSheetState> self(this);
    const QDateTime now = QDateTime::currentDateTime();
    const QDate initial = chosenDate_.value_or(now.date());
    QCoro::Task<std::optional<QDate>> picking =
        messenger->showDatePicker(initial, now.addSecs(-kSecondsPerDay).date(), now.addSecs(kLatestDateSeconds).date());
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    chosenDate_ = picked;
    emit changed();
}

} // namespace admin

#include "moc_assign_device_sheet_state.cpp"
