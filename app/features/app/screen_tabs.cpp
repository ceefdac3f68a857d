/*
 * Turns a list of tabs into the label-and-icon maps that the navigation bar reads, and collects
 * the screens of every tab except the selected one.
 */
#include "features/app/screen_tabs.h"

#include <QVariantMap>

namespace app {

QVariantList tabDestinations(const QList<ScreenTab>& tabs)
{
    QVariantList destinations;
    for (const ScreenTab& tab : tabs)
        destinations.append(QVariantMap{{QStringLiteral("label"), tab.label}, {QStringLiteral("icon"), tab.icon}});
    return destinations;
}

QList<QUrl> otherTabScreens(const QList<ScreenTab>& tabs, int selectedIndex)
{
    QList<QUrl> others;
    for (int i = 0; i < tabs.size(); ++i) {
        // An index outside the list matches no tab, so then every tab's screen is returned.
        if (i != selectedIndex)
            others.append(tabs.at(i).screen);
    }
    return others;
}

} // namespace app
