/*
 * Provides one shared Haptics object, created on first use.
 */
#include "platform/haptics.h"

namespace platform {

Haptics& Haptics::instance()
{
    static Haptics haptics;
    return haptics;
}

} // namespace platform

#include "moc_haptics.cpp"
