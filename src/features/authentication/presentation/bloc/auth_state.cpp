/*
 * Builds and reads the sign-in form's state: initial() fills in the sample number and code,
 * copyWith makes every following state and flips refreshFlag, and the getters turn the status and
 * texts into what the page shows, such as the button's title, whether it may be pressed and which
 * step fields are visible.
 */
#include "features/authentication/presentation/bloc/auth_state.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/common.h"
#include "l10n/texts/sign_in.h"

#include <utility>

namespace zorv {

AuthState AuthState::initial()
{
    AuthState state;
    state.phoneNumber = QStringLiteral(ZORV_SAMPLE_PHONE_NUMBER);
    state.smsCode = QStringLiteral(ZORV_SAMPLE_SMS_CODE);
    return state;
}

AuthState AuthState::copyWith(Changes changes) const
{
    AuthState copy = *this;
    if (changes.status) {
        copy.status = *changes.status;
    }
    if (changes.phoneNumber) {
        copy.phoneNumber = std::move(*changes.phoneNumber);
    }
    if (changes.smsCode) {
        copy.smsCode = std::move(*changes.smsCode);
    }
    if (changes.password) {
        copy.password = std::move(*changes.password);
    }
    if (changes.message) {
        copy.message = *changes.message;
    }
    if (changes.isIncorrectSmsCodeEntered) {
        copy.isIncorrectSmsCodeEntered = *changes.isIncorrectSmsCodeEntered;
    }
    if (changes.isPasswordWrong) {
        copy.isPasswordWrong = *changes.isPasswordWrong;
    }
    // Flipped relative to the origin rather than set, so two copies in a row bring the flag back
    // to its first value.
    copy.refreshFlag = !refreshFlag;
    return copy;
}

std::string AuthState::getClearedPhoneNumber() const
{
    // Every non-digit, such as the mask's brackets, spaces and dashes, is dropped: a typed "(12)
    // 345-67-89" gives "998123456789", which is 12 characters.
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
        // A partial number such as "(12) 345" gives only 8 characters, so the button stays off.
        return getClearedPhoneNumber().size() == 12;
    case AuthStateStatus::smsCode:
        return smsCode.size() == kSmsCodeLength;
    case AuthStateStatus::password:
        return !password.isEmpty();
    case AuthStateStatus::loading:
        return false;
    case AuthStateStatus::fail:
        // The failure step's button is the retry, so it can always be pressed.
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
        // Loading has no title; the page draws the button as busy instead.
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
        // The phone field stays shown under the code step as well.
        return status == AuthStateStatus::phone || status == AuthStateStatus::smsCode;
    case AuthStateStatus::smsCode:
        return status == AuthStateStatus::smsCode;
    case AuthStateStatus::password:
        return status == AuthStateStatus::password;
    // Loading and failure have no field of their own.
    default:
        return false;
    }
}

} // namespace zorv
