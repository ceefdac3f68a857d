/*
 * Turns exceptions from the actions backend calls into decisions and snack bars. A text containing
 * "404" or "not found" is read as a missing resource. For a list that means the list is empty; for
 * a creation it means a "not available yet" notice instead of a failure message.
 */
#include "features/reminders/action_failures.h"

#include "core/services/network_error_handler.h"
#include "material/navigation/snack_bars.h"

namespace reminders {

namespace {

// A case-sensitive substring test, so "Not Found" does not match.
bool namesMissingResource(const QString& text)
{
    return text.contains(QLatin1String("404")) || text.contains(QLatin1String("not found"));
}

} // namespace

bool isMissingList(const std::exception& error) { return namesMissingResource(QString::fromUtf8(error.what())); }

QString withoutExceptionPrefix(const std::exception& error)
{
    QString text = QString::fromUtf8(error.what());
    // Removes every occurrence, not only a leading one.
    text.remove(QStringLiteral("Exception: "));
    return text;
}

material::SnackBar reminderCreationFailure(const std::exception& error)
{
    // Reminder failures are matched on the handler's user-facing sentence and shown rounded in the
    // error colour; automation failures below use the raw text and the plain style.
    const QString sentence = core::NetworkErrorHandler::getUserFriendlyErrorMessage(error);
    if (namesMissingResource(sentence))
        return material::rounded(material::plainSnackBar(
            QStringLiteral("Scheduled actions feature is not available yet. Please try again later.")));
    return material::rounded(material::errorSnackBar(QStringLiteral("Failed to create action: ") + sentence));
}

material::SnackBar automationCreationFailure(const std::exception& error)
{
    const QString text = withoutExceptionPrefix(error);
    if (namesMissingResource(text))
        return material::plainSnackBar(
            QStringLiteral("Automation feature is not available yet. Please try again later."));
    return material::plainSnackBar(QStringLiteral("Failed to create automation: ") + text);
}

} // namespace reminders
