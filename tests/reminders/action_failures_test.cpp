/*
 * Checks how creation and list-loading failures become user-facing results. A message failure
 * naming a missing resource (a 404 or "not found") counts as an empty reminder list and, on
 * creation, gives a "not available yet" snack bar without a background colour. Other message
 * failures give a coloured error text. For automations, every leading "Exception: " is removed
 * from the message.
 */
#include "features/reminders/action_failures.h"

#include "failure/failure.h"

#include <gtest/gtest.h>

namespace {

TEST(ActionFailures, OnlyAFailureNamingAMissingResourceCountsAsAnEmptyList)
{
    // A SocketFailure never counts as a missing list here, whatever its text.
    EXPECT_TRUE(reminders::isMissingList(core::MessageFailure("Request failed: 404")));
    EXPECT_TRUE(reminders::isMissingList(core::MessageFailure("Reminders not found")));
    EXPECT_FALSE(reminders::isMissingList(core::MessageFailure("Failed to load reminders")));
    EXPECT_FALSE(reminders::isMissingList(core::SocketFailure("Connection refused")));
}

TEST(ActionFailures, ReminderCreationFailures)
{
    const material::SnackBar missing = reminders::reminderCreationFailure(core::MessageFailure("Route not found"));
    EXPECT_EQ(missing.text, QStringLiteral("Scheduled actions feature is not available yet. Please try again later."));
    // An invalid colour leaves the snack bar on its default background, unlike the coloured
    // refusal below.
    EXPECT_FALSE(missing.backgroundColor.isValid());
    const material::SnackBar refused =
        reminders::reminderCreationFailure(core::MessageFailure("Failed to create reminder"));
    EXPECT_EQ(refused.text, QStringLiteral("Failed to create action: An unexpected error occurred. Please try again."));
    EXPECT_TRUE(refused.backgroundColor.isValid());
}

TEST(ActionFailures, AutomationCreationFailuresDropEveryExceptionPrefix)
{
    EXPECT_EQ(reminders::automationCreationFailure(core::MessageFailure("Request failed: 404")).text,
              QStringLiteral("Automation feature is not available yet. Please try again later."));
    EXPECT_EQ(reminders::automationCreationFailure(core::MessageFailure("Exception: nested")).text,
              QStringLiteral("Failed to create automation: nested"));
    EXPECT_FALSE(
        reminders::automationCreationFailure(core::FormatFailure("Invalid number: x")).backgroundColor.isValid());
}

} // namespace
