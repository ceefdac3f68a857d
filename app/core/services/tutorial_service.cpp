/*
 * Keeps one flag in the preferences; shouldShowOwnerTutorial is its negation, and
 * resetOwnerTutorial writes false.
 */
#include "core/services/tutorial_service.h"

#include "platform/preferences.h"

namespace core {

namespace {
const QString kCompletedKey = QStringLiteral("owner_tutorial_completed");
}

QCoro::Task<bool> TutorialService::isOwnerTutorialCompleted()
{
    const platform::Preferences preferences;
    const std::optional<bool> completed = co_await preferences.getBool(kCompletedKey);
    // A flag that was never written counts as not completed, so the tutorial shows on first use.
    co_return completed.value_or(false);
}

QCoro::Task<bool> TutorialService::shouldShowOwnerTutorial()
{
    const bool completed = co_await isOwnerTutorialCompleted();
    co_return !completed;
}

QCoro::Task<> TutorialService::setOwnerTutorialCompleted(bool completed)
{
    const platform::Preferences preferences;
    co_await preferences.setBool(kCompletedKey, completed);
}

QCoro::Task<> TutorialService::resetOwnerTutorial() { co_await setOwnerTutorialCompleted(false); }

} // namespace core
