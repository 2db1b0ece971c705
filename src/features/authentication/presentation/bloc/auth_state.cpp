#include "features/authentication/presentation/bloc/auth_state.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/common.h"
#include "l10n/texts/sign_in.h"

namespace zorv {

AuthState AuthState::initial()
{
    AuthState state;
    state.phoneNumber = QStringLiteral(ZORV_SAMPLE_PHONE_NUMBER);
    state.smsCode = QStringLiteral(ZORV_SAMPLE_SMS_CODE);
    return state;
}

AuthState AuthState::copyWith(std::optional<AuthStateStatus> status, std::optional<QString> message,
    std::optional<bool> isIncorrectSmsCodeEntered, std::optional<bool> isPasswordWrong) const
{
    AuthState copy = *this;
    if (status) {
        copy.status = *status;
    }
    if (message) {
        copy.message = *message;
    }
    if (isIncorrectSmsCodeEntered) {
        copy.isIncorrectSmsCodeEntered = *isIncorrectSmsCodeEntered;
    }
    if (isPasswordWrong) {
        copy.isPasswordWrong = *isPasswordWrong;
    }
    copy.refreshFlag = !refreshFlag;
    return copy;
}

std::string AuthState::getClearedPhoneNumber() const
{
    std::string cleared = "998";
    for (const QChar c : phoneNumber) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            cleared += static_cast<char>(c.unicode());
        }
    }
    return cleared;
}

bool AuthState::getButtonEnabled() const
{
    switch (status) {
    case AuthStateStatus::phone:
        return getClearedPhoneNumber().size() == 12;
    case AuthStateStatus::smsCode:
        return smsCode.size() == kSmsCodeLength;
    case AuthStateStatus::password:
        return !password.isEmpty();
    case AuthStateStatus::loading:
        return false;
    case AuthStateStatus::fail:
        return true;
    }
    return false;
}

QString AuthState::getButtonTitle(const AppLocalizations& l10n) const
{
    switch (status) {
    case AuthStateStatus::phone:
    case AuthStateStatus::smsCode:
        return l10n.pick(texts::kContinue);
    case AuthStateStatus::password:
        return l10n.pick(texts::kSignIn);
    case AuthStateStatus::loading:
        return {};
    case AuthStateStatus::fail:
        return l10n.pick(texts::kTryAgain);
    }
    return {};
}

bool AuthState::isShow(AuthStateStatus step) const
{
    switch (step) {
    case AuthStateStatus::phone:
        return status == AuthStateStatus::phone || status == AuthStateStatus::smsCode;
    case AuthStateStatus::smsCode:
        return status == AuthStateStatus::smsCode;
    case AuthStateStatus::password:
        return status == AuthStateStatus::password;
    default:
        return false;
    }
}

} // namespace zorv
