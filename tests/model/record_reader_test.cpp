// Records read field by field straight into the record against the rules of
// the collected entries (RecordFields), and a products box file read that way
// at open.
#include "order_samples.h"
#include "record_codec.h"

#include "features/payment/data/models/order_adapters.h"
#include "storage/nusk/init_nusk.h"
#include "store/binary/format.h"
#include "store/nusk.h"
#include "support/quiet_store.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <variant>

namespace zorv {
namespace {

using test::quietOptions;

using test::Bytes;
using test::RecordCodec;
namespace fs = std::filesystem;

// What reading one body gives: the record, or the text of its failure.
template <class T> using Outcome = std::variant<T, std::string>;

// Runs one read and turns any std::exception into its what() text, so that the failures of the two
// readers can be compared as plain values.
template <class T, class Read> Outcome<T> outcomeOf(Read&& read)
{
    try {
        return read();
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
}

// The product as the entries collected by number would build it.
ProductModel productFromEntries(const nusk::RecordFields& f)
{
    // Each of the twenty entries is required. The unit and the box go into new shared objects, so
    // they are never the same pointers as those of a direct read.
    return ProductModel {
        .id = f.required<std::int64_t>(1),
        .name = f.required<std::string>(2),
        .barcode = f.required<std::string>(3),
        .flagA = f.required<bool>(4),
        .refIdA = f.required<std::int64_t>(5),
        .refIdB = f.required<std::int64_t>(6),
        .refIdC = f.required<std::int64_t>(7),
        .textA = f.required<std::string>(8),
        .sku = f.required<std::string>(9),
        .flagB = f.required<bool>(10),
        .textB = f.required<std::string>(11),
        .size = f.required<ProductSizeModel>(12),
        .numberA = f.required<std::int64_t>(13),
        .textC = f.required<std::string>(14),
        .packages = f.required<std::vector<ProductPackageModel>>(15),
        .images = f.required<std::vector<ImageModel>>(16),
        .productStore = f.required<ProductStoreModel>(17),
        .measurementUnit
        = std::make_shared<const MeasurementUnitModel>(f.required<MeasurementUnitModel>(18)),
        .tax = f.required<TaxModel>(19),
        .box = std::make_shared<const BoxModel>(f.required<BoxModel>(20)),
    };
}

// Field 11 fills flagA although it sits between stock and price in this initializer. Stock and the
// two values are read as double, so an integer entry fails.
ProductStoreModel storeFromEntries(const nusk::RecordFields& f)
{
    return ProductStoreModel {
        .id = f.required<std::int64_t>(1),
        .refId = f.required<std::int64_t>(2),
        .textA = f.required<std::string>(3),
        .stock = f.required<double>(4),
        .flagA = f.required<bool>(11),
        .price = f.required<std::int64_t>(5),
        .priceText = f.required<std::string>(6),
        .valueA = f.required<double>(7),
        .textB = f.required<std::string>(8),
        .valueB = f.required<double>(9),
        .textC = f.required<std::string>(10),
    };
}

// Both ways of reading `body`: through the collected entries, and through
// the adapter as the box does.
template <class T>
std::pair<Outcome<T>, Outcome<T>> readBothWays(const RecordCodec& codec, const Bytes& body,
    const std::function<T(const nusk::RecordFields&)>& fromEntries)
{
    // Skips the tag byte, then collects every entry by number through RecordFields::read and
    // builds the record from those entries.
    auto collected = outcomeOf<T>([&] {
        store::BinaryReader reader(body, codec.registry());
        reader.readByte();
        return fromEntries(nusk::RecordFields::read(reader));
    });
    // The adapter path decodes the same bytes, which also checks that no bytes are left over.
    auto direct = outcomeOf<T>([&] { return codec.decode(body).template as<T>(); });
    return {std::move(collected), std::move(direct)};
}

// A mock product with a longer name, an integer box quantity of 12, a real stock of 2.5 and a tax
// of 12.0.
ProductModel sampleProduct()
{
    auto box = std::make_shared<BoxModel>();
    box->id = 4;
    box->barcode = "4780000000019";
    box->quantity = 12;
    ProductModel p = ProductModel::empty().getMock(7);
    p.barcode = "4780000000007";
    p.sku = "SKU-000007";
    p.name = "Product name 7 with a longer text than fits in";
    p.packages = {{"t1", "6 pcs"}, {"t2", "12 pcs"}};
    p.images = {{1, true, "http://x/1.png"}};
    p.productStore.stock = 2.5;
    p.tax = {5, "VAT", 12.0};
    p.box = box;
    return p;
}

// The product's twenty entries; `entry` may leave one out or change it.
using Entry = std::function<void(nusk::RecordWriter&, int number)>;
// Writes the single entry with this number just as the adapter would; a number outside 1 to 20
// writes nothing.
void writeProduct(nusk::RecordWriter& f, const ProductModel& p, int number)
{
    switch (number) {
    case 1:
        f.field(1, p.id);
        break;
    case 2:
        f.field(2, p.name);
        break;
    case 3:
        f.field(3, p.barcode);
        break;
    case 4:
        f.field(4, p.flagA);
        break;
    case 5:
        f.field(5, p.refIdA);
        break;
    case 6:
        f.field(6, p.refIdB);
        break;
    case 7:
        f.field(7, p.refIdC);
        break;
    case 8:
        f.field(8, p.textA);
        break;
    case 9:
        f.field(9, p.sku);
        break;
    case 10:
        f.field(10, p.flagB);
        break;
    case 11:
        f.field(11, p.textB);
        break;
    case 12:
        f.field(12, p.size);
        break;
    case 13:
        f.field(13, p.numberA);
        break;
    case 14:
        f.field(14, p.textC);
        break;
    case 15:
        f.field(15, p.packages);
        break;
    case 16:
        f.field(16, p.images);
        break;
    case 17:
        f.field(17, p.productStore);
        break;
    case 18:
        f.field(18, *p.measurementUnit);
        break;
    case 19:
        f.field(19, p.tax);
        break;
    case 20:
        f.field(20, *p.box);
        break;
    }
}

// count is the entry count given to the body header, and it must equal the number of entries fill
// writes. fails says whether both readers must report an error.
struct ProductCase {
    const char* what;
    int count;
    std::function<void(nusk::RecordWriter&, const ProductModel&)> fill;
    bool fails;
};

void allFields(nusk::RecordWriter& f, const ProductModel& p)
{
    for (int n = 1; n <= 20; ++n)
        writeProduct(f, p, n);
}

// Writes the nineteen other entries in order, for a case that changes or drops entry `skipped`.
void allBut(nusk::RecordWriter& f, const ProductModel& p, int skipped)
{
    for (int n = 1; n <= 20; ++n)
        if (n != skipped)
            writeProduct(f, p, n);
}

TEST(RecordReader, ProductBodiesReadAsTheCollectedEntriesWouldBuildThem)
{
    const RecordCodec codec;
    const ProductModel p = sampleProduct();
    const std::vector<ProductCase> cases = {
        {"as written", 20, allFields, false},
        {"in reverse order", 20,
            [](auto& f, const auto& p) {
                // The same twenty entries written from 20 down to 1 must read the same, since
                // entries are matched by number.
                for (int n = 20; n >= 1; --n)
                    writeProduct(f, p, n);
            },
            false},
        {"a repeated number keeps the later value", 21,
            [](auto& f, const auto& p) {
                // Field 2 is written twice, so the count is 21; the later entry, the product's
                // real name, must win.
                f.field(2, std::string("first name"));
                allFields(f, p);
            },
            false},
        {"an unknown number is read and dropped", 22,
            [](auto& f, const auto& p) {
                // Numbers 99 and 0 are not product fields; their map and list values are read past
                // and dropped, so the count is 22.
                f.field(99, std::map<std::string, std::int64_t> {{"a", 1}});
                allFields(f, p);
                f.field(0, std::vector<std::string> {"x"});
            },
            false},
        {"another kind, then the field's own", 21,
            [](auto& f, const auto& p) {
                // An early real in field 5 is replaced by the later integer, so the kind is
                // checked only on the value kept.
                f.field(5, 1.5);
                allFields(f, p);
            },
            false},
        {"the field's own kind, then another", 21,
            [](auto& f, const auto& p) {
                allFields(f, p);
                // Here the later entry is text and replaces the valid integer, so both readers
                // fail.
                f.field(5, std::string("1"));
            },
            true},
        {"an integer stored as a real number", 20,
            [](auto& f, const auto& p) {
                allBut(f, p, 1);
                // An id stored as the real 7.0 is not read as an integer.
                f.field(1, 7.0);
            },
            true},
        {"a missing part", 19, [](auto& f, const auto& p) { allBut(f, p, 17); }, true},
        {"a missing text and a text of another kind", 20,
            [](auto& f, const auto& p) {
                // Entries 3 to 20 are followed by field 3 as an integer and field 1, which is 20
                // entries; field 2 is missing and field 3 ends with the wrong kind.
                for (int n = 3; n <= 20; ++n)
                    writeProduct(f, p, n);
                f.field(3, std::int64_t {3});
                f.field(1, p.id);
            },
            true},
        {"a part of another record kind", 20,
            [](auto& f, const auto& p) {
                // Field 12 holds a tax record where a size part belongs.
                allBut(f, p, 12);
                f.field(12, p.tax);
            },
            true},
        {"a list element of another record kind", 20,
            [](auto& f, const auto& p) {
                allBut(f, p, 15);
                // Field 15 holds a list of image records where packages belong.
                f.field(15, std::vector<ImageModel> {{1, true, "p"}});
            },
            true},
        {"a list of another kind", 20,
            [](auto& f, const auto& p) {
                allBut(f, p, 16);
                f.field(16, std::string("no list"));
            },
            true},
        {"a null where a text belongs", 20,
            [](auto& f, const auto& p) {
                allBut(f, p, 9);
                // A null stands in field 9, which is a required text.
                f.field(9, std::optional<std::string> {});
            },
            true},
    };
    for (const ProductCase& c : cases) {
        // Each case must read alike both ways: the same alternative, the same error text on
        // failure, and otherwise the same product.
        const Bytes body = codec.body(
            nusk::TypeIds::ProductModel, c.count, [&](nusk::RecordWriter& f) { c.fill(f, p); });
        const auto [collected, direct]
            = readBothWays<ProductModel>(codec, body, productFromEntries);
        ASSERT_EQ(collected.index(), direct.index()) << c.what;
        EXPECT_EQ(std::holds_alternative<std::string>(direct), c.fails) << c.what;
        if (const auto* error = std::get_if<std::string>(&collected)) {
            EXPECT_EQ(*error, std::get<std::string>(direct)) << c.what;
            continue;
        }
        const ProductModel& a = std::get<ProductModel>(collected);
        ProductModel b = std::get<ProductModel>(direct);
        // Each read makes its own unit object, so the pointers differ while their contents must
        // match.
        EXPECT_NE(a.measurementUnit, b.measurementUnit) << c.what;
        EXPECT_EQ(a.measurementUnit->code, b.measurementUnit->code) << c.what;
        EXPECT_EQ(a.box->barcode, b.box->barcode) << c.what;
        EXPECT_EQ(a.box->quantity.isInteger(), b.box->quantity.isInteger()) << c.what;
        // The pointers of a are copied onto b so that the comparison below, which uses identity
        // for them, looks only at the other fields.
        b.measurementUnit = a.measurementUnit;
        b.box = a.box;
        EXPECT_EQ(a, b) << c.what;
    }
}

TEST(RecordReader, StorePartBodiesReadAsTheCollectedEntriesWouldBuildThem)
{
    const RecordCodec codec;
    const ProductStoreModel part = sampleProduct().productStore;
    auto write = [&](nusk::RecordWriter& f, int n) {
        switch (n) {
        case 1:
            f.field(1, part.id);
            break;
        case 2:
            f.field(2, part.refId);
            break;
        case 3:
            f.field(3, part.textA);
            break;
        case 4:
            f.field(4, part.stock);
            break;
        case 5:
            f.field(5, part.price);
            break;
        case 6:
            f.field(6, part.priceText);
            break;
        case 7:
            f.field(7, part.valueA);
            break;
        case 8:
            f.field(8, part.textB);
            break;
        case 9:
            f.field(9, part.valueB);
            break;
        case 10:
            f.field(10, part.textC);
            break;
        case 11:
            f.field(11, part.flagA);
            break;
        }
    };
    // The store part is written in the adapter's order, in ascending order, without flagA, with
    // stock replaced by an integer, and with a real stock followed by an integer one.
    const std::vector<std::pair<std::vector<int>, Entry>> cases = {
        {{1, 2, 3, 4, 11, 5, 6, 7, 8, 9, 10}, nullptr},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, nullptr},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, nullptr},
        {{1, 2, 3, 11, 5, 6, 7, 8, 9, 10}, [](auto& f, int) { f.field(4, std::int64_t {5}); }},
        {{1, 2, 3, 4, 11, 5, 6, 7, 8, 9, 10}, [](auto& f, int) { f.field(4, std::int64_t {5}); }},
    };
    for (const auto& [numbers, extra] : cases) {
        // One more entry is counted when extra writes one; e.g. ten numbers and an extra give 11.
        const int count = static_cast<int>(numbers.size()) + (extra ? 1 : 0);
        const Bytes body = codec.body(nusk::TypeIds::ProductStoreModel, count, [&](auto& f) {
            for (int n : numbers)
                write(f, n);
            if (extra)
                extra(f, 0);
        });
        const auto [collected, direct]
            = readBothWays<ProductStoreModel>(codec, body, storeFromEntries);
        // Whatever the outcome, a part or an error text, it must be the same for both readers.
        EXPECT_EQ(collected, direct) << numbers.size() << (extra ? " with an extra entry" : "");
    }
}

// The order as the entries collected by number would build it.
void sharedOrderFieldsFromEntries(const nusk::RecordFields& f, BaseOrderModel& o)
{
    // Fields 1 to 12 and 17 to 23 are required. 13 to 16 are optional and read as absent when
    // their entry is left out.
    o.id = f.required<std::int64_t>(1);
    o.store = f.required<IdNameModel>(2);
    o.externalId = f.required<std::string>(3);
    o.cashier = f.required<IdNameModel>(4);
    o.cashBox = f.required<IdNameModel>(5);
    o.type = f.required<ValueLabelModel>(6);
    o.status = f.required<ValueLabelModel>(7);
    o.totalPrice = f.required<std::int64_t>(8);
    o.totalDiscount = f.required<std::int64_t>(9);
    o.startedAt = f.required<std::string>(10);
    o.finishedAt = f.required<std::string>(11);
    o.createdBy = f.required<CreatedByModel>(12);
    o.updatedBy = f.optional<Json>(13);
    o.deletedBy = f.optional<Json>(14);
    o.clientId = f.optional<std::int64_t>(15);
    o.parentId = f.optional<std::int64_t>(16);
    o.items = f.required<std::vector<OrderItemModel>>(17);
    o.payments = f.required<std::vector<OrderPaymentTypeModel>>(18);
    o.changeAmount = f.required<std::int64_t>(19);
    o.clientFullName = f.required<std::string>(20);
    o.createdAt = f.required<std::string>(21);
    o.isUploaded = f.required<bool>(22);
    o.nuskId = f.required<std::int64_t>(23);
}

OrderModel orderFromEntries(const nusk::RecordFields& f)
{
    // The child orders, field 24, are read before the shared fields, and the optional comment,
    // field 25, is read last.
    OrderModel o;
    o.children = f.required<std::vector<OrderChildModel>>(24);
    sharedOrderFieldsFromEntries(f, o);
    o.comment = f.optional<std::string>(25);
    return o;
}

TEST(RecordReader, OrderBodiesReadAsTheCollectedEntriesWouldBuildThem)
{
    const RecordCodec codec;
    // updatedBy is set so field 13 holds a non-null value in the full case.
    OrderModel order = test::sampleSale();
    order.updatedBy = Json {{"id", 4}, {"name", "Bo"}};
    OrderChildModel child;
    // The child takes only the base order fields, copied from the sale, and drops the comment that
    // an order child does not carry here.
    static_cast<BaseOrderModel&>(child) = order;
    child.comment.reset();
    order.children = {child};
    // The entries as the adapter writes them, by number; a case may leave
    // some out, change them or add some.
    auto write = [&](nusk::RecordWriter& f, int n) {
        const OrderModel& o = order;
        switch (n) {
        case 1:
            f.field(1, o.id);
            break;
        case 2:
            f.field(2, o.store);
            break;
        case 3:
            f.field(3, o.externalId);
            break;
        case 4:
            f.field(4, o.cashier);
            break;
        case 5:
            f.field(5, o.cashBox);
            break;
        case 6:
            f.field(6, o.type);
            break;
        case 7:
            f.field(7, o.status);
            break;
        case 8:
            f.field(8, o.totalPrice);
            break;
        case 9:
            f.field(9, o.totalDiscount);
            break;
        case 10:
            f.field(10, o.startedAt);
            break;
        case 11:
            f.field(11, o.finishedAt);
            break;
        case 12:
            f.field(12, o.createdBy);
            break;
        case 13:
            f.field(13, o.updatedBy);
            break;
        case 14:
            f.field(14, o.deletedBy);
            break;
        case 15:
            f.field(15, o.clientId);
            break;
        case 16:
            f.field(16, o.parentId);
            break;
        case 17:
            f.field(17, o.items);
            break;
        case 18:
            f.field(18, o.payments);
            break;
        case 19:
            f.field(19, o.changeAmount);
            break;
        case 20:
            f.field(20, o.clientFullName);
            break;
        case 21:
            f.field(21, o.createdAt);
            break;
        case 22:
            f.field(22, o.isUploaded);
            break;
        case 23:
            f.field(23, o.nuskId);
            break;
        case 24:
            f.field(24, o.children);
            break;
        case 25:
            f.field(25, o.comment);
            break;
        }
    };
    struct OrderCase {
        const char* what;
        std::vector<int> numbers;
        std::function<void(nusk::RecordWriter&)> extra; // writes one more entry
        bool fails;
    };
    std::vector<int> all;
    for (int n = 1; n <= 25; ++n)
        all.push_back(n);
    // All numbers from 1 to 25 except those listed, for cases that leave entries out.
    auto without = [&](std::initializer_list<int> left) {
        std::vector<int> out;
        for (int n : all)
            if (std::find(left.begin(), left.end(), n) == left.end())
                out.push_back(n);
        return out;
    };
    // A missing optional entry or a null in it reads fine, but an optional entry of another kind
    // still fails; a repeated field 24 keeps its later empty list.
    const std::vector<OrderCase> cases = {
        {"as written", all, nullptr, false},
        {"without the optional fields", without({13, 14, 15, 16, 25}), nullptr, false},
        {"an optional field of another kind", without({15}),
            [](auto& f) { f.field(15, std::string("7")); }, true},
        {"an optional field given as null", without({25}),
            [](auto& f) { f.field(25, std::optional<std::string> {}); }, false},
        {"a missing list of lines", without({17}), nullptr, true},
        {"the child orders repeated, the later kept", all,
            [](auto& f) { f.field(24, std::vector<OrderChildModel> {}); }, false},
        {"a line lacking its tax id", without({17}),
            [&](auto& f) {
                // The list of lines holds a discount record where an order line belongs, so
                // reading the lines fails.
                f.field(17, std::vector<store::Value> {store::Value::record(DiscountModel {})});
            },
            true},
    };
    for (const OrderCase& c : cases) {
        const int count = static_cast<int>(c.numbers.size()) + (c.extra ? 1 : 0);
        const Bytes body = codec.body(nusk::TypeIds::OrderModel, count, [&](auto& f) {
            for (int n : c.numbers)
                write(f, n);
            if (c.extra)
                c.extra(f);
        });
        const auto [collected, direct] = readBothWays<OrderModel>(codec, body, orderFromEntries);
        ASSERT_EQ(collected.index(), direct.index()) << c.what;
        EXPECT_EQ(std::holds_alternative<std::string>(direct), c.fails) << c.what;
        // Orders hold no shared unit or box, so the two outcomes can be compared directly.
        EXPECT_EQ(collected, direct) << c.what;
    }
}

std::vector<char> fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// Five products written through the box, then the file damaged by `damage`:
// the box opens with every product whose frame is sound, and its file holds
// just their frames (cut where a torn last frame began, written back without
// a damaged frame elsewhere).
TEST(RecordReader, DamagedProductsFileKeepsEveryProductWhoseFrameIsSound)
{
    struct Damage {
        const char* what;
        std::function<void(std::vector<char>&, const std::vector<std::size_t>& ends)> apply;
        std::vector<int> productsLeft;
    };
    // ends[i] is the file size just after product i was put, so frame i runs from ends[i-1], or
    // from 0 for the first, up to ends[i].
    const std::vector<Damage> damages = {
        {"the last frame lost its final byte", [](auto& b, const auto&) { b.pop_back(); },
            {0, 1, 2, 3}},
        {"a byte of the third frame flipped",
            [](auto& b, const auto& ends) { b[ends[1] + 30] ^= 0x40; }, {0, 1, 3, 4}},
        {"the checksum of the first frame flipped",
            [](auto& b, const auto& ends) { b[ends[0] - 1] ^= 0x01; }, {1, 2, 3, 4}},
    };
    for (const Damage& damage : damages) {
        const test::TempDir data;
        const fs::path file = data / "products" / "products.nusk";
        std::vector<std::size_t> ends;
        {
            // The root lives in this block and is closed at its end, so the file is complete
            // before its bytes are read and damaged.
            store::NuskImpl root(quietOptions());
            nusk::nuskRegisterAdapters(root);
            nusk::nuskOpen(data.path(), root);
            auto products = root.box<ProductModel>("products");
            for (int i = 0; i < 5; ++i) {
                products.put(i, sampleProduct().getMock(i));
                ends.push_back(fs::file_size(file));
            }
            root.close();
        }
        std::vector<char> bytes = fileBytes(file);
        damage.apply(bytes, ends);
        // The damaged bytes replace the file's contents before the box is opened again.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

        store::NuskImpl root(quietOptions());
        nusk::nuskRegisterAdapters(root);
        nusk::nuskOpen(data.path(), root);
        auto products = root.box<ProductModel>("products");
        std::vector<std::string> names;
        // The expected names are listed in ascending index order, so the kept products must be
        // read back in that order too.
        for (const ProductModel& p : products.values())
            names.push_back(p.name);
        std::vector<std::string> expected;
        std::size_t keptBytes = 0;
        for (const int i : damage.productsLeft) {
            expected.push_back("Product name " + std::to_string(i));
            // Each kept product adds its own frame size; e.g. for the flipped third frame the size
            // is ends[4] minus the third frame's length, ends[2] - ends[1].
            keptBytes += ends[static_cast<std::size_t>(i)]
                - (i == 0 ? 0 : ends[static_cast<std::size_t>(i) - 1]);
        }
        EXPECT_EQ(names, expected) << damage.what;
        // The file must shrink to exactly the sound frames, so the damaged bytes are gone from it.
        EXPECT_EQ(fs::file_size(file), keptBytes) << damage.what;
        root.close();
    }
}

} // namespace
} // namespace zorv
