#pragma once

#include "backend/records.h"

namespace backend {

// What a gang drives, as the screens and the server tell it.
bool isFanGang(const Gang& gang);
// A gang wired to a fan output, which drives nothing else.
bool isFanEndpoint(const Gang& gang);
bool isLightGang(const Gang& gang);
// Gangs that cool or air a room: fans and air conditioners.
bool isClimateGang(const Gang& gang);

bool hasSwitch(const Device& device);
bool containsNoCase(const std::string& text, const std::string& word);

} // namespace backend
