#pragma once

#include "app/bloc/bloc.h"
#include "features/authentication/data/models/organization_model.h"
#include "features/authentication/presentation/bloc/auth_event.h"
#include "features/authentication/presentation/bloc/auth_state.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace zorv {

// The controller of the sign-in page: phone number, SMS code, password, then get-me.
//
//   AuthTypePhoneNumberEvent   keeps the typed number (the button follows it)
//   AuthTypeSmsCodeEvent       keeps the typed code (the button follows it); never submits
//   AuthTypePasswordEvent      keeps the typed password
//   AuthSendPhoneNumberEvent   a complete number: loading, send it, 500 ms, the code step
//   AuthResendSmsCodeEvent     the same without the length test
//   AuthSubmittedSmsCodeEvent  loading, check the code, 500 ms, the password step
//   AuthLogInEvent             six or more characters: loading, log in, 500 ms, get-me
//   AuthGetMeEvent             loading, get-me, 500 ms, finish the reset of the previous
//                              sign-in when the page could not write it, hand the
//                              organizations on
//   AuthSubmitOnErrorEvent     back to the code or password step after their failures,
//                              otherwise a fresh form
//   AuthInitialEvent           a fresh form with the sample values
//
// Every failure ends in the fail step with a message. A reset (AuthInitialEvent) makes every
// request started before it stale: when such a request completes, its handler emits nothing,
// adds no event and hands nothing on.
class AuthBloc final
    : public Bloc<AuthState, AuthTypePhoneNumberEvent, AuthTypeSmsCodeEvent, AuthTypePasswordEvent,
          AuthSendPhoneNumberEvent, AuthResendSmsCodeEvent, AuthSubmittedSmsCodeEvent,
          AuthLogInEvent, AuthGetMeEvent, AuthSubmitOnErrorEvent, AuthInitialEvent> {
public:
    // Run with the organizations once get-me has succeeded (the page replaces itself).
    using SignedIn = std::function<void(std::vector<OrganizationModel>)>;

    // Run after get-me, before the organizations are handed on: writes the previous sign-in's
    // reset where the page's opening could not. When it throws, the fail step says why and
    // nothing is handed on.
    using FinishReset = std::function<void()>;

    explicit AuthBloc(SignedIn onSignedIn = {}, FinishReset finishReset = {});

private:
    QCoro::Task<> _typingPhoneNumber(const AuthTypePhoneNumberEvent& event);
    QCoro::Task<> _typeSmsCode(const AuthTypeSmsCodeEvent& event);
    QCoro::Task<> _typePassword(const AuthTypePasswordEvent& event);
    QCoro::Task<> _sendPhoneNumber(const AuthSendPhoneNumberEvent& event);
    QCoro::Task<> _resendSmsCode(const AuthResendSmsCodeEvent& event);
    QCoro::Task<> _smsSubmit(const AuthSubmittedSmsCodeEvent& event);
    QCoro::Task<> _login(const AuthLogInEvent&);
    QCoro::Task<> _getMe(const AuthGetMeEvent&);
    QCoro::Task<> _submitOnError(const AuthSubmitOnErrorEvent&);
    QCoro::Task<> _initial(const AuthInitialEvent&);

    QCoro::Task<> sendPhone(AuthLocalizations l10n);
    // Whether a handler started at that reset count must stop (closed, or reset since).
    bool stale(std::uint64_t resetsAtStart) const { return isClosed() || resetsAtStart != resets_; }

    SignedIn onSignedIn_;
    FinishReset finishReset_;
    std::uint64_t resets_ = 0;
};

} // namespace zorv
