// The product search: its controller's rules over a fixed catalogue, and the dialog over the
// box "products", typed into with real keys and answered by Enter, arrows and clicks.
#include "app/page_registry.h"
#include "features/common/presentation/widgets/app_dialog_top.h"
#include "features/common/presentation/widgets/buttons/cancel_button.h"
#include "features/product_search/presentation/bloc/product_search_bloc.h"
#include "features/product_search/presentation/product_search_dialog.h"
#include "features/product_search/presentation/widgets/searched_products_model.h"
#include "l10n/app_localizations.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include "sell_boxes_stage.h"
#include "shell/gallery.h"
#include "shell/languages.h"
#include "shell/navigator_stage.h"
#include "shell/on_screen_keys.h"
#include "shell/wait_until.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>

#include <limits>

namespace zorv {
namespace {

using test::Awaited;
using test::NavigatorStage;
using test::SellBoxesStage;

using test::kRu;
using test::kUz;

// Each product is moved into its own shared const object. The vector is taken by value, so moving
// out of it leaves the caller's products untouched. The catalogue is built for one search type.
std::shared_ptr<const SearchCatalogue> catalogue(
    SearchTypeEnum type, std::vector<ProductModel> products)
{
    std::vector<std::shared_ptr<const ProductModel>> shared;
    for (auto& p : products) {
        shared.push_back(std::make_shared<const ProductModel>(std::move(p)));
    }
    return std::make_shared<SearchCatalogue>(std::move(shared), type);
}

// The four products overlap on purpose. Names differ in case and script, and the barcodes 4601,
// 4602 and 88460 all contain "460". The SKUs "AB-1", "ab-2" and "XAB" share letters in different
// case, so each matching rule below has a case it must tell apart.
std::vector<ProductModel> sample()
{
    return {SellBoxesStage::product(1, "Choy Ahmad", "4601", 1250000, 10, "AB-1"),
        SellBoxesStage::product(2, "Чай Лисма", "4602", 990000, 3, "ab-2"),
        SellBoxesStage::product(3, "choyNAK", "88460", 500000, 1, "XAB"),
        SellBoxesStage::product(4, "Non", "123", 400000, 50, "N")};
}

// The controller is driven here without a dialog. Its answer callback records the chosen product's
// id, or -1 when it answers with no product, so a test can check every answer in order.
struct Harness {
    explicit Harness(SearchTypeEnum type, std::vector<ProductModel> products = sample())
        : bloc(std::make_shared<ProductSearchBloc>(catalogue(type, std::move(products)), type,
            [this](std::optional<ProductModel> p) { answers.push_back(p ? p->id : -1); }))
    { }
    // The bloc is closed when the harness leaves scope, so each case or loop pass begins with a
    // bloc of its own.
    ~Harness() { bloc->close(); }
    // The ids are read through productAt in listed order, for as many rows as the state counts. A
    // test can then compare both the set of rows and their order.
    std::vector<std::int64_t> rows() const
    {
        std::vector<std::int64_t> ids;
        for (std::size_t i = 0; i < bloc->state().count(); ++i) {
            ids.push_back(bloc->productAt(static_cast<int>(i)).id);
        }
        return ids;
    }
    std::shared_ptr<ProductSearchBloc> bloc;
    std::vector<std::int64_t> answers;
};

// Names match case-insensitively, in Cyrillic too: "чАй" finds "Чай Лисма". Trailing spaces are
// kept, so "choy " finds only "Choy Ahmad". Barcodes match as substrings anywhere. SKUs match
// case-sensitively: "AB" finds AB-1 and XAB but not ab-2.
TEST(ProductSearchController, MatchesByTypeInBoxOrder)
{
    struct Case {
        SearchTypeEnum type;
        const char* text;
        std::vector<std::int64_t> rows;
    };
    const std::vector<Case> cases = {
        {SearchTypeEnum::byProductName, "choy", {1, 3}},
        {SearchTypeEnum::byProductName, "CHOY", {1, 3}},
        {SearchTypeEnum::byProductName, "чАй", {2}},
        {SearchTypeEnum::byProductName, "choy ", {1}},
        {SearchTypeEnum::byBarcode, "460", {1, 2, 3}},
        {SearchTypeEnum::byBarcode, "4601", {1}},
        {SearchTypeEnum::bySKU, "AB", {1, 3}},
        {SearchTypeEnum::bySKU, "ab", {2}},
        {SearchTypeEnum::bySKU, "zz", {}},
    };
    // A fresh harness per case keeps text and highlight from one case out of the next.
    for (const Case& c : cases) {
        Harness h(c.type);
        h.bloc->add(ProductsSearchTypeEvent {QString::fromUtf8(c.text)});
        EXPECT_EQ(h.rows(), c.rows) << c.text;
    }
}

// Each text is checked against a new search for the same text. Rows left over from a narrower or
// wider earlier text would then show up as a mismatch.
TEST(ProductSearchController, NarrowingAndWideningAgainGiveTheSameRowsAsAFreshSearch)
{
    Harness h(SearchTypeEnum::byProductName);
    // The texts narrow down to "choyn", which is only choyNAK, then widen back. They end on the
    // empty text and then on a letter that sits inside names rather than at their start.
    for (const char* text : {"c", "ch", "cho", "choyn", "cho", "", "o"}) {
        h.bloc->add(ProductsSearchTypeEvent {QString::fromLatin1(text)});
        Harness fresh(SearchTypeEnum::byProductName);
        fresh.bloc->add(ProductsSearchTypeEvent {QString::fromLatin1(text)});
        EXPECT_EQ(h.rows(), fresh.rows()) << text;
    }
}

TEST(ProductSearchController, HighlightArrowsAndReturn)
{
    // At opening every product is listed and none is lit: Enter answers nothing.
    {
        // Nothing has been typed, so all four products are listed.
        Harness h(SearchTypeEnum::byProductName);
        EXPECT_EQ(h.rows().size(), 4u);
        EXPECT_EQ(h.bloc->state().selectedIndex, -1);
        h.bloc->add(SDreturnEvent {});
        EXPECT_EQ(h.answers, std::vector<std::int64_t> {-1});
    }
    // ... unless the box holds exactly one product.
    {
        // This box holds only one product, and Enter answers it although no row is lit. The SKU
        // argument is left out here.
        Harness h(SearchTypeEnum::byProductName, {SellBoxesStage::product(9, "Yog'", "9", 1, 1)});
        h.bloc->add(SDreturnEvent {});
        EXPECT_EQ(h.answers, std::vector<std::int64_t> {9});
    }
    // Typing lights the first row; arrows wrap at both ends; Enter answers the lit row.
    {
        // "46" lists ids 1, 2 and 3. Up from row 0 wraps to row 2, and Down from row 2 wraps back
        // to 0. One more Down lights row 1, so Enter answers id 2.
        Harness h(SearchTypeEnum::byBarcode);
        h.bloc->add(ProductsSearchTypeEvent {QStringLiteral("46")});
        EXPECT_EQ(h.bloc->state().selectedIndex, 0);
        h.bloc->add(SDarrowEvent {ArrowTo::up});
        EXPECT_EQ(h.bloc->state().selectedIndex, 2);
        h.bloc->add(SDarrowEvent {ArrowTo::down});
        EXPECT_EQ(h.bloc->state().selectedIndex, 0);
        h.bloc->add(SDarrowEvent {ArrowTo::down});
        h.bloc->add(SDreturnEvent {});
        EXPECT_EQ(h.answers, std::vector<std::int64_t> {2});
    }
    // The lit row is cut back when the list shrinks under it.
    {
        // With row 2 lit, "460" still lists three rows, so row 2 stays lit. "4602" leaves one row,
        // and the index is cut back to 0.
        Harness h(SearchTypeEnum::byBarcode);
        h.bloc->add(ProductsSearchTypeEvent {QStringLiteral("46")});
        h.bloc->add(SDarrowEvent {ArrowTo::up});
        h.bloc->add(ProductsSearchTypeEvent {QStringLiteral("460")});
        EXPECT_EQ(h.bloc->state().selectedIndex, 2);
        h.bloc->add(ProductsSearchTypeEvent {QStringLiteral("4602")});
        EXPECT_EQ(h.bloc->state().selectedIndex, 0);
    }
    // Clearing the text shows nothing; arrows then do nothing; Enter answers nothing.
    {
        // A cleared text lists no rows, unlike the opening state, which lists every product. The
        // whole state is compared, so neither arrow changes anything.
        Harness h(SearchTypeEnum::byProductName);
        h.bloc->add(ProductsSearchTypeEvent {QStringLiteral("n")});
        h.bloc->add(ProductsSearchTypeEvent {QString()});
        EXPECT_EQ(h.rows(), std::vector<std::int64_t> {});
        const ProductSearchState before = h.bloc->state();
        h.bloc->add(SDarrowEvent {ArrowTo::left});
        h.bloc->add(SDarrowEvent {ArrowTo::down});
        EXPECT_EQ(h.bloc->state(), before);
        EXPECT_EQ(h.bloc->cursorFromEnd(), 0);
        h.bloc->add(SDreturnEvent {});
        EXPECT_EQ(h.answers, std::vector<std::int64_t> {-1});
    }
}

// Trace: "460" with the caret moved one left gives "4600" after a 0 is typed. Backspace then
// removes that 0. Five lefts stop at the start, where cursorFromEnd is 3 and Backspace removes
// nothing. One right puts the caret after the 4, so Backspace leaves "60". "60" matches three
// barcodes and none is lit, so Enter answers -1.
TEST(ProductSearchController, OnScreenKeysInsertAtTheirCaretAndClearTheHighlight)
{
    Harness h(SearchTypeEnum::byBarcode);
    h.bloc->add(ProductsSearchTypeEvent {QStringLiteral("4")}); // lights the first row
    // The text is cleared so that on-screen typing starts from empty with the first row lit.
    h.bloc->add(ProductsSearchTypeEvent {QString()});
    for (const char* c : {"4", "6", "0"}) {
        h.bloc->add(ProductSearchTypeFromVirtualKeyboardEvent {QString::fromLatin1(c)});
    }
    EXPECT_EQ(h.bloc->state().text, QStringLiteral("460"));
    EXPECT_EQ(h.rows(), (std::vector<std::int64_t> {1, 2, 3}));
    EXPECT_EQ(h.bloc->state().selectedIndex, -1) << "on-screen typing lights nothing";
    h.bloc->add(SDarrowEvent {ArrowTo::down});
    h.bloc->add(SDarrowEvent {ArrowTo::left}); // caret before the 0; the highlight goes
    EXPECT_EQ(h.bloc->state().selectedIndex, -1);
    h.bloc->add(ProductSearchTypeFromVirtualKeyboardEvent {QStringLiteral("0")});
    EXPECT_EQ(h.bloc->state().text, QStringLiteral("4600"));
    h.bloc->add(PSBackSpacePressedEvent {}); // removes the 0 just typed
    EXPECT_EQ(h.bloc->state().text, QStringLiteral("460"));
    for (int i = 0; i < 5; ++i) {
        h.bloc->add(SDarrowEvent {ArrowTo::left}); // at most to the start
    }
    EXPECT_EQ(h.bloc->cursorFromEnd(), 3);
    h.bloc->add(PSBackSpacePressedEvent {}); // nothing before the start
    EXPECT_EQ(h.bloc->state().text, QStringLiteral("460"));
    h.bloc->add(SDarrowEvent {ArrowTo::right});
    h.bloc->add(PSBackSpacePressedEvent {});
    EXPECT_EQ(h.bloc->state().text, QStringLiteral("60"));
    h.bloc->add(SDreturnEvent {}); // three rows, none lit: nothing
    h.bloc->add(SDarrowEvent {ArrowTo::right});
    h.bloc->add(SDarrowEvent {ArrowTo::right}); // the caret at the end again
    h.bloc->add(ProductSearchTypeFromVirtualKeyboardEvent {QStringLiteral("1")});
    // "601" leaves the single row 4601, and Enter answers it although nothing is lit. That gives
    // the second recorded answer, id 1.
    h.bloc->add(SDreturnEvent {}); // "601" is only 4601
    EXPECT_EQ(h.answers, (std::vector<std::int64_t> {-1, 1}));
}

// Every dialog test starts with the sample products already in the box.
class ProductSearchDialogTest : public ::testing::Test {
protected:
    ProductSearchDialogTest()
    {
        for (const ProductModel& p : sample()) {
            SellBoxesStage::put(p);
        }
    }
    // Some tests switch the localization, so it is reset after each one.
    void TearDown() override { setCurrentLocalizations(nullptr); }

    // Any earlier Awaited is replaced before the new dialog is awaited, and settling lets the
    // dialog come up before the test types. The cast result is null if the page is not a
    // ProductSearchDialog, which is why callers assert on it.
    ProductSearchDialog* open(SearchTypeEnum type)
    {
        QWidget* page = PageRegistry::create(AppPage::productSearchDialog, type);
        dialog = qobject_cast<ProductSearchDialog*>(page);
        shown = Awaited();
        shown.start(appShowDialog(page));
        stage.settle();
        return dialog;
    }
    // nullopt means the dialog answered without a product, as the close button does.
    std::optional<std::int64_t> answeredId() const
    {
        const auto p = resultAs<ProductModel>(shown.result());
        return p ? std::optional(p->id) : std::nullopt;
    }

    SellBoxesStage boxes;
    NavigatorStage stage;
    ProductSearchDialog* dialog = nullptr;
    Awaited shown;
};

// "O" lists rows with ids 1, 3 and 4; Чай Лисма has no Latin o. Down, Down lights row 2, and a
// third Down wraps to 0. Up, Up goes 0→2→1, so Return answers row 1, which is id 3.
TEST_F(ProductSearchDialogTest, TypingNarrowsLightsTheFirstRowAndArrowsWithEnterPickARow)
{
    registerProductSearchScreens();
    ASSERT_NE(open(SearchTypeEnum::byProductName), nullptr);
    EXPECT_EQ(dialog->list()->model()->rowCount(), 4);
    EXPECT_EQ(QApplication::focusWidget(), dialog->field());
    QTest::keyClicks(dialog->field(), QStringLiteral("O"));
    EXPECT_EQ(dialog->list()->model()->rowCount(), 3);
    EXPECT_EQ(dialog->bloc().state().selectedIndex, 0) << "typing lights the first row";
    QTest::keyClick(dialog->field(), Qt::Key_Down);
    QTest::keyClick(dialog->field(), Qt::Key_Down);
    EXPECT_EQ(dialog->bloc().state().selectedIndex, 2);
    QTest::keyClick(dialog->field(), Qt::Key_Down);
    EXPECT_EQ(dialog->bloc().state().selectedIndex, 0) << "Down on the last row wraps";
    QTest::keyClick(dialog->field(), Qt::Key_Up);
    QTest::keyClick(dialog->field(), Qt::Key_Up);
    EXPECT_EQ(dialog->bloc().state().selectedIndex, 1);
    EXPECT_EQ(dialog->field()->text(), QStringLiteral("O")) << "arrows never edit the text";
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    stage.settle();
    ASSERT_TRUE(shown.done());
    EXPECT_EQ(answeredId(), 3);
}

// However much is typed, pasted or pressed on the on-screen keyboard, the text stops at the
// limit, so no key waits on a search over a text of any length.
TEST_F(ProductSearchDialogTest, ATextOfAnyLengthStopsAtTheLimit)
{
    registerProductSearchScreens();
    ASSERT_NE(open(SearchTypeEnum::byProductName), nullptr);
    // The limit comes from the bloc, so the field and the controller are checked against one
    // number.
    const int limit = ProductSearchBloc::kMaxTextLength;

    // Forty more keys than the limit are typed; the ones past the limit must be dropped by both
    // the field and the bloc.
    QTest::keyClicks(dialog->field(), QString(limit + 40, QLatin1Char('o')));
    EXPECT_EQ(dialog->field()->text().size(), limit);
    EXPECT_EQ(dialog->bloc().state().text.size(), limit);

    // Select all and Delete empty the field, so the paste starts from nothing.
    QTest::keyClick(dialog->field(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(dialog->field(), Qt::Key_Delete);
    QGuiApplication::clipboard()->setText(QString(10000, QLatin1Char('n')));
    QTest::keyClick(dialog->field(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dialog->field()->text(), QString(limit, QLatin1Char('n')));
    EXPECT_EQ(dialog->bloc().state().text.size(), limit);

    // Once the text is full, on-screen keys add nothing and change none of the existing
    // characters.
    for (int i = 0; i < 5; ++i) {
        dialog->bloc().add(ProductSearchTypeFromVirtualKeyboardEvent {QStringLiteral("x")});
    }
    EXPECT_EQ(dialog->bloc().state().text, QString(limit, QLatin1Char('n')));
}

TEST_F(ProductSearchDialogTest, LeftAndRightMoveTheOnScreenCaretAndText)
{
    registerProductSearchScreens();
    open(SearchTypeEnum::byBarcode);
    QTest::keyClicks(dialog->field(), QStringLiteral("46"));
    // Left in the field moves only the caret. The bloc's cursorFromEnd follows it to 1, and the
    // text stays "46".
    QTest::keyClick(dialog->field(), Qt::Key_Left);
    EXPECT_EQ(dialog->field()->cursorPosition(), 1);
    EXPECT_EQ(dialog->bloc().cursorFromEnd(), 1);
    EXPECT_EQ(dialog->field()->text(), QStringLiteral("46"));
    QTest::keyClick(dialog->field(), Qt::Key_Right);
    EXPECT_EQ(dialog->field()->cursorPosition(), 2);
}

// An on-screen key types where the field's caret is, wherever a click or a key put it, and over
// its selection, as a hardware key does; delete takes the selection or the character before
// the caret. The rows follow the text, and the caret stays where the key left it.
TEST_F(ProductSearchDialogTest, OnScreenKeysTypeAtTheFieldsCaretAndOverItsSelection)
{
    registerProductSearchScreens();
    // The on-screen keyboard is switched on, so the dialog builds keyboard rows that a key can be
    // tapped on.
    Pref::setBool(PrefKeys::virtual_keyboard, true);
    struct Case {
        const char* before;
        int start; // the caret, or where the selection starts
        int length; // the selection
        const char* key;
        const char* after;
        int caret;
    };
    // Worked cases: "CHOY" with "HO" selected becomes "COY" after O, with the caret at 2. Delete
    // in "NOON" at caret 2 removes the first O. Delete at caret 0 does nothing. Delete over the
    // selected X in "CHOYX" leaves "CHOY" with the caret at 4.
    const Case cases[] = {
        {"NON", 0, 0, "C", "CNON", 1},
        {"NON", 1, 0, "X", "NXON", 2},
        {"CHO", 0, 3, "N", "N", 1},
        {"CHOY", 1, 2, "O", "COY", 2},
        {"NOON", 2, 0, "delete", "NON", 1},
        {"NON", 0, 0, "delete", "NON", 0},
        {"CHOYX", 4, 1, "delete", "CHOY", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " " + std::to_string(c.start) + "+"
            + std::to_string(c.length) + " " + c.key);
        ASSERT_NE(open(SearchTypeEnum::byProductName), nullptr);
        ASSERT_FALSE(dialog->keyboard()->rows().isEmpty());
        QTest::keyClicks(dialog->field(), QString::fromUtf8(c.before));
        if (c.length > 0) {
            dialog->field()->setSelection(c.start, c.length);
        } else {
            dialog->field()->setCursorPosition(c.start);
        }
        ASSERT_TRUE(test::tapOnScreenKey(*dialog->keyboard(), QString::fromUtf8(c.key)));
        stage.settle();
        const QString after = QString::fromUtf8(c.after);
        EXPECT_EQ(dialog->field()->text(), after);
        EXPECT_EQ(dialog->bloc().state().text, after);
        EXPECT_EQ(dialog->field()->cursorPosition(), c.caret);
        // The bloc counts the caret from the end, so it must equal the text length minus the
        // field's caret.
        EXPECT_EQ(dialog->bloc().cursorFromEnd(), after.size() - c.caret);
        EXPECT_EQ(QApplication::focusWidget(), dialog->field()) << "the field keeps the focus";
        // The expected row count is worked out independently here, as a case-insensitive name
        // match over the sample. For example "CNON" matches nothing and "N" matches choyNAK and
        // Non. A hidden list counts as no rows.
        int matching = 0;
        for (const ProductModel& p : sample()) {
            matching += QString::fromStdString(p.name).toLower().contains(after.toLower());
        }
        EXPECT_EQ(dialog->list()->isVisible() ? dialog->list()->model()->rowCount() : 0, matching);
        // Each case closes its dialog and settles, so the next case opens a new one with empty
        // text.
        AppNavigation::popRoute(dialog);
        stage.settle();
    }
}

// "4" matches three barcodes. Text the bloc puts into the field does not count as typing, so no
// row is lit and Return answers nothing.
TEST_F(ProductSearchDialogTest, TextPutInByTheDialogDoesNotLightTheFirstRowAgain)
{
    registerProductSearchScreens();
    open(SearchTypeEnum::byBarcode);
    dialog->bloc().add(ProductSearchTypeFromVirtualKeyboardEvent {QStringLiteral("4")});
    EXPECT_EQ(dialog->field()->text(), QStringLiteral("4"));
    EXPECT_EQ(dialog->bloc().state().selectedIndex, -1) << "the dialog's own text is no edit";
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    stage.settle();
    EXPECT_FALSE(answeredId().has_value()) << "several rows and none lit";
}

TEST_F(ProductSearchDialogTest, ARowClickAnswersItsProductAndTheCloseButtonNothing)
{
    registerProductSearchScreens();
    open(SearchTypeEnum::bySKU);
    // "AB" lists AB-1 then XAB, so clicking the second row must answer id 3.
    QTest::keyClicks(dialog->field(), QStringLiteral("AB"));
    const QRect second = dialog->list()->visualRect(dialog->list()->model()->index(1, 0));
    QTest::mouseClick(dialog->list()->viewport(), Qt::LeftButton, {}, second.center());
    stage.settle();
    ASSERT_TRUE(shown.done());
    EXPECT_EQ(answeredId(), 3);

    open(SearchTypeEnum::bySKU);
    // "zz" matches no SKU, so the list gives way to the empty label.
    QTest::keyClicks(dialog->field(), QStringLiteral("zz"));
    EXPECT_TRUE(dialog->emptyLabel()->isVisible());
    EXPECT_EQ(dialog->emptyLabel()->text(), QStringLiteral("No items"));
    // The close button ends the dialog without a value, unlike Return with nothing lit, which
    // answers one.
    QTest::mouseClick(dialog->top()->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return shown.done(); }));
    EXPECT_FALSE(shown.result().has_value());
}

// A stock that is not a number limits nothing; its row shows no figure for it, as the quantity
// dialog shows none for what is left, where another row shows its stock with its unit.
TEST_F(ProductSearchDialogTest, AStockThatIsNotANumberShowsNoFigure)
{
    // Both products use the same unit so that only the stock differs between their rows. The
    // counted one shows 1250 as "1 250.00 kg", and the NaN stock shows an empty string.
    auto kg = std::make_shared<MeasurementUnitModel>();
    kg->name = "kg";
    ProductModel counted = SellBoxesStage::product(20, "Olma qizil", "7701", 1500000, 1250);
    ProductModel uncounted = SellBoxesStage::product(
        21, "Olma yashil", "7702", 1400000, std::numeric_limits<double>::quiet_NaN());
    counted.measurementUnit = kg;
    uncounted.measurementUnit = kg;
    SellBoxesStage::put(counted);
    SellBoxesStage::put(uncounted);
    registerProductSearchScreens();
    // The expected strings are the same in Uzbek and Russian. The price 1400000 shows as "14 000",
    // a hundredth of the stored figure.
    for (const AppLocalizations* texts :
        {static_cast<const AppLocalizations*>(&kUz), static_cast<const AppLocalizations*>(&kRu)}) {
        setCurrentLocalizations(texts);
        open(SearchTypeEnum::byProductName);
        QTest::keyClicks(dialog->field(), QStringLiteral("olma"));
        const QAbstractItemModel* rows = dialog->list()->model();
        ASSERT_EQ(rows->rowCount(), 2);
        EXPECT_EQ(rows->index(0, 0).data(SearchedProductsModel::stockRole).toString(),
            QStringLiteral("1 250.00 kg"));
        EXPECT_EQ(rows->index(1, 0).data(SearchedProductsModel::stockRole).toString(), QString());
        EXPECT_EQ(rows->index(1, 0).data(SearchedProductsModel::priceRole).toString(),
            QStringLiteral("14 000"));
        // The images are saved for viewing only; nothing here compares them.
        stage.settle();
        test::saveToGallery(stage.window().grab().toImage(),
            QStringLiteral("sell_product_search_stock_not_a_number_%1").arg(texts->localeName()));
        QTest::mouseClick(dialog->top()->closeButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return shown.done(); }));
    }
}

TEST_F(ProductSearchDialogTest, RowsStandFiftySixApartAndTheListEndsFortyAfterTheLastRow)
{
    // Thirty products, ids 10 to 39, all named "Olma …". No sample product contains "olma", so the
    // list holds exactly these 30.
    for (int id = 10; id < 40; ++id) {
        SellBoxesStage::put(SellBoxesStage::product(
            id, "Olma " + std::to_string(id), "47" + std::to_string(id), 100000, 5));
    }
    registerProductSearchScreens();
    open(SearchTypeEnum::byProductName);
    QTest::keyClicks(dialog->field(), QStringLiteral("olma"));
    QListView* list = dialog->list();
    const int rows = list->model()->rowCount();
    ASSERT_EQ(rows, 30);
    EXPECT_EQ(list->visualRect(list->model()->index(1, 0)).top()
            - list->visualRect(list->model()->index(0, 0)).top(),
        56);

    // At the end of the list the last row (52 high) has 40 of free space under it.
    QScrollBar* bar = list->verticalScrollBar();
    // At the largest scroll value the last row's top plus its 52 height, taken from the viewport
    // height, leaves the 40 of space at the end.
    bar->setValue(bar->maximum());
    const QRect last = list->visualRect(list->model()->index(rows - 1, 0));
    EXPECT_EQ(list->viewport()->height() - (last.top() + 52), 40);

    // Moving the highlight to row 6 scrolls to five rows down: the row above it stays in view.
    bar->setValue(0);
    // Typing already lit row 0, so six Downs light row 6.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(dialog->field(), Qt::Key_Down);
    }
    ASSERT_EQ(dialog->bloc().state().selectedIndex, 6);
    // The scroll is animated. Jumping the animation to its end makes the final value readable at
    // once: 5 × 56 = 280 puts row 5 at the top.
    auto* scroll = dialog->findChild<QVariantAnimation*>();
    ASSERT_NE(scroll, nullptr);
    scroll->setCurrentTime(scroll->duration());
    EXPECT_EQ(bar->value(), 5 * 56);
}

// Each search type has its own header in each language, and pick takes the string for the current
// localization. After that, one dialog is shown per screen size with "o" typed and one Down
// pressed, and saved to the gallery.
TEST(ProductSearchGallery, HeadersInBothLanguagesAndBothSizes)
{
    SellBoxesStage boxes;
    for (const ProductModel& p : sample()) {
        SellBoxesStage::put(p);
    }
    registerProductSearchScreens();
    struct Case {
        SearchTypeEnum type;
        const char* uz;
        const char* ru;
    };
    const Case cases[] = {
        {SearchTypeEnum::byBarcode, "Shtrix-kod orqali qidirish...", "Поиск по штрихкоду..."},
        {SearchTypeEnum::bySKU, "Artikul bo'yicha qidiruv...", "Поиск по артикулу..."},
        {SearchTypeEnum::byProductName, "Qidirish", "Поиск"},
    };
    for (const AppLocalizations* texts :
        {static_cast<const AppLocalizations*>(&kUz), static_cast<const AppLocalizations*>(&kRu)}) {
        setCurrentLocalizations(texts);
        for (const Case& c : cases) {
            EXPECT_EQ(ProductSearchDialog::getHeader(c.type),
                texts->pick(QString::fromUtf8(c.uz), QString::fromUtf8(c.ru)));
        }
        for (const test::ScreenSize screen : test::kScreens) {
            NavigatorStage stage(screen);
            auto* dialog = new ProductSearchDialog(SearchTypeEnum::byProductName);
            Awaited shown;
            shown.start(appShowDialog(dialog));
            stage.settle();
            QTest::keyClicks(dialog->field(), QStringLiteral("o"));
            QTest::keyClick(dialog->field(), Qt::Key_Down);
            stage.settle();
            test::saveToGallery(stage.window().grab().toImage(),
                QStringLiteral("sell_product_search_%1_%2")
                    .arg(texts->localeName(), screen.name()));
        }
    }
    // This test has no fixture TearDown, so the localization is reset here.
    setCurrentLocalizations(nullptr);
}

} // namespace
} // namespace zorv
