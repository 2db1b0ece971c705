#pragma once

#include "features/custom_category/data/models/custom_category_model.h"
#include "features/sell/data/models/any_category_model.h"

#include <functional>

namespace zorv {

// What the sell screen builds its strip of local catalogues with: the tap on "Barchasi" / "Все",
// the tap on a catalogue, and where the strip, once made, hands back the call that tells it the
// screen's current category (deleting the catalogue shown sends the grid home).
struct CustomCategoriesStripArgs {
    std::function<void()> onAll;
    std::function<void(const CustomCategoryModel&)> onChoose;
    std::function<void(std::function<void(const AnyCategoryModel&)> setCurrentCategory)> onMade;
};

} // namespace zorv
