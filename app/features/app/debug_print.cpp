/*
 * Defines the debug-print hook, which starts as printToStderr and writes local 8-bit text.
 */
#include "features/app/debug_print.h"

#include <cstdio>

namespace app {

DebugPrintFunction debugPrint = printToStderr;

void printToStderr(const QString& message) { std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData()); }

} // namespace app
