#pragma once

#include "app/bloc/bloc.h"
#include "features/sell/data/models/sell_state.h"
#include "features/sell/data/models/sell_state_nusk_model.h"
#include "features/sell/presentation/bloc/sell_dialogs.h"
#include "features/sell/presentation/bloc/sell_event.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zorv {

class AppLocalizations;
class ProductBarcodeIndex;
class SellStateSaver;

// What the sell page gives its controller.
struct SellBlocParams {
    // The dialogs the controller asks for; without them every question is dismissed at once.
    std::shared_ptr<SellDialogs> dialogs = nullptr;
    // The localized texts of the page's last build; the frame's current texts when empty.
    std::function<const AppLocalizations*()> texts = {};
    // From SavedSellState::restored(); the empty state when none.
    std::optional<SellState> restored = std::nullopt;
};

// The sell screen's controller. Its handlers, one per event:
//   SellBarCodeScannedEvent        - feeds the barcode buffer; "enter" looks the code up
//   SellCodeScannedEvent           - looks a scanned code up, whatever the buffer holds
//   SellAllPressedEvent            - the grid goes home
//   SellTabCancelEvent             - asks, returns the tab's stock and closes the tab
//   SellCategoryPressedEvent       - opens a category, subcategory or custom category
//   SellProductPressedEvent        - adds one, or opens the quantity dialog (askForCount)
//   SellOrderedProductPressedEvent - opens the quantity dialog for a basket line
//   SellAddProductToCurrentTabEvent- sets a line's quantity
//   SellSwitchTabsEvent            - next, previous or numbered tab
//   SellChooseTabEvent             - a tab from the strip
//   SellAddTabEvent                - a new tab, optionally with a client
//   SellProductSearchEvent         - the product search; its product is picked
//   SellDrawerItemPressedEvent     - the drawer's entries
//   SellGoToPaymentPageEvent       - the payment screen; a paid tab is dropped
//   SellRemoveProductEvent         - removes a line (stock untouched)
//   SellSyncEvent                  - the sync dialog; a finished sync sends the grid home
//   SellSearchClientEvent          - the client search; the client goes on the current tab
//   SellChooseEvent                - sets the socket count and ends the basket highlights
//   SellUpdateStockEvent           - changes a product's stored stock
//   SellOutStockProductPressedEvent- the out-of-stock message
//   SellGoToAccessLevelEvent       - saves the state and leaves for the access screen
//   SellEditOrderEvent             - reopens a stored order in a new tab, taking its stock
//
// The baskets and the stock move together: a line is set, changed or removed only once its
// stock change was stored, and a write that fails leaves the basket as it was and tells the
// cashier why, in the screen's language. Every change of the tabs, baskets or tabSign is
// saved under key 0 of the box "sell_state" (at most once per turn of the event loop, the last
// state always), so a restart finds the baskets whose stock is taken. Before a stock change is
// written, the stored baskets are written again with it noted beside them (SavedSellState::
// settleStock), so a till stopped before the baskets holding it are stored gets that stock
// back at its start. A save that fails gives back the stock changes made since the last
// stored save and puts the tabs back as that save holds them (less a tab paid meanwhile), and
// tells the cashier: the stored stock and the stored baskets then still agree. When the stock
// cannot go back either (a full disk), the screen keeps the baskets that hold it and the
// cashier is told that they are only on the screen: the next change and the screen's close
// save them again, and a start before they are stored gives their stock back. Nothing is
// saved once the stored data were cleared. A handler that resumes after the controller closed
// does nothing.
class SellBloc
    : public Bloc<SellState, SellBarCodeScannedEvent, SellCodeScannedEvent, SellAllPressedEvent,
          SellTabCancelEvent, SellCategoryPressedEvent, SellProductPressedEvent,
          SellOrderedProductPressedEvent, SellAddProductToCurrentTabEvent, SellSwitchTabsEvent,
          SellChooseTabEvent, SellAddTabEvent, SellProductSearchEvent, SellDrawerItemPressedEvent,
          SellGoToPaymentPageEvent, SellRemoveProductEvent, SellSyncEvent, SellSearchClientEvent,
          SellChooseEvent, SellUpdateStockEvent, SellOutStockProductPressedEvent,
          SellGoToAccessLevelEvent, SellEditOrderEvent> {
public:
    static constexpr std::size_t kMaxTabs = 4;
    // The barcode buffer forgets its keys after a pause this long since the last of them. A
    // code is looked up whole, at its Enter, and the buffer is then empty again.
    static constexpr std::chrono::milliseconds kBarcodeBufferDuration {300};

    // Owned by a std::shared_ptr (see Bloc).
    explicit SellBloc(SellBlocParams params = {});
    ~SellBloc() override;

    const QString& barcodeBuffer() const { return buffer_; }
    // Whether a payment screen opened by this controller is still open.
    bool isPaymentOpen() const { return payingTabId_.has_value(); }

private:
    QCoro::Task<> _barcodeScanned(const SellBarCodeScannedEvent& event);
    QCoro::Task<> _codeScanned(const SellCodeScannedEvent& event);
    QCoro::Task<> _allPressed(const SellAllPressedEvent& event);
    QCoro::Task<> _tabCancel(const SellTabCancelEvent& event);
    QCoro::Task<> _categoryPressed(const SellCategoryPressedEvent& event);
    QCoro::Task<> _productPressed(const SellProductPressedEvent& event);
    QCoro::Task<> _orderedProductPressed(const SellOrderedProductPressedEvent& event);
    QCoro::Task<> _addProductToCurrentTab(const SellAddProductToCurrentTabEvent& event);
    QCoro::Task<> _switchTabs(const SellSwitchTabsEvent& event);
    QCoro::Task<> _chooseTab(const SellChooseTabEvent& event);
    QCoro::Task<> _addTab(const SellAddTabEvent& event);
    QCoro::Task<> _productSearchEvent(const SellProductSearchEvent& event);
    QCoro::Task<> _drawerItemPressed(const SellDrawerItemPressedEvent& event);
    QCoro::Task<> _goToPaymentPage(const SellGoToPaymentPageEvent& event);
    QCoro::Task<> _removeProduct(const SellRemoveProductEvent& event);
    QCoro::Task<> _sync(const SellSyncEvent& event);
    QCoro::Task<> _clientSearch(const SellSearchClientEvent& event);
    QCoro::Task<> _choose(const SellChooseEvent& event);
    QCoro::Task<> _updateStock(const SellUpdateStockEvent& event);
    QCoro::Task<> _outStockProductPressed(const SellOutStockProductPressedEvent& event);
    QCoro::Task<> _goToAccessLevel(const SellGoToAccessLevelEvent& event);
    QCoro::Task<> _editOrder(const SellEditOrderEvent& event);

    // The state with the rows of its current basket read from the box "products".
    static SellState withRows(SellState state);
    // Emits, with the rows read again, and schedules the save when tabs, baskets or tabSign
    // changed (unless `save` is false: the state is the stored one).
    void emitSell(SellState next, bool save = true);
    // The quantity dialog for a product with line quantity q.
    QCoro::Task<> openQuantityDialog(ProductModel product, Number q, bool fromBasket);
    QCoro::Task<> showInfo(QString message);
    // Changes the stored stock of a product by the amount; nothing for an amount of 0 or a
    // product no longer stored. Throws what the write threw, the stored stock then unchanged.
    // A change stored waits in unsavedStock_ until the baskets are saved with it. The change
    // is noted beside the stored baskets first (noteStock); a refused note writes no stock.
    void updateStock(std::int64_t productId, const Number& amount, bool increase);
    // The stock write of a change already noted, kept in unsavedStock_ once stored.
    void takeStock(std::int64_t productId, const Number& amount, bool increase);
    static void writeStock(std::int64_t productId, const Number& amount, bool increase);
    // A save of the state failed: the rule of the class comment.
    void basketsNotSaved(const std::exception& error);
    // updateStock, and what the cashier is told when it failed: the basket is then left as it
    // is. Nothing when the change was stored.
    std::optional<QString> storeStockChange(
        std::int64_t productId, const Number& amount, bool increase);
    // The barcode's not-found message; its "Ok" empties the buffer.
    QCoro::Task<> notFound();
    // Empties the buffer when no key came after the key numbered `key`.
    QCoro::Task<> waitBarcodeBuffer(std::uint64_t key);
    // Picks the product of the code, or says it is not found; whether it was found.
    bool lookUpCode(const QString& code);
    std::optional<ProductModel> _getProductByBarcode(const std::string& code);
    // The state without the tab, as after a paid or closed tab.
    static SellState withoutTab(const SellState& state, std::int64_t tabId);
    // The state with the entry of the tab's id (and the current tab, when it is that one)
    // replaced by the tab; unchanged when the tab is no longer in the strip.
    static SellState withBasket(const SellState& state, const TabModel& tab);
    const AppLocalizations& texts() const;

    SellBlocParams params_;
    QString buffer_;
    // Keys of the buffer so far: a key's wait clears the buffer only when it is still the last.
    std::uint64_t bufferKeys_ = 0;
    std::optional<std::int64_t> payingTabId_;
    std::unique_ptr<ProductBarcodeIndex> barcodes_;
    std::unique_ptr<SellStateSaver> saver_;
    struct StockChange {
        std::int64_t productId;
        Number amount;
        bool increase;
    };
    std::vector<StockChange> unsavedStock_;
    // Writes the stored baskets again with the changes noted beside them, before their stock
    // is written; throws what the write threw (nothing noted then).
    void noteStock(const std::vector<StockChange>& changes);
    // The notes of the stored record: the stock changes since the baskets last stored.
    StockNotes notes_;
    // The tabs as the last stored save (or the restored state) holds them.
    SellState saved_;
};

} // namespace zorv
