#include "di/injection.h"

#include "di/service_locator.h"

namespace core {

QCoro::Task<> configureDependencies()
{
    // The onboarding service is the locator's one registration, a lazy singleton:
    //   di().registerLazySingleton<DeviceProvisioningService>(...);
    // It is added here together with that service's class.
    co_return;
}

} // namespace core
