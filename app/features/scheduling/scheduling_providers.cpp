/*
 * Registers the scheduling feature's single provider, a lazily built bloc, with a scope.
 */
#include "features/scheduling/scheduling_providers.h"

#include "core/services/api_service.h"
#include "features/scheduling/scheduling_bloc.h"

namespace scheduling {

QList<core::Provider> getSchedulingProviders()
{
    return {[](core::ProviderScope& scope) {
        // The bloc gets the ApiService that the owning scope returns at this first read.
        scope.addLazy<SchedulingBloc>(
            [](core::ProviderScope& owner) { return std::make_unique<SchedulingBloc>(owner.read<core::ApiService>()); },
            [](SchedulingBloc& bloc) { bloc.close(); });
    }};
}

} // namespace scheduling
