#include "di/injection.h"

#include "core/services/device_provisioning_service/device_provisioning_service.h"
#include "di/service_locator.h"

namespace core {

QCoro::Task<> configureDependencies()
{
    // The onboarding service is the locator's one registration, a lazy singleton.
    di().registerLazySingleton<DeviceProvisioningService>([] { return std::make_unique<DeviceProvisioningService>(); });
    co_return;
}

} // namespace core
