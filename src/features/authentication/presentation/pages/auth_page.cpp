/*
 * Shows the sign-in form driven by AuthBloc. Every step widget is made once, and each new state
 * goes through render. render refills and shows the steps only when the status, message or form
 * changed, then updates the back action and the main button, and moves the focus on a new status.
 * Field edits go to the bloc as typing events carrying their whole text, and Enter or the main
 * button sends the event for the current status. The localized texts are a shared set that is
 * replaced on a language change and handed to the events that need it.
 */
#include "features/authentication/presentation/pages/auth_page.h"

#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "features/authentication/domain/sign_in_reset.h"
#include "features/authentication/presentation/bloc/auth_bloc.h"
#include "features/authentication/presentation/pages/choose_organization_page.h"
#include "features/authentication/presentation/widgets/auth_steps.h"
#include "features/authentication/presentation/widgets/resend_code_button.h"
#include "features/authentication/presentation/widgets/switch_working_mode_button.h"
#include "features/common/presentation/widgets/auth_background_widget.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/phone_text_field/app_phone_text_field.h"
#include "l10n/app_localizations.h"

#include <QLineEdit>
#include <QLoggingCategory>
#include <QVBoxLayout>

namespace zorv {

namespace {

Q_LOGGING_CATEGORY(lcSignIn, "zorv.signin", QtInfoMsg)

// The previous sign-in's reset, written as the page opens; whether it is still to be written.
std::shared_ptr<bool> resetSignInPreferences()
{
    // Starts false; only a failed write sets it.
    auto pending = std::make_shared<bool>(false);
    try {
        SignInReset::write();
    } catch (const std::exception& e) {
        // The page opens all the same: the sign-in writes it again before it goes on.
        qCWarning(lcSignIn, "The previous sign-in could not be reset: %s", e.what());
        *pending = true;
    }
    return pending;
}

AuthLocalizations currentLocalizations()
{
    // Without a language provider, the Russian texts are used.
    const QLocale locale = LanguageProvider::instance() ? LanguageProvider::instance()->locale()
                                                        : QLocale(QStringLiteral("ru"));
    return AuthLocalizations(lookupAppLocalizations(locale));
}

} // namespace

AuthPage::AuthPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AuthPage"));
    // The flag is shared with the bloc's second callback below, which writes the reset again while
    // it is still due and clears the flag only after a write that returns.
    const std::shared_ptr<bool> resetPending = resetSignInPreferences();
    // l10n_ must be set before the first render, which reads *l10n_ for the button title.
    refreshLocalizations();

    bloc_ = std::make_shared<AuthBloc>(
        [](std::vector<OrganizationModel> organizations) {
            // The organization choice takes this page's place in the navigation.
            AppNavigation::pushReplacement(new ChooseOrganizationPage(std::move(organizations)));
        },
        [resetPending] {
            if (*resetPending) {
                SignInReset::write();
                *resetPending = false;
            }
        });

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    stepArea_ = new QWidget;
    stepArea_->setObjectName(QStringLiteral("authStepArea"));
    auto* steps = new QVBoxLayout(stepArea_);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(vPx(16));
    // buildSteps reads bloc_->state(), so the bloc has to exist first.
    buildSteps(steps);
    column->addWidget(stepArea_);
    column->addSpacing(vPx(20));
    mainButton_ = new AppButton(AppButtonParams {.onTap = [this] { pressMainButton(); }});
    mainButton_->setObjectName(QStringLiteral("authMainButton"));
    column->addWidget(mainButton_);

    switch_ = new SwitchWorkingModeButton;
    frame_ = new AuthBackgroundWidget(content, {}, switch_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);

    bloc_->listen(this, [this](const AuthState& state) { render(state); });
    if (auto* language = LanguageProvider::instance()) {
        connect(language, &LanguageProvider::changed, this, [this] {
            refreshLocalizations();
            // The steps stay, so the code step's resend countdown runs on and the fields keep
            // their text and focus; each follows the language itself.
            render(bloc_->state());
        });
    }
    // built_ is still empty here, so this first render shows the steps of the initial state and
    // focuses its field.
    render(bloc_->state());
}

AuthPage::~AuthPage()
{
    bloc_->close();
}

void AuthPage::refreshLocalizations()
{
    l10n_ = currentLocalizations();
}

void AuthPage::buildSteps(QVBoxLayout* steps)
{
    const AuthState& state = bloc_->state();
    error_ = new AuthErrorWidget(state.message);
    loading_ = new AuthLoadingCard(state.message);
    phoneStep_ = new PhoneStep(
        state.phoneNumber, state.status == AuthStateStatus::phone,
        [this](const QString& number) { bloc_->add(AuthTypePhoneNumberEvent {number}); },
        [this] { submitFrom(phoneStep_->field()); });
    smsStep_ = new SmsCodeStep(
        state.smsCode,
        [this](const QString& code) {
            // l10n_ is read when the code is typed, so the event carries the language shown at
            // that moment.
            bloc_->add(AuthTypeSmsCodeEvent {l10n_, code});
        },
        [this] { submitFrom(smsStep_->field()); },
        [this] { bloc_->add(AuthResendSmsCodeEvent {l10n_}); });
    passwordStep_ = new PasswordStep(
        state.password,
        [this](const QString& password) { bloc_->add(AuthTypePasswordEvent {password}); },
        [this] { submitFrom(passwordStep_->field()); });
    for (QWidget* step :
        std::initializer_list<QWidget*> {error_, loading_, phoneStep_, smsStep_, passwordStep_}) {
        // All steps start hidden; render shows the ones the status needs.
        step->hide();
        steps->addWidget(step);
    }
}

void AuthPage::render(const AuthState& state)
{
    // A new status, message or form puts the state's texts in the fields; between those the
    // fields hold what the cashier typed, which the state already follows.
    const bool refill = !built_ || built_->status != state.status
        || built_->message != state.message || built_->form != state.form;
    // The focus moves only on a new step, so a change of message or form leaves it where the
    // cashier is.
    const bool statusChanged = !built_ || built_->status != state.status;
    if (refill) {
        showSteps(state);
    }
    // Stored after the comparison, so the next state is measured against this one. For example,
    // typing one more digit keeps the status, message and form, so only the button is updated.
    built_ = state;
    if (state.status == AuthStateStatus::phone) {
        frame_->setOnBack({});
    } else {
        // On every step but the phone one, back resets the form through AuthInitialEvent.
        frame_->setOnBack([this] { bloc_->add(AuthInitialEvent {}); });
    }
    updateButton(state);
    if (statusChanged) {
        focusStep(state.status);
    }
}

void AuthPage::showSteps(const AuthState& state)
{
    // Every step is made once and shown by status, so the field or the link the cashier is on
    // stays the same object for a screen reader through the loading and the failure between
    // two steps, and through a change of language.
    const auto refill = [](QLineEdit* field, const QString& text) {
        // Only a different text is written, so an unchanged field keeps its cursor and selection.
        if (field->text() != text) {
            field->setText(text);
        }
    };
    const bool fail = state.status == AuthStateStatus::fail;
    const bool loading = state.status == AuthStateStatus::loading;
    error_->setMessage(state.message);
    error_->setVisible(fail);
    loading_->setMessage(state.message);
    loading_->setVisible(loading);

    // Failure and loading hide every field; through isShow, the phone field also stays visible on
    // the code step.
    const bool phone = !fail && !loading && state.isShow(AuthStateStatus::phone);
    // The phone field is marked active only on its own step, even though it is also shown on the
    // code step.
    phoneStep_->setActive(state.status == AuthStateStatus::phone);
    refill(phoneStep_->field(), state.phoneNumber);
    phoneStep_->setVisible(phone);

    const bool code = !fail && !loading && state.isShow(AuthStateStatus::smsCode);
    refill(smsStep_->field(), state.smsCode);
    // Tested before setVisible, so the countdown restarts only when the step comes into view, not
    // on every refill.
    if (code && smsStep_->isHidden()) {
        // Every return to the code step starts a fresh countdown.
        smsStep_->resendButton()->restart();
    }
    smsStep_->setVisible(code);

    const bool password = !fail && !loading && state.isShow(AuthStateStatus::password);
    refill(passwordStep_->field(), state.password);
    if (password && passwordStep_->isHidden()) {
        // obscure() is likewise called only when the password step comes into view, not on
        // refills.
        passwordStep_->obscure();
    }
    passwordStep_->setVisible(password);
}

void AuthPage::updateButton(const AuthState& state)
{
    mainButton_->setLabel(state.getButtonTitle(*l10n_));
    mainButton_->setAccessibleName(state.getButtonTitle(*l10n_));
    mainButton_->tap()->setAccessibleName(state.getButtonTitle(*l10n_));
    // During loading, the button shows its busy state with no title, and getButtonEnabled keeps it
    // off.
    mainButton_->setLoading(state.status == AuthStateStatus::loading);
    mainButton_->setButtonDisabled(!state.getButtonEnabled());
}

void AuthPage::focusStep(AuthStateStatus status)
{
    // Loading and failure have no field, so nothing takes the focus then.
    QLineEdit* field = nullptr;
    if (status == AuthStateStatus::phone) {
        field = phoneStep_->field();
    } else if (status == AuthStateStatus::smsCode) {
        field = smsStep_->field();
    } else if (status == AuthStateStatus::password) {
        field = passwordStep_->field();
    }
    if (field) {
        field->setFocus(Qt::OtherFocusReason);
    }
}

void AuthPage::submitFrom(QLineEdit* field)
{
    const AuthState& state = bloc_->state();
    // Enter with an incomplete entry sends nothing and keeps the cursor in the field.
    if (!state.getButtonEnabled()) {
        if (field) {
            field->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    pressMainButton();
}

void AuthPage::pressMainButton()
{
    // Tested against the current text, not the rebuild before it: a code that lost a digit
    // since is not sent.
    const AuthState& state = bloc_->state();
    // A press while a request runs sends nothing.
    if (state.status == AuthStateStatus::loading || !state.getButtonEnabled()) {
        return;
    }
    switch (state.status) {
    case AuthStateStatus::phone:
        bloc_->add(AuthSendPhoneNumberEvent {l10n_});
        break;
    case AuthStateStatus::smsCode:
        bloc_->add(AuthSubmittedSmsCodeEvent {l10n_});
        break;
    case AuthStateStatus::password:
        bloc_->add(AuthLogInEvent {});
        break;
    // On the failure step, the button is the retry.
    case AuthStateStatus::fail:
        bloc_->add(AuthSubmitOnErrorEvent {});
        break;
    case AuthStateStatus::loading:
        break;
    }
}

} // namespace zorv
