#pragma once

#include "await_task.h"
#include "fake_platform/fake_platform.h"
#include "http_server/test_http_server.h"

#include "core/services/api_service.h"
#include "core/services/debug_log_service.h"
#include "failure/failure.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

inline constexpr const char* kToken = "t0k3n-secret-4711";

// An ApiService whose server URL (from the fake preferences) is the test server.
class ApiTest : public ::testing::Test {
protected:
    void SetUp() override { startClient(core::ApiService::kRequestLimit); }

    void startClient(std::chrono::milliseconds limit, const QString& serverUrl = QString())
    {
        const QString url = serverUrl.isEmpty() ? QString::fromStdString(server.baseUrl()) : serverUrl;
        platform.preferences.setValue(QStringLiteral("server_url"), url);
        api.reset(); // one connectivity listener at a time
        api = std::make_unique<core::ApiService>(limit);
        ASSERT_TRUE(waitUntil([&] { return api->baseUrl() == url; })) << api->baseUrl().toStdString();
    }

    // A session that the server at the URL issued, the test server unless another is named.
    void signIn(const QString& issuedBy = QString())
    {
        const QString issuer = issuedBy.isEmpty() ? QString::fromStdString(server.baseUrl()) : issuedBy;
        platform.secureStore.setValue(QStringLiteral("auth_token"), QString::fromLatin1(kToken));
        platform.secureStore.setValue(QStringLiteral("auth_token_server"), core::ApiService::serverOf(issuer));
    }

    template <typename T>
    T run(QCoro::Task<T> task)
    {
        return awaitTask(std::move(task));
    }

    // The only request the server got.
    RecordedRequest onlyRequest() const
    {
        const auto all = server.requests();
        if (all.size() != 1)
            throw std::runtime_error("expected one request, got " + std::to_string(all.size()));
        return all.front();
    }

    FakePlatform platform;
    TestHttpServer server;
    std::unique_ptr<core::ApiService> api;
};

// Discards a task's value, so that operations of any result fit one table.
template <typename T>
QCoro::Task<> discard(QCoro::Task<T> task)
{
    co_await std::move(task);
}

inline QString qs(const char* text) { return QString::fromUtf8(text); }

} // namespace testsupport
