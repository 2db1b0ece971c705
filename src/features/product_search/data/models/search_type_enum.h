#pragma once

namespace zorv {

// What a product search matches on.
enum class SearchTypeEnum { byBarcode, bySKU, byProductName };

} // namespace zorv
