/*
 * Declares the functions that each add one area's routes to a Routes object, and addAllRoutes,
 * which calls all eight of them in a fixed order.
 */
#pragma once

#include "backend/api.h"

namespace backend {

void addAccountRoutes(Routes& routes);
void addDeviceRoutes(Routes& routes);
void addConsumptionRoutes(Routes& routes);
void addRoomRoutes(Routes& routes);
void addUnitRoutes(Routes& routes);
void addReminderRoutes(Routes& routes);
void addAutomationRoutes(Routes& routes);
void addAdminRoutes(Routes& routes);

// Every route of the server, in one place.
inline void addAllRoutes(Routes& routes)
{
    addAccountRoutes(routes);
    addDeviceRoutes(routes);
    addConsumptionRoutes(routes);
    addRoomRoutes(routes);
    addUnitRoutes(routes);
    addReminderRoutes(routes);
    addAutomationRoutes(routes);
    addAdminRoutes(routes);
}

} // namespace backend
