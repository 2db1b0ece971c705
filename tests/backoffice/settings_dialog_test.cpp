// The settings window on the real program: the printers section over the real CUPS
// scheduler, the general settings with their preferences on disk, the cache clearing, and
// pictures of each part in both languages.
#include "backoffice_stage.h"
#include "receipt/broken_printer.h"
#include "receipt/print_failure_texts.h"
#include "shell/held_element.h"

#include "app/async/completion.h"
#include "features/common/presentation/widgets/app_radio.h"
#include "features/common/presentation/widgets/buttons/app_add_new_button.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/confirmation_dialog/confirmation_dialog.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/common/presentation/widgets/virtual_keyboard/app_virtual_keyboard.h"
#include "features/finance/data/models/finance_operation_model.h"
#include "features/printing/data/models/printer_model.h"
#include "features/printing/domain/print_service/cups_print_service.h"
#include "features/printing/presentation/printer_select_dialog_provider.h"
#include "features/printing/presentation/printers_content.h"
#include "features/product_search/data/models/search_type_enum.h"
#include "features/product_search/presentation/product_search_dialog.h"
#include "features/settings/presentation/settings_content.h"
#include "features/settings/presentation/settings_dialog.h"
#include "features/settings/presentation/settings_widgets.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/storage.h"
#include "shell/heard.h"
#include "storage/nusk/box_names.h"
#include "storage/nusk/nusk_boxes.h"
#include "support/faulty_box_files.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <fstream>
#include <functional>

namespace zorv {
namespace {

using test::shownTexts;

using test::click;
using test::TillStage;

// Every text the widget shows, its own and its children's.
std::string pdfQueueUri()
{
    // Asks the CUPS print service for the system's queues and returns the URL of the first one
    // named exactly "PDF". An empty result means no such queue exists, and the first printers test
    // checks for that before anything else.
    for (const SystemPrinter& p : CupsPrintService::readPrinters()) {
        if (p.name == "PDF") {
            return p.url;
        }
    }
    return {};
}

// The row of the add-printer dialog that shows the queue "PDF", once the list has come.
AppTap* pdfRow(PrinterSelectDialog& dialog)
{
    // found stays null if no row appears within the wait. The result of waitUntil is discarded, so
    // every caller must check the returned pointer itself.
    AppTap* found = nullptr;
    (void)test::waitUntil(
        [&] {
            // The rows are read again on every poll because the dialog fills its list only when
            // the print service answers. Matching goes by each row's accessible name, not by any
            // label text.
            for (AppTap* row : dialog.printerRows()) {
                if (row->accessibleName() == QStringLiteral("PDF")) {
                    found = row;
                    return true;
                }
            }
            return false;
        },
        10000);
    return found;
}

// Clicks the printers section's own add button and lets events settle. It returns the add-printer
// dialog only if that dialog is now the top route, and null in any other case.
PrinterSelectDialog* openAddPrinter(TillStage& till, SettingsDialog& settings)
{
    click(settings.printersContent()->addButton());
    till.settle();
    return test::topRoute<PrinterSelectDialog>(till.navigator());
}

TEST(SettingsPrinters, ACupsQueueIsAddedWithItsWidthAndAgainOnlyWithAMessage)
{
    // Stops the test at once when the scheduler has no queue named "PDF", since every later step
    // lists, adds and stores that queue and would otherwise fail in ways that hide the cause.
    ASSERT_FALSE(pdfQueueUri().empty()) << "the CUPS queue PDF must be running";
    TillStage till;
    // TillStage is built with no language here, so the texts checked below are the Uzbek ones.
    auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->printersContent(), nullptr) << "the window opens on the printers";
    ASSERT_NE(settings->printersContent()->emptyLabel(), nullptr);
    EXPECT_EQ(
        settings->printersContent()->emptyLabel()->text(), QStringLiteral("Ma'lumotlar topilmadi"));
    EXPECT_TRUE(settings->printersContent()->paperRadios().empty());
    // With no printer saved there is no bottom add button, so openAddPrinter goes through the
    // section's add button. The width test further down shows the bottom button appearing once a
    // record exists.
    EXPECT_EQ(settings->bottomAddButton(), nullptr);

    auto* dialog = openAddPrinter(till, *settings);
    ASSERT_NE(dialog, nullptr);
    AppTap* row = pdfRow(*dialog);
    ASSERT_NE(row, nullptr) << "the scheduler's queue is listed";
    // At this point neither a row nor a width is chosen, and the add button must stay disabled.
    EXPECT_TRUE(dialog->addButton()->params().disabled) << "no width chosen yet";
    till.shot(QStringLiteral("add_printer"));
    click(row);
    till.settle();
    // Index 1 of the dialog's width radios is 58 and index 0 is 80, as the second add below
    // confirms.
    click(dialog->paperRadios().at(1)->tap()); // 58
    // Choosing a width makes the dialog ask the service for its list again, as the held-service
    // tests show. The button is enabled only once that answer comes, so the test waits for it
    // instead of relying on one settle.
    ASSERT_TRUE(test::waitUntil([&] { return !dialog->addButton()->params().disabled; }, 10000));
    click(dialog->addButton()->tap());
    // A successful add closes the select dialog, which leaves the settings window as the top route
    // again.
    ASSERT_TRUE(
        test::waitUntil([&] { return test::topRoute<SettingsDialog>(till.navigator()); }, 10000));
    till.settle();

    ASSERT_EQ(settings->printersContent()->printerRows().size(), 1u);
    EXPECT_EQ(settings->printersContent()->printerRows()[0]->label(), QStringLiteral("PDF"));
    // The first printer saved is marked as chosen without any tap.
    EXPECT_TRUE(settings->printersContent()->printerRows()[0]->radio()->isSelected());
    EXPECT_EQ(settings->printersContent()->emptyLabel(), nullptr);
    ASSERT_EQ(settings->printersContent()->paperRadios().size(), 2u);
    // The section's width radios follow the in-memory paper width, not the saved record's width.
    // That is why 80 is marked here although PDF was stored with 58.
    EXPECT_TRUE(settings->printersContent()->paperRadios()[0]->isSelected()) << "80 at start";
    till.shot(QStringLiteral("printers"));

    // The same queue again with 80: nothing stored, the cashier is told.
    dialog = openAddPrinter(till, *settings);
    ASSERT_NE(dialog, nullptr);
    // pdfRow waits afresh on each call, so the second call in the next line also waits until the
    // row is listed.
    ASSERT_NE(pdfRow(*dialog), nullptr);
    click(pdfRow(*dialog));
    till.settle();
    click(dialog->paperRadios().at(0)->tap()); // 80
    ASSERT_TRUE(test::waitUntil([&] { return !dialog->addButton()->params().disabled; }, 10000));
    click(dialog->addButton()->tap());
    // Adding a URL that is already stored brings up an info dialog on top. Only the top route is
    // checked, so the select dialog may still be underneath.
    ASSERT_TRUE(
        test::waitUntil([&] { return test::topRoute<AppInfoDialog>(till.navigator()); }, 10000));
    EXPECT_FALSE(test::topRoute<PrinterSelectDialog>(till.navigator()));
    till.shot(QStringLiteral("printer_already_saved"));

    // The restart reloads everything from disk. The count and the fields below therefore come from
    // what was written, so a refused duplicate that changed memory only would still pass, while
    // one that was written would fail.
    till.restart();
    const auto printers = NuskBoxes::getPrinters().values().toList();
    ASSERT_EQ(printers.size(), 1u) << "one record on disk";
    EXPECT_EQ(printers[0].url, pdfQueueUri());
    // The record's name and paperSize are optionals, so the expected values are wrapped to compare
    // equal.
    EXPECT_EQ(printers[0].name, std::optional<std::string>("PDF"));
    // The record still holds 58, which proves the refused add with 80 wrote nothing over it.
    EXPECT_EQ(printers[0].paperSize, std::optional<std::int64_t>(58)) << "the width is unchanged";
}

// The add-printer dialog over the three ways a printer fails most often. A deleted queue is
// not listed and one switched off is (the service cannot know the printer is off), each
// without a word of failure; a print service that takes the connection and never answers is
// told once its limit has passed, in the screen's language and again in a new one, and no
// width makes a printer to add. No job is left in any queue.
TEST(SettingsPrinters, TheAddPrinterDialogListsWhatTheServiceHasAndSaysWhenItDoesNotAnswer)
{
    // Every language is crossed with every broken-printer kind. Each pair gets its own stage, log
    // catcher and broken printer, so no queue, job or log line from one case is seen by the next.
    for (const int language : {test::kUzbek, test::kRussian}) {
        for (const test::BrokenPrinter kind : test::kBrokenPrinters) {
            SCOPED_TRACE(std::string(test::brokenPrinterName(kind)) + ", "
                + test::languageName(language).toStdString());
            TillStage till(language);
            test::LogCatcher log;
            test::BrokenPrinterStage broken(kind);
            // While scoped is alive, the dialog's list queries go to the broken stage's service
            // instead of the real scheduler.
            ScopedPrintService scoped(broken.service());
            auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
            ASSERT_NE(settings, nullptr);
            auto* dialog = openAddPrinter(till, *settings);
            ASSERT_NE(dialog, nullptr);
            // answeredQueries also counts a failed answer, since the hung case expects the failure
            // text right after this wait. The longer limit leaves room for the service's own limit
            // to pass.
            ASSERT_TRUE(test::waitUntil([&] { return dialog->answeredQueries() > 0; }, 60000))
                << "the dialog waits for a list in silence";
            till.settle();
            // listed looks through the current rows for an exact accessible name.
            const auto listed = [&](const std::string& name) {
                return std::any_of(dialog->printerRows().begin(), dialog->printerRows().end(),
                    [&](AppTap* row) { return row->accessibleName().toStdString() == name; });
            };
            // told builds the expected failure line: a fixed prefix in the given language followed
            // by the shared serviceDown text. The bool argument of expectedText says whether that
            // language is Uzbek.
            const auto told = [&](int in) {
                return (in == test::kUzbek
                               ? QStringLiteral("Printerlar ro'yxatini olib bo'lmadi: ")
                               : QString::fromUtf8("Не удалось получить список принтеров: "))
                    + test::expectedText(PrintFailure::serviceDown, in == test::kUzbek);
            };
            // Only the hung service fails to answer. The other kinds do give a list: a deleted
            // queue is missing from it and a switched-off one is present, so listed(...) must
            // equal "kind is switchedOff".
            if (kind != test::BrokenPrinter::serviceHung) {
                EXPECT_TRUE(dialog->listFailure()->isHidden()) << "the service gave its list";
                EXPECT_EQ(listed(broken.printer().name), kind == test::BrokenPrinter::switchedOff)
                    << broken.printer().name;
                EXPECT_TRUE(listed("PDF")) << "the scheduler's other queues";
                till.shot(QStringLiteral("add_printer_%1")
                              .arg(QLatin1String(test::brokenPrinterName(kind))));
                // Listing the queues must not leave a print job behind in any of them.
                EXPECT_TRUE(broken.jobsLeft().isEmpty()) << broken.jobsLeft().toStdString();
                continue;
            }
            // For the hung service the failure label is shown, its text matches the screen's
            // language, and no row is built.
            ASSERT_TRUE(dialog->listFailure()->isVisible());
            EXPECT_EQ(dialog->listFailure()->text(), told(language));
            EXPECT_TRUE(dialog->printerRows().empty());
            till.shot(QStringLiteral("add_printer_service_hung"));

            // The width's own ask for the list ends the same way, and takes nothing.
            const auto refusalsLogged = [] {
                return test::LogCatcher::lines()
                    .filter(QStringLiteral("zorv.printing: The printers were not listed"))
                    .size();
            };
            // Exactly one refusal has been logged so far: the query made when the dialog opened.
            EXPECT_EQ(refusalsLogged(), 1);
            click(dialog->paperRadios().at(0)->tap()); // 80
            // A width tap makes its own list query. Waiting for a second logged refusal proves
            // that this query failed too, and then the state below is read.
            ASSERT_TRUE(test::waitUntil([&] { return refusalsLogged() == 2; }, 60000));
            till.settle();
            // After the failure no printer model exists, so the add button stays disabled and the
            // width tapped is not marked.
            EXPECT_TRUE(dialog->addButton()->params().disabled);
            EXPECT_EQ(dialog->provider().printerModel(), nullptr);
            EXPECT_FALSE(dialog->paperRadios().at(0)->isSelected());
            EXPECT_EQ(dialog->listFailure()->text(), told(language));

            // Picks whichever of the two languages is not in use. Changing it while the dialog is
            // open must rewrite the failure text in place, with no new query needed.
            const int other = language == test::kUzbek ? test::kRussian : test::kUzbek;
            LanguageProvider::instance()->changeLanguage(other);
            till.settle();
            EXPECT_EQ(dialog->listFailure()->text(), told(other));
            EXPECT_TRUE(broken.jobsLeft().isEmpty()) << broken.jobsLeft().toStdString();
        }
    }
}

TEST(SettingsPrinters, TheSectionsPaperWidthIsOnlyInMemoryAndMarksOneRadio)
{
    TillStage till;
    // Storing a printer straight into the box before the window opens makes the section show its
    // width radios and the bottom add button.
    NuskBoxes::getPrinters().add(
        PrinterModel("Kassa", "ipp://localhost/printers/Kassa", "", "", "", 80));
    auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
    ASSERT_NE(settings->bottomAddButton(), nullptr) << "a printer is saved";
    auto radios = settings->printersContent()->paperRadios();
    ASSERT_EQ(radios.size(), 2u);
    // The section's second radio reports size 56, whereas the dialog's second radio is 58.
    EXPECT_EQ(radios[1]->size(), 56);
    click(radios[1]->tap());
    till.settle();
    // The radios are fetched again after the tap because the section may rebuild its widgets.
    radios = settings->printersContent()->paperRadios();
    EXPECT_FALSE(radios[0]->isSelected());
    EXPECT_TRUE(radios[1]->isSelected());
    // The stored record keeps 80 after 56 is tapped, because the section's width lives only in
    // memory.
    EXPECT_EQ(
        NuskBoxes::getPrinters().values().toList()[0].paperSize, std::optional<std::int64_t>(80))
        << "no saved printer changes";
    // selectedPaperSize is shared by the whole process, so the test puts it back to 80. Otherwise
    // the next test would start from 56.
    selectedPaperSize() = 80; // what a new process starts with
}

TEST(SettingsPrinters, ARowTappedMarksEveryPrinterOfItsNameAndStoresNothing)
{
    TillStage till;
    // box is the printers box handle. The same handle is read again at the end to prove that the
    // tap wrote nothing.
    auto box = NuskBoxes::getPrinters();
    box.add(PrinterModel("Kassa", "ipp://localhost/printers/K1", "", "", "", 80));
    box.add(PrinterModel("Ombor", "ipp://localhost/printers/O", "", "", "", 58));
    box.add(PrinterModel("Kassa", "ipp://localhost/printers/K2", "", "", "", 80));
    auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
    const auto selected = [&] {
        std::vector<bool> marks;
        for (auto* row : settings->printersContent()->printerRows()) {
            marks.push_back(row->radio()->isSelected());
        }
        return marks;
    };
    ASSERT_EQ(settings->printersContent()->printerRows().size(), 3u);
    // On opening, the first saved printer is marked, and so is every other row with the same name.
    // Rows K1 "Kassa", O "Ombor", K2 "Kassa" therefore give {true, false, true}.
    EXPECT_EQ(selected(), (std::vector<bool> {true, false, true}))
        << "the first saved, and its namesake";
    // Tapping the "Ombor" row moves the mark to that name only, which gives {false, true, false}.
    click(settings->printersContent()->printerRows()[1]->tap());
    till.settle();
    EXPECT_EQ(selected(), (std::vector<bool> {false, true, false}));
    // There are still three records, and the tapped one keeps its 58, so a tap only changes the
    // marks.
    const auto before = box.values().toList();
    EXPECT_EQ(before.size(), 3u);
    EXPECT_EQ(before[1].paperSize, std::optional<std::int64_t>(58));
}

// A print service whose list answers are released by the test, in any order.
class HeldPrintService final : public PrintService {
public:
    // Each call to listPrinters creates one Query. It is shared by the queries vector and the
    // waiting coroutine, so the test can still complete it after the dialog is gone.
    struct Query {
        Completion<std::vector<SystemPrinter>> answer;
        bool taken = false;
    };
    // The position in queries is the order of the asks: 0 is the ask made when the dialog opens,
    // and each later rebuild appends the next one.
    std::vector<std::shared_ptr<Query>> queries;

    QCoro::Task<std::vector<SystemPrinter>> listPrinters() override
    {
        auto query = std::make_shared<Query>();
        queries.push_back(query);
        // The coroutine suspends here until the test calls answer.complete. The test decides the
        // order in which answers come, so an older query can be answered after a newer one.
        auto printers = co_await query->answer.wait();
        // taken turns true only after the answer has resumed the coroutine. Tests wait on it to
        // know that a late answer has reached the dialog.
        query->taken = true;
        co_return printers;
    }
    // Printing does nothing in this service; only listing is under test.
    QCoro::Task<> directPrintPdf(SystemPrinter, std::string, PdfPageFormat, LayoutCallback) override
    {
        co_return;
    }
};

// A screen reader holds the element the cashier is on: the system printers' rows and the
// width's radios of the add-printer dialog stay the same objects while a row or a width is
// pressed through the layer, the list is asked for again and its answer comes, and so do the
// section's own width radios.
TEST(SettingsPrinters, TheRowsAndTheWidthsPressedStayTheSameObjectsThroughEveryAnswer)
{
    TillStage till;
    HeldPrintService service;
    ScopedPrintService scoped(service);
    NuskBoxes::getPrinters().add(
        PrinterModel("Kassa", "ipp://localhost/printers/Kassa", "", "", "", 80));
    auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
    // The section's radios are taken before any press so that the held element really is the
    // original object.
    auto sectionRadios = settings->printersContent()->paperRadios();
    ASSERT_EQ(sectionRadios.size(), 2u);
    const test::HeldElement sectionWidth = test::holdElement(sectionRadios[1]->tap(), "56");
    // The 56 radio is pressed through the accessibility layer, as a screen reader would, not
    // clicked.
    test::pressThroughTheLayer(sectionWidth.object);
    till.settle();
    test::expectStillHeld(sectionWidth, "after the section's width was pressed");
    // The held object itself must report checked, not some new radio that replaced it.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(sectionWidth.object)->state().checked);
    // This undoes the press on 56 so that later tests start from 80, as a new process would.
    selectedPaperSize() = 80; // what a new process starts with

    // The bottom add button opens the same PrinterSelectDialog as the section's own button.
    click(settings->bottomAddButton());
    till.settle();
    auto* dialog = test::topRoute<PrinterSelectDialog>(till.navigator());
    ASSERT_NE(dialog, nullptr);
    const SystemPrinter a {"ipp://a", "A"}, b {"ipp://b", "B"};
    // answer(n) waits until query n exists, completes it with A and B, then waits for both rows.
    // Every answer carries the same two printers, so the rows can be kept as the same objects
    // across answers.
    const auto answer = [&](std::size_t query) {
        ASSERT_TRUE(test::waitUntil([&] { return service.queries.size() > query; }));
        service.queries[query]->answer.complete({a, b});
        ASSERT_TRUE(test::waitUntil([&] { return dialog->printerRows().size() == 2; }));
        till.settle();
    };
    answer(0);
    const test::HeldElement rowB = test::holdElement(dialog->printerRows()[1], "the row of B");
    const test::HeldElement rowA = test::holdElement(dialog->printerRows()[0], "the row of A");
    // Index 1 of the dialog's width radios is the 58 width.
    const test::HeldElement width58 = test::holdElement(dialog->paperRadios()[1]->tap(), "58");
    const auto state = [](const test::HeldElement& h) {
        return QAccessible::queryAccessibleInterface(h.object)->state();
    };
    // Pressing B makes the dialog ask again, so its rows stay empty until query 1 is answered.
    test::pressThroughTheLayer(rowB.object);
    till.settle();
    EXPECT_TRUE(dialog->printerRows().empty()) << "no rows while the answer is awaited";
    answer(1);
    test::expectStillHeld(rowB, "once the list came again");
    test::expectStillHeld(rowA, "once the list came again");
    // B stays chosen across the new list, because the choice is kept by printer, not by row
    // object.
    EXPECT_TRUE(state(rowB).selected);
    EXPECT_FALSE(state(rowA).selected);

    // Pressing the width makes a third ask, which answer(2) then completes.
    test::pressThroughTheLayer(width58.object);
    till.settle();
    answer(2);
    test::expectStillHeld(width58, "after the width was pressed");
    test::expectStillHeld(rowB, "after the width was pressed");
    EXPECT_TRUE(state(width58).checked);
    EXPECT_TRUE(state(rowB).selected);
    // With row B and width 58 both chosen, the add button is enabled.
    EXPECT_FALSE(dialog->addButton()->params().disabled);
    till.shot(QStringLiteral("printer_choice_kept"));
    // The dialog is closed so that the stage ends with the settings window on top.
    ASSERT_TRUE(AppNavigation::popRoute(dialog));
    till.settle();
}

TEST(SettingsPrinters, AnOlderListAnswerNeverReplacesANewerOne)
{
    TillStage till;
    HeldPrintService service;
    ScopedPrintService scoped(service);
    auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
    auto* dialog = openAddPrinter(till, *settings);
    ASSERT_NE(dialog, nullptr);
    // Opening the dialog makes exactly one ask.
    ASSERT_EQ(service.queries.size(), 1u);
    const SystemPrinter a {"ipp://a", "A"}, b {"ipp://b", "B"};
    service.queries[0]->answer.complete({a});
    ASSERT_TRUE(test::waitUntil([&] { return dialog->printerRows().size() == 1; }));
    // As the note says, tapping a row rebuilds the list, which starts query 1 and clears the rows
    // until it is answered.
    click(dialog->printerRows()[0]); // a tap rebuilds: a second query
    ASSERT_TRUE(test::waitUntil([&] { return service.queries.size() == 2; }));
    EXPECT_TRUE(dialog->printerRows().empty()) << "no rows while the answer is awaited";
    click(dialog->paperRadios()[0]->tap()); // so does a width: a third query
    ASSERT_TRUE(test::waitUntil([&] { return service.queries.size() == 3; }));

    // The newest query is answered first, and its two printers are shown.
    service.queries[2]->answer.complete({a, b});
    ASSERT_TRUE(test::waitUntil([&] { return dialog->printerRows().size() == 2; }));
    // The dialog's count of taken answers is noted so the test can show that the stale answer does
    // not add to it.
    const int answered = dialog->answeredQueries();
    // Query 1 is answered late with an empty list. If the dialog took it up, the two rows would
    // vanish.
    service.queries[1]->answer.complete({});
    // The late answer has been taken up once the service holds no query any more.
    ASSERT_TRUE(test::waitUntil([&] { return service.queries[1]->taken; }));
    // drainEvents runs any reaction the late answer queued before the checks read the dialog.
    test::drainEvents();
    EXPECT_EQ(dialog->answeredQueries(), answered);
    EXPECT_EQ(dialog->printerRows().size(), 2u) << "the older, empty answer is dropped";

    // An answer after the dialog closed does nothing.
    click(dialog->printerRows()[1]);
    // The tap on B starts a fourth ask, which is still pending when the dialog closes.
    ASSERT_TRUE(test::waitUntil([&] { return service.queries.size() == 4; }));
    // The dialog is closed with query 3 still unanswered. Its answer then arrives at a dialog that
    // is no longer shown.
    ASSERT_TRUE(AppNavigation::popRoute(dialog));
    till.settle();
    service.queries[3]->answer.complete({a});
    ASSERT_TRUE(test::waitUntil([&] { return service.queries[3]->taken; }));
    test::drainEvents();
    // The test passes if completing the query and draining events neither crashes nor trips an
    // assertion.
    SUCCEED();
}

TEST(SettingsPrinters, TheSystemListIsEmptyWhileEachOfItsAnswersIsAwaited)
{
    // The check runs in both languages so that both screenshots of the empty, waiting list are
    // taken.
    for (int language : {test::kUzbek, test::kRussian}) {
        TillStage till(language);
        HeldPrintService service;
        ScopedPrintService scoped(service);
        auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
        auto* dialog = openAddPrinter(till, *settings);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->printerRows().empty()) << "before the first answer";
        // The same single printer is given to both answers, so the only thing that can differ
        // between the answers is what is shown while waiting.
        service.queries[0]->answer.complete(
            {SystemPrinter {"ipp://a", "Kassa 80", {}, {}, {}, false, true}});
        ASSERT_TRUE(test::waitUntil([&] { return dialog->printerRows().size() == 1; }));
        click(dialog->printerRows()[0]);
        ASSERT_TRUE(test::waitUntil([&] { return service.queries.size() == 2; }));
        // Right after the tap, before query 1 is answered, the old row must already be gone.
        EXPECT_TRUE(dialog->printerRows().empty()) << "the old row is not left showing";
        till.shot(QStringLiteral("add_printer_awaiting_the_list"));
        service.queries[1]->answer.complete(
            {SystemPrinter {"ipp://a", "Kassa 80", {}, {}, {}, false, true}});
        ASSERT_TRUE(test::waitUntil([&] { return dialog->printerRows().size() == 1; }));
        // The dialog is closed before the stage is destroyed at the end of each loop pass.
        ASSERT_TRUE(AppNavigation::popRoute(dialog));
        till.settle();
    }
}

// Clicks the general settings entry of the menu and returns its content widget. The result is null
// if that content is not shown.
SettingsContent* openGeneral(TillStage& till, SettingsDialog& settings)
{
    click(settings.menuEntry(SettingsType::settings));
    till.settle();
    return settings.settingsContent();
}

TEST(SettingsGeneral, WithNoPreferencesTheSwitchesAreOffAndUzbekShows)
{
    TillStage till;
    auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
    auto* general = openGeneral(till, *settings);
    ASSERT_NE(general, nullptr);
    // The general list has six rows. Three of them are switches, and all three are off with no
    // preferences.
    ASSERT_EQ(general->rows().size(), 6u);
    for (const char* title : {"Virtual klaviatura", "Sonlarni sanash", "Tanlagichlar"}) {
        SettingsRow* row = general->row(QString::fromUtf8(title));
        ASSERT_NE(row, nullptr) << title;
        ASSERT_NE(row->toggle(), nullptr) << title;
        EXPECT_FALSE(row->toggle()->isChecked()) << title;
    }
    // All labels of the language row are collected because its value is one of several labels, not
    // its title.
    auto labels = general->row(QStringLiteral("Til"))->findChildren<QLabel*>();
    QStringList texts;
    for (auto* l : labels) {
        texts << l->text();
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("O'zbek"))) << texts.join(", ").toStdString();
}

TEST(SettingsGeneral, SwitchesStoreTheOppositeOfWhatIsShownAndSurviveARestart)
{
    // Each case names a row title, the preference key it writes, and whether the switch itself or
    // the whole row is pressed. Both ways of pressing are covered.
    struct Case {
        const char* title;
        const char* key;
        bool byTheSwitch; // a press on the switch itself, or on the row
    };
    for (const Case& c : {Case {"Virtual klaviatura", PrefKeys::virtual_keyboard, true},
             Case {"Sonlarni sanash", PrefKeys::askForCount, false},
             Case {"Tanlagichlar", PrefKeys::pickersAvailable, true}}) {
        SCOPED_TRACE(c.title);
        TillStage till;
        auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
        auto* general = openGeneral(till, *settings);
        auto* row = general->row(QString::fromUtf8(c.title));
        // The cast gives both arms of the conditional one type, QWidget*.
        click(c.byTheSwitch ? static_cast<QWidget*>(row->toggle()) : row->tap());
        till.settle();
        // The switch was off, so one press stores true.
        EXPECT_TRUE(Pref::getBool(c.key));
        // The row is looked up again because the list is rebuilt from the stored value after a
        // press.
        row = general->row(QString::fromUtf8(c.title));
        EXPECT_TRUE(row->toggle()->isChecked()) << "the list reads the stored value again";
        // After the restart, both the preference and the freshly built switch must read true.
        till.restart();
        EXPECT_TRUE(Pref::getBool(c.key)) << "kept on disk";
        settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
        general = openGeneral(till, *settings);
        row = general->row(QString::fromUtf8(c.title));
        EXPECT_TRUE(row->toggle()->isChecked());
        // A tap on the row turns the switch back off, which stores false.
        click(row->tap());
        till.settle();
        EXPECT_FALSE(Pref::getBool(c.key));
    }
}

// A switch or a language the disk refuses to store: the cashier reads why, and the setting
// stays as it was, on screen and on disk.
TEST(SettingsGeneral, ASettingTheDiskRefusesIsToldAndStaysAsItWas)
{
    for (int language : {test::kUzbek, test::kRussian}) {
        const bool uz = language == test::kUzbek;
        SCOPED_TRACE(uz ? "uz" : "ru");
        const QString told = uz
            ? QStringLiteral("Sozlama saqlanmadi: ma'lumotlarni diskka yozib bo'lmadi. Qayta "
                             "urinib ko'ring; xato takrorlansa, dasturni qayta ishga tushiring.")
            : QStringLiteral("Настройка не сохранена: не удалось записать данные на диск. "
                             "Попробуйте снова; если ошибка повторится, перезапустите программу.");
        // faulty is built before the stage and is therefore destroyed after it, so its file hooks
        // last for the stage's whole life.
        test::FaultyBoxFiles faulty;
        TillStage till(language);
        auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
        auto* general = openGeneral(till, *settings);
        // refuse(key) makes writes fail only for files of the "prefs" box whose bytes contain key;
        // every other write goes through. The key is copied into the hook because the hook
        // outlives this call.
        const auto refuse = [&](std::string key) {
            faulty.files->failWrite
                = [key](const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
                      return test::FaultyBoxFiles::ofBox(file, "prefs")
                          && test::FaultyBoxFiles::holds(bytes, key);
                  };
        };
        // acknowledge checks that the top info dialog shows the told text, takes the picture,
        // presses OK, and expects the same settings window to be on top again.
        const auto acknowledge = [&](const char* shot) {
            auto* info = test::topRoute<AppInfoDialog>(till.navigator());
            ASSERT_NE(info, nullptr);
            EXPECT_TRUE(shownTexts(info).contains(told))
                << shownTexts(info).join("|").toStdString();
            till.shot(QString::fromLatin1(shot));
            click(info->okButton()->tap());
            till.settle();
            EXPECT_EQ(test::topRoute<SettingsDialog>(till.navigator()), settings);
        };

        const QString keyboardRow
            = uz ? QStringLiteral("Virtual klaviatura") : QStringLiteral("Виртуальная клавиатура");
        refuse(PrefKeys::virtual_keyboard);
        click(general->row(keyboardRow)->toggle());
        till.settle();
        acknowledge("setting_not_saved");
        // The refused switch stays off both on disk and on screen.
        EXPECT_FALSE(Pref::getBool(PrefKeys::virtual_keyboard));
        EXPECT_FALSE(general->row(keyboardRow)->toggle()->isChecked());

        // The stored language index is noted first; it is -1 if none was ever written.
        const auto storedLanguage = Pref::getInt(PrefKeys::language_key, -1);
        refuse(PrefKeys::language_key);
        click(general->row(uz ? QStringLiteral("Til") : QStringLiteral("Язык"))->tap());
        till.settle();
        // The content is fetched again because opening the language sub-page may rebuild it.
        general = settings->settingsContent();
        ASSERT_EQ(general->languageRows().size(), 2u);
        // Language row 0 is Russian and row 1 is Uzbek, so this index always picks the language
        // not in use.
        click(general->languageRows()[uz ? 0 : 1]->tap()); // the other language
        till.settle();
        acknowledge("language_not_saved");
        // The refused change leaves the screens speaking as before, and the stored index keeps the
        // value noted earlier.
        EXPECT_EQ(LanguageProvider::instance()->index(), language) << "the screens speak as before";
        EXPECT_EQ(Pref::getInt(PrefKeys::language_key, -1), storedLanguage);
        // The mark stays on the language in use, which is the opposite index from the row just
        // tapped.
        EXPECT_TRUE(settings->settingsContent()->languageRows()[uz ? 1 : 0]->radio()->isSelected());

        // Clearing the hook lets writes through again. The same tap then stores the index of the
        // other language: 0 for Russian, 1 for Uzbek.
        faulty.files->failWrite = {};
        click(settings->settingsContent()->languageRows()[uz ? 0 : 1]->tap());
        till.settle();
        EXPECT_EQ(Pref::getInt(PrefKeys::language_key, -1), uz ? 0 : 1) << "a later try stores it";
    }
}

// How many elements of the window's accessibility tree carry the text, in their name,
// description, value or readable text: what a screen reader hears.
int heardTimes(QWidget* root, const QString& text)
{
    // Each element whose text holds the given text counts once, no matter how many of its texts
    // hold it.
    int times = 0;
    // std::function is used so that the lambda can call itself for each child.
    std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* iface) {
        // A missing child interface is skipped rather than dereferenced.
        if (!iface) {
            return;
        }
        times += test::says(iface, text) ? 1 : 0;
        for (int i = 0; i < iface->childCount(); ++i) {
            visit(iface->child(i));
        }
    };
    visit(QAccessible::queryAccessibleInterface(root));
    return times;
}

// A full disk refuses a switch: the cashier hears why once, as it shows once.
TEST(SettingsGeneral, AFullDiskIsHeardOnceAsItIsShownOnce)
{
    for (int language : {test::kUzbek, test::kRussian}) {
        const bool uz = language == test::kUzbek;
        SCOPED_TRACE(uz ? "uz" : "ru");
        const QString full
            = QString::fromUtf8(uz ? texts::kStorageNoSpace.uz : texts::kStorageNoSpace.ru);
        test::FaultyBoxFiles faulty;
        // failWith sets the error a refused write reports. A full disk makes the dialog show the
        // no-space text instead of the general storage message.
        faulty.files->failWith = std::errc::no_space_on_device;
        TillStage till(language);
        auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
        auto* general = openGeneral(till, *settings);
        faulty.files->failWrite
            = [](const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
                  return test::FaultyBoxFiles::ofBox(file, "prefs")
                      && test::FaultyBoxFiles::holds(bytes, PrefKeys::virtual_keyboard);
              };
        click(general
                  ->row(uz ? QStringLiteral("Virtual klaviatura")
                           : QStringLiteral("Виртуальная клавиатура"))
                  ->toggle());
        till.settle();
        auto* info = test::topRoute<AppInfoDialog>(till.navigator());
        ASSERT_NE(info, nullptr);
        // The no-space text must appear in exactly one shown text of the info dialog.
        EXPECT_EQ(shownTexts(info).filter(full).size(), 1) << "shown once";
        // The whole window's accessibility tree is searched, so a copy in any other element would
        // count as a second hearing.
        EXPECT_EQ(heardTimes(&till.window(), full), 1) << "heard once";
        till.shot(QStringLiteral("setting_not_saved_full_disk"));
        // Writes are allowed again before OK is pressed, so closing the dialog does not meet a
        // refusal.
        faulty.files->failWrite = {};
        click(info->okButton()->tap());
        till.settle();
    }
}

// The on-screen keyboard of the product search, in a dialog opened now.
AppVirtualKeyboard* searchKeyboard(TillStage& till)
{
    // Builds the product search dialog for searching by product name and shows it over the stage's
    // window. Events are settled before the dialog is read, and null is returned if the page is
    // not a ProductSearchDialog.
    QWidget* dialog = PageRegistry::create(
        AppPage::productSearchDialog, std::any(SearchTypeEnum::byProductName));
    spawn(appShowDialog(dialog, &till.window()));
    till.settle();
    auto* search = qobject_cast<ProductSearchDialog*>(dialog);
    return search ? search->keyboard() : nullptr;
}

TEST(SettingsGeneral, TheKeyboardSwitchShowsTheOnScreenKeyboardAlsoAfterARestart)
{
    TillStage till;
    AppVirtualKeyboard* keyboard = searchKeyboard(till);
    ASSERT_NE(keyboard, nullptr);
    // A keyboard with no rows is the off state.
    EXPECT_TRUE(keyboard->rows().isEmpty()) << "off with no preferences";
    // The search dialog is closed before the settings window opens.
    ASSERT_TRUE(AppNavigation::pop());
    till.settle();

    auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
    auto* general = openGeneral(till, *settings);
    click(general->row(QStringLiteral("Virtual klaviatura"))->toggle());
    till.settle();
    ASSERT_TRUE(Pref::getBool(PrefKeys::virtual_keyboard));
    // The restart makes the next search dialog read the stored value when it is built.
    till.restart();
    keyboard = searchKeyboard(till);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_FALSE(keyboard->rows().isEmpty());
    // A positive height shows that the keyboard takes up space, not just that its rows exist.
    EXPECT_GT(keyboard->height(), 0);
    till.shot(QStringLiteral("search_with_keyboard"));
}

TEST(SettingsGeneral, TheLanguageListSwitchesEveryScreenAtOnceAndStoresTheIndex)
{
    TillStage till;
    auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
    auto* general = openGeneral(till, *settings);
    click(general->row(QStringLiteral("Til"))->tap());
    till.settle();
    general = settings->settingsContent();
    ASSERT_EQ(general->languageRows().size(), 2u);
    ASSERT_NE(general->header()->backButton(), nullptr);
    // On opening, row 1, the Uzbek choice, is marked.
    EXPECT_TRUE(general->languageRows()[1]->radio()->isSelected());
    till.shot(QStringLiteral("settings_language"));

    // The current language again: no text changes, the index is still stored.
    click(general->languageRows()[1]->tap());
    till.settle();
    // Tapping the language already in use still stores its index, 1, while no shown text changes.
    EXPECT_EQ(Pref::getInt(PrefKeys::language_key, -1), 1);
    EXPECT_EQ(settings->menuEntry(SettingsType::printers)->accessibleName(),
        QStringLiteral("Printerlar"));

    // The front of routeWidgets is the page under the settings window. Its texts are kept so the
    // test can show that this page also changes language.
    QWidget* below = till.navigator().routeWidgets().front();
    const QStringList belowBefore = shownTexts(below);
    // Row 0 is Russian.
    click(settings->settingsContent()->languageRows()[0]->tap());
    till.settle();
    EXPECT_EQ(AppLocalizations::of()->cancel(), QStringLiteral("Отмена"));
    EXPECT_NE(shownTexts(till.navigator().routeWidgets().front()), belowBefore)
        << "the page under the settings speaks Russian too";
    EXPECT_EQ(
        settings->menuEntry(SettingsType::printers)->accessibleName(), QStringLiteral("Принтеры"));
    // The language switch keeps the window on the general settings and on its language sub-page.
    ASSERT_NE(settings->settingsContent(), nullptr) << "still on the general settings";
    EXPECT_EQ(settings->settingsContent()->languageRows().size(), 2u)
        << "still on the language list";
    EXPECT_TRUE(settings->settingsContent()->languageRows()[0]->radio()->isSelected());

    // The back button returns to the six rows, now titled in Russian.
    click(settings->settingsContent()->header()->backButton());
    till.settle();
    EXPECT_EQ(settings->settingsContent()->rows().size(), 6u);
    EXPECT_NE(settings->settingsContent()->row(QStringLiteral("Язык")), nullptr);

    // Leaving the section forgets the sub-page.
    click(settings->settingsContent()->row(QStringLiteral("Язык"))->tap());
    till.settle();
    // Switching to the printers section and back opens the general settings on their main list,
    // not on the language sub-page.
    click(settings->menuEntry(SettingsType::printers));
    till.settle();
    click(settings->menuEntry(SettingsType::settings));
    till.settle();
    EXPECT_EQ(settings->settingsContent()->rows().size(), 6u);

    // After the restart the stored index is 0, and the language provider starts in Russian.
    till.restart();
    EXPECT_EQ(Pref::getInt(PrefKeys::language_key, -1), 0) << "kept on disk";
    EXPECT_EQ(LanguageProvider::instance()->index(), LanguageProvider::russian);
}

TEST(SettingsGeneral, TheScalePrefixTakesTwoDigitsOnly)
{
    TillStage till;
    auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
    auto* general = openGeneral(till, *settings);
    click(general->row(QStringLiteral("Tarozi uchun prefix"))->tap());
    till.settle();
    auto* prefix = test::topRoute<TaroziPrefixDialog>(till.navigator());
    ASSERT_NE(prefix, nullptr);
    // The field opens showing 28.
    EXPECT_EQ(prefix->field()->text(), QStringLiteral("28"));
    struct Case {
        QString typed;
        QString shown;
        bool valid;
    };
    // Traced cases: "5" is a single digit and invalid; "07" is two digits and valid; in "a1" the
    // letter is dropped, leaving "1", which is invalid; in "123" the third digit is dropped,
    // leaving "12", which is valid. The save button is disabled exactly when the field is invalid.
    for (const Case& c : {Case {"5", "5", false}, Case {"07", "07", true}, Case {"a1", "1", false},
             Case {"123", "12", true}}) {
        prefix->field()->clear();
        test::type(prefix->field(), c.typed);
        EXPECT_EQ(prefix->field()->text(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(prefix->isValid(), c.valid) << c.typed.toStdString();
        EXPECT_EQ(prefix->saveButton()->params().disabled, !c.valid) << c.typed.toStdString();
    }
    // The last case left "12" in the field, so the value to be saved is 12.
    EXPECT_EQ(prefix->prefix(), 12);
    click(prefix->saveButton()->tap());
    till.settle();
    EXPECT_EQ(test::topRoute<TaroziPrefixDialog>(till.navigator()), nullptr);
}

std::uintmax_t folderBytes(const std::filesystem::path& folder)
{
    // Sums the sizes of all regular files under folder, at any depth. The iterator throws if the
    // folder cannot be opened.
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            bytes += entry.file_size();
        }
    }
    return bytes;
}

TEST(SettingsCache, WithAShiftOpenOnlyTheInformationShows)
{
    TillStage till;
    // With a shift open, clearing must not go ahead. A saved printer is added so that keeping it
    // can be checked afterwards.
    Pref::setBool(PrefKeys::shift_opened, true);
    NuskBoxes::getPrinters().add(PrinterModel("Kassa", "ipp://x", "", "", "", 80));
    // The folder's size in bytes is taken before any tap and compared at the end to show that
    // nothing was written.
    const auto before = folderBytes(till.dataFolder());
    auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
    auto* general = openGeneral(till, *settings);
    click(general->row(QStringLiteral("Kesh xotirani tozalash"))->tap());
    till.settle();
    auto* info = test::topRoute<AppInfoDialog>(till.navigator());
    ASSERT_NE(info, nullptr);
    till.shot(QStringLiteral("cache_shift_open"));
    click(info->okButton()->tap());
    till.settle();
    EXPECT_EQ(test::topRoute<SettingsDialog>(till.navigator()), settings);
    EXPECT_EQ(folderBytes(till.dataFolder()), before) << "nothing is written";
    EXPECT_EQ(NuskBoxes::getPrinters().length(), 1u);
}

TEST(SettingsCache, ConfirmingLeadsToSignInAndKeepsOnlyTheFinanceOperations)
{
    TillStage till;
    NuskBoxes::getPrinters().add(PrinterModel("Kassa", "ipp://x", "", "", "", 80));
    // A finance operation is added because it is the one record the clearing keeps.
    NuskBoxes::getFinanceOperations().add(FinanceOperationModel {});
    Pref::setBool(PrefKeys::askForCount, true);
    auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
    auto* general = openGeneral(till, *settings);
    click(general->row(QStringLiteral("Kesh xotirani tozalash"))->tap());
    till.settle();
    auto* confirm = test::topRoute<ConfirmationDialog>(till.navigator());
    ASSERT_NE(confirm, nullptr);
    till.shot(QStringLiteral("cache_confirm"));
    click(confirm->confirmButton()->tap());
    till.settle();
    // After confirming, the route stack holds only the sign-in page.
    EXPECT_EQ(till.routeNames(), QStringList {QStringLiteral("AuthPage")});

    till.restart();
    // Each entry pairs a box name, used only in the failure message, with its length read after
    // the restart. Every one of these boxes must be empty.
    const std::pair<const char*, std::size_t> emptied[] = {
        {"sell_state", NuskBoxes::getSellState().length()},
        {"remote_orders", NuskBoxes::getRemoteOrders().length()},
        {"socket_message_models", NuskBoxes::getSocketMessages().length()},
        {"payment_types", NuskBoxes::getPaymentTypes().length()},
        {"clients", NuskBoxes::getClients().length()},
        {"orders", NuskBoxes::getOrders().length()},
        {"products", NuskBoxes::getProducts().length()},
        {"categories", NuskBoxes::getCategories().length()},
        {"brands", NuskBoxes::getBrands().length()},
        {"employee", NuskBoxes::getEmployees().length()},
        {"printers", NuskBoxes::getPrinters().length()},
        {"local_category", NuskBoxes::getCustomCategories().length()},
    };
    for (const auto& [box, length] : emptied) {
        EXPECT_EQ(length, 0u) << box;
    }
    EXPECT_FALSE(Pref::getBool(PrefKeys::askForCount)) << "the preferences are emptied too";
    // The preferences are emptied, yet the one finance operation survives the clearing.
    EXPECT_EQ(NuskBoxes::getFinanceOperations().length(), 1u);
}

// A clearing the disk refuses: the cashier reads why, and once that is acknowledged the
// confirmation is gone and the settings answer as before.
TEST(SettingsCache, AClearingThatFailsIsToldAndLeavesTheSettingsWorking)
{
    for (int language : {test::kUzbek, test::kRussian}) {
        test::FaultyBoxFiles faulty;
        TillStage till(language);
        const bool uz = language == test::kUzbek;
        auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
        auto* general = openGeneral(till, *settings);
        // The row title is chosen per language because the stage is built in that language.
        const QString clearRow
            = uz ? QStringLiteral("Kesh xotirani tozalash") : QStringLiteral("Очистить кэш-память");
        click(general->row(clearRow)->tap());
        till.settle();
        auto* confirm = test::topRoute<ConfirmationDialog>(till.navigator());
        ASSERT_NE(confirm, nullptr);
        // The failure is armed only after the confirmation is already shown, so opening the
        // question is not affected.
        faulty.files->fail.truncate = 1; // the first box that empties
        click(confirm->confirmButton()->tap());
        till.settle();
        auto* info = test::topRoute<AppInfoDialog>(till.navigator());
        ASSERT_NE(info, nullptr);
        const QString told = uz
            ? QStringLiteral("Kesh tozalanmadi: ma'lumotlarni diskka yozib bo'lmadi. Qayta urinib "
                             "ko'ring; xato takrorlansa, dasturni qayta ishga tushiring.")
            : QStringLiteral("Кэш не очищен: не удалось записать данные на диск. Попробуйте "
                             "снова; если ошибка повторится, перезапустите программу.");
        EXPECT_TRUE(shownTexts(info).contains(told)) << shownTexts(info).join("|").toStdString();
        till.shot(QStringLiteral("cache_clear_failed"));

        click(info->okButton()->tap());
        till.settle();
        // After OK the settings window is on top again, and the route names are printed if it is
        // not.
        EXPECT_EQ(test::topRoute<SettingsDialog>(till.navigator()), settings)
            << till.routeNames().join(",").toStdString();
        // The whole stack is checked, not just the top, so a confirmation left under the settings
        // would also fail.
        for (QWidget* route : till.navigator().routeWidgets()) {
            EXPECT_EQ(qobject_cast<ConfirmationDialog*>(route), nullptr) << "the question is gone";
        }

        // The row asks again, and this time the clearing goes through.
        click(general->row(clearRow)->tap());
        till.settle();
        confirm = test::topRoute<ConfirmationDialog>(till.navigator());
        ASSERT_NE(confirm, nullptr);
        // The second confirmation is not refused and leads to the sign-in page.
        click(confirm->confirmButton()->tap());
        till.settle();
        EXPECT_EQ(till.routeNames(), QStringList {QStringLiteral("AuthPage")});
    }
}

TEST(SettingsCache, CancellingLeadsToTheAccessScreenAndClearsNothing)
{
    TillStage till;
    NuskBoxes::getPrinters().add(PrinterModel("Kassa", "ipp://x", "", "", "", 80));
    auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
    auto* general = openGeneral(till, *settings);
    click(general->row(QStringLiteral("Kesh xotirani tozalash"))->tap());
    till.settle();
    auto* confirm = test::topRoute<ConfirmationDialog>(till.navigator());
    ASSERT_NE(confirm, nullptr);
    // Cancelling leads to the access-level page as the only route.
    click(confirm->cancelButton()->tap());
    till.settle();
    EXPECT_EQ(till.routeNames(), QStringList {PageRegistry::name(AppPage::accessLevel)});
    // The printer record stays, so the cancelled question cleared nothing.
    EXPECT_EQ(NuskBoxes::getPrinters().length(), 1u);
}

// The settings as a screen reader meets them: the section shown, the language in use, the
// paper width and the chosen system printer are states the layer tells, and presses do what
// taps do.
class SettingsAccessibility : public ::testing::TestWithParam<int> { };

TEST_P(SettingsAccessibility, TheShownSectionTheChosenRowsAndTheLanguageAreStatesOfTheirControls)
{
    // The test runs once per language, given by the test's parameter.
    TillStage till(GetParam());
    const bool uz = GetParam() == test::kUzbek;
    NuskBoxes::getPrinters().add(
        PrinterModel("Kassa", "ipp://localhost/printers/Kassa", "", "", "", 80));
    auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
    // of returns the accessibility interface of a widget. press runs its press action and then
    // settles, as a screen reader would.
    const auto of = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w); };
    const auto press = [&](QWidget* w) {
        of(w)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        till.settle();
    };
    // sections checks that each of the three menu entries is a selectable page tab and returns
    // whether each one is selected, in menu order.
    const auto sections = [&] {
        std::vector<bool> shown;
        for (SettingsType type :
            {SettingsType::printers, SettingsType::settings, SettingsType::paymentSystems}) {
            QAccessibleInterface* entry = of(settings->menuEntry(type));
            EXPECT_EQ(entry->role(), QAccessible::PageTab);
            EXPECT_TRUE(entry->state().selectable);
            shown.push_back(entry->state().selected);
        }
        return shown;
    };
    EXPECT_EQ(sections(), (std::vector<bool> {true, false, false}));

    // widths checks that each section radio is a checkable radio button and collects whether each
    // one is checked.
    const auto widths = [&] {
        std::vector<bool> checked;
        for (PaperSizeRadio* radio : settings->printersContent()->paperRadios()) {
            QAccessibleInterface* r = of(radio->tap());
            EXPECT_EQ(r->role(), QAccessible::RadioButton);
            EXPECT_TRUE(r->state().checkable);
            checked.push_back(r->state().checked);
        }
        return checked;
    };
    EXPECT_EQ(widths(), (std::vector<bool> {true, false})) << "80 marked, 56 not";
    // Pressing 56 through the layer moves the check from 80 to 56, just as a tap does.
    press(settings->printersContent()->paperRadios()[1]->tap());
    EXPECT_EQ(widths(), (std::vector<bool> {false, true}));
    // This puts the process-wide width back to 80 for the tests that follow.
    selectedPaperSize() = 80; // what a new process starts with

    press(settings->printersContent()->addButton());
    auto* dialog = test::topRoute<PrinterSelectDialog>(till.navigator());
    ASSERT_NE(dialog, nullptr);
    // No print service is scoped here, so the real scheduler answers. The wait needs both a taken
    // answer and at least one row.
    ASSERT_TRUE(test::waitUntil(
        [&] { return dialog->answeredQueries() > 0 && !dialog->printerRows().empty(); }, 10000));
    const auto chosenRows = [&] {
        std::vector<bool> chosen;
        for (AppTap* row : dialog->printerRows()) {
            EXPECT_EQ(of(row)->role(), QAccessible::ListItem);
            chosen.push_back(of(row)->state().selected);
        }
        return chosen;
    };
    // The expected marks have as many entries as there are rows, with only the first one true.
    std::vector<bool> firstChosen(dialog->printerRows().size(), false);
    firstChosen[0] = true;
    EXPECT_EQ(chosenRows(), firstChosen) << "the first system printer is the chosen one at first";
    const auto dialogWidths = [&] {
        std::vector<bool> checked;
        for (PaperSizeRadio* radio : dialog->paperRadios()) {
            EXPECT_EQ(of(radio->tap())->role(), QAccessible::RadioButton);
            checked.push_back(of(radio->tap())->state().checked);
        }
        return checked;
    };
    EXPECT_EQ(dialogWidths(), (std::vector<bool> {false, false})) << "no width chosen yet";
    press(dialog->paperRadios()[1]->tap());
    // The width press makes a new list query, so the check is polled until 58 is checked.
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return dialogWidths() == std::vector<bool> {false, true};
        },
        10000))
        << "58";
    // The dialog is closed before the test switches sections.
    ASSERT_TRUE(AppNavigation::popRoute(dialog));
    till.settle();

    press(settings->menuEntry(SettingsType::settings));
    EXPECT_EQ(sections(), (std::vector<bool> {false, true, false}))
        << "the press shows the section, as a tap does";
    SettingsRow* language
        = settings->settingsContent()->row(uz ? QStringLiteral("Til") : QStringLiteral("Язык"));
    ASSERT_NE(language, nullptr);
    QAccessibleInterface* row = of(language->tap());
    // The language row reads its title as the name and the language in use as the value.
    EXPECT_EQ(row->text(QAccessible::Name), uz ? QStringLiteral("Til") : QStringLiteral("Язык"));
    EXPECT_EQ(
        row->text(QAccessible::Value), uz ? QStringLiteral("O'zbek") : QStringLiteral("Русский"));
}

// Each instance is named after its language, so the two runs get distinct names.
INSTANTIATE_TEST_SUITE_P(BothLanguages, SettingsAccessibility,
    ::testing::Values(test::kUzbek, test::kRussian),
    [](const auto& info) { return test::languageName(info.param).toStdString(); });

class SettingsGallery : public ::testing::TestWithParam<int> { };

TEST_P(SettingsGallery, EachSectionIsPictured)
{
    // The gallery runs once per language and takes a picture of each part.
    TillStage till(GetParam());
    NuskBoxes::getPrinters().add(
        PrinterModel("XP-58 Kassa", "ipp://localhost/printers/XP58", "", "", "", 58));
    auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
    till.shot(QStringLiteral("settings_printers"));
    // AppLocalizations::text picks the Uzbek or the Russian string according to the language in
    // use.
    const QString general
        = AppLocalizations::text(QStringLiteral("Sozlamalar"), QStringLiteral("Настройки"));
    EXPECT_EQ(settings->menuEntry(SettingsType::settings)->accessibleName(), general);
    openGeneral(till, *settings);
    till.shot(QStringLiteral("settings_general"));
    const auto rowTitled = [&](const char* uz, const char* ru) {
        return settings->settingsContent()->row(
            AppLocalizations::text(QString::fromUtf8(uz), QString::fromUtf8(ru)));
    };
    click(rowTitled("Til", "Язык")->tap());
    till.settle();
    till.shot(QStringLiteral("settings_language_list"));
    // The test goes back from the language list so that the next row can be found on the main
    // list.
    click(settings->settingsContent()->header()->backButton());
    till.settle();
    click(rowTitled("Tarozi uchun prefix", "Префикс весов")->tap());
    till.settle();
    ASSERT_NE(test::topRoute<TaroziPrefixDialog>(till.navigator()), nullptr);
    till.shot(QStringLiteral("settings_scale_prefix"));
    // pop closes the scale prefix dialog.
    ASSERT_TRUE(AppNavigation::pop());
    till.settle();
    click(rowTitled("Kesh xotirani tozalash", "Очистить кэш-память")->tap());
    till.settle();
    auto* confirm = test::topRoute<ConfirmationDialog>(till.navigator());
    ASSERT_NE(confirm, nullptr);
    till.shot(QStringLiteral("settings_cache_confirm"));
    // The confirmation is closed without answering, so nothing is cleared.
    ASSERT_TRUE(AppNavigation::popRoute(confirm));
    till.settle();
    click(settings->menuEntry(SettingsType::paymentSystems));
    till.settle();
    // The payment systems section shows only a fixed text.
    ASSERT_NE(settings->paymentSystemsText(), nullptr);
    EXPECT_EQ(settings->paymentSystemsText()->text(),
        QStringLiteral("Payment systems come very soon !!!"));
    till.shot(QStringLiteral("settings_payments"));
    click(settings->menuEntry(SettingsType::printers));
    till.settle();
    click(settings->printersContent()->addButton());
    till.settle();
    auto* dialog = test::topRoute<PrinterSelectDialog>(till.navigator());
    ASSERT_NE(dialog, nullptr);
    (void)test::waitUntil([&] { return dialog->answeredQueries() > 0; }, 10000);
    // The picture is taken whether or not an answer came, since the wait's result is discarded.
    till.shot(QStringLiteral("printer_select"));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SettingsGallery,
    ::testing::Values(test::kUzbek, test::kRussian),
    [](const auto& info) { return test::languageName(info.param).toStdString(); });

// A screen reader holds the element the cashier is on: the menu's entries, the general
// settings' rows and switches and the language choices stay the same objects, with the same
// interfaces, through a switch pressed twice, the sub-page of the languages and back, a change
// of language made from the window itself, and the sections chosen in turn; pressed through the
// layer, each still does what a tap does.
TEST(SettingsGeneral, TheMenuTheRowsAndTheLanguageChoicesStayTheSameObjectsThroughEveryPress)
{
    TillStage till;
    auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
    ASSERT_NE(settings, nullptr);
    std::vector<test::HeldElement> held;
    // stillHeld checks every element held so far, so each later step checks all of them.
    const auto stillHeld = [&](const std::string& when) {
        for (const test::HeldElement& h : held) {
            test::expectStillHeld(h, when);
        }
    };
    const auto layerPress = [&](QWidget* w) {
        test::pressThroughTheLayer(w);
        till.settle();
    };
    // nameOf reads the accessible name, which must follow the language in use.
    const auto nameOf = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    // The menu entries are held first, so they sit at the front of held; the check near the end
    // walks the first three.
    for (SettingsType type : kSettingsTypes) {
        held.push_back(test::holdElement(settings->menuEntry(type), "a menu entry"));
    }
    layerPress(settings->menuEntry(SettingsType::settings));
    stillHeld("once the general settings show");
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(settings->menuEntry(SettingsType::settings))
                    ->state()
                    .selected);
    SettingsContent* general = settings->settingsContent();
    ASSERT_NE(general, nullptr);
    SettingsRow* keyboard = general->row(QStringLiteral("Virtual klaviatura"));
    SettingsRow* language = general->row(QStringLiteral("Til"));
    ASSERT_NE(keyboard, nullptr);
    ASSERT_NE(language, nullptr);
    // Each row's tap target is held, and so is its switch when the row has one.
    for (SettingsRow* row : general->rows()) {
        held.push_back(test::holdElement(row->tap(), row->objectName().toStdString()));
        if (row->toggle()) {
            held.push_back(test::holdElement(row->toggle(), "a switch"));
        }
    }

    // The first press turns the switch on and the second turns it off. The stored value must
    // follow each press.
    for (const bool stored : {true, false}) {
        // The toolkit's switch clicks a moment after the layer's press, as a tap shows.
        layerPress(keyboard->toggle());
        // The settle inside the predicate gives the toolkit's delayed click its turn on every
        // poll.
        ASSERT_TRUE(test::waitUntil([&] {
            till.settle();
            return keyboard->toggle()->isChecked() == stored;
        }));
        stillHeld("after a switch's press");
        EXPECT_EQ(Pref::getBool(PrefKeys::virtual_keyboard), stored);
    }
    // The row's press works like the switch's and turns it on again.
    layerPress(keyboard->tap());
    EXPECT_TRUE(Pref::getBool(PrefKeys::virtual_keyboard)) << "the row's press as the switch's";
    stillHeld("after a row's press");

    layerPress(language->tap());
    ASSERT_EQ(general->languageRows().size(), 2u);
    stillHeld("on the languages");
    // Language row 0 is Russian and row 1 is Uzbek.
    AppRadioTileBase* russian = general->languageRows()[0];
    AppRadioTileBase* uzbek = general->languageRows()[1];
    held.push_back(test::holdElement(russian->tap(), "the Russian choice"));
    held.push_back(test::holdElement(uzbek->tap(), "the Uzbek choice"));
    layerPress(russian->tap());
    ASSERT_EQ(LanguageProvider::instance()->index(), LanguageProvider::russian);
    stillHeld("after the change to Russian");
    EXPECT_TRUE(russian->radio()->isSelected());
    EXPECT_EQ(nameOf(settings->menuEntry(SettingsType::settings)), QStringLiteral("Настройки"));
    till.shot(QStringLiteral("settings_kept_languages"));
    ASSERT_NE(general->header()->backButton(), nullptr);
    layerPress(general->header()->backButton());
    // After going back, no language rows remain, yet every held element is still the same object.
    ASSERT_EQ(general->languageRows().size(), 0u);
    stillHeld("back on the list in Russian");
    // The kept row and switch now read their Russian names.
    EXPECT_EQ(nameOf(language->tap()), QStringLiteral("Язык"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(language->tap())->text(QAccessible::Value),
        QStringLiteral("Русский"));
    EXPECT_EQ(nameOf(keyboard->toggle()), QStringLiteral("Виртуальная клавиатура"));
    till.shot(QStringLiteral("settings_kept_list"));

    // The language sub-page is opened again and Uzbek is chosen, which changes the language back.
    layerPress(language->tap());
    layerPress(uzbek->tap());
    ASSERT_EQ(LanguageProvider::instance()->index(), LanguageProvider::uzbek);
    stillHeld("after the change back to Uzbek");
    layerPress(settings->menuEntry(SettingsType::printers));
    layerPress(settings->menuEntry(SettingsType::paymentSystems));
    ASSERT_NE(settings->paymentSystemsText(), nullptr);
    // After leaving the general settings, only the menu entries held at the start are checked.
    for (std::size_t i = 0; i < 3; ++i) {
        test::expectStillHeld(held[i], "after the sections chosen in turn");
    }
    EXPECT_TRUE(
        QAccessible::queryAccessibleInterface(settings->menuEntry(SettingsType::paymentSystems))
            ->state()
            .selected);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(settings->menuEntry(SettingsType::settings))
                     ->state()
                     .selected);
}

} // namespace
} // namespace zorv
