/*
 * Holds the single messenger pointer that the platform channels use, and refuses access until one
 * is set.
 */
#include "platform/platform_messenger.h"

#include <stdexcept>

namespace platform {

namespace {
engine::BinaryMessenger* current = nullptr;
}

void setMessenger(engine::BinaryMessenger* messenger) { current = messenger; }

engine::BinaryMessenger& messenger()
{
    if (!current)
        throw std::logic_error("platform channels used before the engine handed App its messenger");
    return *current;
}

} // namespace platform
