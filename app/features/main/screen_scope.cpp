/*
 * Keeps a process-wide map from each QML engine to the provider scope given to it, and finds a
 * screen object's scope or navigator through the engine that made it. The map holds raw pointers,
 * and a scope stays registered until withdrawFrom removes its engine.
 */
#include "features/main/screen_scope.h"

#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <QHash>
#include <QQmlEngine>

#include <stdexcept>

namespace features {

namespace {
QHash<const QQmlEngine*, core::ProviderScope*>& scopes()
{
    static QHash<const QQmlEngine*, core::ProviderScope*> registry;
    return registry;
}
} // namespace

// A second call for the same engine replaces its scope.
void provideTo(QQmlEngine& engine, core::ProviderScope& scope) { scopes().insert(&engine, &scope); }

void withdrawFrom(QQmlEngine& engine) { scopes().remove(&engine); }

core::ProviderScope& providersOf(const QObject& screenObject)
{
    // qmlEngine gives null for an object no engine made, and value() gives null for an
    // unregistered engine; both cases throw below.
    core::ProviderScope* scope = scopes().value(qmlEngine(&screenObject));
    if (!scope)
        throw std::logic_error("No provided objects reach this screen");
    return *scope;
}

material::Navigator& navigatorOf(const QObject& screenObject)
{
    material::Navigator* navigator = material::Navigator::of(qmlEngine(&screenObject));
    if (!navigator)
        throw std::logic_error("The screen is not shown by a navigator");
    return *navigator;
}

} // namespace features
