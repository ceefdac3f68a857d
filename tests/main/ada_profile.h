#pragma once

#include <string>

// The demo user's whole profile, as the backend answers it.
inline const std::string kAda =
    R"({"name":"Ada Lovelace","email":"ada@example.com","username":"ada","mobile":"+44 20 7946 0958",
    "smart_home_platforms":{"google_home":{"connected":true},"alexa":{"connected":false}}})";
