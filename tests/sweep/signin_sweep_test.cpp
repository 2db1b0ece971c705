// Signing in with every write failed in turn: the working-mode switch, the organization and
// store choice, the cash-box choice and the first download, from a fresh folder to the access
// screen. After each failure the cashier has read why and the screen answers; the till then
// either retries where it stands or is stopped and started again, and in both cases reaches
// the access screen once, with the choices stored together. With every write from one on
// refused, a try on the full disk is told again and stores nothing half; once space is freed
// and the till started again, the sign-in goes on from what the box files kept.
#include "features/authentication/domain/working_mode.h"
#include "features/authentication/presentation/bloc/auth_bloc.h"
#include "features/authentication/presentation/pages/auth_page.h"
#include "features/authentication/presentation/pages/choose_cash_box_page.h"
#include "features/authentication/presentation/pages/choose_organization_page.h"
#include "features/authentication/presentation/widgets/app_choose_field.h"
#include "features/authentication/presentation/widgets/auth_steps.h"
#include "features/authentication/presentation/widgets/entrance_fail_widget.h"
#include "features/authentication/presentation/widgets/switch_working_mode_button.h"
#include "features/common/presentation/widgets/auth_background_widget.h"
#include "features/common/presentation/widgets/buttons/app_black_button.h"
#include "features/common/presentation/widgets/phone_text_field/app_phone_text_field.h"

#include "sweep_till.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <iostream>
#include <ostream>

namespace zorv {
namespace {

using namespace test;
using namespace std::chrono_literals;

void pick(SweepTill& till, AppChooseFieldBase* field, int row)
{
    till->click(field->frame());
    if (field->isOpen() && row < field->rows().size()) {
        till->click(field->rows()[row]);
    }
}

// One step of the sign-in from wherever the till stands: organization 2, store 3, cash box 4.
Step signInStep(SweepTill& till)
{
    till.settle();
    if (till.acknowledge()) {
        return Step::acted;
    }
    if (lastRouteAs<QWidget>(till)
        && lastRouteAs<QWidget>(till)->objectName() == "AccessLevelPage") {
        return Step::done;
    }
    if (auto* page = lastRouteAs<AuthPage>(till)) {
        switch (page->bloc().state().status) {
        case AuthStateStatus::phone:
            till->key(Qt::Key_Return);
            break;
        case AuthStateStatus::smsCode:
            till->key(Qt::Key_Return);
            break;
        case AuthStateStatus::password:
            if (page->passwordStep()->field()->text().isEmpty()) {
                till->typeText(page->passwordStep()->field(), QStringLiteral("secret1"));
            }
            till->key(Qt::Key_Return);
            break;
        case AuthStateStatus::fail:
            till->click(page->mainButton());
            break;
        default:
            till->clock().advance(500ms);
            break;
        }
        till.settle();
        return Step::acted;
    }
    if (auto* page = lastRouteAs<ChooseOrganizationPage>(till)) {
        if (!page->storeField()->hasChoice()) {
            pick(till, page->organizationField(), 2);
            pick(till, page->storeField(), 3);
        }
        till->click(page->nextButton());
        till.settle();
        return Step::acted;
    }
    if (auto* page = lastRouteAs<ChooseCashBoxPage>(till)) {
        if (page->failView()) {
            till->click(page->failView()->retryButton());
        } else if (page->cashBoxField() && !page->cashBoxField()->hasChoice()) {
            pick(till, page->cashBoxField(), 4);
        } else if (page->nextButton()) {
            till->click(page->nextButton());
        } else {
            return Step::stuck;
        }
        till.settle();
        return Step::acted;
    }
    if (lastRouteAs<QWidget>(till) && lastRouteAs<QWidget>(till)->objectName() == "GetDataPage") {
        if (auto* retry = till->find(QStringLiteral("syncRetryButton"))) {
            till->click(retry);
        } else if (auto* detail = till->find(QStringLiteral("syncErrorDetail"))) {
            till->click(detail);
        } else if (auto* back = till->find(QStringLiteral("syncBackButton"))) {
            till->click(back);
        } else {
            till->clock().advance(500ms);
        }
        till.settle();
        return Step::acted;
    }
    return Step::stuck;
}

// Steps until the access screen; whether it came. `afterStep` runs after each step.
bool signInToTheEnd(SweepTill& till, const std::function<void()>& afterStep = {})
{
    for (int i = 0; i < 60; ++i) {
        const Step step = signInStep(till);
        if (step == Step::done) {
            return true;
        }
        if (step == Step::stuck) {
            ADD_FAILURE() << "no step on " << till->topName().toStdString();
            return false;
        }
        if (afterStep) {
            afterStep();
        }
    }
    ADD_FAILURE() << "the sign-in never ended (on " << till->topName().toStdString()
                  << "); shown: " << shownTexts().join(" | ").left(800).toStdString();
    return false;
}

// What a finished sign-in keeps, read from the box files: compared with a run where nothing
// failed.
struct SignedIn {
    bool signedIn = false;
    std::int64_t organization = 0;
    std::string legalName;
    std::int64_t store = 0;
    std::string storeName;
    std::int64_t cashBox = 0;
    std::string cashBoxName;
    std::size_t paymentTypes = 0;
    std::size_t employees = 0;
    std::size_t products = 0;
    std::size_t categories = 0;
    std::size_t clients = 0;

    static SignedIn read()
    {
        return {Pref::getBool(PrefKeys::authentication_bool),
            Pref::getInt(PrefKeys::current_organization_id, -9),
            Pref::getString(PrefKeys::organizationLegalName, "?"),
            Pref::getInt(PrefKeys::current_store_id, -9),
            Pref::getString(PrefKeys::current_store_name, "?"),
            Pref::getInt(PrefKeys::cashBoxId, -9), Pref::getString(PrefKeys::cashBoxName, "?"),
            NuskBoxes::getPaymentTypes().length(), NuskBoxes::getEmployees().length(),
            NuskBoxes::getProducts().length(), NuskBoxes::getCategories().length(),
            NuskBoxes::getClients().length()};
    }
    bool operator==(const SignedIn&) const = default;
};

void PrintTo(const SignedIn& s, std::ostream* os)
{
    *os << "signed in " << s.signedIn << ", organization " << s.organization << " '" << s.legalName
        << "', store " << s.store << " '" << s.storeName << "', cash box " << s.cashBox << " '"
        << s.cashBoxName << "', " << s.paymentTypes << " payment types, " << s.employees
        << " employees, " << s.products << " products, " << s.categories << " categories, "
        << s.clients << " clients";
}

// What a page that was refused its write still holds: the choice it could not store is not
// half stored.
void expectNothingHalfStored(const QString& page)
{
    if (page == QStringLiteral("ChooseOrganizationPage")) {
        EXPECT_EQ(Pref::getInt(PrefKeys::current_organization_id, -9), -1);
        EXPECT_EQ(Pref::getInt(PrefKeys::current_store_id, -9), -1);
        EXPECT_EQ(Pref::getString(PrefKeys::organizationLegalName, "-"), "-");
        EXPECT_EQ(Pref::getString(PrefKeys::current_store_name, "-"), "-");
    }
    if (page == QStringLiteral("ChooseCashBoxPage")) {
        EXPECT_EQ(Pref::getInt(PrefKeys::cashBoxId, -9), -9);
        EXPECT_EQ(Pref::getString(PrefKeys::cashBoxName, "-"), "-");
    }
    if (page != QStringLiteral("AccessLevelPage")) {
        EXPECT_FALSE(Pref::getBool(PrefKeys::authentication_bool));
    }
}

class SigninSweep : public ::testing::TestWithParam<int> { };

TEST_P(SigninSweep, EveryWriteFromTheSignInToTheFirstDownloadIsToldAndTheRetryEndsOnce)
{
    const int language = GetParam();
    WriteSweep sweep;
    SignedIn whole;
    const int n = sweep.count([&](WriteSweep::Run& run) {
        SweepTill till(language, {}, /*signedIn=*/false);
        run.begin();
        ASSERT_TRUE(signInToTheEnd(till));
        run.end();
        till.restart();
        whole = SignedIn::read();
    });
    std::cout << sweep.describe("sign-in to the first download's end") << std::endl;
    ASSERT_GT(n, 3);
    ASSERT_TRUE(whole.signedIn);
    for (const WriteSweep::Fault& fault : sweep.allFaults(n)) {
        SCOPED_TRACE(fault.name() + " of " + sweep.written()[fault.write - 1]);
        sweep.failAt(fault, [&](WriteSweep::Run& run) {
            SweepTill till(language, {}, /*signedIn=*/false);
            run.begin();
            bool checked = false;
            const bool finished = signInToTheEnd(till, [&] {
                if (!run.fired() || checked) {
                    return;
                }
                checked = true;
                till.rest();
                const QString page = till->topName();
                SCOPED_TRACE("on " + page.toStdString());
                const bool finished = page == QStringLiteral("AccessLevelPage");
                EXPECT_TRUE(screenSettled(till.window(), run.error(), true));
                if (!finished) {
                    EXPECT_TRUE(till.syncCauseShown(run.error()))
                        << "never told; shown: " << shownTexts().join(" | ").toStdString();
                }
                expectNothingHalfStored(page);
                if (fault.error == std::errc::no_space_on_device) {
                    till.shot(QStringLiteral("signin_") + page
                        + (fault.lasting ? QStringLiteral("_disk_full") : QString()));
                }
                if (fault.lasting) {
                    if (!finished) {
                        // The disk stays full: the cashier tries again where the till stands,
                        // and is told again.
                        bool toldAgain = false;
                        for (int i = 0; i < 12 && !toldAgain; ++i) {
                            if (signInStep(till) != Step::acted) {
                                break;
                            }
                            till.rest();
                            toldAgain = !till->topIs(QStringLiteral("AccessLevelPage"))
                                && till.syncCauseShown(run.error());
                        }
                        EXPECT_TRUE(toldAgain)
                            << "told again; on " << till->topName().toStdString()
                            << ", shown: " << shownTexts().join(" | ").left(800).toStdString();
                        EXPECT_TRUE(screenSettled(till.window(), run.error(), true));
                        if (till.acknowledge()) {
                            EXPECT_EQ(till.infoDialog(), nullptr) << "told once";
                        }
                        expectNothingHalfStored(till->topName());
                    }
                    // Space is freed and the till started again: it goes on from where the box
                    // files stand.
                    const QString before = till->topName();
                    till.restart();
                    EXPECT_FALSE(run.diskFull());
                    expectNothingHalfStored(before);
                } else if (fault.error == std::errc::io_error) {
                    // Stopped here and started again: it goes on from where the box files
                    // stand.
                    till.restart();
                    expectNothingHalfStored(page);
                }
            });
            run.end();
            EXPECT_TRUE(run.fired());
            EXPECT_TRUE(finished);
            till.restart();
            EXPECT_TRUE(till->topIs(QStringLiteral("AccessLevelPage")));
            EXPECT_EQ(SignedIn::read(), whole);
        });
    }
}

// The working-mode switch: the mode and its address go in one write, the spinner stops, and
// a refusal is told with the mode as it was.
TEST_P(SigninSweep, TheWorkingModeSwitchKeepsTheModeAndItsAddressTogether)
{
    const int language = GetParam();
    const auto flip = [](SweepTill& till) {
        auto* page = lastRouteAs<AuthPage>(till);
        ASSERT_NE(page, nullptr);
        till->click(
            page->workingModeButton()->findChild<QWidget*>(QStringLiteral("workingModeTap")));
        till->clock().advance(1s);
        till.settle();
    };
    const auto agree = [] {
        const std::string mode = Pref::getString(PrefKeys::currentWorkingMode, "dev");
        EXPECT_EQ(Pref::getString(PrefKeys::currentUrl, ""),
            workingModeBaseUrl(mode == "dev" ? WorkingMode::dev : WorkingMode::stage))
            << "the mode and its address disagree";
    };
    WriteSweep sweep;
    const int n = sweep.count([&](WriteSweep::Run& run) {
        SweepTill till(language, {}, false);
        run.begin();
        flip(till);
        EXPECT_EQ(Pref::getString(PrefKeys::currentWorkingMode, ""), "stage");
    });
    std::cout << sweep.describe("working-mode switch") << std::endl;
    for (const WriteSweep::Fault& fault : sweep.allFaults(n)) {
        SCOPED_TRACE(fault.name());
        sweep.failAt(fault, [&](WriteSweep::Run& run) {
            SweepTill till(language, {}, false);
            run.begin();
            flip(till);
            ASSERT_TRUE(run.fired());
            EXPECT_TRUE(screenSettled(till.window(), run.error(), false));
            agree();
            auto* label = till->find<QLabel>(QStringLiteral("workingModeLabel"));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), QStringLiteral("Developer")) << "shows what is stored";
            if (fault.error == std::errc::no_space_on_device) {
                till.shot(QStringLiteral("working_mode_not_saved"));
            }
            EXPECT_TRUE(till.acknowledge());
            if (fault.lasting) {
                // The disk stays full: flipped again, it is told again and shows what is stored.
                flip(till);
                EXPECT_TRUE(screenSettled(till.window(), run.error(), false));
                agree();
                EXPECT_EQ(label->text(), QStringLiteral("Developer"));
                EXPECT_TRUE(till.acknowledge());
            }
            till.restart();
            agree();
            flip(till);
            EXPECT_EQ(Pref::getString(PrefKeys::currentWorkingMode, ""), "stage");
            agree();
        });
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SigninSweep, ::testing::Values(kSweepUzbek, kSweepRussian),
    [](const auto& info) { return sweepLanguageName(info.param).toStdString(); });

} // namespace
} // namespace zorv
