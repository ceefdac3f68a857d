#pragma once

#include "core/models/unit.h"
#include "material/navigation/modal.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace core {
class ApiService;
}

namespace app {
class ScreenState;
}

namespace material {
class Messenger;
}

namespace units {

// The unit sheet: creates a unit (no `unit` given) or hands back an edited copy of one.
// It counts as shown while its sheet is open and not closing; it closes with the unit, or
// with nothing when cancelled.
class UnitCreatePageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(material::Modal* modal READ modal WRITE setModal NOTIFY modalChanged)
    Q_PROPERTY(QVariant unit READ unit WRITE setUnit NOTIFY unitChanged)
    // The screen that opened the sheet.
    Q_PROPERTY(QObject* opener READ opener WRITE setOpener NOTIFY openerChanged)
    Q_PROPERTY(bool editMode READ editMode NOTIFY unitChanged)
    Q_PROPERTY(QString name MEMBER name_ NOTIFY fieldsChanged)
    Q_PROPERTY(QString address MEMBER address_ NOTIFY fieldsChanged)
    Q_PROPERTY(QString description MEMBER description_ NOTIFY fieldsChanged)
    Q_PROPERTY(QString selectedType READ selectedType WRITE setSelectedType NOTIFY selectedTypeChanged)
    // The set of selected segment values: empty when the type matches no segment.
    Q_PROPERTY(QVariantList selectedSet READ selectedSet NOTIFY selectedTypeChanged)
    Q_PROPERTY(QVariantList typeSegments READ typeSegments CONSTANT)
    Q_PROPERTY(QString nameError READ nameError NOTIFY nameErrorChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
public:
    explicit UnitCreatePageState(QObject* parent = nullptr);

    material::Modal* modal() const { return modal_; }
    void setModal(material::Modal* modal);
    QVariant unit() const;
    void setUnit(const QVariant& unit);
    QObject* opener() const;
    void setOpener(QObject* opener);
    bool editMode() const { return unit_.has_value(); }
    QString selectedType() const { return selectedType_; }
    void setSelectedType(const QString& type);
    QVariantList selectedSet() const;
    QVariantList typeSegments() const;
    QString nameError() const { return nameError_; }
    bool submitting() const { return submitting_; }

    Q_INVOKABLE void submit() { _handleSubmit(); }
    // Closes the sheet with nothing.
    Q_INVOKABLE void cancel();

signals:
    void modalChanged();
    void unitChanged();
    void openerChanged();
    void fieldsChanged();
    void selectedTypeChanged();
    void nameErrorChanged();
    void submittingChanged();

private:
    void classBegin() override {}
    void componentComplete() override;
    bool shown() const;
    void close(const QVariant& result);
    void setSubmitting(bool submitting);
    material::Messenger& messenger() const;

    QCoro::Task<> _handleSubmit();

    QPointer<material::Modal> modal_;
    QPointer<app::ScreenState> opener_;
    core::ApiService* api_ = nullptr;
    std::optional<core::Unit> unit_;
    QString name_;
    QString address_;
    QString description_;
    QString selectedType_ = QStringLiteral("home");
    QString nameError_;
    bool submitting_ = false;
};

} // namespace units
