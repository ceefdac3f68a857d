#pragma once

#include "features/app/screen_state.h"
#include "features/device/wifi_network_selection_bloc.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace device {

// The Wi-Fi networks that the connected device sees; a tap opens the password page.
class WifiNetworkSelectionPageState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList networks READ networks NOTIFY listChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY listChanged)
    // The pull-to-refresh indicator, kept for a while after a pull.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
public:
    static constexpr int kRefreshIndicatorMs = 3000;

    explicit WifiNetworkSelectionPageState(QObject* parent = nullptr);
    ~WifiNetworkSelectionPageState() override;

    QVariantList networks() const;
    bool isLoading() const { return _bloc && _bloc->state().isLoading; }
    bool refreshing() const { return refreshing_; }

    Q_INVOKABLE void scan();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void openNetwork(int index);

signals:
    void listChanged();
    void refreshingChanged();

private:
    void initState() override;
    void dispose() override;
    void onListState();
    void setRefreshing(bool refreshing);

    std::unique_ptr<WifiNetworkSelectionBloc> _bloc;
    bool refreshing_ = false;
};

} // namespace device
