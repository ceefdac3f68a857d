/*
 * Forwards each QML haptic request straight to the platform Haptics instance; the bridge holds no
 * state of its own.
 */
#include "material/theme/haptics_bridge.h"

#include "platform/haptics.h"

namespace material {

HapticsBridge* HapticsBridge::create(QQmlEngine*, QJSEngine*)
{
    // Each engine that asks gets its own bridge. Since the bridge holds no state, all of them
    // drive the same platform instance.
    return new HapticsBridge; // the engine owns it
}

void HapticsBridge::lightImpact() { platform::Haptics::instance().lightImpact(); }

void HapticsBridge::mediumImpact() { platform::Haptics::instance().mediumImpact(); }

void HapticsBridge::heavyImpact() { platform::Haptics::instance().heavyImpact(); }

void HapticsBridge::selectionClick() { platform::Haptics::instance().selectionClick(); }

} // namespace material

#include "moc_haptics_bridge.cpp"
