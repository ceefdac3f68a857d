#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/time_text.h"

namespace backend {

enum Role : int { electrician = 1, owner = 2, admin = 3 };

struct PasswordHash {
    std::string salt; // hex
    std::string hash; // hex, PBKDF2-HMAC-SHA256
    int iterations = 0;
};

struct User {
    std::string id;
    std::string name;
    std::string username;
    std::string email; // trimmed and lower-cased, unique
    std::string mobile;
    std::string gender;
    std::string countryCode;
    int role = Role::owner;
    PasswordHash password;
    TimePoint createdAt;
    TimePoint updatedAt;
    std::optional<TimePoint> lastLoginAt;
    nlohmann::json smartHomePlatforms = nlohmann::json::object();
};

// A signed-in session. Only the SHA-256 of the bearer token is kept.
struct Session {
    std::string tokenHash;
    std::string userId;
    TimePoint createdAt;
};

// The admin console assigns devices to electrician records, which point at a user account.
struct Electrician {
    std::string id;
    std::string userId;
    TimePoint createdAt;
};

struct Unit {
    std::string id;
    std::string userId;
    std::string name;
    std::string type;
    std::optional<std::string> address;
    std::optional<std::string> description;
    bool isDefault = false;
    TimePoint createdAt;
    TimePoint updatedAt;
};

struct Room {
    std::string id;
    std::string userId;
    std::string name;
    std::string type;
    std::optional<std::string> unitId;
    std::optional<std::string> description;
    TimePoint createdAt;
    TimePoint updatedAt;
};

struct Gang {
    std::string name;
    bool on = false;
    int level = 0; // speed 0..3, for a fan gang
    std::optional<std::string> connectedTo;
    std::vector<std::string> endpoints;
    std::vector<std::string> supportedTypes;
    std::optional<std::int64_t> datapointId;
    std::optional<TimePoint> onSince; // start of the running usage session
};

struct Assignment {
    std::string electricianId;
    std::optional<std::string> notes;
    std::optional<TimePoint> expectedInstallationDate;
    TimePoint assignedAt;
};

struct Device {
    std::string id;
    std::string name;
    std::string model;
    std::string serialNumber;
    std::string type; // "orvane", "nimbrel" or "quilvo"
    std::string switchType;
    std::string userId;             // the account that holds the device, empty while only registered
    std::string registrationStatus; // "registered", "assigned" or "installed"
    std::optional<std::string> roomId;
    bool isConnected = false;
    bool powerOn = false; // whole-device switch of devices without gangs
    int batteryLevel = 0;
    nlohmann::json sensorData = nlohmann::json::object();
    std::vector<Gang> gangs;
    std::optional<Assignment> assignment;
    TimePoint createdAt;
    TimePoint lastUpdated;
};

// A finished stretch of time during which one gang was on.
struct UsageSession {
    std::string deviceId;
    int gangIndex = 0;
    TimePoint startedAt;
    TimePoint endedAt;
};

struct Reminder {
    std::string id;
    std::string userId;
    std::string deviceId;
    std::vector<int> gangIndex;
    std::string action; // "on" or "off"
    TimePoint scheduledTime;
    std::string name;
    std::string status; // "scheduled", "in_progress", "executed" or "failed"
    TimePoint createdAt;
    std::optional<TimePoint> updatedAt;
    std::optional<TimePoint> executedAt;
    std::optional<std::string> message;
    bool isMultiAction = false;
    std::optional<int> delayMinutes;
    std::optional<TimePoint> offAt; // second step of an on-then-off reminder
};

struct Automation {
    std::string id;
    std::string userId;
    std::string name;
    std::optional<std::string> roomId;
    std::string sourceDeviceId;
    std::vector<std::string> targetDeviceIds;
    std::string sensorType; // "temperature" or "humidity"
    std::string condition;  // "above", "below" or "equals"
    std::optional<double> threshold;
    std::string action; // "on" or "off"
    bool enabled = true;
    TimePoint createdAt;
    TimePoint updatedAt;
    std::optional<TimePoint> lastTriggered;
    int triggerCount = 0;
    bool conditionMet = false; // rules fire when their condition turns true
};

struct State {
    std::vector<User> users;
    std::vector<Session> sessions;
    std::vector<Electrician> electricians;
    std::vector<Unit> units;
    std::vector<Room> rooms;
    std::vector<Device> devices;
    std::vector<UsageSession> usage;
    std::vector<Reminder> reminders;
    std::vector<Automation> automations;
};

} // namespace backend
