/*
 * Turns a caught failure into a sentence for the screen: platform failures are matched on their
 * code, with a general sentence for codes not listed, and other failures show their own text.
 */
#include "platform/failure_text.h"

#include "failure/failure.h"
#include "engine/channel_names.h"

namespace platform {

QString failureText(const std::exception& failure)
{
    const auto* platformFailure = dynamic_cast<const core::PlatformFailure*>(&failure);
    if (!platformFailure)
        return QString::fromUtf8(failure.what());
    const std::string& code = platformFailure->code();
    if (code == engine::channels::errors::kPreferencesDamaged)
        return QStringLiteral("The settings file is damaged. Restart Draviks to start with fresh settings.");
    if (code == engine::channels::errors::kPreferencesUnavailable)
        return QStringLiteral("The settings cannot be saved.");
    if (code == engine::channels::errors::kSecureStoreUnavailable)
        return QStringLiteral("The system's secure storage is not available.");
    // Any platform code not matched above gets this sentence.
    return QStringLiteral("A service of this computer did not work.");
}

} // namespace platform
