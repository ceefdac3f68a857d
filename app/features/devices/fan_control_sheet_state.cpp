/*
 * Keeps the sheet's fan level in step with a drag and hands the final speed and power toggles to
 * the devices screen state. dragTo rounds each position and clicks only when the level changes;
 * dragEnded and togglePower do nothing while no devices state is set.
 */
#include "features/devices/fan_control_sheet_state.h"

#include "features/devices/devices_screen_state.h"
#include "platform/haptics.h"

#include <cmath>

namespace devices {

FanControlSheetState::FanControlSheetState(QObject* parent) : QObject(parent) {}

QObject* FanControlSheetState::devicesState() const { return devicesState_; }

void FanControlSheetState::setDevicesState(QObject* state)
{
    // qobject_cast gives null for any object that is not a DevicesScreenState, which leaves the
    // sheet with no target.
    devicesState_ = qobject_cast<DevicesScreenState*>(state);
    emit changed();
}

void FanControlSheetState::dragTo(double position)
{
    const int level = int(std::lround(position));
    if (level == fanLevel_)
        return;
    platform::Haptics::instance().selectionClick();
    fanLevel_ = level;
    emit changed();
}

void FanControlSheetState::dragEnded(double position)
{
    if (devicesState_)
        devicesState_->setFanSpeed(deviceId_, int(std::lround(position)));
}

void FanControlSheetState::togglePower()
{
    if (devicesState_)
        devicesState_->toggleFanFrom(deviceId_, fanOn_);
}

} // namespace devices

#include "moc_fan_control_sheet_state.cpp"
