/*
 * Builds the privacy policy and the terms of service as fixed JSON documents. Both pass a title
 * and ordered section pairs to one helper, which adds the same version and last-updated fields to
 * each.
 */
#include "backend/legal_texts.h"

namespace backend {

namespace {

nlohmann::json legalText(const char* title, std::initializer_list<std::pair<const char*, const char*>> sections)
{
    // An array keeps the sections in the order given, while the object around it keeps its keys
    // sorted.
    auto content = nlohmann::json::array();
    for (const auto& [section, text] : sections)
        content.push_back({{"section", section}, {"text", text}});
    return {{"title", title}, {"version", "1.0"}, {"last_updated", "2024-01-15"}, {"content", std::move(content)}};
}

} // namespace

nlohmann::json privacyPolicy()
{
    // Each call builds a new tree from constant texts, so repeated calls give equal documents.
    return legalText(
        "Privacy Policy",
        {
            {"What we collect", "Your name, e-mail address and the devices, rooms, units and schedules you create."},
            {"How we use it", "Only to run your devices and show you their state and usage. We do not sell it."},
            {"How long we keep it", "Until you delete it or your account. Usage history is removed after 400 days."},
            {"Your rights", "You can see, correct and delete your data at any time from the app."},
        });
}

nlohmann::json termsOfService()
{
    return legalText(
        "Terms of Service",
        {
            {"The service", "Draviks lets you control and schedule the Orvane, Nimbrel and Quilvo devices you own."},
            {"Your account", "Keep your password to yourself. You are responsible for what is done with your account."},
            {"Fair use", "Do not use the service to harm others or to reach devices that are not yours."},
            {"Changes", "We may change these terms; we tell you in the app before a change takes effect."},
        });
}

} // namespace backend
