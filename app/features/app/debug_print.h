#pragma once

#include <QString>

#include <functional>

namespace app {

// The toolkit's debug-print function: developer traces such as the role-routing lines. It is
// a replaceable function, so start-up can silence it; plain console prints do not go
// through it and are not affected.
using DebugPrintFunction = std::function<void(const QString& message)>;
extern DebugPrintFunction debugPrint;

// What debugPrint does until it is replaced: the message as one line on stderr.
void printToStderr(const QString& message);

} // namespace app
