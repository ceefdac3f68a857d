#pragma once

namespace material {
class Navigator;
}

namespace onboarding {

// Every onboarding ends on the devices screen as the only page of the application.
void openDevicesScreenAlone(material::Navigator& navigator);

} // namespace onboarding
