#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantList>

namespace app {

// One tab of a shell screen behind a navigation bar.
struct ScreenTab {
    QString label;
    QString icon;
    QUrl screen;
};

// For the navigation bar: [{label, icon}]
QVariantList tabDestinations(const QList<ScreenTab>& tabs);

// Every tab's screen but the selected one's: what to compile once the first frame is up.
QList<QUrl> otherTabScreens(const QList<ScreenTab>& tabs, int selectedIndex);

} // namespace app
