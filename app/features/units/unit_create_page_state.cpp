/*
 * Drives the unit sheet's form. QML sets modal, unit and opener; componentComplete fetches the API
 * service and pre-fills the fields when a unit was given; submit validates the name before
 * closing. In edit mode submit closes with a locally edited copy and makes no request, while in
 * create mode it awaits createUnit and closes with the server's unit. Every close goes through
 * close, which does nothing once the modal is missing or already closing, so late results after a
 * cancel are dropped.
 */
#include "features/units/unit_create_page_state.h"

#include "core/services/api_service.h"
#include "core/services/network_error_handler.h"
#include "features/app/screen_state.h"
#include "features/main/screen_scope.h"
#include "features/units/unit_form.h"
#include "features/units/unit_values.h"
#include "material/navigation/messenger.h"
#include "material/navigation/modal.h"
#include "material/navigation/snack_bars.h"

#include <QDateTime>
#include <QQmlEngine>

#include <stdexcept>

namespace units {

UnitCreatePageState::UnitCreatePageState(QObject* parent) : QObject(parent) {}

void UnitCreatePageState::componentComplete()
{
    api_ = &features::providersOf(*this).read<core::ApiService>();
    // Properties are set before componentComplete, so unit_ already tells edit from create here.
    // The stored type is mapped back to a form value, and an unknown one is kept as it is.
    if (unit_) {
        name_ = unit_->name;
        address_ = unit_->address.value_or(QString());
        description_ = unit_->description.value_or(QString());
        emit fieldsChanged();
        setSelectedType(formTypeOf(unit_->type));
    }
}

void UnitCreatePageState::setModal(material::Modal* modal)
{
    if (modal == modal_)
        return;
    modal_ = modal;
    emit modalChanged();
}

QVariant UnitCreatePageState::unit() const { return unit_ ? unitToVariant(*unit_) : QVariant(); }

void UnitCreatePageState::setUnit(const QVariant& unit)
{
    // A variant not holding a core::Unit, including an empty one, leaves unit_ empty and the sheet
    // in create mode.
    unit_ = unitFromVariant(unit);
    emit unitChanged();
}

QObject* UnitCreatePageState::opener() const { return opener_; }

void UnitCreatePageState::setOpener(QObject* opener)
{
    // Anything other than a ScreenState becomes null, and the pointer also turns null if the
    // screen is destroyed; failures then show without the sign-in offer.
    opener_ = qobject_cast<app::ScreenState*>(opener);
    emit openerChanged();
}

void UnitCreatePageState::setSelectedType(const QString& type)
{
    if (type == selectedType_)
        return;
    selectedType_ = type;
    emit selectedTypeChanged();
}

QVariantList UnitCreatePageState::selectedSet() const
{
    return apiTypeOf(selectedType_) ? QVariantList{selectedType_} : QVariantList{};
}

QVariantList UnitCreatePageState::typeSegments() const { return unitTypeSegments(); }

bool UnitCreatePageState::shown() const { return modal_ && !modal_->closing(); }

void UnitCreatePageState::close(const QVariant& result)
{
    if (shown())
        modal_->close(result);
}

void UnitCreatePageState::cancel() { close(QVariant()); }

void UnitCreatePageState::setSubmitting(bool submitting)
{
    if (submitting == submitting_)
        return;
    submitting_ = submitting;
    emit submittingChanged();
}

material::Messenger& UnitCreatePageState::messenger() const
{
    material::Messenger* messenger = material::Messenger::of(qmlEngine(this));
    if (!messenger)
        throw std::logic_error("This sheet has no messenger");
    return *messenger;
}

QCoro::Task<> UnitCreatePageState::_handleSubmit()
{
    // Ignores a second press while a request runs, and any press after the sheet began closing.
    if (submitting_ || !shown())
        co_return;
    nameError_ = unitNameError(name_);
    emit nameErrorChanged();
    if (!nameError_.isEmpty())
        co_return;
    if (unit_) {
        const UnitFields fields{name_, address_, description_, selectedType_};
        close(unitToVariant(editedUnit(*unit_, fields, QDateTime::currentDateTimeUtc())));
        co_return;
    }
    // The sheet may be destroyed while createUnit is awaited, so self is checked before touching
    // any member afterwards.
    QPointer<UnitCreatePageState> self(this);
    setSubmitting(true);
    try {
        // A type that matches no option is sent as typed rather than dropped: a stored garage type
        // reaches the form as garage and is sent as garage.
        QCoro::Task<core::Unit> request =
            api_->createUnit(name_.trimmed(), apiTypeOf(selectedType_).value_or(selectedType_), optionalText(address_),
                             optionalText(description_));
        const core::Unit created = co_await std::move(request);
        if (!self || !shown())
            co_return;
        close(unitToVariant(created));
    } catch (const std::exception& error) {
        if (!self || !shown())
            co_return;
        material::SnackBar failure = material::errorSnackBar(
            QStringLiteral("Failed to create unit: ") + core::NetworkErrorHandler::getUserFriendlyErrorMessage(error));
        messenger().showSnackBar(opener_ ? opener_->withSignInOffer(std::move(failure), error) : std::move(failure));
    }
    // After a successful close the sheet counts as closing, so submitting stays true; it is reset
    // only when a failure keeps the sheet open.
    if (self && shown())
        setSubmitting(false);
}

} // namespace units

#include "moc_unit_create_page_state.cpp"
