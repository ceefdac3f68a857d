#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

namespace profile {

// A voice-assistant or media integration shown on the profile tab.
struct Integration {
    QString key;
    QString title;     // the sheet's title
    QString shortName; // the tile's name, and the app's in the "Unable to open" message
    QString logo;      // relative to the profile module's QML files
    bool available;
    QString description;
    QStringList steps;
    // Only for the apps that can be opened.
    QUrl appLink;
    QUrl storeLink;
};

// "google_home", "alexa", "spotify", in that order.
const QList<Integration>& integrations();
// Nothing for a key outside the table.
const Integration* findIntegration(const QString& key);

// What the integration sheet shows.
QVariantMap sheetProperties(const Integration& integration);

} // namespace profile
