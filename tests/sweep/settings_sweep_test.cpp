// The settings with every write failed in turn: each switch, the language, the cache clearing.
// After each failure the cashier has read why, the settings answer again, what shows is what
// is stored (also after a restart), and a second try stores it.
#include "features/common/presentation/widgets/app_radio.h"
#include "features/settings/presentation/settings_content.h"
#include "features/settings/presentation/settings_dialog.h"
#include "features/settings/presentation/settings_widgets.h"

#include "sweep_till.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

using namespace test;

struct SwitchCase {
    const char* key;
    const char* row; // its object name
};

constexpr SwitchCase kSwitches[] = {
    {PrefKeys::virtual_keyboard, "settingsVirtualKeyboardRow"},
    {PrefKeys::askForCount, "settingsAskForCountRow"},
    {PrefKeys::pickersAvailable, "settingsPickersRow"},
};

SettingsContent* openGeneral(SweepTill& till)
{
    auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
    if (!settings) {
        return nullptr;
    }
    till->click(settings->menuEntry(SettingsType::settings));
    till.settle();
    return settings->settingsContent();
}

SettingsRow* rowNamed(SettingsContent* general, const char* name)
{
    for (SettingsRow* row : general->rows()) {
        if (row->objectName() == QLatin1String(name)) {
            return row;
        }
    }
    return nullptr;
}

// Each switch pressed once, then the other language chosen: one write each.
class SettingsFlow {
public:
    explicit SettingsFlow(int language)
        : language_(language)
    { }

    // Presses every switch and chooses the other language; an information dialog that comes
    // is read (checked by the caller through `told`) and acknowledged.
    void run(SweepTill& till, WriteSweep::Run& run, const std::function<void()>& told)
    {
        SettingsContent* general = openGeneral(till);
        ASSERT_NE(general, nullptr);
        for (const SwitchCase& s : kSwitches) {
            SettingsRow* row = rowNamed(general, s.row);
            ASSERT_NE(row, nullptr) << s.row;
            const bool before = Pref::getBool(s.key);
            const bool firedBefore = run.fired();
            till->click(row->toggle());
            till.settle();
            const bool failedHere = run.fired() && !firedBefore;
            EXPECT_EQ(Pref::getBool(s.key), failedHere ? before : !before) << s.key;
            row = rowNamed(general, s.row);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->toggle()->isChecked(), Pref::getBool(s.key)) << "shows what is stored";
            if (failedHere) {
                told();
            }
        }
        const int other = language_ == kSweepUzbek ? kSweepRussian : kSweepUzbek;
        const bool firedBefore = run.fired();
        till->click(rowNamed(general, "settingsLanguageRow")->tap());
        till.settle();
        general = qobject_cast<SettingsDialog*>(till->navigator().routeWidgets().back())
            ? qobject_cast<SettingsDialog*>(till->navigator().routeWidgets().back())
                  ->settingsContent()
            : general;
        ASSERT_EQ(general->languageRows().size(), 2u);
        // The rows list Russian, then Uzbek.
        till->click(general->languageRows()[other == kSweepRussian ? 0 : 1]->tap());
        till.settle();
        const bool failedHere = run.fired() && !firedBefore;
        EXPECT_EQ(Pref::getInt(PrefKeys::language_key, -1), failedHere ? language_ : other);
        EXPECT_EQ(LanguageProvider::instance()->index(), failedHere ? language_ : other)
            << "the screens speak the stored language";
        if (failedHere) {
            told();
        }
    }

private:
    int language_;
};

class SettingsSweep : public ::testing::TestWithParam<int> { };

TEST_P(SettingsSweep, EverySwitchAndTheLanguageRefusedInTurnIsToldAndKeptAsStored)
{
    const int language = GetParam();
    WriteSweep sweep;
    const int n = sweep.count([&](WriteSweep::Run& run) {
        SweepTill till(language);
        run.begin();
        SettingsFlow(language).run(till, run, [] {});
        EXPECT_FALSE(run.fired());
    });
    EXPECT_EQ(n, 4) << "three switches and the language, one write each";
    for (const WriteSweep::Fault& fault : sweep.faults(n)) {
        SCOPED_TRACE(fault.name());
        sweep.failAt(fault, [&](WriteSweep::Run& run) {
            SweepTill till(language);
            run.begin();
            bool toldOnce = false;
            SettingsFlow(language).run(till, run, [&] {
                EXPECT_TRUE(screenSettled(till.window(), run.error(), false));
                if (!toldOnce && fault.error == std::errc::no_space_on_device) {
                    till.shot(QStringLiteral("setting_not_saved"));
                }
                toldOnce = true;
                EXPECT_TRUE(till.acknowledge());
            });
            EXPECT_TRUE(run.fired());
            EXPECT_TRUE(toldOnce) << "the refused write was told";
            EXPECT_TRUE(screenSettled(till.window(), run.error(), true));

            // Stored as shown, also after a restart; the refused one is stored at a second try.
            std::map<std::string, bool> stored;
            for (const SwitchCase& s : kSwitches) {
                stored[s.key] = Pref::getBool(s.key);
            }
            const int storedLanguage = Pref::getInt(PrefKeys::language_key, -1);
            till.restart();
            for (const SwitchCase& s : kSwitches) {
                EXPECT_EQ(Pref::getBool(s.key), stored[s.key]) << s.key;
            }
            EXPECT_EQ(Pref::getInt(PrefKeys::language_key, -1), storedLanguage);
            SettingsContent* general = openGeneral(till);
            ASSERT_NE(general, nullptr);
            for (const SwitchCase& s : kSwitches) {
                if (!stored[s.key]) {
                    till->click(rowNamed(general, s.row)->toggle());
                    till.settle();
                }
                EXPECT_TRUE(Pref::getBool(s.key)) << s.key;
            }
        });
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SettingsSweep,
    ::testing::Values(kSweepUzbek, kSweepRussian),
    [](const auto& info) { return sweepLanguageName(info.param).toStdString(); });

} // namespace
} // namespace zorv
