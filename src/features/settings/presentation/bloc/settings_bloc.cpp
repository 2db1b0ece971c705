/*
 * Maps a `SettingsType` to its icons and title, and defines two blocs that each turn one event
 * into a new state. Each mapping switch has no default. `paymentSystems` falls through to the
 * return after the switch, which also covers any value outside the enum.
 */
#include "features/settings/presentation/bloc/settings_bloc.h"

#include "l10n/texts/common.h"
#include "l10n/texts/settings.h"

namespace zorv {

QString settingsTypeIcon(SettingsType type)
{
    switch (type) {
    case SettingsType::printers:
        return QStringLiteral("assets/icons/printer.svg");
    case SettingsType::settings:
        return QStringLiteral("assets/icons/settings_settings.svg");
    case SettingsType::paymentSystems:
        break;
    }
    return QStringLiteral("assets/icons/payment_systems.svg");
}

QString settingsTypeSelectedIcon(SettingsType type)
{
    switch (type) {
    case SettingsType::printers:
        return QStringLiteral("assets/icons/printer_active.svg");
    case SettingsType::settings:
        return QStringLiteral("assets/icons/settings_active.svg");
    case SettingsType::paymentSystems:
        break;
    }
    // `paymentSystems` uses the same icon whether selected or not.
    return QStringLiteral("assets/icons/payment_systems.svg");
}

QString settingsTypeTitle(SettingsType type)
{
    switch (type) {
    case SettingsType::printers:
        return localized(texts::kPrinters);
    case SettingsType::settings:
        return localized(texts::kSettings);
    case SettingsType::paymentSystems:
        break;
    }
    return localized(texts::kElectronicPayments);
}

SettingsBloc::SettingsBloc()
    : Bloc(SettingsState {})
{
    // The handler must be registered here, before any event is added, or
    // `SettingsLeftItemPressedEvent` would have no handler.
    on<SettingsLeftItemPressedEvent>(&SettingsBloc::onPressed);
}

QCoro::Task<> SettingsBloc::onPressed(const SettingsLeftItemPressedEvent& event)
{
    // The new state holds only the pressed type. The handler awaits nothing, so `co_return` just
    // ends the coroutine.
    emitState(SettingsState {event.settingsType});
    co_return;
}

SettingsContentBloc::SettingsContentBloc()
    : Bloc(SettingsContentState {})
{
    on<SettingsContentChooseEvent>(&SettingsContentBloc::onChoose);
}

QCoro::Task<> SettingsContentBloc::onChoose(const SettingsContentChooseEvent& event)
{
    // Replaces the whole state with the chosen sub-content. Nothing from the previous state is
    // carried over.
    emitState(SettingsContentState {event.subContent});
    co_return;
}

QString languageLabel(LanguageEnum language)
{
    // Only `ru` gets the Russian label. Every other value gets the Uzbek one.
    return language == LanguageEnum::ru ? QStringLiteral("Русский язык")
                                        : QStringLiteral("O’zbekcha");
}

} // namespace zorv
