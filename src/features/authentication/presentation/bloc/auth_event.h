#pragma once

#include <QString>

#include <memory>

namespace zorv {

class AppLocalizations;

// The localized-text set of the page's last build; a handler takes the language of its
// messages from it. Shared, so it outlives a language change while a handler waits.
using AuthLocalizations = std::shared_ptr<const AppLocalizations>;

// The fields send their whole text with every edit.
struct AuthTypePhoneNumberEvent {
    QString number;
};
struct AuthTypeSmsCodeEvent {
    AuthLocalizations l10n;
    QString code;
};
struct AuthTypePasswordEvent {
    QString password;
};
struct AuthSendPhoneNumberEvent {
    AuthLocalizations l10n;
};
struct AuthResendSmsCodeEvent {
    AuthLocalizations l10n;
};
struct AuthSubmittedSmsCodeEvent {
    AuthLocalizations l10n;
};
struct AuthLogInEvent { };
struct AuthGetMeEvent { };
struct AuthSubmitOnErrorEvent { };
struct AuthInitialEvent { };

} // namespace zorv
