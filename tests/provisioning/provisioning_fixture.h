#pragma once

#include "engine/binary_messenger.h"
#include "platform/ble_central.h"
#include "provisioning/ble_transport.h"
#include "provisioning/prov_client.h"
#include "await_task.h"
#include "simulated_device.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace provtest {

using namespace std::chrono_literals;

using testsupport::textOf;

// The task's result; a failure fails the test.
template <typename T>
T await(QCoro::Task<T>&& task)
{
    try {
        return testsupport::awaitTask(std::move(task));
    } catch (const std::exception& error) {
        ADD_FAILURE() << "unexpected failure: " << error.what();
    }
    if constexpr (!std::is_void_v<T>)
        return T{};
}

// The failure the task ends with; finishing without one fails the test.
template <typename T>
std::exception_ptr failureOf(QCoro::Task<T>&& task)
{
    std::exception_ptr failure = testsupport::failureOf(std::move(task));
    if (!failure)
        ADD_FAILURE() << "the operation did not fail";
    return failure;
}

// Everything the application puts between the client and a device: the central's facade on
// App's end of the channels and the simulated device on the host's end.
class DeviceFixture : public ::testing::Test {
protected:
    // Waits shortened so the suite runs in moments.
    static provisioning::ProvClientTiming quickTiming(int statusPollAttempts = 5)
    {
        return {1ms, 1ms, 1ms, statusPollAttempts};
    }

    void connectDevice() { await(central.connectDevice(testsupport::SimulatedDevice::kRemoteId, 1s)); }

    QList<platform::BleService> discover()
    {
        return await(central.discoverServices(testsupport::SimulatedDevice::kRemoteId));
    }

    std::unique_ptr<provisioning::BleTransport> makeTransport(std::chrono::milliseconds limit = 500ms)
    {
        connectDevice();
        auto transport = std::make_unique<provisioning::BleTransport>(central, discover(), limit);
        transport->connect();
        return transport;
    }

    // A client over a fresh connection; with a session unless asked otherwise.
    std::unique_ptr<provisioning::ProvClient> makeClient(bool withSession = true,
                                                         provisioning::ProvClientTiming timing = quickTiming())
    {
        auto client = std::make_unique<provisioning::ProvClient>(makeTransport(), provisioning::Security0{}, timing);
        if (withSession) {
            EXPECT_TRUE(await(client->establishSession()));
        }
        return client;
    }

    engine::MessengerPair messengers;
    testsupport::SimulatedDevice device{messengers.host()};
    platform::BleCentral central{messengers.app()};
};

// Collects the console lines that the code under test prints to standard output.
class StdoutCapture {
public:
    StdoutCapture() { ::testing::internal::CaptureStdout(); }
    ~StdoutCapture()
    {
        if (!taken_)
            ::testing::internal::GetCapturedStdout();
    }
    std::string take()
    {
        taken_ = true;
        return ::testing::internal::GetCapturedStdout();
    }

private:
    bool taken_ = false;
};

} // namespace provtest
