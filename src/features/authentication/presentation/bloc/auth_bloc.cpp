/*
 * Runs the sign-in flow as a chain of event handlers over AuthState. Typing events only copy text
 * into the state. Each request handler emits a loading step, awaits the back office, waits a
 * while, and then moves to the next step or adds the next event. Every request handler records
 * resets_ when it starts and checks stale() after each await, so a reset or a close discards late
 * replies. The last step, get-me, finishes the previous sign-in's reset and hands the sample
 * organizations to the page.
 */
#include "features/authentication/presentation/bloc/auth_bloc.h"

#include "features/authentication/domain/auth_use_case.h"
#include "features/authentication/domain/sample_organizations.h"
#include "features/sync/domain/wait_a_while.h"
#include "l10n/app_localizations.h"
#include "l10n/storage_error_text.h"
#include "l10n/texts/sign_in.h"
#include "utils/time/clock.h"

#include <chrono>

namespace zorv {

namespace {

using namespace std::chrono_literals;

// Picks the Uzbek or the Russian text of the pair, and with no localization object the Russian
// text is used.
QString pick(const AuthLocalizations& l10n, const TextPair& text)
{
    const bool uzbek = l10n && l10n->isUzbek();
    return QString::fromUtf8(uzbek ? text.uz : text.ru);
}

// Only the error's message text is shown, and the rest of the reply is dropped.
QString errorText(const ResponseModel& reply)
{
    return QString::fromStdString(reply.error.message);
}

} // namespace

// Binds each of the ten event types to its handler.
AuthBloc::AuthBloc(SignedIn onSignedIn, FinishReset finishReset)
    : Bloc(AuthState::initial())
    , onSignedIn_(std::move(onSignedIn))
    , finishReset_(std::move(finishReset))
{
    on<AuthTypePhoneNumberEvent>(&AuthBloc::_typingPhoneNumber);
    on<AuthTypeSmsCodeEvent>(&AuthBloc::_typeSmsCode);
    on<AuthTypePasswordEvent>(&AuthBloc::_typePassword);
    on<AuthSendPhoneNumberEvent>(&AuthBloc::_sendPhoneNumber);
    on<AuthResendSmsCodeEvent>(&AuthBloc::_resendSmsCode);
    on<AuthSubmittedSmsCodeEvent>(&AuthBloc::_smsSubmit);
    on<AuthLogInEvent>(&AuthBloc::_login);
    on<AuthGetMeEvent>(&AuthBloc::_getMe);
    on<AuthSubmitOnErrorEvent>(&AuthBloc::_submitOnError);
    on<AuthInitialEvent>(&AuthBloc::_initial);
}

QCoro::Task<> AuthBloc::_typingPhoneNumber(const AuthTypePhoneNumberEvent& event)
{
    emitState(state().copyWith({.phoneNumber = event.number}));
    co_return;
}

QCoro::Task<> AuthBloc::_typeSmsCode(const AuthTypeSmsCodeEvent& event)
{
    // The button follows the typed length; the code is never submitted by typing.
    emitState(state().copyWith({.smsCode = event.code}));
    co_return;
}

QCoro::Task<> AuthBloc::_typePassword(const AuthTypePasswordEvent& event)
{
    emitState(state().copyWith({.password = event.password}));
    co_return;
}

QCoro::Task<> AuthBloc::_sendPhoneNumber(const AuthSendPhoneNumberEvent& event)
{
    // Only a cleared number of 12 characters ("998" and nine digits) is sent. A shorter or longer
    // number is ignored and the state does not change.
    if (state().getClearedPhoneNumber().size() != 12) {
        co_return;
    }
    co_await sendPhone(event.l10n);
}

QCoro::Task<> AuthBloc::_resendSmsCode(const AuthResendSmsCodeEvent& event)
{
    // Unlike the first send, this resend makes no length check.
    co_await sendPhone(event.l10n);
}

QCoro::Task<> AuthBloc::sendPhone(AuthLocalizations l10n)
{
    // The reset count is copied before the first await, so a reset made while the request runs is
    // detected afterwards.
    const auto resets = resets_;
    emitState(state().copyWith(
        {.status = AuthStateStatus::loading, .message = pick(l10n, texts::kSendingCode)}));
    const std::string phone = state().getClearedPhoneNumber();
    const ResponseModel reply = co_await AuthUseCase::sendPhoneNumber(phone);
    // A stale handler returns without emitting, which leaves the state of the fresh form
    // untouched.
    if (stale(resets)) {
        co_return;
    }
    if (!reply.success) {
        // The failure message is the localized prefix, a space, and the gateway's error text.
        emitState(state().copyWith({.status = AuthStateStatus::fail,
            .message = pick(l10n, texts::kPhoneSendFailed) + QLatin1Char(' ') + errorText(reply)}));
        co_return;
    }
    // The reset count is checked again after the pause, because a reset can also arrive during it.
    co_await waitAWhile();
    if (stale(resets)) {
        co_return;
    }
    emitState(state().copyWith({.status = AuthStateStatus::smsCode}));
}

QCoro::Task<> AuthBloc::_smsSubmit(const AuthSubmittedSmsCodeEvent& event)
{
    const auto resets = resets_;
    emitState(state().copyWith(
        {.status = AuthStateStatus::loading, .message = pick(event.l10n, texts::kCheckingData)}));
    // Dashes are removed before sending, so a typed "12-34" is sent as "1234".
    QString typed = state().smsCode;
    typed.remove(QLatin1Char('-'));
    const std::string phone = state().getClearedPhoneNumber();
    const std::string code = typed.toStdString();
    const ResponseModel reply = co_await AuthUseCase::sendVerificationCodee(phone, code);
    if (stale(resets)) {
        co_return;
    }
    if (!reply.success) {
        // An incorrect code is recognised by that key in the error text. Its flag lets
        // AuthSubmitOnErrorEvent return to the code step instead of starting a fresh form.
        if (reply.error.message.find("app.otp.incorrect") != std::string::npos) {
            emitState(state().copyWith({.status = AuthStateStatus::fail,
                .message = QStringLiteral("Sms ko'dni noto'g'ri kiritdingiz!!!"),
                .isIncorrectSmsCodeEntered = true}));
        } else {
            emitState(
                state().copyWith({.status = AuthStateStatus::fail, .message = errorText(reply)}));
        }
        co_return;
    }
    co_await waitAWhile();
    if (stale(resets)) {
        co_return;
    }
    emitState(state().copyWith({.status = AuthStateStatus::password}));
}

QCoro::Task<> AuthBloc::_login(const AuthLogInEvent&)
{
    // Passwords shorter than kMinPasswordLength are ignored and the state does not change.
    if (state().password.size() < kMinPasswordLength) {
        co_return;
    }
    const auto resets = resets_;
    emitState(state().copyWith(
        {.status = AuthStateStatus::loading, .message = QStringLiteral("Kuting...")}));
    const std::string password = state().password.toStdString();
    const std::string phone = state().getClearedPhoneNumber();
    // Unlike the verification request, the login sends the code as typed, with any dashes
    // included.
    const std::string code = state().smsCode.toStdString();
    const ResponseModel reply = co_await AuthUseCase::login(password, phone, code);
    if (stale(resets)) {
        co_return;
    }
    if (!reply.success) {
        const QString message = errorText(reply);
        emitState(state().copyWith({.status = AuthStateStatus::fail,
            .message = message,
            .isPasswordWrong = message.contains(QStringLiteral("Неверный логин или пароль"))}));
        co_return;
    }
    co_await waitAWhile();
    if (stale(resets)) {
        co_return;
    }
    // Success hands nothing on here; it queues AuthGetMeEvent, whose handler takes its own reset
    // count.
    add(AuthGetMeEvent {});
}

QCoro::Task<> AuthBloc::_getMe(const AuthGetMeEvent&)
{
    const auto resets = resets_;
    emitState(state().copyWith(
        {.status = AuthStateStatus::loading, .message = QStringLiteral("Getting you...")}));
    const ResponseModel reply = co_await AuthUseCase::getMe();
    if (stale(resets)) {
        co_return;
    }
    if (!reply.success) {
        emitState(state().copyWith({.status = AuthStateStatus::fail, .message = errorText(reply)}));
        co_return;
    }
    co_await waitAWhile();
    if (stale(resets)) {
        co_return;
    }
    // finishReset_ runs only after get-me has succeeded and the pause has passed without a reset.
    // If it throws, the handler stops before the organizations are handed on.
    if (finishReset_) {
        try {
            finishReset_();
        } catch (const std::exception& e) {
            // The storage error is turned into the fail step's text, and any exception not derived
            // from std::exception passes out of the handler.
            emitState(state().copyWith({.status = AuthStateStatus::fail,
                .message = texts::signInNotReset(storageErrorText(e))}));
            co_return;
        }
    }
    // The loading step stays until the page is replaced.
    if (onSignedIn_) {
        auto onSignedIn = onSignedIn_; // the page, and this controller with it, may go
        // The organizations come from sampleOrganizations, not from the get-me reply.
        onSignedIn(sampleOrganizations());
    }
}

QCoro::Task<> AuthBloc::_submitOnError(const AuthSubmitOnErrorEvent&)
{
    // The two flags are checked in this order and cleared on the way back. A failure with neither
    // flag set starts a fresh form through AuthInitialEvent.
    if (state().isIncorrectSmsCodeEntered) {
        emitState(state().copyWith(
            {.status = AuthStateStatus::smsCode, .isIncorrectSmsCodeEntered = false}));
    } else if (state().isPasswordWrong) {
        emitState(
            state().copyWith({.status = AuthStateStatus::password, .isPasswordWrong = false}));
    } else {
        add(AuthInitialEvent {});
    }
    co_return;
}

QCoro::Task<> AuthBloc::_initial(const AuthInitialEvent&)
{
    // Raising resets_ makes every handler that is still awaiting a request or a pause stale.
    ++resets_;
    AuthState fresh = AuthState::initial();
    // form is the only field carried over, and it goes up by one: a value of 3 becomes 4, while
    // every other field returns to its initial value.
    fresh.form = state().form + 1;
    emitState(std::move(fresh));
    co_return;
}

} // namespace zorv
