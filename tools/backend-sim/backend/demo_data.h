#pragma once

#include "backend/records.h"

namespace backend {

// The demo accounts. Their passwords are demo data for trying the app on one machine, not
// secrets of the application; a state file made with --demo must not hold real accounts.
struct DemoAccount {
    const char* id;
    const char* name;
    const char* email;
    const char* password;
    int role;
};

inline constexpr DemoAccount demoOwner{"user-owner", "Olivia Owner", "owner@draviks.test", "owner-demo-1", Role::owner};
inline constexpr DemoAccount demoAdmin{"user-admin", "Adam Admin", "admin@draviks.test", "admin-demo-1", Role::admin};
inline constexpr DemoAccount demoElectrician{"user-electrician", "Eli Electrician", "electrician@draviks.test",
                                             "electrician-demo-1", Role::electrician};
inline constexpr const char* demoElectricianRecord = "electrician-1001";

// Two units of the owner (a home, the default, and a rental) with rooms, switches, sensors,
// a purifier, reminders, automations and 30 days of usage history up to `now`; devices waiting
// in the admin console's stages.
State demoState(TimePoint now, int passwordIterations);

} // namespace backend
