/*
 * Builds the theme holder from a default ThemeInitial, with one handler that flips its dark-mode
 * flag on each toggle.
 */
#include "core/bloc/theme_bloc.h"

namespace core {

ThemeBloc::ThemeBloc(QObject* parent) : Bloc(ThemeInitial{}, parent)
{
    on<ToggleTheme>([this](const ToggleTheme&) {
        ThemeInitial next;
        next.isDarkMode = !state().isDarkMode;
        emitState(next);
    });
}

} // namespace core

#include "moc_theme_bloc.cpp"
