#pragma once

#include <QString>

namespace core {

// The cloud server used until the user sets another one (a setting of the build).
QString defaultServerUrl();

} // namespace core
