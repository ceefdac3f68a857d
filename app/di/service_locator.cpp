#include "di/service_locator.h"

namespace core {

ServiceLocator& di()
{
    // Never destroyed: its services live for the whole process and may hold Qt objects that
    // must not outlive the application object's end by static destruction.
    static ServiceLocator* locator = new ServiceLocator();
    return *locator;
}

} // namespace core
