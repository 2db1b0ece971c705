// The settings with every write failed in turn: each switch, the language, the cache clearing.
// After each failure the cashier has read why, the settings answer again, what shows is what
// is stored (also after a restart), and a second try stores it. With every write from one on
// refused, each press on the full disk is told again and changes nothing; once space is freed
// and the till started again, each is stored at the next try.
#include "features/common/presentation/widgets/app_radio.h"
#include "features/common/presentation/widgets/buttons/app_add_new_button.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/confirmation_dialog/confirmation_dialog.h"
#include "features/finance/data/models/finance_operation_model.h"
#include "features/printing/data/models/printer_model.h"
#include "features/printing/domain/print_service/print_service.h"
#include "features/printing/presentation/printers_content.h"
#include "features/settings/presentation/settings_content.h"
#include "features/settings/presentation/settings_dialog.h"
#include "features/settings/presentation/settings_widgets.h"

#include "support/faulty_box_files.h"

#include "sweep_till.h"

#include <gtest/gtest.h>

#include <iostream>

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

// Whether the write of the step just taken was refused: the fault fired at it, or the disk a
// lasting fault filled before it refuses every write still.
bool refusedSince(const WriteSweep::Run& run, bool firedBefore)
{
    return run.fired() && (!firedBefore || run.diskFull());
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
            const bool failedHere = refusedSince(run, firedBefore);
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
        const bool failedHere = refusedSince(run, firedBefore);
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
    for (const WriteSweep::Fault& fault : sweep.allFaults(n)) {
        SCOPED_TRACE(fault.name());
        sweep.failAt(fault, [&](WriteSweep::Run& run) {
            SweepTill till(language);
            run.begin();
            int told = 0;
            const auto tell = [&] {
                EXPECT_TRUE(screenSettled(till.window(), run.error(), false));
                if (told == 0 && fault.error == std::errc::no_space_on_device) {
                    till.shot(fault.lasting ? QStringLiteral("setting_not_saved_disk_full")
                                            : QStringLiteral("setting_not_saved"));
                }
                ++told;
                EXPECT_TRUE(till.acknowledge());
                EXPECT_EQ(till.infoDialog(), nullptr) << "told once";
            };
            SettingsFlow(language).run(till, run, tell);
            EXPECT_TRUE(run.fired());
            // Told at the refused press, and on a full disk at each press after it.
            EXPECT_EQ(told, fault.lasting ? 4 - fault.write + 1 : 1) << "each refusal told";
            EXPECT_TRUE(screenSettled(till.window(), run.error(), true));
            if (fault.lasting) {
                // The disk stays full: the cashier presses everything again, and each press is
                // refused and told again, the settings showing what is stored.
                told = 0;
                SettingsFlow(language).run(till, run, tell);
                EXPECT_EQ(told, 4);
                EXPECT_TRUE(screenSettled(till.window(), run.error(), true));
            }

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

// Something in every box the clearing empties, and a finance operation it keeps.
void seedBoxes()
{
    NuskBoxes::getPrinters().add(PrinterModel("Kassa", "ipp://x", "", "", "", 80));
    NuskBoxes::getFinanceOperations().add(FinanceOperationModel {});
    NuskBoxes::getProducts().put(store::Key(std::int64_t {1}), ProductModel {}.getMock(1));
    Pref::setBool(PrefKeys::askForCount, true);
}

ConfirmationDialog* question(SweepTill& till)
{
    const auto routes = till->navigator().routeWidgets();
    for (QWidget* route : routes) {
        if (auto* q = qobject_cast<ConfirmationDialog*>(route)) {
            return q;
        }
    }
    return nullptr;
}

// The clearing asked for from the settings (those shown, or opened now) and confirmed.
void clearFromTheSettings(SweepTill& till, SettingsDialog* shown = nullptr)
{
    SettingsContent* general = shown ? shown->settingsContent() : openGeneral(till);
    ASSERT_NE(general, nullptr);
    till->click(rowNamed(general, "settingsClearCacheRow")->tap());
    till.settle();
    ConfirmationDialog* q = question(till);
    ASSERT_NE(q, nullptr);
    till->click(q->confirmButton());
    till.settle();
}

TEST_P(SettingsSweep, ACacheClearingRefusedAtAnyBoxIsToldAndAskingAgainEmptiesTheRest)
{
    const int language = GetParam();
    WriteSweep sweep;
    const int n = sweep.count([&](WriteSweep::Run& run) {
        SweepTill till(language, seedBoxes);
        run.begin();
        clearFromTheSettings(till);
        run.end();
        EXPECT_TRUE(till->topIs(QStringLiteral("AuthPage")));
    });
    std::cout << sweep.describe("cache clearing") << std::endl;
    ASSERT_GE(n, 12);
    for (const WriteSweep::Fault& fault : sweep.allFaults(n)) {
        SCOPED_TRACE(fault.name() + " of " + sweep.written()[fault.write - 1]);
        sweep.failAt(fault, [&](WriteSweep::Run& run) {
            SweepTill till(language, seedBoxes);
            run.begin();
            clearFromTheSettings(till);
            ASSERT_TRUE(run.fired());
            if (till->topIs(QStringLiteral("AuthPage"))) {
                // Cleared: what failed is the sign-in page's own opening, which it writes
                // again before the sign-in goes on.
                EXPECT_TRUE(screenSettled(till.window(), run.error(), true));
                till.restart();
                EXPECT_TRUE(NuskBoxes::getProducts().isEmpty());
                EXPECT_EQ(NuskBoxes::getFinanceOperations().length(), 1u);
                return;
            }
            EXPECT_TRUE(screenSettled(till.window(), run.error(), false));
            EXPECT_EQ(question(till), nullptr) << "no question left with dead buttons";
            if (fault.write == 1 && fault.error == std::errc::no_space_on_device) {
                till.shot(fault.lasting ? QStringLiteral("cache_not_cleared_disk_full")
                                        : QStringLiteral("cache_not_cleared"));
            }
            EXPECT_TRUE(till.acknowledge());
            auto* settings = lastRouteAs<SettingsDialog>(till);
            EXPECT_NE(settings, nullptr) << "the settings answer again";
            EXPECT_EQ(NuskBoxes::getFinanceOperations().length(), 1u);
            if (fault.lasting) {
                // The disk stays full: asked again from the same settings, the clearing is
                // refused and told again, or (a full disk still lets a box be emptied) it
                // ends at the sign-in.
                if (settings) {
                    clearFromTheSettings(till, settings);
                }
                if (!till->topIs(QStringLiteral("AuthPage"))) {
                    EXPECT_TRUE(screenSettled(till.window(), run.error(), false));
                    EXPECT_EQ(question(till), nullptr) << "no question left with dead buttons";
                    EXPECT_TRUE(till.acknowledge()) << "told again";
                    EXPECT_NE(lastRouteAs<SettingsDialog>(till), nullptr);
                }
                EXPECT_EQ(NuskBoxes::getFinanceOperations().length(), 1u);
                // Space is freed and the till started again: asked once more, it clears.
                till.restart();
                EXPECT_EQ(NuskBoxes::getFinanceOperations().length(), 1u);
                if (!till->topIs(QStringLiteral("AuthPage"))) {
                    clearFromTheSettings(till);
                }
            } else if (fault.error == std::errc::io_error) {
                till.restart();
                EXPECT_EQ(NuskBoxes::getFinanceOperations().length(), 1u);
                clearFromTheSettings(till);
            } else if (settings) {
                clearFromTheSettings(till, settings); // asked again from the same settings
            }
            EXPECT_TRUE(till->topIs(QStringLiteral("AuthPage")));
            till.restart();
            EXPECT_TRUE(NuskBoxes::getProducts().isEmpty());
            EXPECT_TRUE(NuskBoxes::getPrinters().isEmpty());
            EXPECT_FALSE(Pref::getBool(PrefKeys::askForCount));
            EXPECT_EQ(NuskBoxes::getFinanceOperations().length(), 1u);
        });
    }
}

// A shift the back office opened that the till could not record (the disk refuses every write
// of "shift_opened") counts as open, as one recorded does: the clearing only says to close it,
// and nothing is written.
TEST_P(SettingsSweep, AShiftOpenedAtTheBackOfficeButNotRecordedKeepsTheCacheAsAnOpenOneDoes)
{
    const int language = GetParam();
    for (const bool noted : {false, true}) {
        SCOPED_TRACE(noted ? "noted, not recorded" : "open");
        WriteSweep sweep;
        const int n = sweep.count([&](WriteSweep::Run& run) {
            SweepTill till(language, [&] {
                seedBoxes();
                if (!noted) {
                    Pref::setBool(PrefKeys::shift_opened, true);
                    return;
                }
                Pref::setInt(PrefKeys::back_office_opened_shift_with, 70000);
                run.files()->failWrite
                    = [](const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
                          return FaultyBoxFiles::ofBox(file, "prefs")
                              && FaultyBoxFiles::holds(bytes, PrefKeys::shift_opened);
                      };
            });
            ASSERT_FALSE(Pref::getBool(PrefKeys::shift_opened) && noted)
                << "the access screen could record the shift";
            run.begin();
            SettingsContent* general = openGeneral(till);
            ASSERT_NE(general, nullptr);
            till->click(rowNamed(general, "settingsClearCacheRow")->tap());
            till.settle();
            EXPECT_EQ(question(till), nullptr) << "no question: the shift is to be closed first";
            EXPECT_NE(till.infoDialog(), nullptr);
            run.end();
            run.files()->failWrite = {};
            EXPECT_EQ(NuskBoxes::getProducts().length(), 1u);
        });
        EXPECT_EQ(n, 0) << "nothing written";
    }
}

// The system lists one printer, and takes its jobs without printing them.
class OnePrinter final : public PrintService {
public:
    static constexpr const char* kUrl = "ipp://localhost/printers/kassa";
    QCoro::Task<std::vector<SystemPrinter>> listPrinters() override
    {
        co_return std::vector<SystemPrinter> {SystemPrinter {.url = kUrl, .name = "Kassa"}};
    }
    QCoro::Task<> directPrintPdf(SystemPrinter, std::string, PdfPageFormat, LayoutCallback) override
    {
        co_return;
    }
};

// The settings' printers, the plus, the system's printer and 80 mm, then Add. Whether the
// printer list came back with the printer saved.
bool addPrinter(SweepTill& till)
{
    auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
    if (!settings) {
        ADD_FAILURE() << "no settings";
        return false;
    }
    till->click(settings->menuEntry(SettingsType::printers));
    till.settle();
    auto* printers = till->find<PrintersContent>(QStringLiteral("PrintersContent"));
    if (!printers) {
        ADD_FAILURE() << "no printers section";
        return false;
    }
    till->click(printers->addButton());
    till.settle();
    auto* select = lastRouteAs<PrinterSelectDialog>(till);
    if (!select || select->printerRows().empty()) {
        ADD_FAILURE() << "no system printer to choose";
        return false;
    }
    for (int attempt = 0; attempt < 2 && lastRouteAs<PrinterSelectDialog>(till) == select;
         ++attempt) {
        till->click(select->printerRows().front());
        till->click(QStringLiteral("paperSize80"));
        till.settle();
        till->click(select->addButton());
        till.settle();
        if (till.infoDialog()) {
            return false; // told: the caller reads and acknowledges it
        }
    }
    return lastRouteAs<SettingsDialog>(till) != nullptr && NuskBoxes::getPrinters().length() == 1;
}

TEST_P(SettingsSweep, APrinterWhoseSavingIsRefusedIsToldAndAddedOnceOnTheNextTry)
{
    const int language = GetParam();
    OnePrinter system;
    ScopedPrintService scoped(system);
    WriteSweep sweep;
    const int n = sweep.count([&](WriteSweep::Run& run) {
        SweepTill till(language);
        run.begin();
        EXPECT_TRUE(addPrinter(till));
        run.end();
    });
    EXPECT_EQ(n, 1) << "the printer's record";
    for (const WriteSweep::Fault& fault : sweep.allFaults(n)) {
        SCOPED_TRACE(fault.name());
        sweep.failAt(fault, [&](WriteSweep::Run& run) {
            SweepTill till(language);
            run.begin();
            EXPECT_FALSE(addPrinter(till));
            run.end();
            ASSERT_TRUE(run.fired());
            EXPECT_TRUE(screenSettled(till.window(), run.error(), false));
            if (fault.error == std::errc::no_space_on_device) {
                till.shot(QStringLiteral("printer_not_saved"));
            }
            EXPECT_TRUE(till.acknowledge());
            auto* select = lastRouteAs<PrinterSelectDialog>(till);
            ASSERT_NE(select, nullptr) << "the choice stays open";
            EXPECT_TRUE(NuskBoxes::getPrinters().isEmpty());
            if (fault.lasting) {
                // The disk stays full: Add again is refused and told again, the choice open.
                till->click(select->addButton());
                till.settle();
                EXPECT_TRUE(screenSettled(till.window(), run.error(), false));
                EXPECT_TRUE(till.acknowledge()) << "told again";
                EXPECT_EQ(lastRouteAs<PrinterSelectDialog>(till), select);
                // Space freed, the till started again: the printer is added on the next try.
                till.restart();
                EXPECT_TRUE(NuskBoxes::getPrinters().isEmpty());
                EXPECT_TRUE(addPrinter(till));
            } else {
                till->click(select->addButton());
                till.settle();
                EXPECT_NE(lastRouteAs<SettingsDialog>(till), nullptr) << "the next try adds it";
            }
            till.restart();
            ASSERT_EQ(NuskBoxes::getPrinters().length(), 1u);
            EXPECT_EQ(NuskBoxes::getPrinters().values().begin()->url,
                std::optional<std::string>(OnePrinter::kUrl));
        });
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SettingsSweep,
    ::testing::Values(kSweepUzbek, kSweepRussian),
    [](const auto& info) { return sweepLanguageName(info.param).toStdString(); });

} // namespace
} // namespace zorv
