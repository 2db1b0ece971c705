#pragma once

#include "app/bloc/bloc.h"

#include <QString>

namespace zorv {

// The sections of the settings window, in the order of its menu.
enum class SettingsType { printers = 0, settings = 1, paymentSystems = 2 };

inline constexpr SettingsType kSettingsTypes[]
    = {SettingsType::printers, SettingsType::settings, SettingsType::paymentSystems};

QString settingsTypeIcon(SettingsType type);
QString settingsTypeSelectedIcon(SettingsType type);
QString settingsTypeTitle(SettingsType type);

struct SettingsState {
    SettingsType settingsType = SettingsType::printers;
    bool operator==(const SettingsState&) const = default;
};

struct SettingsLeftItemPressedEvent {
    SettingsType settingsType;
};

// Which section the settings window shows.
class SettingsBloc : public Bloc<SettingsState, SettingsLeftItemPressedEvent> {
public:
    SettingsBloc();

private:
    QCoro::Task<> onPressed(const SettingsLeftItemPressedEvent& event);
};

// The sub-pages of the general settings.
enum class SettingsSubContent { language, other };

struct SettingsContentState {
    SettingsSubContent subContent = SettingsSubContent::other;
    bool operator==(const SettingsContentState&) const = default;
};

struct SettingsContentChooseEvent {
    SettingsSubContent subContent;
};

class SettingsContentBloc : public Bloc<SettingsContentState, SettingsContentChooseEvent> {
public:
    SettingsContentBloc();

private:
    QCoro::Task<> onChoose(const SettingsContentChooseEvent& event);
};

// The languages the till speaks; the index is the value of "language_key".
enum class LanguageEnum { ru = 0, uz = 1 };

QString languageLabel(LanguageEnum language);

} // namespace zorv
