// The barcode buffer on the program clock: keys inside and outside its 300 ms, lookups by
// product and by packing-box barcode kept current from the products box.
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "utils/shortcuts/shortcuts.h"

#include "sell_stage.h"

#include <QTest>

#include <vector>

namespace zorv {
namespace {

using namespace std::chrono_literals;
using test::makeProduct;

class SellBarcode : public test::SellStage {
protected:
    void SetUp() override
    {
        Pref::setBool(PrefKeys::isNegativeSold, false);
        Pref::setBool(PrefKeys::askForCount, false);
    }

    struct Key {
        int atMs;
        const char* text;
    };
    // Sends each key at its time from now.
    void scan(const std::vector<Key>& keys)
    {
        int now = 0;
        for (const Key& key : keys) {
            advance(std::chrono::milliseconds(key.atMs - now));
            now = key.atMs;
            bloc->add(SellBarCodeScannedEvent {QString::fromLatin1(key.text)});
        }
    }
};

TEST_F(SellBarcode, KeysWithinTheWaitResolveAndSlowKeysAreForgotten)
{
    const struct {
        const char* name;
        std::vector<Key> keys;
        std::int64_t picked; // -1: nothing
    } cases[] = {
        {"4601 and Enter within 300 ms",
            {{0, "4"}, {60, "6"}, {120, "0"}, {180, "1"}, {240, "enter"}}, 1},
        {"1, 2 100 ms apart, Enter at 350", {{0, "1"}, {100, "2"}, {350, "enter"}}, 12},
        // The buffer forgets only after a pause since its last key: the first key's wait does
        // not clear a buffer that ends with the same digit again.
        {"1, 1 100 ms apart, Enter at 350", {{0, "1"}, {100, "1"}, {350, "enter"}}, 11},
        {"4, then 4601 and Enter after a pause of 300",
            {{0, "4"}, {300, "4"}, {340, "6"}, {380, "0"}, {420, "1"}, {460, "enter"}}, 1},
        {"1 and Enter after a pause of 300", {{0, "1"}, {300, "enter"}}, -1},
        {"Enter alone", {{0, "enter"}}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(makeProduct(1, 5, 100000, "4601"));
        put(makeProduct(12, 5, 100000, "12"));
        put(makeProduct(11, 5, 100000, "11"));
        makeBloc();
        scan(c.keys);
        for (std::int64_t id : {1, 11, 12}) {
            EXPECT_EQ(line(id).has_value(), id == c.picked) << id;
            EXPECT_EQ(stockOf(id), id == c.picked ? 4 : 5) << id;
        }
        if (c.picked != -1) {
            EXPECT_EQ(state().currentTab.number, 1) << "\"Tab 1\"";
            EXPECT_EQ(line(c.picked), Number(1));
        }
        EXPECT_EQ(topName(), QStringLiteral("Root")) << "no dialog";
        EXPECT_TRUE(bloc->barcodeBuffer().isEmpty());
        bloc->close();
        advance(1s);
    }
}

// A scanner types 8 to 13 digits at 5 to 40 ms a key and Enter; a cashier far slower. At any
// pace with less than the buffer's pause between keys the code is looked up whole: never a
// code of its tail (17 is another product's), and a second code 150 ms after the first is a
// code of its own.
TEST_F(SellBarcode, ACodeAtAnyPaceIsLookedUpWholeAndTwoCodesInARowStayTwo)
{
    const std::string tea = "4780001000017";
    const std::string bread = "4780001000024";
    for (const int pace : {5, 10, 20, 25, 30, 35, 40, 100, 290}) {
        SCOPED_TRACE(pace);
        put(makeProduct(1, 5, 100000, tea));
        put(makeProduct(2, 5, 100000, bread));
        put(makeProduct(17, 5, 100000, "17"));
        makeBloc();
        std::vector<Key> keys;
        std::vector<std::string> texts; // the keys' texts live as long as the keys
        int at = 0;
        for (const std::string& code : {tea, bread}) {
            for (const char digit : code) {
                texts.emplace_back(1, digit);
                keys.push_back({at, nullptr});
                at += pace;
            }
            texts.emplace_back("enter");
            keys.push_back({at, nullptr});
            at += 150;
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            keys[i].text = texts[i].c_str();
        }
        scan(keys);
        EXPECT_EQ(line(1), Number(1));
        EXPECT_EQ(line(2), Number(1));
        EXPECT_FALSE(line(17).has_value()) << "no code of a tail";
        EXPECT_EQ(topName(), QStringLiteral("Root")) << "no not-found message";
        bloc->close();
        advance(1s);
    }
}

// A code the scanner typed whole is looked up alone: a key typed before it (the one press of
// a held digit) is no part of it, and the buffer is empty after it.
TEST_F(SellBarcode, AWholeScannedCodeIsLookedUpWhateverTheBufferHeld)
{
    put(makeProduct(1, 5, 100000, "4780001000017"));
    makeBloc();
    scan({{0, "0"}});
    advance(120ms);
    bloc->add(SellCodeScannedEvent {QStringLiteral("4780001000017")});
    EXPECT_EQ(line(1), Number(1));
    EXPECT_TRUE(bloc->barcodeBuffer().isEmpty());
    EXPECT_EQ(topName(), QStringLiteral("Root"));
}

TEST_F(SellBarcode, AProductBarcodeWinsOverABoxBarcodeAndTheFirstInBoxOrderOverLaterOnes)
{
    put(makeProduct(3, 5, 100000, "", "777")); // box barcode only
    put(makeProduct(8, 5, 100000, "777")); // product barcode: wins
    put(makeProduct(5, 5, 100000, "777")); // the same, earlier in box order: wins
    put(makeProduct(9, 5, 100000, "", "4444")); // box barcode, no product has 4444
    put(makeProduct(2, 5, 100000, "", "4444"));
    makeBloc();
    scan({{0, "7"}, {10, "7"}, {20, "7"}, {30, "enter"}});
    EXPECT_EQ(line(5), Number(1));
    EXPECT_FALSE(line(8).has_value());
    EXPECT_FALSE(line(3).has_value());
    scan({{0, "4"}, {10, "4"}, {20, "4"}, {30, "4"}, {40, "enter"}});
    EXPECT_EQ(line(2), Number(1));
    EXPECT_FALSE(line(9).has_value());

    // The first holder of a shared code goes: the next one in box order is found.
    NuskBoxes::getProducts().deleteKey(5);
    test::drainEvents();
    scan({{0, "7"}, {10, "7"}, {20, "7"}, {30, "enter"}});
    EXPECT_EQ(line(8), Number(1));
}

TEST_F(SellBarcode, TheLookupFollowsChangesOfTheProductsBox)
{
    put(makeProduct(1, 5, 100000, "100"));
    put(makeProduct(2, 5, 100000, "200"));
    makeBloc();
    put(makeProduct(1, 5, 100000, "101")); // barcode changed
    NuskBoxes::getProducts().deleteKey(2);
    put(makeProduct(3, 5, 100000, "300"));
    put(makeProduct(0, 5, 100000, "", "300")); // a box barcode does not beat a product's
    test::drainEvents();

    scan({{0, "1"}, {1, "0"}, {2, "1"}, {3, "enter"}});
    EXPECT_EQ(line(1), Number(1));
    scan({{0, "3"}, {1, "0"}, {2, "0"}, {3, "enter"}});
    EXPECT_EQ(line(3), Number(1));
    EXPECT_FALSE(line(0).has_value());

    scan({{0, "2"}, {1, "0"}, {2, "0"}, {3, "enter"}});
    ASSERT_TRUE(test::waitUntil([&] { return top<AppInfoDialog>() != nullptr; }))
        << "a deleted product is not found";
    EXPECT_EQ(bloc->barcodeBuffer(), QStringLiteral("200")) << "kept until OK";
    QTest::keyClick(top<AppInfoDialog>(), Qt::Key_Return);
    ASSERT_TRUE(waitForRoutes(1));
    EXPECT_TRUE(bloc->barcodeBuffer().isEmpty());
    scan({{0, "1"}, {1, "0"}, {2, "0"}, {3, "enter"}});
    ASSERT_TRUE(test::waitUntil([&] { return top<AppInfoDialog>() != nullptr; }))
        << "the old barcode of a changed product is not found";
}

// The sell page's key path in small: main-row digits and Enter become scanner keys.
TEST_F(SellBarcode, MainRowKeysReachTheBufferAndKeypadKeysDoNot)
{
    put(makeProduct(1, 5, 100000, "4601"));
    makeBloc();
    auto* keys = new QWidget;
    keys->setObjectName(QStringLiteral("ScannerKeys"));
    keys->setFocusPolicy(Qt::StrongFocus);
    IntentActions actions;
    actions.on<IntentNumber>([this](const IntentNumber& n) {
        bloc->add(SellBarCodeScannedEvent {QString::number(n.number)});
    });
    actions.on<IntentEnter>([this](const IntentEnter&) {
        bloc->add(SellBarCodeScannedEvent {QStringLiteral("enter")});
    });
    ShortcutScope::install(keys, ShortcutMap().bindMainRowDigits().bindEnter(false), actions);
    (void)AppNavigation::push(keys);
    keys->setFocus();
    ASSERT_TRUE(test::waitUntil([&] { return keys->hasFocus(); }));

    for (const Qt::Key key : {Qt::Key_4, Qt::Key_6, Qt::Key_0, Qt::Key_1, Qt::Key_Enter}) {
        QTest::keyClick(keys, key, Qt::KeypadModifier);
    }
    EXPECT_TRUE(bloc->barcodeBuffer().isEmpty()) << "keypad digits";
    EXPECT_FALSE(line(1).has_value());

    for (const Qt::Key key : {Qt::Key_4, Qt::Key_6, Qt::Key_0, Qt::Key_1}) {
        QTest::keyClick(keys, key);
        advance(50ms);
    }
    QTest::keyClick(keys, Qt::Key_Return);
    EXPECT_EQ(line(1), Number(1));
    EXPECT_EQ(state().currentTab.number, 1);
    EXPECT_EQ(stockOf(1), 4);
}

TEST_F(SellBarcode, AWaitEndingAfterTheScreenClosedDoesNothing)
{
    put(makeProduct(1, 5, 100000, "1"));
    makeBloc();
    scan({{0, "1"}});
    bloc->close();
    advance(400ms);
    EXPECT_EQ(bloc->barcodeBuffer(), QStringLiteral("1")) << "the closed controller is left alone";
    bloc->add(SellBarCodeScannedEvent {QStringLiteral("enter")});
    EXPECT_FALSE(line(1).has_value());
    EXPECT_EQ(stockOf(1), 5);
    EXPECT_TRUE(errors.texts.empty());
}

} // namespace
} // namespace zorv
