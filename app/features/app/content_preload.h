#pragma once

#include <QPointer>
#include <QQmlComponent>

#include <vector>

class QQmlEngine;

namespace app {

// Compiles the window's content and the home page on the QML loader thread while start-up
// goes on, so that building the root finds their types ready instead of waiting for them.
// The loads are dropped when this object goes; their compiled types stay in the engine.
class ContentPreload {
public:
    explicit ContentPreload(QQmlEngine& engine);
    ~ContentPreload();
    ContentPreload(const ContentPreload&) = delete;
    ContentPreload& operator=(const ContentPreload&) = delete;

private:
    // Owned by the engine, so that none outlives it.
    std::vector<QPointer<QQmlComponent>> loads_;
};

} // namespace app
