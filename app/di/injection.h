#pragma once

#include <QCoro/QCoroTask>

namespace core {

// Fills the service locator once at start-up, before the application root runs.
QCoro::Task<> configureDependencies();

} // namespace core
