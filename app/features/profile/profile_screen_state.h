#pragma once

#include "features/app/screen_state.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace core {
class ApiService;
class ThemeBloc;
} // namespace core

namespace profile {

// The profile tab: the signed-in user's profile (loaded at set-up and after a successful
// edit), the dark-mode switch, the integrations with their sheets and app links, the legal
// texts, the tutorial replay and logout.
class ProfileScreenState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString errorTitle READ errorTitle NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    // [{key, name, logo, status, connected, comingSoon}]
    Q_PROPERTY(QVariantList integrationTiles READ integrationTiles NOTIFY changed)
    Q_PROPERTY(bool darkMode READ darkMode NOTIFY darkModeChanged)
    // After a saved edit the profile is loaded again, which rebuilds the screen: the rebuilt
    // "Edit Profile" button takes the keyboard focus back (and calls editFocusTaken()).
    Q_PROPERTY(bool editTakesFocus READ editTakesFocus NOTIFY changed)
public:
    explicit ProfileScreenState(QObject* parent = nullptr);

    bool loading() const { return loading_; }
    bool hasError() const { return errorMessage_.has_value(); }
    QString errorMessage() const { return errorMessage_.value_or(QString()); }
    QString errorTitle() const;
    QString name() const;
    QString email() const;
    QVariantList integrationTiles() const;
    bool darkMode() const;

    Q_INVOKABLE void loadUserProfile() { _loadUserProfile(); }
    Q_INVOKABLE void editProfile() { _editProfile(); }
    bool editTakesFocus() const { return editTakesFocus_; }
    Q_INVOKABLE void editFocusTaken() { editTakesFocus_ = false; }
    Q_INVOKABLE void openUnits() { _openUnits(); }
    // Sends one ToggleTheme, whatever the switch shows.
    Q_INVOKABLE void toggleDarkMode();
    Q_INVOKABLE void showIntegrationDetails(const QString& key) { _showIntegrationDetails(key); }
    Q_INVOKABLE void showLegalContent(const QString& kind) { _showLegalContent(kind); }
    Q_INVOKABLE void replayOwnerTutorial() { _replayOwnerTutorial(); }
    Q_INVOKABLE void logout() { _logout(); }

signals:
    void changed();
    void darkModeChanged();

private:
    void initState() override;

    QCoro::Task<> _loadUserProfile();
    QCoro::Task<> _editProfile();
    QCoro::Task<> _openUnits();
    QCoro::Task<> _showIntegrationDetails(QString key);
    QCoro::Task<> _launchIntegrationApp(QString key);
    QCoro::Task<> _openStoreIfPossible(QString key);
    QCoro::Task<> _showLegalContent(QString kind);
    QCoro::Task<> _replayOwnerTutorial();
    QCoro::Task<> _logout();

    bool _isPlatformConnected(const QString& key) const;
    QString _getPlatformStatus(const QString& key) const;
    void showFailure(const QString& prefix, const std::exception& error);

    core::ApiService* api_ = nullptr;
    QPointer<core::ThemeBloc> themeBloc_;
    std::optional<QJsonObject> profile_;
    bool loading_ = true;
    bool editTakesFocus_ = false;
    std::optional<QString> errorMessage_;
};

} // namespace profile
