#pragma once

#include "features/product_search/data/models/search_type_enum.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace zorv {

// The icon of the app-bar button that opens a search of this type.
QString searchIconOf(SearchTypeEnum type);
// The app-bar button of one search type, named "search_<type>".
QWidget* makeSearchButton(SearchTypeEnum type, std::function<void()> onTap);

} // namespace zorv
