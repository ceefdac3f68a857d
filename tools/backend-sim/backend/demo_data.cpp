/*
 * Builds the sample state used with --demo: accounts with hashed passwords, units, rooms, devices,
 * usage history, reminders and automations. Every time is set relative to `now`, so the data looks
 * recent whenever it is made. The small builders below each fill in one record, with the owner
 * demo account as owner where a record has one. demoState puts them together: it runs addHistory
 * and markRunning on the switch devices before copying them into the state. It then numbers gang
 * datapoints and appends the assigned device afterwards.
 */
#include "backend/demo_data.h"

#include "backend/crypto.h"

namespace backend {

using namespace std::chrono;
using nlohmann::json;

namespace {

// The password is hashed with the caller's iteration count, so building the demo costs that many
// PBKDF2 rounds per account. Only the owner role starts with its google_home link marked
// connected.
User account(const DemoAccount& demo, TimePoint now, int iterations)
{
    User user;
    user.id = demo.id;
    user.name = demo.name;
    user.email = demo.email;
    user.username = std::string(demo.email).substr(0, std::string(demo.email).find('@'));
    user.role = demo.role;
    user.password = hashPassword(demo.password, iterations);
    user.createdAt = user.updatedAt = now - days{90};
    user.smartHomePlatforms = {{"google_home", {{"connected", demo.role == Role::owner}}},
                               {"alexa", {{"connected", false}}}};
    return user;
}

// Units and rooms all belong to the owner demo account and are dated 80 and 79 days back.
Unit unit(const char* id, const char* name, const char* type, const char* address, bool isDefault, TimePoint now)
{
    return Unit{id, demoOwner.id, name, type, address, std::nullopt, isDefault, now - days{80}, now - days{80}};
}

Room room(const char* id, const char* name, const char* type, const char* unitId, TimePoint now)
{
    return Room{id, demoOwner.id, name, type, unitId, std::nullopt, now - days{79}, now - days{79}};
}

// Every plain gang gets the same list of supported types; fan replaces it with "fan" alone.
Gang gang(const char* name, const char* connectedTo, bool on)
{
    Gang g;
    g.name = name;
    g.on = on;
    g.connectedTo = connectedTo;
    g.supportedTypes = {"light", "socket", "tv", "fridge", "aircon"};
    return g;
}

// A fan gang is on exactly when its level is above 0, so fan("Fan", 0) starts off.
Gang fan(const char* name, int level)
{
    Gang g = gang(name, "fan", level > 0);
    g.level = level;
    g.endpoints = {"fan"};
    g.supportedTypes = {"fan"};
    return g;
}

// The serial number is "SN-" followed by the id, switchType repeats the model, and lastUpdated is
// five minutes ago.
Device device(const char* id, const char* name, const char* type, const char* model, std::optional<std::string> roomId,
              bool connected, TimePoint now)
{
    Device d;
    d.id = id;
    d.name = name;
    d.type = type;
    d.model = model;
    d.serialNumber = std::string("SN-") + id;
    d.switchType = model;
    d.userId = demoOwner.id;
    d.registrationStatus = "installed";
    d.roomId = std::move(roomId);
    d.isConnected = connected;
    d.createdAt = now - days{60};
    d.lastUpdated = now - minutes{5};
    return d;
}

// Sensors use the common device builder with a fixed type and model, are always connected, and
// keep their readings as given.
Device sensor(const char* id, const char* name, const char* roomId, json readings, TimePoint now)
{
    Device d = device(id, name, "nimbrel", "Nimbrel Air", roomId, true, now);
    d.sensorData = std::move(readings);
    return d;
}

// A registered device uses its id as its name, has no owner (userId is cleared), no room, and
// shows as not connected.
Device registered(const char* id, const char* type, const char* model, TimePoint now)
{
    Device d = device(id, id, type, model, std::nullopt, false, now);
    d.userId.clear();
    d.registrationStatus = "registered";
    return d;
}

// A day-by-day pattern that looks lived in: most gangs run once a day, some days not at all.
void addHistory(State& state, const Device& d, TimePoint now)
{
    const Days today = floor<days>(now);
    for (int back = 30; back >= 1; --back) {
        for (size_t g = 0; g < d.gangs.size(); ++g) {
            // Covers each of the 30 days before today. A gang skips a day when back + g is a
            // multiple of 5; for example, back 30 skips gang 0.
            if ((back + int(g)) % 5 == 0)
                continue;
            // The start hour is 6 plus 0 to 13 and the length is 20 to 180 minutes in steps of 20,
            // so every session ends that same day by 22:00 UTC. For back 1, gang 0: the start is
            // 6+3=9 and the length is 20+7*20=160 minutes.
            const int startHour = 6 + (int(g) * 5 + back * 3) % 14;
            const int minutesOn = 20 + ((back * 7 + int(g) * 11) % 9) * 20;
            const TimePoint start = TimePoint{today - days{back}} + hours{startHour};
            state.usage.push_back(UsageSession{d.id, int(g), start, start + std::chrono::minutes{minutesOn}});
        }
    }
}

void markRunning(Device& d, TimePoint now)
{
    // Each gang that is on gets an onSince 15 minutes further back than the one before: the first
    // is 40 minutes ago, the next 55. Gangs that are off get none.
    int minutesAgo = 25;
    for (auto& g : d.gangs) {
        if (g.on)
            g.onSince = now - std::chrono::minutes{minutesAgo += 15};
    }
}

Reminder reminder(const char* id, const char* name, const char* deviceId, std::vector<int> gangs, const char* action,
                  TimePoint at, TimePoint now)
{
    Reminder r;
    r.id = id;
    r.userId = demoOwner.id;
    r.deviceId = deviceId;
    r.gangIndex = std::move(gangs);
    r.action = action;
    r.scheduledTime = at;
    r.name = name;
    r.status = "scheduled";
    r.createdAt = now - days{2};
    return r;
}

// Gives today's clock time if it is still ahead, otherwise tomorrow's; at 19:00, asking for 18:30
// gives tomorrow at 18:30. Days are UTC days.
TimePoint nextTimeOfDay(TimePoint now, int hour, int minute)
{
    TimePoint at = TimePoint{floor<days>(now)} + hours{hour} + minutes{minute};
    return at > now ? at : at + days{1};
}

Automation automation(const char* id, const char* name, const char* deviceId, const char* roomId,
                      const char* sensorType, const char* condition, double threshold, bool enabled, TimePoint now)
{
    Automation a;
    a.id = id;
    a.userId = demoOwner.id;
    a.name = name;
    a.roomId = roomId;
    a.sourceDeviceId = deviceId;
    a.targetDeviceIds = {deviceId};
    a.sensorType = sensorType;
    a.condition = condition;
    a.threshold = threshold;
    a.action = "on";
    a.enabled = enabled;
    a.createdAt = a.updatedAt = now - days{10};
    return a;
}

} // namespace

State demoState(TimePoint now, int passwordIterations)
{
    State state;
    for (const auto& demo : {demoOwner, demoAdmin, demoElectrician})
        state.users.push_back(account(demo, now, passwordIterations));
    state.electricians.push_back(Electrician{demoElectricianRecord, demoElectrician.id, now - days{90}});

    state.units = {
        unit("unit-home", "Maple Street Home", "home", "12 Maple Street", true, now),
        unit("unit-rental", "Lakeside Rental", "airbnb", "4 Lakeside Road", false, now),
    };
    state.rooms = {
        room("room-living", "Living Room", "living_room", "unit-home", now),
        room("room-bedroom", "Master Bedroom", "bedroom", "unit-home", now),
        room("room-kitchen", "Kitchen", "kitchen", "unit-home", now),
        room("room-guest", "Guest Bedroom", "bedroom", "unit-rental", now),
        room("room-lounge", "Lounge", "living_room", "unit-rental", now),
    };

    Device living =
        device("dev-living-switch", "Living Room Fan & Lights", "orvane", "Orvane 4-Gang", "room-living", true, now);
    living.gangs = {gang("Ceiling Light", "light", true), gang("Floor Lamp", "lamp", false), fan("Ceiling Fan", 2),
                    gang("TV Socket", "socket", false)};
    Device bedroom =
        device("dev-bedroom-switch", "Bedroom AC & Lights", "orvane", "Orvane 3-Gang", "room-bedroom", true, now);
    bedroom.gangs = {gang("Bedside Lamp", "lamp", false), gang("Main Light", "light", false),
                     gang("Air Conditioner", "aircon", false)};
    Device kitchen =
        device("dev-kitchen-switch", "Kitchen Switch", "orvane", "Orvane 2-Gang", "room-kitchen", false, now);
    kitchen.gangs = {gang("Counter Light", "light", false), gang("Fridge", "fridge", true)};
    Device guest =
        device("dev-guest-switch", "Guest Room Fan Switch", "orvane", "Orvane 2-Gang", "room-guest", true, now);
    guest.gangs = {gang("Light", "light", false), fan("Fan", 0)};
    Device spare = device("dev-spare-outlet", "Spare Outlet", "orvane", "Orvane 1-Gang", std::nullopt, true, now);
    spare.gangs = {gang("Outlet", "socket", false)};
    Device purifier =
        device("dev-living-purifier", "Living Room Purifier", "quilvo", "Quilvo P2", "room-living", true, now);
    purifier.batteryLevel = 76;
    purifier.powerOn = true;

    // These locals are changed before they are copied into state.devices, so the copies carry the
    // running markers. The purifier and the sensors have no gangs and get no history.
    for (Device* d : {&living, &bedroom, &kitchen, &guest, &spare}) {
        addHistory(state, *d, now);
        markRunning(*d, now);
    }
    state.devices = {
        living,
        bedroom,
        kitchen,
        guest,
        spare,
        purifier,
        sensor("dev-living-sensor", "Living Room Air Sensor", "room-living",
               {{"temperature", 24.6},
                {"humidity", 48},
                {"air_quality", 42},
                {"pm2_5", 9.8},
                {"pm10", 21.4},
                {"pm1", 6.2}},
               now),
        sensor("dev-bedroom-sensor", "Bedroom Air Sensor", "room-bedroom",
               {{"temperature", 27.9},
                {"humidity", 62},
                {"air_quality", 78},
                {"pm2_5", 18.5},
                {"pm10", 40.1},
                {"pm1", 11.0}},
               now),
        sensor("dev-lounge-sensor", "Lounge Air Sensor", "room-lounge",
               {{"temperature", 21.3},
                {"humidity", 55},
                {"air_quality", 35},
                {"pm2_5", 7.1},
                {"pm10", 15.0},
                {"pm1", 4.4}},
               now),
        registered("ORV-7F21A9", "orvane", "Orvane 2-Gang", now),
        registered("NIM-33A0C4", "nimbrel", "Nimbrel Air", now),
    };
    // Gangs are numbered from 101 upward in device order. Devices without gangs use no numbers, so
    // the living-room switch gets 101 to 104 and the bedroom switch gets 105 to 107.
    std::int64_t datapoint = 101;
    for (auto& d : state.devices) {
        for (auto& g : d.gangs)
            g.datapointId = datapoint++;
    }
    // Added after the numbering and has no gangs. It belongs to the electrician account and
    // carries an assignment due in three days.
    Device assigned = registered("QLV-9C4E11", "quilvo", "Quilvo P2", now);
    assigned.userId = demoElectrician.id;
    assigned.registrationStatus = "assigned";
    assigned.assignment =
        Assignment{demoElectricianRecord, "Install in the rental's lounge", now + days{3}, now - days{1}};
    state.devices.push_back(assigned);

    state.reminders = {
        reminder("reminder-evening", "Evening lights", "dev-living-switch", {0}, "on", nextTimeOfDay(now, 18, 30), now),
        reminder("reminder-night", "Lights off at night", "dev-bedroom-switch", {}, "off", nextTimeOfDay(now, 23, 0),
                 now),
    };
    // Built with the common helper, then marked as multi-action with a delay of 30 minutes.
    Reminder fanRun = reminder("reminder-fan", "Guest fan for half an hour", "dev-guest-switch", {1}, "on",
                               nextTimeOfDay(now, 14, 0), now);
    fanRun.isMultiAction = true;
    fanRun.delayMinutes = 30;
    state.reminders.push_back(fanRun);
    // A past reminder shown as already done: scheduled a day ago, with executedAt and updatedAt
    // both set to that time.
    Reminder done = reminder("reminder-morning", "Morning lamp", "dev-bedroom-switch", {0}, "on", now - days{1}, now);
    done.status = "executed";
    done.executedAt = done.updatedAt = done.scheduledTime;
    done.message = "Turned on";
    state.reminders.push_back(done);

    // The bedroom rule is enabled with a threshold of 28, just above the bedroom sensor's 27.9
    // reading; the living-room rule is disabled.
    state.automations = {
        automation("automation-cool", "Cool down bedroom", "dev-bedroom-switch", "room-bedroom", "temperature", "above",
                   28, true, now),
        automation("automation-dry", "Air the living room", "dev-living-switch", "room-living", "humidity", "above", 65,
                   false, now),
    };
    return state;
}

} // namespace backend
