// The stored forms of categories, subcategories, custom categories and brands.
#include "record_codec.h"

#include "features/sell/data/models/any_category_model.h"
#include "store/binary/format.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

using test::Bytes;
using test::RecordCodec;

// Checks the category record's layout and round-trip. In the header, the first byte differs per
// kind (36 here; 39 and 42 for the other kinds in the next test). The second byte is 5, matching
// the five field numbers listed. The third is 9, because the subcategory list is written before
// fields 1, 3, 5 and 7.
TEST(CategoryAdapters, CategoryWritesItsSubcategoriesFirst)
{
    RecordCodec codec;
    const CategoryModel category(4, "Drinks", nullptr, 12,
        {SubCategoryModel(40, "Juice", "http://x/j.png", 3), SubCategoryModel(41, "Water")});
    const Bytes bytes = codec.encode(store::Value::record(category));
    EXPECT_EQ(bytes[0], 36);
    EXPECT_EQ(bytes[1], 5);
    EXPECT_EQ(bytes[2], 9);
    EXPECT_EQ(codec.fieldNumbers(bytes), (std::vector<int> {9, 1, 3, 5, 7}));
    // The category was built with nullptr as its image, so field 5 is still written, holding the
    // null tag rather than being left out.
    EXPECT_EQ(codec.fieldTag(bytes, 5), store::format::kTagNull);

    const CategoryModel read = codec.decode(bytes).as<CategoryModel>();
    EXPECT_EQ(read, category);
    // Checked one by one because subcategory equality ignores count (see category_model_test), so
    // the equality above would not catch a lost subcategory count.
    EXPECT_EQ(read.count, 12);
    ASSERT_EQ(read.subCategories.size(), 2u);
    EXPECT_EQ(read.subCategories[0].image, "http://x/j.png");
    EXPECT_EQ(read.subCategories[0].count, 3);
}

TEST(CategoryAdapters, EachKindReadsBackAsItself)
{
    RecordCodec codec;
    const AnyCategoryModel kinds[] = {CategoryModel(1, "a", nullptr, 2, {}),
        SubCategoryModel(1, "a", nullptr, 2), CustomCategoryModel(1, "a", {4, 5})};
    const int tags[] = {36, 39, 42};
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        const store::Value value
            = std::visit([](const auto& c) { return store::Value::record(c); }, kinds[i]);
        const Bytes bytes = codec.encode(value);
        EXPECT_EQ(bytes[0], tags[i]);
        const store::Value read = codec.decode(bytes);
        // The kinds are tried in order; a record read back as the wrong kind still fails below,
        // since different kinds never compare equal.
        const AnyCategoryModel back = read.is<CategoryModel>()
            ? AnyCategoryModel(read.as<CategoryModel>())
            : read.is<SubCategoryModel>() ? AnyCategoryModel(read.as<SubCategoryModel>())
                                          : AnyCategoryModel(read.as<CustomCategoryModel>());
        EXPECT_EQ(back, kinds[i]) << i;
    }
}

TEST(CategoryAdapters, ImageKeepsWhateverIsStored)
{
    RecordCodec codec;
    // The image is held as Json, so null, a text and a plain number 7 must each survive unchanged.
    for (const Json& image : {Json(nullptr), Json("http://x/p.png"), Json(7)}) {
        const SubCategoryModel sub(1, "a", image);
        EXPECT_EQ(codec.roundTrip(sub).image, image) << image.dump();
    }
    // This body declares three fields and skips field 5 altogether; a missing image reads as null,
    // unlike the required fields in the next test.
    const Bytes noImage = codec.body(nusk::TypeIds::SubCategoryModel, 3, [](auto& f) {
        f.field(1, std::int64_t {1}).field(3, std::string("a")).field(7, std::int64_t {0});
    });
    EXPECT_TRUE(codec.decode(noImage).as<SubCategoryModel>().image.is_null());
}

TEST(CategoryAdapters, MissingOrMistypedRequiredFieldFails)
{
    RecordCodec codec;
    // Leaves out field 7, the count: the image in field 5 alone is not enough.
    const Bytes noCount = codec.body(nusk::TypeIds::SubCategoryModel, 3, [](auto& f) {
        f.field(1, std::int64_t {1}).field(3, std::string("a")).field(5, store::Value());
    });
    EXPECT_THROW(codec.decode(noCount), store::NuskTypeError);
    // Every field is present, but field 1 holds the text "1" instead of an integer, so the read
    // must fail on kind, not on absence.
    const Bytes textId = codec.body(nusk::TypeIds::CategoryModel, 5, [](auto& f) {
        f.field(9, std::vector<SubCategoryModel> {}).field(1, std::string("1"));
        f.field(3, std::string("a")).field(5, store::Value()).field(7, std::int64_t {0});
    });
    EXPECT_THROW(codec.decode(textId), store::NuskTypeError);
    // A category whose subcategory list (field 9) is absent fails, even though the other four
    // fields are well formed.
    const Bytes noSubcategories = codec.body(nusk::TypeIds::CategoryModel, 4, [](auto& f) {
        f.field(1, std::int64_t {1}).field(3, std::string("a")).field(5, store::Value());
        f.field(7, std::int64_t {0});
    });
    EXPECT_THROW(codec.decode(noSubcategories), store::NuskTypeError);
}

TEST(CategoryAdapters, CustomCategoryIgnoresStoredCount)
{
    RecordCodec codec;
    const CustomCategoryModel custom(3, "Mine", {4, 6, 5});
    const Bytes bytes = codec.encode(store::Value::record(custom));
    // A custom category writes the same five field numbers as a category, with its product ids as
    // an integer list in field 9.
    EXPECT_EQ(codec.fieldNumbers(bytes), (std::vector<int> {9, 1, 3, 5, 7}));
    EXPECT_EQ(codec.fieldTag(bytes, 9), store::format::kTagIntList);
    EXPECT_EQ(codec.decode(bytes).as<CustomCategoryModel>(), custom);

    // The stored count of 7 is dropped on read and becomes 0, so equality with a freshly built
    // model still holds.
    const Bytes seven = codec.body(nusk::TypeIds::CustomCategoryModel, 5, [](auto& f) {
        f.field(9, std::vector<std::int64_t> {4}).field(1, std::int64_t {3});
        f.field(3, std::string("Mine")).field(5, store::Value()).field(7, std::int64_t {7});
    });
    const CustomCategoryModel read = codec.decode(seven).as<CustomCategoryModel>();
    EXPECT_EQ(read.count, 0);
    EXPECT_EQ(read, CustomCategoryModel(3, "Mine", {4}));
    // Without field 9 the product ids are missing, and the read fails.
    const Bytes noIds = codec.body(nusk::TypeIds::CustomCategoryModel, 3, [](auto& f) {
        f.field(1, std::int64_t {3}).field(3, std::string("Mine")).field(7, std::int64_t {0});
    });
    EXPECT_THROW(codec.decode(noIds), store::NuskTypeError);
}

TEST(CategoryAdapters, BrandRoundTripsAsANewObject)
{
    RecordCodec codec;
    const BrandModel brand = BrandModel {}.getMock(4);
    const Bytes bytes = codec.encode(store::Value::record(brand));
    // Brands use field numbers 0, 1 and 2, unlike the odd numbers the category kinds use.
    EXPECT_EQ(codec.fieldNumbers(bytes), (std::vector<int> {0, 1, 2}));
    const BrandModel read = codec.decode(bytes).as<BrandModel>();
    EXPECT_EQ(read.id, 4);
    EXPECT_EQ(read.name, "Brand name 4");
    EXPECT_EQ(read.textA, "");
    // Brand equality is by identity (see BrandModelEquality), so a decoded brand never equals the
    // one that was written, even with the same id and name.
    EXPECT_NE(read, brand);
}

} // namespace
} // namespace zorv
