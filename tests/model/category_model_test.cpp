/*
 * Tests the in-memory category kinds and brands: how getMock fills a sample from its index, which
 * fields each kind's equality looks at, and how the AnyCategoryModel variant compares values of
 * different kinds. It also checks that copyWith replaces only the fields it is given.
 */
#include "features/custom_category/data/models/custom_category_model.h"
#include "features/sell/data/models/any_category_model.h"
#include "features/sell/data/models/brand_model.h"
#include "features/sell/data/models/category_model.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

// getMock(n) puts n in the id and appends it to the name. Without an argument the id is 0 and the
// name ends in its trailing space.
TEST(CategoryModelMock, NamesSamplesAfterTheirIndex)
{
    CategoryModel three = CategoryModel::empty().getMock(3);
    EXPECT_EQ(three.id, 3);
    EXPECT_EQ(three.name, "Category name 3");
    EXPECT_TRUE(three.subCategories.empty());
    EXPECT_EQ(three.count, 0);
    EXPECT_TRUE(three.image.is_null());
    EXPECT_EQ(CategoryModel::empty().getMock().name, "Category name ");
    EXPECT_EQ(CategoryModel::empty().getMock().id, 0);

    BrandModel brand = BrandModel {}.getMock(3);
    EXPECT_EQ(brand.id, 3);
    EXPECT_EQ(brand.name, "Brand name 3");
    EXPECT_EQ(brand.textA, "");
    EXPECT_EQ(BrandModel {}.getMock().name, "Brand name ");
}

TEST(CategoryModelEquality, CountCountsForCategoriesOnly)
{
    // Subcategory equality ignores count (2 versus 5) but not image, while category equality
    // counts both the count and the subcategory list.
    EXPECT_EQ(SubCategoryModel(1, "a", nullptr, 2), SubCategoryModel(1, "a", nullptr, 5));
    EXPECT_NE(SubCategoryModel(1, "a", "x.png"), SubCategoryModel(1, "a"));
    EXPECT_NE(CategoryModel(1, "a", nullptr, 2, {}), CategoryModel(1, "a", nullptr, 5, {}));
    EXPECT_NE(CategoryModel(1, "a", nullptr, 0, {SubCategoryModel(2, "b")}),
        CategoryModel(1, "a", nullptr, 0, {}));
    EXPECT_EQ(CustomCategoryModel(1, "a", {4, 5}), CustomCategoryModel(1, "a", {4, 5}));
    // Product ids are compared in order, so {4, 5} and {5, 4} differ.
    EXPECT_NE(CustomCategoryModel(1, "a", {4, 5}), CustomCategoryModel(1, "a", {5, 4}));
}

TEST(CategoryModelEquality, KindsNeverEqualEachOther)
{
    AnyCategoryModel category = CategoryModel(1, "a", nullptr, 0, {});
    AnyCategoryModel sub = SubCategoryModel(1, "a");
    AnyCategoryModel custom = CustomCategoryModel(1, "a", {});
    // Same id and name, yet different alternatives of the variant are never equal. baseOf reaches
    // the shared fields whatever the kind.
    EXPECT_NE(category, sub);
    EXPECT_NE(sub, custom);
    EXPECT_NE(category, custom);
    EXPECT_EQ(sub, AnyCategoryModel(SubCategoryModel(1, "a", nullptr, 9)));
    EXPECT_EQ(baseOf(custom).name, "a");
}

TEST(BrandModelEquality, IsIdentity)
{
    BrandModel brand = BrandModel {}.getMock(1);
    BrandModel copy = brand;
    EXPECT_EQ(brand, brand);
    // A copy with identical fields still compares unequal, so brand equality is identity, not
    // value.
    EXPECT_NE(brand, copy);
}

TEST(CustomCategoryModel, CopyWithKeepsImageAndZeroCount)
{
    CustomCategoryModel original(3, "Drinks", {1, 2}, "pic");
    // Only the named fields change. The image "pic" is carried over, and count stays 0 after a
    // change of id and product ids.
    CustomCategoryModel renamed = original.copyWith({.name = "Cold drinks"});
    EXPECT_EQ(renamed, CustomCategoryModel(3, "Cold drinks", {1, 2}, "pic"));
    CustomCategoryModel moved
        = original.copyWith({.id = 7, .productIds = std::vector<std::int64_t> {9}});
    EXPECT_EQ(moved, CustomCategoryModel(7, "Drinks", {9}, "pic"));
    EXPECT_EQ(moved.count, 0);
}

} // namespace
} // namespace zorv
