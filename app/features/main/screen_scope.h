#pragma once

#include "core/providers/provider_scope.h"

class QObject;
class QQmlEngine;

namespace material {
class Navigator;
} // namespace material

namespace features {

// The objects that the application root provides to every screen of its QML engine. The
// root hands its scope over once; a screen's state object (made by that engine) reads it.
void provideTo(QQmlEngine& engine, core::ProviderScope& scope);
void withdrawFrom(QQmlEngine& engine);

// Raises std::logic_error for an object that no engine with a scope made.
core::ProviderScope& providersOf(const QObject& screenObject);

// The navigator of the window that shows the object; std::logic_error for an object made
// outside a window's engine.
material::Navigator& navigatorOf(const QObject& screenObject);

} // namespace features
