#pragma once

#include "features/admin/assignment_choice.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace admin {

// The choices of one opening of the assignment sheet: the electrician, the notes and the
// expected installation date. They live only while the sheet is open.
class AssignDeviceSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString electricianId READ electricianId WRITE setElectricianId NOTIFY changed)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY changed)
    // The chosen date in the medium date format, "" while none is chosen.
    Q_PROPERTY(QString dateLabel READ dateLabel NOTIFY changed)
public:
    explicit AssignDeviceSheetState(QObject* parent = nullptr);

    QString electricianId() const { return electricianId_; }
    void setElectricianId(const QString& id);
    QString notes() const { return notes_; }
    void setNotes(const QString& notes);
    QString dateLabel() const;
    std::optional<QDate> chosenDate() const { return chosenDate_; }

    // The date picker, from a day before now to 730 days after.
    Q_INVOKABLE void pickDate() { _pickDate(); }
    // What "Assign device" closes the sheet with.
    Q_INVOKABLE QVariantMap choices() const;

signals:
    void changed();

private:
    QCoro::Task<> _pickDate();

    QString electricianId_;
    QString notes_;
    std::optional<QDate> chosenDate_;
};

} // namespace admin
