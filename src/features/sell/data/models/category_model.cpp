/*
 * Builds the shared empty category and the sample categories and brands.
 */
#include "features/sell/data/models/category_model.h"

#include "features/sell/data/models/brand_model.h"

namespace zorv {

namespace {

// Example: ("Brand", 3) gives "Brand name 3"; with no index the name ends in a bare space, "Brand
// name ".
std::string sampleName(const std::string& kind, std::optional<std::int64_t> index)
{
    return kind + " name " + (index ? std::to_string(*index) : std::string());
}

} // namespace

const CategoryModel& CategoryModel::empty()
{
    // Built once on the first call and shared by every caller after it.
    static const CategoryModel category;
    return category;
}

CategoryModel CategoryModel::getMock(std::optional<std::int64_t> index) const
{
    return CategoryModel(index.value_or(0), sampleName(toString(), index), nullptr, 0, {});
}

BrandModel BrandModel::getMock(std::optional<std::int64_t> index) const
{
    return BrandModel {index.value_or(0), sampleName(toString(), index), ""};
}

} // namespace zorv
