#pragma once

#include "features/app/screen_state.h"
#include "features/app/screen_tabs.h"

#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace admin {

// The admin console: four tabs behind a navigation bar; only the selected tab's page exists,
// so every switch loads that page afresh.
class AdminMainScreenState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    // For the navigation bar: [{label, icon}]
    Q_PROPERTY(QVariantList destinations READ destinations CONSTANT)
    Q_PROPERTY(QUrl currentScreen READ currentScreen NOTIFY selectedIndexChanged)
public:
    using Tab = app::ScreenTab;

    explicit AdminMainScreenState(QObject* parent = nullptr);

    static const QList<Tab>& tabs();

    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index);
    QVariantList destinations() const;
    QUrl currentScreen() const { return tabs().at(selectedIndex_).screen; }

signals:
    void selectedIndexChanged();

protected:
    // After the first frame: the other tabs compiled, so that switching to one only builds it.
    void initState() override;

private:
    int selectedIndex_ = 0;
};

} // namespace admin
