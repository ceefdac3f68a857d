#pragma once

#include "engine/binary_messenger.h"

#include <QString>

class QQmlEngine;
class QQuickItem;

namespace engine {

// What the engine hands to App's entry function.
class AppHost {
public:
    virtual ~AppHost() = default;
    virtual QQmlEngine& qmlEngine() = 0;
    // App's end of the channels to the host's plug-ins.
    virtual BinaryMessenger& messenger() = 0;
    // The bundle's data folder (fonts, other assets).
    virtual QString dataDir() const = 0;
    // Makes the item the window's content; the engine takes ownership.
    virtual void showRoot(QQuickItem* root) = 0;
};

// The one function that App exports.
using AppEntryFunction = void (*)(AppHost* host);
inline constexpr const char* kAppEntrySymbol = "draviks_app_main";

} // namespace engine
