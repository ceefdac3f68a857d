#pragma once

#include "engine/app_files.h"
#include "engine/app_host.h"
#include "engine/binary_messenger.h"
#include "engine/plugin_registrar.h"

#include <QLibrary>
#include <QObject>
#include <QPointer>

#include <memory>

class QQuickWindow;

namespace engine {

// Owns the QML engine and the channels, loads App from the bundle and installs App's root
// item as the content of a window.
class ViewController : public QObject, private AppHost {
    Q_OBJECT
public:
    explicit ViewController(AppFiles files, QObject* parent = nullptr);
    ~ViewController() override;

    // False when App could not be loaded; the reason went to stderr.
    bool loaded() const { return entry_ != nullptr; }
    PluginRegistrar& registrar() { return registrar_; }
    BinaryMessenger& hostMessenger() { return messengers_.host(); }

    // Makes the controller the window's content. App starts on the next turn of the event loop,
    // after the caller has registered its plug-ins.
    void installInto(QQuickWindow& window);

private:
    QQmlEngine& qmlEngine() override;
    BinaryMessenger& messenger() override { return messengers_.app(); }
    QString dataDir() const override;
    void showRoot(QQuickItem* root) override;
    void placeRoot();

    AppFiles files_;
    std::unique_ptr<QQmlEngine> qml_;
    MessengerPair messengers_;
    PluginRegistrar registrar_;
    QLibrary library_;
    AppEntryFunction entry_ = nullptr;
    QPointer<QQuickWindow> window_;
    QPointer<QQuickItem> root_;
};

} // namespace engine
