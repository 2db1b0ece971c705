#pragma once

#include "features/authentication/presentation/bloc/auth_event.h"
#include "features/authentication/presentation/bloc/auth_state.h"
#include "features/authentication/presentation/widgets/auth_steps.h"

#include <QWidget>

#include <memory>

class QLineEdit;
class QVBoxLayout;

namespace zorv {

class AppButton;
class AuthBackgroundWidget;
class AuthBloc;
class SwitchWorkingModeButton;

// The sign-in page: one step of AuthBloc at a time (phone number, code with the resend link,
// password, loading, failure) above one main button, in the sign-in frame. On the phone step
// the frame's corner holds the working-mode switch, on every other step a back button that
// resets the form. When it opens it resets the sign-in's preferences (organization and store
// ids to -1, the header token and the sync times to empty text); a successful get-me replaces
// it by the organization choice.
class AuthPage : public QWidget {
    Q_OBJECT

public:
    explicit AuthPage(QWidget* parent = nullptr);
    ~AuthPage() override;

    AuthBloc& bloc() const { return *bloc_; }
    AuthBackgroundWidget* frame() const { return frame_; }
    AppButton* mainButton() const { return mainButton_; }
    SwitchWorkingModeButton* workingModeButton() const { return switch_; }
    // The steps shown now; null when not shown. Each is made once, with the page.
    PhoneStep* phoneStep() const { return shown(phoneStep_); }
    SmsCodeStep* smsCodeStep() const { return shown(smsStep_); }
    PasswordStep* passwordStep() const { return shown(passwordStep_); }
    AuthLoadingCard* loadingCard() const { return shown(loading_); }
    AuthErrorWidget* errorWidget() const { return shown(error_); }
    QWidget* stepArea() const { return stepArea_; }

private:
    template <class Step> static Step* shown(Step* step)
    {
        return step->isHidden() ? nullptr : step;
    }
    void buildSteps(QVBoxLayout* steps);
    void render(const AuthState& state);
    void showSteps(const AuthState& state);
    void updateButton(const AuthState& state);
    void focusStep(AuthStateStatus status);
    void pressMainButton();
    // Enter in a step's field: the button's event when it may be pressed, else the focus
    // goes back to the field.
    void submitFrom(QLineEdit* field);
    void refreshLocalizations();

    std::shared_ptr<AuthBloc> bloc_;
    AuthLocalizations l10n_;
    AuthBackgroundWidget* frame_;
    SwitchWorkingModeButton* switch_;
    QWidget* stepArea_;
    AppButton* mainButton_;
    AuthErrorWidget* error_ = nullptr;
    AuthLoadingCard* loading_ = nullptr;
    PhoneStep* phoneStep_ = nullptr;
    SmsCodeStep* smsStep_ = nullptr;
    PasswordStep* passwordStep_ = nullptr;
    // The state the step area last showed.
    std::optional<AuthState> built_;
};

} // namespace zorv
