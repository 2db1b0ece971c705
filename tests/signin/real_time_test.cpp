// The sign-in with the system clock: the splash, the 500 ms pauses after each reply and the
// countdown take their real time; every wait is for a condition, with a generous bound.
#include "features/authentication/presentation/widgets/resend_code_button.h"

#include "signin_driver.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

using namespace test;

TEST(SignInInRealTime, ReachesTheOrganizationChoiceAfterTheRealPauses)
{
    SigninStage stage({kUzbek, kScreens[0]}, /*realTime=*/true);
    ASSERT_EQ(stage.pageNames(), QStringList {"AuthPage"});
    auto* page = authPage(stage);

    key(page->phoneStep()->field(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return statusOf(stage) == AuthStateStatus::smsCode; }, 10000));
    auto* resend = page->smsCodeStep()->resendButton();
    ASSERT_TRUE(waitUntil([&] { return resend->secondsLeft() < 60; }, 10000));
    EXPECT_TRUE(resend->countdownText().startsWith(QStringLiteral("00:5")));

    key(page->smsCodeStep()->field(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return statusOf(stage) == AuthStateStatus::password; }, 10000));
    type(page->passwordStep()->field(), QStringLiteral("secret1"));
    key(page->passwordStep()->field(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil(
        [&] { return stage.pageNames() == QStringList {"ChooseOrganizationPage"}; }, 10000));
}

} // namespace
} // namespace zorv
