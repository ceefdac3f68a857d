#pragma once

#include <QString>

#include <optional>

namespace material {
class Messenger;
class Navigator;
} // namespace material

namespace onboarding {

// Every onboarding ends on the devices screen as the only page of the application. A failure
// to report arrives with it, in a floating error snack bar over the devices screen.
void openDevicesScreenAlone(material::Navigator& navigator, material::Messenger& messenger,
                            const std::optional<QString>& failure = std::nullopt);

} // namespace onboarding
