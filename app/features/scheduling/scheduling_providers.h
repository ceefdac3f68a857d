#pragma once

#include "core/providers/provider_scope.h"

namespace scheduling {

// One provider: a SchedulingBloc made on its first read from the scope's ApiService, and
// closed when the scope goes away.
QList<core::Provider> getSchedulingProviders();

} // namespace scheduling
