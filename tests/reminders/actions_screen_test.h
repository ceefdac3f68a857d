#pragma once

#include "screen_fixture.h"

#include "core/providers/unit_provider.h"
#include "features/reminders/reminders_screen_state.h"

#include <QDateTime>
#include <QQuickItem>
#include <QTest>

#include <string>

namespace testsupport {

// The Actions tab against scripted lists: two rooms of the unit "Home", an Orvane switch
// with three gangs, a fan and a sensor in the living room, and what each test puts into
// the reminder and automation lists.
class ActionsScreenTest : public ScreenTest {
protected:
    static constexpr const char* kRemindersScreen = "qrc:/Draviks/Reminders/RemindersScreen.qml";

    void SetUp() override;

    // A reminder's JSON, due `secondsFromNow` from now.
    static std::string reminderJson(const std::string& id, const std::string& name, const std::string& status,
                                    const std::string& deviceId, qint64 secondsFromNow,
                                    const std::string& gangIndex = "null");
    static std::string automationJson(const std::string& id, const std::string& name, const std::string& status,
                                      const std::string& roomId, const std::string& actionType = "turn_on");

    void serveReminders(const std::string& listJson);
    void serveAutomations(const std::string& listJson);
    // Selects "Home" in the shared unit holder.
    void selectHome();

    // Opens the tab and waits until its load has ended.
    reminders::RemindersScreenState* openTab();
    // Shows a sub-tab by its tab; true once it is shown. Dialogs and sheets that are still
    // leaving are let go first, so that the click reaches the tab bar.
    bool selectSubTab(reminders::RemindersScreenState* state, int index);
    // Waits until the tab has loaded again after `requestsBefore` list requests.
    bool waitForReload(reminders::RemindersScreenState* state, std::size_t automationRequestsBefore);

    std::string devicesJson;
    std::string roomsJson;
};

} // namespace testsupport
