/*
 * Shared setup for onboarding tests. It puts a simulated device on the host end of the
 * process-wide platform channel pair and a DeviceProvisioningService on the app end, with every
 * wait shortened. A ServiceRecorder captures the service's stage, error and device-list signals in
 * order for later checks. The members are built when the fixture is constructed, before SetUp
 * resets the shared platform.
 */
#pragma once

#include "await_task.h"
#include "screen_fixture.h"
#include "simulated_device.h"

#include "core/models/connection_stage.h"
#include "core/services/debug_log_service.h"
#include "core/services/device_provisioning_service/device_provisioning_service.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace onboardingtest {

using namespace std::chrono_literals;

// Every wait shortened, so that a whole onboarding takes moments.
inline core::ProvisioningTiming quickTiming()
{
    core::ProvisioningTiming timing;
    timing.scanDuration = 50ms;
    timing.connectLimit = 1s;
    timing.afterMtu = 1ms;
    timing.afterDiscovery = 1ms;
    timing.beforeCustomDataCheck = 1ms;
    timing.transportOperationLimit = 500ms;
    timing.client = {1ms, 1ms, 1ms, 5};
    return timing;
}

// What the service sends out, in order.
struct ServiceRecorder {
    explicit ServiceRecorder(core::DeviceProvisioningService& service)
    {
        // context is the receiver, so these connections end when the recorder is destroyed.
        QObject::connect(&service, &core::DeviceProvisioningService::connectionStageChanged, &context,
                         [this](core::ConnectionStage stage) { stages.append(stage); });
        QObject::connect(&service, &core::DeviceProvisioningService::errorOccurred, &context,
                         [this](const QString& error) { errors.append(error); });
        QObject::connect(&service, &core::DeviceProvisioningService::deviceListChanged, &context,
                         [this](const QList<platform::BleDevice>& devices) { deviceLists.append(devices); });
    }

    QObject context;
    QList<core::ConnectionStage> stages;
    QStringList errors;
    QList<QList<platform::BleDevice>> deviceLists;
};

// A linear search of the singleton debug log for an exact message match.
inline bool debugLogHas(const QString& message)
{
    for (const core::DebugLogEntry& entry : core::DebugLogService::instance().entries()) {
        if (entry.message == message)
            return true;
    }
    return false;
}

// A simulated device behind the test process's platform channels, which also carry the fake
// secure store, and the onboarding service on App's end of them.
class OnboardingFixture : public ::testing::Test {
protected:
    void SetUp() override { platform.reset(); }

    testsupport::ProcessPlatform& platform = testsupport::ProcessPlatform::instance();
    // Built on the host end of the channel pair, facing the service's app end.
    testsupport::SimulatedDevice device{platform.pair.host()};
    std::unique_ptr<core::DeviceProvisioningService> service =
        std::make_unique<core::DeviceProvisioningService>(platform.pair.app(), quickTiming());
    // Declared after service, so member initialisation order guarantees the service exists when
    // the recorder connects to it.
    ServiceRecorder recorder{*service};

    platform::BleDevice simulatedHandle() const
    {
        return {testsupport::SimulatedDevice::kRemoteId, device.platformName};
    }

    // Blocks until the connect task finishes and returns its result.
    bool connect(const QString& userId = QStringLiteral("user-42"))
    {
        return testsupport::awaitTask(service->connectToDevice(simulatedHandle(), userId));
    }
};

} // namespace onboardingtest
