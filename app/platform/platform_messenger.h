#pragma once

#include "engine/binary_messenger.h"

namespace platform {

// App's end of the channels; the entry function sets it once, tests set their own.
void setMessenger(engine::BinaryMessenger* messenger);
engine::BinaryMessenger& messenger();

} // namespace platform
