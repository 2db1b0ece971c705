/*
 * Holds the dark-mode flag as bloc state; each ThemeChangedEvent replaces it with the event's
 * isDark value.
 */
#include "app/theme/theme_mode_bloc.h"

namespace zorv {

ThemeModeBloc::ThemeModeBloc(bool isDarkMode)
    : Bloc(ThemeModeState {isDarkMode})
{
    on<ThemeChangedEvent>(&ThemeModeBloc::_onThemeChanged);
}

QCoro::Task<> ThemeModeBloc::_onThemeChanged(const ThemeChangedEvent& event)
{
    emitState(ThemeModeState {event.isDark});
    co_return;
}

} // namespace zorv
