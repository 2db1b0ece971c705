#pragma once

namespace zorv {

// Registers the product picker of a local catalogue (AppPage::addProductToCustomCategory) and
// the sell screen's strip of local catalogues (AppPage::customCategoriesStrip) with the page
// registry.
void registerCustomCategoryScreens();

} // namespace zorv
