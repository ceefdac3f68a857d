/*
 * Turns each scheduling event into a SchedulingLoading state without reading the event's fields or
 * calling the ApiService.
 */
#include "features/scheduling/scheduling_bloc.h"

namespace scheduling {

SchedulingBloc::SchedulingBloc(core::ApiService& apiService, QObject* parent)
    : Bloc(SchedulingInitial{}, parent), apiService_(apiService)
{
    on<LoadSchedules>([this](const LoadSchedules&) { startLoading(); });
    on<AddSchedule>([this](const AddSchedule&) { startLoading(); });
    on<UpdateSchedule>([this](const UpdateSchedule&) { startLoading(); });
    on<DeleteSchedule>([this](const DeleteSchedule&) { startLoadingWhenLoaded(); });
    on<ToggleSchedule>([this](const ToggleSchedule&) { startLoadingWhenLoaded(); });
}

void SchedulingBloc::startLoading() { emitState(SchedulingLoading{}); }

void SchedulingBloc::startLoadingWhenLoaded()
{
    // Delete and toggle act only on a loaded list; from the initial, loading or error state they
    // emit nothing.
    if (std::holds_alternative<SchedulingLoaded>(state()))
        startLoading();
}

} // namespace scheduling

#include "moc_scheduling_bloc.cpp"
