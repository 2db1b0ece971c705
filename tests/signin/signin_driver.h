#pragma once

// Steps of the sign-in page driven the way a cashier does, on a SigninStage.

#include "features/authentication/presentation/bloc/auth_bloc.h"
#include "features/authentication/presentation/pages/auth_page.h"
#include "features/authentication/presentation/pages/choose_organization_page.h"
#include "features/authentication/presentation/widgets/auth_steps.h"
#include "features/common/presentation/widgets/auth_background_widget.h"
#include "features/common/presentation/widgets/buttons/app_black_button.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/phone_text_field/app_phone_text_field.h"

#include "signin_stage.h"

#include <QLineEdit>

namespace zorv::test {

using namespace std::chrono_literals;

inline AuthPage* authPage(const SigninStage& stage)
{
    return stage.top<AuthPage>();
}

inline AuthStateStatus statusOf(const SigninStage& stage)
{
    return authPage(stage)->bloc().state().status;
}

inline QString loadingText(AuthPage* page)
{
    auto* card = page->loadingCard();
    return card ? card->text() : QString();
}

inline QString errorText(AuthPage* page)
{
    auto* error = page->errorWidget();
    return error ? error->text() : QString();
}

// Enter in the phone field with the sample number, and the 500 ms after the reply.
inline void toCodeStep(SigninStage& stage)
{
    key(authPage(stage)->phoneStep()->field(), Qt::Key_Return);
    stage.advance(500ms);
}

inline void toPasswordStep(SigninStage& stage)
{
    toCodeStep(stage);
    key(authPage(stage)->smsCodeStep()->field(), Qt::Key_Return);
    stage.advance(500ms);
}

// The password typed and entered; the log-in reply and its 500 ms.
inline void logIn(SigninStage& stage, const QString& password = QStringLiteral("secret1"))
{
    toPasswordStep(stage);
    auto* field = authPage(stage)->passwordStep()->field();
    type(field, password);
    key(field, Qt::Key_Return);
    stage.advance(500ms);
}

// Up to the organization choice.
inline ChooseOrganizationPage* toOrganizations(SigninStage& stage)
{
    logIn(stage);
    stage.advance(500ms);
    return stage.top<ChooseOrganizationPage>();
}

inline void pressBack(AuthBackgroundWidget* frame)
{
    click(frame->backButton()->button());
}

} // namespace zorv::test
