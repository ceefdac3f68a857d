#pragma once

#include "features/app/screen_state.h"
#include "features/app/screen_tabs.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace features {

// The shell of every signed-in user but an admin: four tabs behind a navigation bar, only
// the selected tab's screen alive, and the owner tour offered after the first frame.
class MainScreenState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    // For the navigation bar: [{label, icon}]
    Q_PROPERTY(QVariantList destinations READ destinations CONSTANT)
    // The selected tab's screen; a tab whose feature is not in this build shows a page with
    // its title only.
    Q_PROPERTY(QUrl currentScreen READ currentScreen NOTIFY selectedIndexChanged)
    Q_PROPERTY(QString currentTitle READ currentTitle NOTIFY selectedIndexChanged)
public:
    using Tab = app::ScreenTab;

    explicit MainScreenState(QObject* parent = nullptr);

    static const QList<Tab>& tabs();
    static const QUrl& placeholderScreen();

    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index);
    QVariantList destinations() const;
    QUrl currentScreen() const;
    QString currentTitle() const { return tabs().at(selectedIndex_).label; }

signals:
    void selectedIndexChanged();

protected:
    // After the first frame: the tour, and the other tabs compiled.
    void initState() override;

private:
    QCoro::Task<> _tryShowOwnerTutorial();
    // Compiles the other tabs' screens in the background, so that switching to one only
    // builds it.
    void prepareTabs();

    int selectedIndex_ = 0;
};

} // namespace features
