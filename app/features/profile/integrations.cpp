/*
 * Holds the fixed list of integrations shown on the profile tab, with lookup by key and the
 * property map the details sheet receives. The table is a function-local static, built on the
 * first call and kept for the program's life, so references from integrations() and pointers from
 * findIntegration stay valid and may be held across awaits. Entries are positional aggregates in
 * the field order of Integration: key, title, short name, logo, availability, description, steps,
 * then the app and store links.
 */
#include "features/profile/integrations.h"

namespace profile {

const QList<Integration>& integrations()
{
    // The first two entries are available and carry both links; the third is marked unavailable,
    // its steps describe planned features, and its two links are default-constructed, so they are
    // invalid and the profile tab never tries to launch anything for it.
    static const QList<Integration> table{
        {
            QStringLiteral("google_home"),
            QStringLiteral("Google Home"),
            QStringLiteral("Google Home"),
            QStringLiteral("assets/images/google-home.svg"),
            true,
            QStringLiteral("Connect your Draviks ecosystem to Google Home and control your smart devices using voice "
                           "commands."),
            {
                QStringLiteral("Open the Google Home app on your phone"),
                QStringLiteral("Tap the \"+\" button to add a device"),
                QStringLiteral("Select \"Set up device\" and then \"Works with Google\""),
                QStringLiteral("Search for \"Orvane Hub\" in the list of available services"),
                QStringLiteral("Sign in with your Draviks account credentials"),
                QStringLiteral("Follow the prompts to link your devices"),
                QStringLiteral("Say \"Hey Google, turn on [device name]\" to control your devices"),
            },
            QUrl(QStringLiteral("googlehome://")),
            QUrl(QStringLiteral("https://apps.apple.com/app/google-home/id680819774")),
        },
        {
            QStringLiteral("alexa"),
            QStringLiteral("Amazon Alexa"),
            QStringLiteral("Alexa"),
            QStringLiteral("assets/images/alexa.svg"),
            true,
            QStringLiteral("Connect your Draviks ecosystem to Alexa and control your smart devices using voice "
                           "commands."),
            {
                QStringLiteral("Open the Amazon Alexa app on your phone"),
                QStringLiteral("Tap the \"More\" menu (three lines) in the bottom right"),
                QStringLiteral("Select \"Skills & Games\""),
                QStringLiteral("Search for \"Orvane Hub\" in the search bar"),
                QStringLiteral("Tap \"Enable\" on the skill"),
                QStringLiteral("Sign in with your Draviks account"),
                QStringLiteral("Discover devices by saying \"Alexa, discover devices\""),
                QStringLiteral("Control devices with commands like \"Alexa, turn on [device name]\""),
            },
            QUrl(QStringLiteral("alexa://")),
            QUrl(QStringLiteral("https://apps.apple.com/app/amazon-alexa/id944011620")),
        },
        {
            QStringLiteral("spotify"),
            QStringLiteral("Spotify"),
            QStringLiteral("Spotify"),
            QStringLiteral("assets/images/spotify.svg"),
            false,
            QStringLiteral("Coming soon! Control your music and create ambient soundscapes throughout your smart home "
                           "with Spotify integration."),
            {
                QStringLiteral("This integration is currently under development"),
                QStringLiteral("You'll be able to control music playback across your Dravik devices"),
                QStringLiteral("Create room-specific playlists and soundscapes"),
                QStringLiteral("Sync music with your smart lighting and climate control"),
                QStringLiteral("Stay tuned for updates!"),
            },
            {},
            {},
        },
    };
    return table;
}

const Integration* findIntegration(const QString& key)
{
    // Linear scan in table order; keys are compared exactly, case included, and the first match
    // wins.
    for (const Integration& integration : integrations()) {
        if (integration.key == key)
            return &integration;
    }
    // Callers treat null as a request to do nothing, such as an unknown key arriving from QML.
    return nullptr;
}

QVariantMap sheetProperties(const Integration& integration)
{
    // The sheet gets title, logo, availability, description and steps only; key, short name and
    // links stay in C++, so the sheet can only hand back a result string and the profile tab does
    // any launching.
    return {
        {QStringLiteral("title"), integration.title},         {QStringLiteral("logo"), integration.logo},
        {QStringLiteral("available"), integration.available}, {QStringLiteral("description"), integration.description},
        {QStringLiteral("steps"), integration.steps},
    };
}

} // namespace profile
