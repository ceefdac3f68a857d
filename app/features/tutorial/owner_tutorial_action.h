#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace tutorial {

// What the tour opens when it ends with a call to action.
enum class OwnerTutorialAction { goToUnits, goToAddDevice, goToDevices, goToReminders };

// The action as the tour's result travels (an int), and back; none for an empty value.
QVariant toResult(std::optional<OwnerTutorialAction> action);
std::optional<OwnerTutorialAction> actionFromResult(const QVariant& result);

} // namespace tutorial
