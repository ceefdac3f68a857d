#pragma once

#include "core/models/room.h"
#include "core/models/unit.h"
#include "features/app/screen_state.h"
#include "features/units/room_choices_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace core {
class ApiService;
}

namespace units {

// Right after a unit was made: the owner ticks existing rooms (of any unit) and moves them
// into it, one request per room, in the order they were ticked.
class UnitRoomAssignmentPageState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant unit READ unit WRITE setUnit NOTIFY unitChanged)
    Q_PROPERTY(QString unitName READ unitName NOTIFY unitChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(units::RoomChoicesModel* rooms READ rooms CONSTANT)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY changed)
public:
    explicit UnitRoomAssignmentPageState(QObject* parent = nullptr);

    QVariant unit() const;
    void setUnit(const QVariant& unit);
    QString unitName() const;
    bool loading() const { return loading_; }
    bool saving() const { return saving_; }
    QString errorText() const { return errorText_.value_or(QString()); }
    bool failed() const { return errorText_.has_value(); }
    RoomChoicesModel* rooms() const { return choices_; }
    QString primaryLabel() const;

    Q_INVOKABLE void loadRooms() { _loadRooms(); }
    Q_INVOKABLE void setRoomChosen(const QString& roomId, bool chosen);
    Q_INVOKABLE void save() { _handleSave(); }
    Q_INVOKABLE void skip() { _handleSkip(); }

signals:
    void unitChanged();
    void changed();

private:
    void initState() override;

    QCoro::Task<> _loadRooms();
    QCoro::Task<> _handleSave();
    void _handleSkip();
    // Shows the rooms with their ticks.
    void refreshChoices();

    core::ApiService* api_ = nullptr;
    std::optional<core::Unit> unit_;
    QList<core::Room> rooms_;
    QStringList chosenRoomIds_;
    // Counts changes of the chosen rooms, so that a run of assignments notices them.
    quint64 choiceRevision_ = 0;
    bool loading_ = true;
    bool saving_ = false;
    std::optional<QString> errorText_;
    RoomChoicesModel* choices_;
};

} // namespace units
