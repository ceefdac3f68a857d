#pragma once

#include "screen_fixture.h"

#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "platform/haptics.h"

#include <QList>
#include <QMetaObject>

#include <string>

namespace devices {
class DevicesScreenState;
}

namespace testsupport {

// A rooms array of `count` rooms: ids idPrefix0, idPrefix1, … named "Room 0", "Room 1", ….
std::string numberedRooms(int count, const std::string& idPrefix);

// The screen fixture with the devices' endpoints scripted, a stand-in add-device route and
// the haptic feedback that was asked for.
class DevicesTest : public ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The device list (a JSON array), the rooms (a JSON array) and the units (a JSON array).
    void serveDevices(const std::string& devicesJson);
    void serveRooms(const std::string& roomsJson);
    void serveUnits(const std::string& unitsJson);
    // Every POST to path answered with this status.
    void answerPost(const std::string& path, int status);

    // Shows the devices tab and waits until its first load has ended.
    devices::DevicesScreenState* openDevices();

    QList<platform::Haptics::Kind> haptics;

private:
    QMetaObject::Connection hapticsConnection_;
};

} // namespace testsupport
