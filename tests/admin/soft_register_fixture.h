#pragma once

#include "admin_fixture.h"
#include "simulated_device.h"

#include "features/admin/device_soft_register_page_state.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

namespace admintest {

using namespace std::chrono_literals;

inline const QString kSoftRegisterPage = QStringLiteral("qrc:/Draviks/Admin/DeviceSoftRegisterPage.qml");

// The soft-registration page against a simulated device behind the real Bluetooth LE
// central channel, with the REST client on the test HTTP server. The scan's 20 s window and
// 3 s settle time are shortened a hundredfold.
class SoftRegisterTest : public AdminScreenTest {
protected:
    static constexpr admin::SoftRegisterScanTiming kQuickScan{200ms, 30ms};

    void SetUp() override;

    // Pushes the page (over a blank one, as the console is beneath it) and waits for its line
    // picker.
    admin::DeviceSoftRegisterPageState* openRegisterPage();
    // Opens the page, shortens its scan and picks the line.
    admin::DeviceSoftRegisterPageState* openAndPick(const QString& line = QStringLiteral("nimbrel"),
                                                    admin::SoftRegisterScanTiming timing = kQuickScan);
    // The state of the page in the stack, however it was opened.
    admin::DeviceSoftRegisterPageState* pageState();
    // Registers the listed device of that row and waits until the page has finished with it.
    void registerRow(int row);
    bool pageClosed() const;

    std::vector<testsupport::RecordedRequest> registrations() const
    {
        return server.requestsTo("/api/admin/devices/soft-register");
    }

    testsupport::SimulatedDevice device{platform.pair.host()};
    QPointer<QQuickItem> page;
    // What the page closes with.
    std::optional<QCoro::Task<QVariant>> pageResult;
};

} // namespace admintest
