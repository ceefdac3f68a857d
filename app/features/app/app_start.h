#pragma once

#include <QCoro/QCoroTask>

namespace engine {
class AppHost;
}

namespace app {

// App's start-up, each step finished before the next: the engine bindings, the service
// locator, the application fonts (requested together, then awaited), the debug-print
// function silenced, then the application root shown. A step that fails ends start-up
// with its reason on stderr, and nothing is shown.
QCoro::Task<> main(engine::AppHost& host);

} // namespace app
