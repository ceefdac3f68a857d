#pragma once

#include "core/bloc/bloc.h"

#include <QList>
#include <QString>

#include <variant>

namespace core {
class ApiService;
}

namespace scheduling {

// A schedule of the scheduling feature; the system uses none of its fields yet.
struct Schedule {
    friend bool operator==(const Schedule&, const Schedule&) = default;
};

struct SchedulingInitial {
    friend bool operator==(const SchedulingInitial&, const SchedulingInitial&) = default;
};
struct SchedulingLoading {
    friend bool operator==(const SchedulingLoading&, const SchedulingLoading&) = default;
};
struct SchedulingLoaded {
    QList<Schedule> schedules;
    friend bool operator==(const SchedulingLoaded&, const SchedulingLoaded&) = default;
};
struct SchedulingError {
    QString message;
    friend bool operator==(const SchedulingError&, const SchedulingError&) = default;
};
// States compare by value.
using SchedulingState = std::variant<SchedulingInitial, SchedulingLoading, SchedulingLoaded, SchedulingError>;

struct SchedulingEvent {};
struct LoadSchedules : SchedulingEvent {};
struct AddSchedule : SchedulingEvent {
    Schedule schedule;
};
struct UpdateSchedule : SchedulingEvent {
    Schedule schedule;
};
struct DeleteSchedule : SchedulingEvent {
    QString scheduleId;
};
struct ToggleSchedule : SchedulingEvent {
    QString scheduleId;
};

// The state holder of the scheduling feature. No screen reads it and the backend has no
// schedule calls yet, so every handler only reports that it is loading.
class SchedulingBloc : public core::Bloc<SchedulingEvent, SchedulingState> {
    Q_OBJECT
public:
    explicit SchedulingBloc(core::ApiService& apiService, QObject* parent = nullptr);

private:
    void startLoading();
    void startLoadingWhenLoaded();

    core::ApiService& apiService_;
};

} // namespace scheduling
