#pragma once

#include "core/bloc/bloc.h"

namespace core {

struct ThemeState {};
// The only state. Plain objects: every toggle emits a new state.
struct ThemeInitial : ThemeState {
    bool isDarkMode = true;
};

struct ThemeEvent {};
struct ToggleTheme : ThemeEvent {};

// The dark/light switch. Starts dark on every run; the flag is not kept.
class ThemeBloc : public Bloc<ThemeEvent, ThemeInitial> {
    Q_OBJECT
    Q_PROPERTY(bool isDarkMode READ isDarkMode NOTIFY stateChanged)
public:
    explicit ThemeBloc(QObject* parent = nullptr);

    bool isDarkMode() const { return state().isDarkMode; }
    // Sends ToggleTheme (for views).
    Q_INVOKABLE void toggle() { add(ToggleTheme{}); }
};

} // namespace core
