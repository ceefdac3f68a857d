/*
 * Asks the host over a method channel for the folder where cached data is kept; the default
 * constructor uses the shared platform messenger.
 */
#include "platform/app_support_dir.h"

#include "engine/channel_names.h"
#include "platform/channel_call.h"
#include "platform/platform_messenger.h"

namespace platform {

AppSupportDir::AppSupportDir() : AppSupportDir(platform::messenger()) {}

AppSupportDir::AppSupportDir(engine::BinaryMessenger& messenger) : channel_(messenger, engine::channels::kAppSupportDir)
{
}

QCoro::Task<QString> AppSupportDir::path() const
{
    co_return (co_await callMethod(channel_, QStringLiteral("path"))).toString();
}

} // namespace platform
