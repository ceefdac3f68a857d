#pragma once

#include "core/models/connection_stage.h"

#include <QString>

namespace pairing {

// The line under the pairing page's step view that names the stage.
QString stageText(core::ConnectionStage stage);

} // namespace pairing
