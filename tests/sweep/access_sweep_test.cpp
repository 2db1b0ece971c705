// The access screen with every write failed in turn: the PIN for each access level, and the
// opening of a shift from the PIN for selling. After each failure the cashier has read why, the
// pad or keypad answers again, and pressing on reaches the level once; a restart on the same
// folder starts at the access screen with what was stored. With every write from one on
// refused, a try on the full disk is told again, and once space is freed and the till started
// again the level is reached with the back office asked to open one shift only.
#include "app/api/api_provider.h"
#include "features/access_level/domain/access_pin.h"
#include "features/access_level/presentation/access_level_page.h"
#include "features/access_level/presentation/widgets/access_level.h"
#include "features/access_level/presentation/widgets/pin_code_level.h"
#include "features/common/presentation/widgets/buttons/app_black_button.h"
#include "features/shift/presentation/widgets/open_shift_level.h"
#include "features/shift/presentation/widgets/shift_keyboard_widget.h"

#include "sweep_till.h"

#include <gtest/gtest.h>

#include <iostream>

namespace zorv {
namespace {

using namespace test;
using namespace std::chrono_literals;

struct LevelCase {
    const char* name;
    AccessLevelEnum level;
    bool shiftOpen;
    const char* arrival; // the route the level leads to
};

constexpr LevelCase kLevels[] = {
    {"sell", AccessLevelEnum::sell, true, "SellPage"},
    {"x", AccessLevelEnum::x, true, "ReportPage"},
    {"z", AccessLevelEnum::z, true, "ReportPage"},
    {"settings", AccessLevelEnum::settings, false, "SettingsDialog"},
    {"open shift", AccessLevelEnum::sell, false, "SellPage"},
};

void seedShift(bool open)
{
    if (open) {
        Pref::setBool(PrefKeys::shift_opened, true);
        Pref::setString(PrefKeys::currentShiftOpenedByWhom, "Employee name ");
        Pref::setInt(PrefKeys::curents_shift_key, 41);
    }
}

template <class W> W* shown(SweepTill& till)
{
    for (W* w : till.window()->findChildren<W*>()) {
        if (sweepShown(w)) {
            return w;
        }
    }
    return nullptr;
}

// One step from wherever the till stands towards the level.
Step accessStep(SweepTill& till, const LevelCase& c)
{
    till.settle();
    if (till.acknowledge()) {
        return Step::acted;
    }
    if (till->topIs(QString::fromLatin1(c.arrival))) {
        return Step::done;
    }
    if (!till->topIs(QStringLiteral("AccessLevelPage"))) {
        return Step::stuck;
    }
    if (auto* keypad = shown<OpenShiftLevel>(till)) {
        if (keypad->failureMessage() && sweepShown(keypad->failureMessage())) {
            // Told why; the way on is back to the menu and the level again.
            auto* page = qobject_cast<AccessLevelPage*>(till->top());
            if (!page) {
                return Step::stuck;
            }
            till->click(page->backButton()->button());
            return Step::acted;
        }
        if (!keypad->showsKeys()) {
            till->clock().advance(500ms);
            return keypad->showsBusy() ? Step::acted : Step::stuck;
        }
        if (keypad->display()->shownAmount() == QStringLiteral("0 uzs")) {
            till->typeDigits(QStringLiteral("700"), ShiftKeyboardWidget::kGuardMs);
        }
        till->click(keypad->openButton());
        return Step::acted;
    }
    if (auto* pad = shown<PinCodeLevel>(till)) {
        if (!pad->showsKeys()) {
            return Step::stuck;
        }
        till->typeDigits(QString::fromStdString(accessPin()));
        return Step::acted;
    }
    if (auto* menu = shown<AccessLevel>(till)) {
        till->click(menu->button(c.level));
        return Step::acted;
    }
    return Step::stuck;
}

bool toTheLevel(SweepTill& till, const LevelCase& c, const std::function<void()>& afterStep = {})
{
    for (int i = 0; i < 30; ++i) {
        const Step step = accessStep(till, c);
        if (step == Step::done) {
            return true;
        }
        if (step == Step::stuck) {
            ADD_FAILURE() << "no step on " << till->topName().toStdString()
                          << "; shown: " << shownTexts().join(" | ").left(600).toStdString();
            return false;
        }
        if (afterStep) {
            afterStep();
        }
    }
    ADD_FAILURE() << "never reached " << c.arrival;
    return false;
}

// What the level leaves stored, read after a restart.
struct Stored {
    std::string cashier;
    std::int64_t cashierId = 0;
    bool shiftOpened = false;
    std::int64_t startedAmount = 0;
    bool operator==(const Stored&) const = default;
    static Stored read()
    {
        return {Pref::getString(PrefKeys::current_cashier_name, "?"),
            Pref::getInt(PrefKeys::current_cashier_id, -9), Pref::getBool(PrefKeys::shift_opened),
            Pref::getInt(PrefKeys::currentShiftStartedAmount, -9)};
    }
};

void PrintTo(const Stored& s, std::ostream* os)
{
    *os << "cashier '" << s.cashier << "' " << s.cashierId << ", shift opened " << s.shiftOpened
        << " with " << s.startedAmount;
}

// The back office: it opens every shift it is asked to and counts the openings.
class ShiftOpeningBackOffice final : public ApiBackend {
public:
    QCoro::Task<ResponseModel> get(std::string) override
    {
        co_return ResponseModel::successReply();
    }
    QCoro::Task<ResponseModel> patch(std::string, Json) override
    {
        co_return ResponseModel::successReply();
    }
    QCoro::Task<ResponseModel> post(std::string path, Json) override
    {
        openings += path == "/shifts/open" ? 1 : 0;
        co_return ResponseModel::successReply();
    }
    int openings = 0;
};

// Whether reaching the level opens a shift first.
bool opensShift(const LevelCase& c)
{
    return !c.shiftOpen && c.level != AccessLevelEnum::settings;
}

// How many information dialogs are open: a refusal is told once.
int accessMessagesOpen(SweepTill& till)
{
    int open = 0;
    for (QWidget* route : till->navigator().routeWidgets()) {
        open += qobject_cast<AppInfoDialog*>(route) != nullptr ? 1 : 0;
    }
    return open;
}

// Under the message, the access screen with its way back to the menu.
void expectAccessWayBack(SweepTill& till)
{
    AccessLevelPage* page = nullptr;
    for (QWidget* route : till->navigator().routeWidgets()) {
        if (auto* p = qobject_cast<AccessLevelPage*>(route)) {
            page = p;
        }
    }
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(sweepShown(page->backButton()->button())) << "a way back to the menu";
}

class AccessSweep : public ::testing::TestWithParam<int> { };

TEST_P(AccessSweep, EachLevelsPinAndTheShiftOpeningRefusedInTurnAreToldAndAnsweredAgain)
{
    const int language = GetParam();
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE(c.name);
        WriteSweep sweep;
        Stored whole;
        const int n = sweep.count([&](WriteSweep::Run& run) {
            ShiftOpeningBackOffice office;
            ScopedApiBackend scoped(office);
            SweepTill till(language, [&] { seedShift(c.shiftOpen); });
            run.begin();
            ASSERT_TRUE(toTheLevel(till, c));
            run.end();
            till.restart();
            whole = Stored::read();
            EXPECT_EQ(office.openings, opensShift(c) ? 1 : 0);
        });
        std::cout << sweep.describe(std::string("access level ") + c.name) << std::endl;
        ASSERT_GT(n, 0);
        for (const WriteSweep::Fault& fault : sweep.allFaults(n)) {
            SCOPED_TRACE(fault.name() + " of " + sweep.written()[fault.write - 1]);
            sweep.failAt(fault, [&](WriteSweep::Run& run) {
                ShiftOpeningBackOffice office;
                ScopedApiBackend scoped(office);
                SweepTill till(language, [&] { seedShift(c.shiftOpen); });
                run.begin();
                bool checked = false;
                const bool reached = toTheLevel(till, c, [&] {
                    if (!run.fired() || checked) {
                        return;
                    }
                    checked = true;
                    till.rest();
                    const bool finished = till->topIs(QString::fromLatin1(c.arrival));
                    EXPECT_TRUE(screenSettled(till.window(), run.error(), finished));
                    if (!finished) {
                        expectAccessWayBack(till);
                    }
                    if (fault.error == std::errc::no_space_on_device && fault.write == 1) {
                        till.shot(QStringLiteral("access_")
                            + QString::fromLatin1(c.name).replace(' ', '_')
                            + (fault.lasting ? QStringLiteral("_disk_full") : QString()));
                    }
                    if (!fault.lasting || finished) {
                        return;
                    }
                    // The disk stays full: the cashier tries again, is told again, and the
                    // screen answers again.
                    bool toldAgain = false;
                    for (int i = 0; i < 12 && !toldAgain; ++i) {
                        if (accessStep(till, c) != Step::acted) {
                            break;
                        }
                        till.settle();
                        toldAgain = causeShown(run.error());
                    }
                    till.rest();
                    EXPECT_LE(accessMessagesOpen(till), 1) << "told once";
                    EXPECT_TRUE(toldAgain) << "the retry is told again; shown: "
                                           << shownTexts().join(" | ").left(600).toStdString();
                    EXPECT_FALSE(till->topIs(QString::fromLatin1(c.arrival)));
                    EXPECT_TRUE(screenSettled(till.window(), run.error(), false));
                    expectAccessWayBack(till);
                    // Space is freed and the till started again; it goes on from there.
                    till.restart();
                    EXPECT_FALSE(run.diskFull());
                });
                run.end();
                EXPECT_TRUE(run.fired());
                EXPECT_TRUE(reached);
                till.restart();
                EXPECT_EQ(Stored::read(), whole);
                EXPECT_EQ(office.openings, opensShift(c) ? 1 : 0)
                    << "the back office opens one shift";
            });
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, AccessSweep, ::testing::Values(kSweepUzbek, kSweepRussian),
    [](const auto& info) { return sweepLanguageName(info.param).toStdString(); });

} // namespace
} // namespace zorv
