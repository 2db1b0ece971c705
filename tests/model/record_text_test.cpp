// The texts of the catalogue records: each kept in one pointer's width (empty, in the
// pointer's own bytes, or in a block shared by its copies), read and written as before.
#include "record_codec.h"

#include "features/common/data/models/text.h"
#include "features/sell/data/models/product_model.h"
#include "store/binary/format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_set>

namespace zorv {
namespace {

using test::Bytes;
using test::RecordCodec;

const std::string kLong = "Product name 7 of the large shop's catalogue..";

TEST(RecordText, HoldsEveryLengthAndComparesByItsBytes)
{
    const struct {
        std::string bytes;
        bool ownBlock;
    } cases[] = {
        {"", false},
        {"a", false},
        {"1234567", false}, // the longest kept in the pointer itself
        {"12345678", true}, // one byte more takes a block
        {std::string("a\0b", 3), false}, // a zero byte is a byte like any other
        {"ўзбекча", true}, // 14 bytes of UTF-8
        {kLong, true},
    };
    for (const auto& c : cases) {
        const Text text(c.bytes);
        EXPECT_EQ(text.size(), c.bytes.size()) << c.bytes;
        EXPECT_EQ(text.empty(), c.bytes.empty()) << c.bytes;
        EXPECT_EQ(text.view(), c.bytes) << c.bytes;
        EXPECT_EQ(std::string(text), c.bytes) << c.bytes;
        EXPECT_EQ(text.isShared(), c.ownBlock) << c.bytes;
        EXPECT_TRUE(text == c.bytes) << c.bytes;
        EXPECT_FALSE(text == c.bytes + "x") << c.bytes;
        EXPECT_EQ(std::hash<Text> {}(text), std::hash<std::string_view> {}(c.bytes)) << c.bytes;
        const Text copy = text;
        EXPECT_EQ(copy, text) << c.bytes;
    }
    EXPECT_LT(Text("abc"), Text("abd"));
    EXPECT_LT(Text(""), Text("a"));
    EXPECT_GT(Text("12345678"), Text("1234567"));
    EXPECT_STREQ(Text("").data(), "");
    EXPECT_STREQ(Text(kLong).data(), kLong.c_str()) << "a block's bytes end in a zero byte";
}

TEST(RecordText, CopiesShareTheBlockAndChangeApart)
{
    Text name(kLong);
    Text copy = name;
    EXPECT_TRUE(copy.sharesWith(name));
    copy = "another name of the catalogue";
    EXPECT_EQ(name, kLong) << "assigning a copy leaves its source";
    EXPECT_FALSE(copy.sharesWith(name));

    Text moved = std::move(copy);
    EXPECT_EQ(moved, "another name of the catalogue");
    Text self = moved;
    self = self;
    EXPECT_EQ(self, moved);

    std::unordered_set<Text> set {Text(kLong), Text("a"), Text("")};
    EXPECT_TRUE(set.contains(name));
    EXPECT_TRUE(set.contains(Text("")));
}

// A product's copy shares its texts with its source; a change made to the copy's texts or
// to its price-and-stock part stays with the copy.
TEST(RecordText, ProductCopiesShareTextsAndChangeApart)
{
    ProductModel source = ProductModel::empty().getMock(7);
    source.name = kLong;
    source.productStore.textB = "a carried text of the store part";
    ProductModel copy = source.copyWith({.productStore = source.productStore.updateStock(5.0)});
    EXPECT_TRUE(copy.name.sharesWith(source.name));
    EXPECT_TRUE(copy.productStore.textB.sharesWith(source.productStore.textB));

    copy.name = "Renamed";
    copy.productStore.textB = "";
    EXPECT_EQ(source.name, kLong);
    EXPECT_EQ(source.productStore.textB, "a carried text of the store part");
    EXPECT_EQ(source.productStore.stock, 0.0);
    EXPECT_EQ(copy.productStore.stock, 5.0);
}

// The stored bytes of a product whose texts are empty, short, at the inline bound, long and
// not ASCII: the body holds each as a text value (tag 4, its byte count, its bytes), and it
// reads back to the same texts.
TEST(RecordText, ProductTextsAreStoredAndReadAsTextValues)
{
    RecordCodec codec;
    ProductModel p = ProductModel::empty().getMock(3);
    p.name = kLong;
    p.barcode = "4780000000002";
    p.textA = "";
    p.sku = "SKU-003";
    p.textB = "ўзбекча";
    p.textC = "12345678";
    p.productStore.textA = "";
    p.productStore.priceText = "10 000";
    p.tax.textA = "VAT";

    const Bytes bytes = codec.encode(store::Value::record(p));
    // Field 2 (the name): its number, tag 4, uint32 count, the bytes.
    Bytes name {2, store::format::kTagString, static_cast<std::uint8_t>(kLong.size()), 0, 0, 0};
    name.insert(name.end(), kLong.begin(), kLong.end());
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), name.begin(), name.end()), bytes.end());
    // Field 8 (textA, empty): its number, tag 4 and a count of 0.
    const Bytes empty {8, store::format::kTagString, 0, 0, 0, 0, 9};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), empty.begin(), empty.end()), bytes.end());

    const ProductModel read = codec.decode(bytes).as<ProductModel>();
    EXPECT_EQ(read.name, kLong);
    EXPECT_EQ(read.barcode, "4780000000002");
    EXPECT_TRUE(read.textA.empty());
    EXPECT_EQ(read.sku, "SKU-003");
    EXPECT_EQ(read.textB, "ўзбекча");
    EXPECT_EQ(read.textC, "12345678");
    EXPECT_TRUE(read.productStore.textA.empty());
    EXPECT_EQ(read.productStore.priceText, "10 000");
    EXPECT_EQ(read.tax.textA, "VAT");
    EXPECT_TRUE(read.measurementUnit->name.empty());
    EXPECT_TRUE(read.box->barcode.empty());
    EXPECT_EQ(codec.encode(store::Value::record(read)), bytes) << "written back byte for byte";
}

} // namespace
} // namespace zorv
