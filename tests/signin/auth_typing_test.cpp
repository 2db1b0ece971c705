// The sign-in controller keeps what the fields send: the typed number, code and password live
// in its state, and the button and the requests read them from there.

#include "features/authentication/presentation/bloc/auth_bloc.h"

#include <gtest/gtest.h>

#include <memory>

namespace zorv {
namespace {

// The controller is shared across the cases, so each typed text replaces the one before it rather
// than adding to it. The cases show the cleared number as 998 followed by the typed digits. For
// example, "(97) 700-11-22" gives 998 + 977001122, twelve digits, which turns the button on, while
// one digit fewer gives eleven, which leaves it off.
TEST(SignInController, TheTypedNumberDecidesTheButtonAndAnIncompleteOneIsNotSent)
{
    auto bloc = std::make_shared<AuthBloc>();
    const struct {
        const char* typed;
        const char* cleared;
        bool enabled;
    } cases[] = {
        {"(97) 700-11-2", "99897700112", false},
        {"(97) 700-11-22", "998977001122", true},
        {"", "998", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        bloc->add(AuthTypePhoneNumberEvent {QString::fromUtf8(c.typed)});
        EXPECT_EQ(bloc->state().phoneNumber, QString::fromUtf8(c.typed));
        EXPECT_EQ(bloc->state().getClearedPhoneNumber(), c.cleared);
        EXPECT_EQ(bloc->state().getButtonEnabled(), c.enabled);
    }
    // The last case left the field empty, so the state holds only the bare prefix when the send is
    // added.
    bloc->add(AuthSendPhoneNumberEvent {});
    EXPECT_EQ(bloc->state().status, AuthStateStatus::phone) << "nothing is sent for 998 alone";
    bloc->close();
}

TEST(SignInController, TheCodeAndPasswordStepsFollowTheirTypedTexts)
{
    const struct {
        AuthStateStatus step;
        const char* code;
        const char* password;
        bool enabled;
    } cases[] = {
        {AuthStateStatus::smsCode, "70528", "", false},
        {AuthStateStatus::smsCode, "705284", "", true},
        {AuthStateStatus::password, "705284", "", false},
        {AuthStateStatus::password, "705284", "s", true},
    };
    for (const auto& c : cases) {
        // Each case gets a new controller, so a code or password typed in one case is never read
        // by the next.
        auto bloc = std::make_shared<AuthBloc>();
        // The first argument is passed as nullptr; only the typed code is being set here.
        bloc->add(AuthTypeSmsCodeEvent {nullptr, QString::fromUtf8(c.code)});
        bloc->add(AuthTypePasswordEvent {QString::fromUtf8(c.password)});
        AuthState shown = bloc->state();
        EXPECT_EQ(shown.smsCode, QString::fromUtf8(c.code));
        EXPECT_EQ(shown.password, QString::fromUtf8(c.password));
        // The step is set on a copy, so the button rule of the smsCode and password steps is
        // checked without driving the controller there. By these cases, the code step turns the
        // button on at six characters (70528 off, 705284 on), and the password step also needs a
        // non-empty password.
        shown.status = c.step;
        EXPECT_EQ(shown.getButtonEnabled(), c.enabled) << c.code << " / " << c.password;
        // Fewer than six characters never start the log-in.
        bloc->add(AuthLogInEvent {});
        EXPECT_EQ(bloc->state().status, AuthStateStatus::phone);
        bloc->close();
    }
}

TEST(SignInController, AFreshFormBringsBackTheSampleTextsAsANewForm)
{
    auto bloc = std::make_shared<AuthBloc>();
    // The form number tells one set of fields from the next: typing leaves it as it is, and the
    // initial event below replaces it.
    const std::uint64_t first = bloc->state().form;
    EXPECT_EQ(bloc->state().phoneNumber, QStringLiteral("(90) 123-45-67"));
    EXPECT_EQ(bloc->state().smsCode, QStringLiteral("705284"));
    bloc->add(AuthTypePhoneNumberEvent {QStringLiteral("(97) 700-11-22")});
    bloc->add(AuthTypePasswordEvent {QStringLiteral("secret1")});
    EXPECT_EQ(bloc->state().form, first) << "typing keeps the form";

    // The initial event puts back the sample number, empties the password and issues a new form
    // number.
    bloc->add(AuthInitialEvent {});
    EXPECT_EQ(bloc->state().phoneNumber, QStringLiteral("(90) 123-45-67"));
    EXPECT_TRUE(bloc->state().password.isEmpty());
    EXPECT_NE(bloc->state().form, first) << "the page puts the texts in new fields";
    bloc->close();
}

} // namespace
} // namespace zorv
