/*
 * Returns the server URL fixed at build time; the build fails unless the macro is defined.
 */
#include "core/services/default_server_url.h"

#ifndef DRAVIKS_DEFAULT_SERVER_URL
#error "DRAVIKS_DEFAULT_SERVER_URL must be set by the build"
#endif

namespace core {

QString defaultServerUrl() { return QStringLiteral(DRAVIKS_DEFAULT_SERVER_URL); }

} // namespace core
