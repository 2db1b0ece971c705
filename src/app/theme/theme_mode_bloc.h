#pragma once

#include "app/bloc/bloc.h"

namespace zorv {

struct ThemeModeState {
    bool isDark = false;
    bool operator==(const ThemeModeState&) const = default;
};

struct ThemeChangedEvent {
    bool isDark = false;
};

// The theme's state holder, owned by the application frame. It starts from the preference
// is_dark_mode read once at creation; nothing adds ThemeChangedEvent, so the state stays.
class ThemeModeBloc final : public Bloc<ThemeModeState, ThemeChangedEvent> {
public:
    explicit ThemeModeBloc(bool isDarkMode);

private:
    QCoro::Task<> _onThemeChanged(const ThemeChangedEvent& event);
};

} // namespace zorv
