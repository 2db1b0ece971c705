#pragma once

#include "features/client/data/models/client_model.h"
#include "features/common/data/models/number.h"
#include "features/payment/data/models/order_model.h"
#include "features/product_search/data/models/search_type_enum.h"
#include "features/sell/data/models/any_category_model.h"
#include "features/sell/data/models/product_model.h"
#include "features/sell/data/models/tab_model.h"
#include "features/sync/domain/sync_type.h"
#include "utils/format/shared_enums.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace zorv {

// The events of the sell screen's controller (SellBloc), one type per action.

// One key of the barcode buffer: "0" to "9" from the main row, "enter" for Enter.
struct SellBarCodeScannedEvent {
    QString key;
};

// A whole code that a barcode scanner typed, told from typed keys by its pace.
struct SellCodeScannedEvent {
    QString code;
};

// The grid goes home: all categories.
struct SellAllPressedEvent { };

// The close cross of a tab of the strip.
struct SellTabCancelEvent {
    TabModel tab;
};

// A category, subcategory or custom category opens in the grid.
struct SellCategoryPressedEvent {
    AnyCategoryModel category;
};

// A product picked from the grid, a barcode or the product search.
struct SellProductPressedEvent {
    ProductModel product;
};

// A basket row was pressed: its quantity dialog opens.
struct SellOrderedProductPressedEvent {
    ProductModel product;
};

// Sets the product's line in the current tab to the quantity.
struct SellAddProductToCurrentTabEvent {
    ProductModel product;
    Number quantity;
};

enum class TabDirection { forward, backward };

// Ctrl+Tab, the strip's arrows (a direction) and Ctrl+1 to 4 (an index 0 to 3).
struct SellSwitchTabsEvent {
    std::optional<int> index = std::nullopt;
    std::optional<TabDirection> direction = std::nullopt; // forward when absent
};

// A tab of the strip was pressed.
struct SellChooseTabEvent {
    TabModel tab;
};

// Opens a new tab, with the client when one is given.
struct SellAddTabEvent {
    std::optional<ClientModel> client = std::nullopt;
};

struct SellProductSearchEvent {
    SearchTypeEnum type = SearchTypeEnum::byProductName;
};

struct SellDrawerItemPressedEvent {
    DrawerItemEnum item = DrawerItemEnum::notifications;
};

// F5 or the payment button.
struct SellGoToPaymentPageEvent { };

// Removes the product's line; the stock is returned by whoever sends it.
struct SellRemoveProductEvent {
    ProductModel product;
};

struct SellSyncEvent {
    SyncType type = SyncType::partially;
};

// Ctrl+F or the app bar's client button.
struct SellSearchClientEvent { };

// Sets the fields it carries; the others stay.
struct SellChooseEvent {
    std::optional<std::int64_t> socketMessageCount = std::nullopt;
    std::optional<bool> toAnimateBucket = std::nullopt;
    std::optional<std::int64_t> lastAddedProductId = std::nullopt;
};

// Raises (increase) or lowers the stored stock of a product by the amount.
struct SellUpdateStockEvent {
    std::int64_t productId = -1;
    Number amount;
    bool increase = false;
};

// Shows the out-of-stock message.
struct SellOutStockProductPressedEvent { };

// Saves the state and leaves for the access screen.
struct SellGoToAccessLevelEvent { };

// Reopens a stored order in a new tab.
struct SellEditOrderEvent {
    OrderModel order;
};

} // namespace zorv
