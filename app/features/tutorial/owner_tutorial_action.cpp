/*
 * Converts the tour's end action to and from the int carried in a QVariant result.
 */
#include "features/tutorial/owner_tutorial_action.h"

#include <QVariant>

namespace tutorial {

QVariant toResult(std::optional<OwnerTutorialAction> action) { return action ? QVariant(int(*action)) : QVariant(); }

std::optional<OwnerTutorialAction> actionFromResult(const QVariant& result)
{
    bool isNumber = false;
    const int value = result.toInt(&isNumber);
    // A null variant, anything that does not convert to an int, or a number outside the enum (for
    // example 4 or -1) reads as no action.
    if (!result.isValid() || !isNumber || value < int(OwnerTutorialAction::goToUnits) ||
        value > int(OwnerTutorialAction::goToReminders))
        return std::nullopt;
    return OwnerTutorialAction(value);
}

} // namespace tutorial
