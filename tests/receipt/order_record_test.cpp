// Building, numbering and storing the sale record of a finished payment.
#include "features/payment/domain/payment_helper.h"
#include "features/shift/domain/shift_records.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/time/manual_clock.h"

#include "receipt_stage.h"
#include "sale_samples.h"
#include "support/faulty_box_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace zorv {
namespace {

using test::PaymentStateLike;

// The fixture's sell() is the route the numbering tests share: it builds a one-line sale (product
// 1 at 300000, quantity 1) with getOrder and stores it with addToOrders, returning the externalId
// of the record addToOrders gives back, so a call that throws yields no number.
class OrderRecordTest : public test::ReceiptStage {
protected:
    // Builds and stores one sale; its receipt number.
    static std::string sell()
    {
        PaymentStateLike state;
        state.products = {{test::product(1, "Suv", 300000), Number(1)}};
        return PaymentHelper::addToOrders(
            PaymentHelper::getOrder(QDateTime::currentDateTime(), state))
            .externalId;
    }
};

TEST_F(OrderRecordTest, OrderNumbersCountUpWithoutLimitAndWrapOnlyAtTheLimit)
{
    struct Case {
        std::optional<std::int64_t> checkNo;
        std::optional<std::int64_t> limit;
        std::string number;
        std::int64_t checkNoAfter;
    };
    // Each case sets check_no and orderNoLimit, or leaves them absent, before one sale. Absent
    // check_no gives ZV-0001 and then 1. Four digits are a minimum width: 999 gives 1000 and 12344
    // gives 12345. With a limit of 500, 499 wraps to 0001 and check_no goes back to 1, while 498
    // still gives 0499.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "0001", 1},
        {1, std::nullopt, "0002", 2},
        {998, std::nullopt, "0999", 999},
        {999, std::nullopt, "1000", 1000},
        {12344, std::nullopt, "12345", 12345},
        {499, 500, "0001", 1},
        {498, 500, "0499", 499},
    };
    for (const Case& c : cases) {
        // Both boxes are emptied per case so the counter and the stored sales of one case cannot
        // decide the next one's number.
        NuskBoxes::prefBox().clear();
        NuskBoxes::getOrders().clear();
        if (c.checkNo) {
            Pref::setInt(PrefKeys::check_no, *c.checkNo);
        }
        if (c.limit) {
            Pref::setInt(PrefKeys::orderNoLimit, *c.limit);
        }
        // The case's starting check_no, or -1 when absent, is printed on failure to tell the cases
        // apart.
        EXPECT_EQ(sell(), "ZV-" + c.number) << c.checkNo.value_or(-1);
        EXPECT_EQ(Pref::getInt(PrefKeys::check_no, -1), c.checkNoAfter);
    }
}

// The test expects reopen() to keep the counter, so the third sale is 0003, and clearAllBoxes() to
// reset it, so numbering starts again at 0001.
TEST_F(OrderRecordTest, NumberingGoesOnAfterARestartAndStartsAgainAfterClearing)
{
    EXPECT_EQ(sell(), "ZV-0001");
    EXPECT_EQ(sell(), "ZV-0002");
    reopen();
    EXPECT_EQ(sell(), "ZV-0003");
    NuskBoxes::clearAllBoxes();
    EXPECT_EQ(sell(), "ZV-0001");
}

// The frames of a box file: where each starts and its text key (empty for an integer key).
std::vector<std::pair<std::size_t, std::string>> framesOf(const std::vector<char>& file)
{
    std::vector<std::pair<std::size_t, std::string>> frames;
    // A frame needs at least six header bytes: four of length, one key kind and one key length.
    for (std::size_t at = 0; at + 6 <= file.size();) {
        std::uint32_t length = 0;
        // The length is little-endian: bytes 2A 01 00 00 give 0x012A, that is 298.
        for (int i = 3; i >= 0; --i) {
            length
                = length << 8 | static_cast<std::uint8_t>(file[at + static_cast<std::size_t>(i)]);
        }
        std::string key;
        // Only a key-kind byte of 1 carries a text key, whose length is byte 5 and whose bytes
        // start at offset 6; any other kind leaves the key empty.
        if (file[at + 4] == 1) {
            key.assign(&file[at + 6], static_cast<std::uint8_t>(file[at + 5]));
        }
        frames.emplace_back(at, key);
        // The length spans the whole frame from its start, so the next frame begins right after
        // it.
        at += length;
    }
    return frames;
}

// Whatever happens to the preferences, the next receipt number is above every number of the
// sales still stored, and above every number given out before the shift close emptied the
// box: no number is given twice.
TEST_F(OrderRecordTest, TheNextNumberStaysAboveEveryNumberGivenWhenThePreferencesAreDamaged)
{
    // damagedKey names the preference whose frame is hit. writeAnotherPreferenceAfter stores
    // askForCount afterwards, so the hit frame is not the file's last. guardedAfterShiftClose says
    // whether the case is also run with the sales emptied. damage gets the file's bytes and the
    // offset of that key's latest frame.
    const struct {
        const char* name;
        const char* damagedKey; // whose latest frame the damage hits
        bool writeAnotherPreferenceAfter;
        bool guardedAfterShiftClose;
        std::function<void(std::vector<char>&, std::size_t latestFrame)> damage;
    } cases[] = {
        {"a flipped byte in the last frame, check_no's latest", PrefKeys::check_no, false, true,
            [](auto& b, std::size_t at) { b[at + 12] ^= 0x20; }},
        {"a flipped byte in check_no's latest frame, in the middle", PrefKeys::check_no, true, true,
            [](auto& b, std::size_t at) { b[at + 12] ^= 0x20; }},
        {"a run of zeros over check_no's latest frame", PrefKeys::check_no, true, true,
            [](auto& b, std::size_t at) {
                std::fill(
                    b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 20, 0);
            }},
        {"a flipped byte in the latest frame of the last number given",
            PrefKeys::last_given_check_no, true, true,
            [](auto& b, std::size_t at) { b[at + 12] ^= 0x20; }},
        // Nothing outside the preferences remembers a number once the shift close emptied the
        // sales.
        {"the preferences lost", PrefKeys::check_no, false, false,
            [](auto& b, std::size_t) { b.clear(); }},
    };
    for (const auto& c : cases) {
        // Each case runs once with the three sales still stored and, where guarded, once with them
        // removed, so only the preferences can keep the old numbers.
        for (const bool shiftClosed : {false, true}) {
            if (shiftClosed && !c.guardedAfterShiftClose) {
                continue;
            }
            SCOPED_TRACE(std::string(c.name) + (shiftClosed ? ", the shift closed" : ""));
            NuskBoxes::clearAllBoxes();
            // Three sales take ZV-0001 to ZV-0003, leaving check_no at 3 before the damage.
            for (int i = 0; i < 3; ++i) {
                sell();
            }
            if (shiftClosed) {
                NuskBoxes::getOrders().clear(); // as the shift close empties the box
            }
            if (c.writeAnotherPreferenceAfter) {
                Pref::setBool(PrefKeys::askForCount, true);
            }
            // The store is closed before the file is read and rewritten and opened again only
            // afterwards, so what open() loads is the damaged file.
            store::Nusk().close();
            const auto prefsFile = dir_ / "data" / "prefs" / "prefs.nusk";
            std::vector<char> bytes;
            {
                std::ifstream in(prefsFile, std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(in), {});
            }
            // The last frame carrying the key is taken as its latest value; with no match the
            // offset stays 0.
            std::size_t latest = 0;
            for (const auto& [at, key] : framesOf(bytes)) {
                if (key == c.damagedKey) {
                    latest = at;
                }
            }
            c.damage(bytes, latest);
            std::ofstream(prefsFile, std::ios::binary | std::ios::trunc)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            open();

            // This confirms the damage really lost the value 3 (a missing key reads as 0). The
            // next two sales must still come out as 0004 and 0005 from whatever survived.
            EXPECT_LT(Pref::getInt(c.damagedKey, 0), 3) << "the damage took the latest value";
            EXPECT_EQ(sell(), "ZV-0004");
            EXPECT_EQ(Pref::getInt(PrefKeys::check_no, -1), 4);
            EXPECT_EQ(sell(), "ZV-0005");
        }
    }
}

// A sale uses its number only once it is stored: whichever of its writes is refused, once or
// from then on until the disk is freed, the numbers of the stored sales run on without a gap
// and never repeat, across a restart and across a shift close that empties the sales.
TEST_F(OrderRecordTest, ANumberIsUsedOnlyByAStoredSaleWhateverWriteIsRefused)
{
    using Bytes = std::span<const std::uint8_t>;
    const auto ofOrders = [](const std::filesystem::path& file, Bytes) {
        return test::FaultyBoxFiles::ofBox(file, "orders");
    };
    const auto ofCounter = [](const std::filesystem::path& file, Bytes bytes) {
        return test::FaultyBoxFiles::ofBox(file, "prefs")
            && test::FaultyBoxFiles::holds(bytes, PrefKeys::last_given_check_no);
    };
    // ofOrders refuses writes to the orders box, and ofCounter refuses prefs writes whose bytes
    // hold last_given_check_no. lasting makes every later write of any box fail too. saleStored is
    // whether the second sale is expected to survive: refusing the counter still stores it,
    // refusing the sale does not.
    const struct {
        const char* name;
        std::function<bool(const std::filesystem::path&, Bytes)> refused;
        bool lasting; // once refused, every later write of any box is, until freed
        bool saleStored;
    } cases[] = {
        {"the sale's write, once", ofOrders, false, false},
        {"every write from the sale's on", ofOrders, true, false},
        {"the counter's write, once", ofCounter, false, true},
        {"every write from the counter's on", ofCounter, true, true},
    };
    for (const auto& c : cases) {
        for (const bool shiftClosed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (shiftClosed ? ", then the shift closed" : ""));
            NuskBoxes::clearAllBoxes();
            std::vector<std::string> numbers {sell()};
            {
                test::FaultyBoxFiles faulty(dir_ / "data");
                // Refused writes report a full disk.
                faulty.files->failWith = std::errc::no_space_on_device;
                bool armed = true;
                bool full = false;
                // armed starts true and full false. The first write matching the case is refused
                // and disarms the filter. Writes before it pass, and so do those after it unless
                // lasting, in which case full stays set and refuses everything. A write to another
                // box before the match therefore still passes.
                faulty.files->failWrite = [&](const std::filesystem::path& file, Bytes bytes) {
                    const bool refuse = full || (armed && c.refused(file, bytes));
                    full = refuse && c.lasting;
                    armed = armed && !refuse;
                    return refuse;
                };
                // A refused write may throw out of sell(); a number is kept only when sell()
                // returns.
                try {
                    numbers.push_back(sell());
                } catch (const std::exception&) { }
                EXPECT_EQ(numbers.size(), c.saleStored ? 2u : 1u);
                if (shiftClosed) {
                    try {
                        // The shift close can itself be refused while the disk is full; it is run
                        // again after reopen(), once the faulty files are gone.
                        ShiftRecords::closed();
                    } catch (const std::exception&) {
                        // Refused by the same full disk: tried again once it is freed.
                    }
                }
            }
            reopen();
            if (shiftClosed) {
                ShiftRecords::closed();
                EXPECT_TRUE(NuskBoxes::getOrders().isEmpty());
            }
            numbers.push_back(sell());
            numbers.push_back(sell());
            // The numbers hold three or four entries, so the single-digit "ZV-000" prefix covers
            // every expected number; the check demands 1 to n with no gap or repeat.
            std::vector<std::string> expected;
            for (std::size_t i = 1; i <= numbers.size(); ++i) {
                expected.push_back("ZV-000" + std::to_string(i));
            }
            EXPECT_EQ(numbers, expected);
        }
    }
}

TEST_F(OrderRecordTest, TheRecordCarriesTheSignInTheClockAndTheStateOfThePayment)
{
    Pref::setInt(PrefKeys::current_store_id, 4);
    Pref::setString(PrefKeys::current_store_name, "Chilonzor");
    Pref::setInt(PrefKeys::current_cashier_id, 12);
    Pref::setString(PrefKeys::current_cashier_name, "Dilnoza");
    Pref::setInt(PrefKeys::cashBoxId, 3);
    Pref::setString(PrefKeys::cashBoxName, "Kassa 1");
    Pref::setInt(PrefKeys::check_no, 41);
    // The manual clock fixes finishedAt and createdAt at 09:05:07.250, while startedAt comes from
    // the argument given to getOrder.
    ManualClock clock(QDateTime(QDate(2024, 5, 1), QTime(9, 5, 7, 250)));
    ScopedClock scoped(clock);

    ClientModel client;
    client.id = 77;
    client.name = "Aziz";
    client.surname = "Karimov";
    const auto cash = test::paymentType(0, "Naqt", "cash");
    const auto card = test::paymentType(1, "Karta", "card");
    const auto payme = test::paymentType(2, "Payme", "card");
    PaymentStateLike state;
    state.client = client;
    // 1.5 kg at 12 345.67: 1 851 850.5 hundredths, the line cut to 1 851 850; the total is the
    // sum of the lines.
    state.products = {{test::product(5, "Olma", 1234567, 12.5), Number(1.5)},
        {test::product(6, "Non", 400000), Number(2)}};
    // The payments add up to 3500000, so the change is 3500000 - 2651850 = 848150, and they are
    // kept in the order given.
    state.payments = {{card, 1000000}, {payme, 500000}, {cash, 2000000}};
    state.comment = "qadoqlansin";

    const QDateTime started(QDate(2024, 5, 1), QTime(8, 59, 1, 30));
    const OrderModel order = PaymentHelper::getOrder(started, state);

    EXPECT_EQ(order.id, -1);
    EXPECT_EQ(order.store, (IdNameModel {4, "Chilonzor"}));
    EXPECT_EQ(order.cashier, (IdNameModel {12, "Dilnoza"}));
    EXPECT_EQ(order.cashBox, (IdNameModel {3, "Kassa 1"}));
    // check_no 41 makes the next number 0042, read by getOrder without storing the sale.
    EXPECT_EQ(order.externalId, "ZV-0042");
    EXPECT_EQ(order.type, (ValueLabelModel {"sale", ""}));
    EXPECT_EQ(order.status, (ValueLabelModel {"finished", "finished"}));
    ASSERT_EQ(order.items.size(), 2u);
    EXPECT_EQ(order.items[0].quantity, Number(1.5));
    EXPECT_FALSE(order.items[0].quantity.isInteger()) << "a weighed quantity stays fractional";
    EXPECT_EQ(order.items[0].totalPrice, 1851850);
    EXPECT_EQ(order.items[0].taxValue, 12);
    EXPECT_EQ(order.items[1].totalPrice, 800000);
    EXPECT_EQ(order.totalPrice, 2651850);
    EXPECT_EQ(order.changeAmount, 3500000 - 2651850);
    ASSERT_EQ(order.payments.size(), 3u);
    EXPECT_EQ(order.payments[0].name, "Karta");
    EXPECT_EQ(order.payments[1].name, "Payme");
    EXPECT_EQ(order.payments[2], (OrderPaymentTypeModel {0, "Naqt", "cash", 2000000}));
    EXPECT_EQ(order.clientId, std::optional<std::int64_t>(77));
    EXPECT_EQ(order.clientFullName, "Aziz");
    EXPECT_EQ(order.comment, std::optional<std::string>("qadoqlansin"));
    // startedAt and finishedAt use a "T" separator with milliseconds, while createdAt uses a
    // blank.
    EXPECT_EQ(order.startedAt, "2024-05-01T08:59:01.030");
    EXPECT_EQ(order.finishedAt, "2024-05-01T09:05:07.250");
    EXPECT_EQ(order.createdAt, "2024-05-01 09:05:07.250");
    EXPECT_EQ(order.createdBy, CreatedByModel::empty());
    // A record not yet stored carries -1 as parentId and nuskId.
    EXPECT_EQ(order.parentId, std::optional<std::int64_t>(-1));
    EXPECT_EQ(order.totalDiscount, 0);
    EXPECT_FALSE(order.isUploaded);
    EXPECT_EQ(order.nuskId, -1);
    EXPECT_TRUE(order.children.empty());
}

TEST_F(OrderRecordTest, WithoutSignInClientOrCommentTheFallbacksAndAbsentFieldsHold)
{
    // With no sign-in preferences set, the store, cashier and cash box take the fallbacks below.
    // Ten at 300000 is 3000000, exactly what was paid.
    PaymentStateLike exact;
    exact.products = {{test::product(1, "Suv", 300000), Number(10)}};
    exact.payments = {{test::paymentType(0, "Naqt", "cash"), 3000000}};
    const OrderModel order = PaymentHelper::getOrder(QDateTime::currentDateTime(), exact);

    EXPECT_EQ(order.store, (IdNameModel {-1, ""}));
    EXPECT_EQ(order.cashier, (IdNameModel {-1, "default cashier"}));
    EXPECT_EQ(order.cashBox, (IdNameModel {-1, "default cash box name"}));
    EXPECT_EQ(order.clientId, std::nullopt);
    EXPECT_EQ(order.clientFullName, "");
    EXPECT_EQ(order.comment, std::nullopt);
    EXPECT_EQ(order.changeAmount, 0) << "paid exactly";

    PaymentStateLike empty;
    const OrderModel nothing = PaymentHelper::getOrder(QDateTime::currentDateTime(), empty);
    EXPECT_EQ(nothing.totalPrice, 0);
    EXPECT_TRUE(nothing.items.empty());
    // Nothing has been stored in this test, so even an empty sale reads the first number.
    EXPECT_EQ(nothing.externalId, "ZV-0001") << "a sale not stored uses no number";
}

TEST_F(OrderRecordTest, AStoredSaleKnowsItsKeyInTheOneWriteThatStoresIt)
{
    PaymentStateLike state;
    state.products = {{test::product(1, "Suv", 300000), Number(1)}};
    const OrderModel first
        = PaymentHelper::addToOrders(PaymentHelper::getOrder(QDateTime::currentDateTime(), state));
    const OrderModel second
        = PaymentHelper::addToOrders(PaymentHelper::getOrder(QDateTime::currentDateTime(), state));
    // addToOrders returns the record with the key it was stored under, 0 and then 1, and the
    // records read back after reopen() carry the same keys.
    EXPECT_EQ(first.nuskId, 0);
    EXPECT_EQ(second.nuskId, 1);

    reopen();
    auto orders = NuskBoxes::getOrders();
    ASSERT_EQ(orders.length(), 2u);
    EXPECT_EQ(orders.get(0)->nuskId, 0);
    EXPECT_EQ(orders.get(1)->nuskId, 1);
    EXPECT_EQ(orders.get(1)->externalId, "ZV-0002");
}

TEST_F(OrderRecordTest, AFailedWriteStoresNoHalfSale)
{
    PaymentStateLike state;
    state.products = {{test::product(1, "Suv", 300000), Number(1)}};
    const OrderModel order = PaymentHelper::getOrder(QDateTime::currentDateTime(), state);
    // While writes fail, addToOrders must throw and leave the orders box empty both in memory and
    // on disk after reopen().
    failFileWrites();
    EXPECT_ANY_THROW(PaymentHelper::addToOrders(order));
    allowFileGrowth();
    EXPECT_TRUE(NuskBoxes::getOrders().isEmpty());
    reopen();
    EXPECT_TRUE(NuskBoxes::getOrders().isEmpty());

    // Once writes are allowed again, the same unstored record is stored and found under the key it
    // returned.
    const OrderModel stored = PaymentHelper::addToOrders(order);
    EXPECT_EQ(NuskBoxes::getOrders().get(stored.nuskId)->nuskId, stored.nuskId);
}

} // namespace
} // namespace zorv
