#pragma once

#include "features/app/screen_state.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace settings {

// The server-setup page: shows the stored server URL, checks a new one, hands it to the
// REST client and stores it. After a successful save it returns to the page it was opened
// from, or goes on to the sign-in screen when it is the only page.
class SettingsPageState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString url MEMBER url_ NOTIFY urlChanged)
    Q_PROPERTY(QString urlError READ urlError NOTIFY urlErrorChanged)
    // The field's hint.
    Q_PROPERTY(QString defaultUrl READ defaultUrl CONSTANT)
public:
    explicit SettingsPageState(QObject* parent = nullptr);

    QString urlError() const { return urlError_; }
    static QString defaultUrl();

    Q_INVOKABLE void save() { _saveServerUrl(); }

signals:
    void urlChanged();
    void urlErrorChanged();

private:
    void initState() override { _loadCurrentUrl(); }
    QCoro::Task<> _loadCurrentUrl();
    QCoro::Task<> _saveServerUrl();
    void leave();

    QString url_;
    QString urlError_;
};

} // namespace settings
