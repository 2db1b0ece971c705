#include "features/sell/presentation/bloc/sell_bloc.h"

#include "app/api/api_provider.h"
#include "app/async/async_error_hook.h"
#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "features/payment/domain/payment_page_args.h"
#include "features/sell/domain/basket_reader.h"
#include "features/sell/domain/product_barcode_index.h"
#include "features/sell/domain/saved_sell_state.h"
#include "features/sell/domain/sell_state_saver.h"
#include "l10n/app_localizations.h"
#include "l10n/storage_error_text.h"
#include "l10n/texts/common.h"
#include "l10n/texts/sell.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/time/clock.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace zorv {

namespace {

// The questions of a controller made without a page: each is dismissed at once.
class NoSellDialogs : public SellDialogs {
public:
    QCoro::Task<Confirmation> confirm(QString message) override { return none_.confirm(message); }
    QCoro::Task<Acknowledgement> info(QString message) override { return none_.info(message); }
    QCoro::Task<Closing> feedback() override { return none_.feedback(); }
    QCoro::Task<RouteResult> screen(AppPage page, std::any args) override
    {
        return none_.screen(page, std::move(args));
    }
    void snackBar(QString, std::chrono::milliseconds) override { }
    QCoro::Task<QuantityAnswer> quantity(OperationOnProductDialogArgs) override
    {
        co_return QuantityAnswer {.kind = QuantityAnswer::Kind::dismissed};
    }
    QCoro::Task<std::optional<ClientModel>> chooseClient() override { co_return std::nullopt; }
    QCoro::Task<Closing> about(QString) override { co_return Closing::dismissed; }

private:
    NoDialogs none_;
};

std::optional<std::size_t> positionOf(const std::vector<TabModel>& tabs, std::int64_t id)
{
    const auto it = std::find_if(
        tabs.begin(), tabs.end(), [id](const TabModel& tab) { return tab.id == id; });
    if (it == tabs.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(it - tabs.begin());
}

// The tabs with the entry of tab's id replaced by it, in place.
std::vector<TabModel> replaced(std::vector<TabModel> tabs, const TabModel& tab)
{
    if (const auto at = positionOf(tabs, tab.id)) {
        tabs[*at] = tab;
    }
    return tabs;
}

// a + b, kept whole when both are whole, else snapped to thousandths.
Number plus(const Number& a, const Number& b)
{
    if (a.isInteger() && b.isInteger()) {
        return Number(a.asInteger() + b.asInteger());
    }
    return Number(fromThousandths(quantityInThousandths(a) + quantityInThousandths(b)));
}

// |a - b| in the same kinds.
Number distance(const Number& a, const Number& b)
{
    if (a.isInteger() && b.isInteger()) {
        return Number(std::abs(a.asInteger() - b.asInteger()));
    }
    return Number(fromThousandths(std::abs(quantityInThousandths(a) - quantityInThousandths(b))));
}

bool isZero(const Number& amount)
{
    return quantityInThousandths(amount) == 0;
}

QString reopenRefusedText()
{
    return localized(texts::kNoFreeTabForOrder);
}

} // namespace

SellBloc::SellBloc(SellBlocParams params)
    : Bloc(withRows(params.restored.value_or(SellState {})))
    , params_(std::move(params))
{
    on<SellBarCodeScannedEvent>(&SellBloc::_barcodeScanned);
    on<SellCodeScannedEvent>(&SellBloc::_codeScanned);
    on<SellAllPressedEvent>(&SellBloc::_allPressed);
    on<SellTabCancelEvent>(&SellBloc::_tabCancel);
    on<SellCategoryPressedEvent>(&SellBloc::_categoryPressed);
    on<SellProductPressedEvent>(&SellBloc::_productPressed);
    on<SellOrderedProductPressedEvent>(&SellBloc::_orderedProductPressed);
    on<SellAddProductToCurrentTabEvent>(&SellBloc::_addProductToCurrentTab);
    on<SellSwitchTabsEvent>(&SellBloc::_switchTabs);
    on<SellChooseTabEvent>(&SellBloc::_chooseTab);
    on<SellAddTabEvent>(&SellBloc::_addTab);
    on<SellProductSearchEvent>(&SellBloc::_productSearchEvent);
    on<SellDrawerItemPressedEvent>(&SellBloc::_drawerItemPressed);
    on<SellGoToPaymentPageEvent>(&SellBloc::_goToPaymentPage);
    on<SellRemoveProductEvent>(&SellBloc::_removeProduct);
    on<SellSyncEvent>(&SellBloc::_sync);
    on<SellSearchClientEvent>(&SellBloc::_clientSearch);
    on<SellChooseEvent>(&SellBloc::_choose);
    on<SellUpdateStockEvent>(&SellBloc::_updateStock);
    on<SellOutStockProductPressedEvent>(&SellBloc::_outStockProductPressed);
    on<SellGoToAccessLevelEvent>(&SellBloc::_goToAccessLevel);
    on<SellEditOrderEvent>(&SellBloc::_editOrder);

    if (!params_.dialogs) {
        params_.dialogs = std::make_shared<NoSellDialogs>();
    }
    barcodes_ = std::make_unique<ProductBarcodeIndex>();
    saver_ = std::make_unique<SellStateSaver>([this] { return state(); });
    saved_ = state();
    saver_->onSaved = [this](const SellState& stored) {
        saved_ = stored;
        unsavedStock_.clear();
        notes_.clear();
    };
    saver_->onFailed = [this](const std::exception& e) { basketsNotSaved(e); };
    // A change scheduled just before the screen went is still written, and so are baskets
    // kept only on the screen after a refused save.
    connect(this, &BlocBase::closed, saver_.get(), [this] {
        try {
            const SellState& s = state();
            if (saver_->isScheduled()) {
                saver_->flush();
            } else if (s.tabs != saved_.tabs || s.currentTab != saved_.currentTab
                || s.tabSign != saved_.tabSign) {
                saver_->saveNow(s);
            }
        } catch (...) {
            reportAsyncError(std::current_exception());
        }
    });
}

SellBloc::~SellBloc()
{
    saver_->onSaved = {};
    saver_->onFailed = {};
}

void SellBloc::basketsNotSaved(const std::exception& error)
{
    // Newest first, each change given back once. Should one not go back, the ones given back
    // are taken again and the baskets stay as the cashier sees them: the next change and the
    // close save them again, and a start before that gives their stock back (the notes
    // written before each change).
    std::vector<StockChange> givenBack;
    bool allBack = true;
    for (auto it = unsavedStock_.rbegin(); it != unsavedStock_.rend(); ++it) {
        try {
            writeStock(it->productId, it->amount, !it->increase);
            givenBack.push_back(*it);
        } catch (const std::exception&) {
            allBack = false;
            break;
        }
    }
    TextPair told = texts::kBasketsNotSavedOnlyOnScreen;
    if (!allBack) {
        for (auto it = givenBack.rbegin(); it != givenBack.rend(); ++it) {
            try {
                writeStock(it->productId, it->amount, it->increase);
            } catch (...) {
                reportAsyncError(std::current_exception());
            }
        }
    } else {
        unsavedStock_.clear();
        notes_.clear();
        told = texts::kBasketsNotSavedNothingUndone;
        if (!isClosed()) {
            const SellState back = SavedSellState::withoutPaidTabs(saved_);
            const SellState& s = state();
            if (back.tabs != s.tabs || back.currentTab != s.currentTab
                || back.tabSign != s.tabSign) {
                told = texts::kBasketsNotSaved;
                // The tabs as stored: nothing to save again.
                emitSell(s.copyWith({.currentTab = back.currentTab,
                             .tabs = back.tabs,
                             .tabSign = back.tabSign}),
                    false);
            }
        }
    }
    if (isClosed()) {
        reportAsyncError(std::make_exception_ptr(std::runtime_error(error.what())));
        return;
    }
    spawn(params_.dialogs->info(texts().pick(told) + storageErrorText(error)));
}

const AppLocalizations& SellBloc::texts() const
{
    if (params_.texts) {
        if (const AppLocalizations* texts = params_.texts()) {
            return *texts;
        }
    }
    if (const AppLocalizations* texts = AppLocalizations::of()) {
        return *texts;
    }
    static const AppLocalizationsUz uzbek;
    return uzbek;
}

SellState SellBloc::withRows(SellState state)
{
    try {
        return state.copyWith({.rows = BasketReader::rowsOf(state)});
    } catch (...) {
        // The rows stay as they were; the failed read is told.
        reportAsyncError(std::current_exception());
    }
    return state;
}

void SellBloc::emitSell(SellState next, bool save)
{
    next = withRows(std::move(next));
    const bool saved = next.tabs != state().tabs || next.currentTab != state().currentTab
        || next.tabSign != state().tabSign;
    emitState(std::move(next));
    if (save && saved && !isClosed()) {
        saver_->schedule();
    }
}

SellState SellBloc::withBasket(const SellState& state, const TabModel& tab)
{
    if (!positionOf(state.tabs, tab.id)) {
        return state;
    }
    if (state.currentTab.id == tab.id) {
        return state.copyWith({.currentTab = tab, .tabs = replaced(state.tabs, tab)});
    }
    return state.copyWith({.tabs = replaced(state.tabs, tab)});
}

SellState SellBloc::withoutTab(const SellState& state, std::int64_t tabId)
{
    std::vector<TabModel> tabs = state.tabs;
    std::erase_if(tabs, [tabId](const TabModel& tab) { return tab.id == tabId; });
    if (tabs.empty()) {
        return state.copyWith({.currentTab = TabModel::empty(), .tabs = tabs, .tabSign = 0});
    }
    TabModel last = tabs.back();
    return state.copyWith({.currentTab = std::move(last), .tabs = std::move(tabs)});
}

// Tabs ----------------------------------------------------------------------------------------

QCoro::Task<> SellBloc::_addTab(const SellAddTabEvent& event)
{
    const SellState& s = state();
    if (!s.isAddTabEnabled()) {
        co_return;
    }
    TabModel tab;
    tab.id = Clock::current().now().toMSecsSinceEpoch();
    // Two tabs opened within one millisecond still get their own ids: tabs are matched by id.
    for (const TabModel& other : s.tabs) {
        tab.id = std::max(tab.id, other.id + 1);
    }
    tab.number = s.tabSign + 1;
    tab.client = event.client;
    std::vector<TabModel> tabs = s.currentTab.id != -1 ? replaced(s.tabs, s.currentTab) : s.tabs;
    tabs.push_back(tab);
    emitSell(s.copyWith({.currentTab = tab, .tabs = std::move(tabs), .tabSign = s.tabSign + 1}));
    co_return;
}

QCoro::Task<> SellBloc::_chooseTab(const SellChooseTabEvent& event)
{
    const SellState& s = state();
    if (event.tab.id == s.currentTab.id) {
        co_return;
    }
    // The strip's tab as the state holds it now; a tab that is gone is not chosen.
    const auto chosenAt = positionOf(s.tabs, event.tab.id);
    if (!chosenAt) {
        co_return;
    }
    const TabModel chosen = s.tabs[*chosenAt];
    std::vector<TabModel> tabs = s.tabs;
    std::int64_t tabSign = s.tabSign;
    if (const auto at = positionOf(tabs, s.currentTab.id)) {
        if (s.currentTab.basket.empty()) {
            tabs.erase(tabs.begin() + static_cast<std::ptrdiff_t>(*at));
            tabSign -= 1;
        } else {
            tabs[*at] = s.currentTab;
        }
    }
    emitSell(s.copyWith({.currentTab = chosen, .tabs = std::move(tabs), .tabSign = tabSign}));
    co_return;
}

QCoro::Task<> SellBloc::_switchTabs(const SellSwitchTabsEvent& event)
{
    const SellState& s = state();
    if (s.tabs.size() < 2) {
        co_return;
    }
    const auto p = positionOf(s.tabs, s.currentTab.id);
    if (!p) {
        co_return;
    }
    std::vector<TabModel> working = s.tabs;
    std::int64_t tabSign = s.tabSign;
    if (s.currentTab.basket.empty()) {
        working.erase(working.begin() + static_cast<std::ptrdiff_t>(*p));
        tabSign -= 1;
    } else {
        working[*p] = s.currentTab;
    }
    TabModel selected;
    if (event.index) {
        const int index = *event.index;
        if (index < 0 || working.size() < static_cast<std::size_t>(index) + 1) {
            co_return;
        }
        if (working[static_cast<std::size_t>(index)].id == s.currentTab.id) {
            co_return;
        }
        selected = working[static_cast<std::size_t>(index)];
    } else {
        // The neighbour in the strip as it was before an empty current tab was dropped.
        const std::size_t n = s.tabs.size();
        const bool backward = event.direction == TabDirection::backward;
        const std::size_t neighbour = backward ? (*p + n - 1) % n : (*p + 1) % n;
        selected = *std::find_if(working.begin(), working.end(),
            [&](const TabModel& tab) { return tab.id == s.tabs[neighbour].id; });
    }
    emitSell(s.copyWith({.currentTab = selected, .tabs = std::move(working), .tabSign = tabSign}));
    co_return;
}

QCoro::Task<> SellBloc::_tabCancel(const SellTabCancelEvent& event)
{
    const std::int64_t tabId = event.tab.id;
    const TabModel asSent = event.tab;
    // The dialogs answer once: a second press, or Enter held, while the dialog goes does not
    // return the stock again.
    const Confirmation answer = co_await params_.dialogs->confirm(texts().sure_to_remove_tab());
    if (answer != Confirmation::yes || isClosed()) {
        co_return;
    }
    const auto at = positionOf(state().tabs, tabId);
    const TabModel tab = at ? state().tabs[*at] : asSent;
    // A line leaves the tab once its stock is back, so each line's stock goes back exactly once:
    // a failed write keeps the tab with the lines still out, and closing it again returns only
    // those.
    Basket left = tab.basket;
    std::optional<QString> failure;
    std::vector<StockChange> changes;
    for (const auto& [productId, quantity] : tab.basket) {
        changes.push_back({productId, quantity, true});
    }
    try {
        noteStock(changes);
        for (const auto& [productId, quantity] : tab.basket) {
            // Read at each step: a product may hold several lines' worth of changes.
            takeStock(productId, quantity, true);
            left.remove(productId);
        }
    } catch (const std::exception& e) {
        failure = texts().pick(texts::kTabNotClosed) + storageErrorText(e);
    }
    // Read again after the writes: changes made meanwhile survive.
    if (!failure) {
        emitSell(withoutTab(state(), tabId));
        co_return;
    }
    emitSell(withBasket(state(), tab.copyWith({.basket = std::move(left)})));
    co_await showInfo(*failure);
}

QCoro::Task<> SellBloc::_goToAccessLevel(const SellGoToAccessLevelEvent&)
{
    try {
        saver_->saveNow(state());
    } catch (const std::exception& e) {
        // The screen stays, the cashier told; the button answers again.
        basketsNotSaved(e);
        co_return;
    }
    if (isClosed()) {
        co_return;
    }
    // The page (and with it this controller) goes with every other route.
    (void)AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::accessLevel));
    close();
    co_return;
}

// Products and stock ----------------------------------------------------------------------------

QCoro::Task<> SellBloc::_productPressed(const SellProductPressedEvent& event)
{
    const ProductModel& product = event.product;
    const double stock = product.productStore.stock;
    const bool available = Pref::getBool(PrefKeys::isNegativeSold) || std::isnan(stock)
        || quantityInThousandths(stock) >= 1000;
    if (!available) {
        add(SellOutStockProductPressedEvent {});
        co_return;
    }
    const Number* line = state().currentTab.basket.find(product.id);
    const Number q = line ? *line : Number(0);
    if (Pref::getBool(PrefKeys::askForCount)) {
        co_await openQuantityDialog(product, q, line != nullptr);
        co_return;
    }
    if (const auto failure = storeStockChange(product.id, 1, false)) {
        co_await showInfo(*failure);
        co_return;
    }
    if (state().tabs.empty()) {
        add(SellAddTabEvent {});
    }
    add(SellAddProductToCurrentTabEvent {product, plus(q, 1)});
}

QCoro::Task<> SellBloc::_orderedProductPressed(const SellOrderedProductPressedEvent& event)
{
    const auto product = BasketReader::getProductById(event.product.id);
    if (!product) {
        co_return;
    }
    // Taken from the state before the wait: the line may go while the dialog is open.
    const Number* line = state().currentTab.basket.find(product->id);
    const Number q = line ? *line : Number(0);
    co_await openQuantityDialog(*product, q, true);
}

QCoro::Task<> SellBloc::openQuantityDialog(ProductModel product, Number q, bool hasLine)
{
    OperationOnProductDialogArgs args;
    args.quantity = q;
    args.howManyInBox = product.getHowManyInbox();
    args.price = product.productStore.price;
    args.deleteLabel = hasLine ? texts::kDelete : texts::kCancel;
    args.productName = product.name;
    args.isPcs = product.isPcs();
    args.priceText = product.productStore.priceText;
    // A stock that is not a number stays one: the product counts as available.
    const double stock = product.productStore.stock;
    args.stock = std::isnan(stock)
        ? stock
        : fromThousandths(quantityInThousandths(stock) + quantityInThousandths(q));
    args.unitName = product.measurementUnit->name;
    // A code scanned while the dialog is open is a scan of the sell screen's.
    args.onScanned = [self = std::weak_ptr(std::static_pointer_cast<SellBloc>(shared_from_this()))](
                         const QString& code) {
        if (const auto bloc = self.lock(); bloc && !bloc->isClosed()) {
            bloc->add(SellCodeScannedEvent {code});
        }
    };

    // The answer acts once. While the dialog was open the line may have changed (a code
    // scanned meanwhile adds to it, a closed tab takes it away): the stock moves by what the
    // answer changes in the line as it stands now, so stock and line stay in step.
    const QuantityAnswer answer = co_await params_.dialogs->quantity(std::move(args));
    if (isClosed()) {
        co_return;
    }
    const Number* lineNow = state().currentTab.basket.find(product.id);
    const Number now = lineNow ? *lineNow : Number(0);
    switch (answer.kind) {
    case QuantityAnswer::Kind::submitted: {
        const Number n = answer.quantity;
        // The quantity it was opened with, saved as it was: the cashier changed nothing.
        if (quantityInThousandths(n) == quantityInThousandths(q)
            || quantityInThousandths(n) == quantityInThousandths(now)) {
            co_return;
        }
        const bool more = quantityInThousandths(n) > quantityInThousandths(now);
        if (const auto failure = storeStockChange(product.id, distance(n, now), !more)) {
            co_await showInfo(*failure);
            co_return;
        }
        if (state().tabs.empty()) {
            add(SellAddTabEvent {});
        }
        add(SellAddProductToCurrentTabEvent {product, n});
        co_return;
    }
    case QuantityAnswer::Kind::deleted:
        // "Bekor qilish" (no line when it opened) changes nothing; "O'chirish" takes the line
        // away with what it holds now.
        if (!hasLine) {
            co_return;
        }
        if (const auto failure = storeStockChange(product.id, now, true)) {
            co_await showInfo(*failure);
            co_return;
        }
        add(SellRemoveProductEvent {product});
        co_return;
    case QuantityAnswer::Kind::closed:
    case QuantityAnswer::Kind::dismissed:
        co_return;
    }
}

QCoro::Task<> SellBloc::_addProductToCurrentTab(const SellAddProductToCurrentTabEvent& event)
{
    const std::int64_t productId = event.product.id;
    if (state().tabs.empty()) {
        // Lines live in tabs only; a line set with none open opens one first.
        add(SellAddTabEvent {});
        if (state().tabs.empty()) {
            co_return;
        }
    }
    emitSell(state().copyWith({.lastAddedProductId = productId}));

    const SellState& s = state();
    Basket basket = s.currentTab.basket;
    basket.set(productId, event.quantity);
    const TabModel tab = s.currentTab.copyWith({.basket = std::move(basket)});
    // The page brings the line just set into view.
    const LineToShow shown {.serial = s.lineToShow.serial + 1, .productId = productId};
    emitSell(s.copyWith({.currentTab = tab, .tabs = replaced(s.tabs, tab), .lineToShow = shown}));
}

QCoro::Task<> SellBloc::_removeProduct(const SellRemoveProductEvent& event)
{
    const SellState& s = state();
    Basket basket = s.currentTab.basket;
    if (!basket.remove(event.product.id)) {
        co_return;
    }
    const TabModel tab = s.currentTab.copyWith({.basket = std::move(basket)});
    emitSell(s.copyWith({.currentTab = tab, .tabs = replaced(s.tabs, tab)}));
}

QCoro::Task<> SellBloc::_updateStock(const SellUpdateStockEvent& event)
{
    if (const auto failure = storeStockChange(event.productId, event.amount, event.increase)) {
        co_await showInfo(*failure);
    }
}

void SellBloc::updateStock(std::int64_t productId, const Number& amount, bool increase)
{
    noteStock({{productId, amount, increase}});
    takeStock(productId, amount, increase);
}

void SellBloc::takeStock(std::int64_t productId, const Number& amount, bool increase)
{
    writeStock(productId, amount, increase);
    if (!isZero(amount)) {
        unsavedStock_.push_back({productId, amount, increase});
    }
}

void SellBloc::noteStock(const std::vector<StockChange>& changes)
{
    StockNotes notes = notes_;
    // Per product, the stock its changes of this batch come to, each written after the other.
    std::map<std::int64_t, std::int64_t> comesTo;
    for (const StockChange& change : changes) {
        if (isZero(change.amount)) {
            continue;
        }
        const auto product = BasketReader::getProductById(change.productId);
        if (!product || std::isnan(product->productStore.stock)) {
            continue; // its stock does not move
        }
        std::vector<std::int64_t>& values = notes[change.productId];
        auto from = comesTo.find(change.productId);
        if (from == comesTo.end()) {
            // From the stock as it stands (a noted change whose write was refused made
            // nothing of it); one changed otherwise than by the notes starts them again.
            const std::int64_t now = quantityInThousandths(Number(product->productStore.stock));
            if (std::find(values.begin(), values.end(), now) == values.end()) {
                values = {now};
            }
            from = comesTo.emplace(change.productId, now).first;
        }
        const std::int64_t step = quantityInThousandths(change.amount);
        from->second += change.increase ? step : -step;
        values.push_back(from->second);
    }
    if (comesTo.empty()) {
        return;
    }
    saver_->noteStock(saved_, notes);
    notes_ = std::move(notes);
}

void SellBloc::writeStock(std::int64_t productId, const Number& amount, bool increase)
{
    // A change of nothing would still rewrite the record and its store flag.
    if (isZero(amount)) {
        return;
    }
    if (const auto product = BasketReader::getProductById(productId)) {
        product->updateStock(increase, amount);
    }
}

std::optional<QString> SellBloc::storeStockChange(
    std::int64_t productId, const Number& amount, bool increase)
{
    try {
        updateStock(productId, amount, increase);
    } catch (const std::exception& e) {
        return texts().pick(texts::kStockNotSavedBasketUnchanged) + storageErrorText(e);
    }
    return std::nullopt;
}

QCoro::Task<> SellBloc::_outStockProductPressed(const SellOutStockProductPressedEvent&)
{
    co_await showInfo(texts().out_of_stock());
}

QCoro::Task<> SellBloc::showInfo(QString message)
{
    co_await params_.dialogs->info(std::move(message));
}

QCoro::Task<> SellBloc::notFound()
{
    // Not the handler's own wait: the scanner's next keys go on into the buffer meanwhile.
    auto self = std::weak_ptr(std::static_pointer_cast<SellBloc>(shared_from_this()));
    auto dialogs = params_.dialogs;
    const Acknowledgement answer
        = co_await dialogs->info(texts().bu_belgi_bilan_mahsulot_mavjud_emas());
    auto bloc = self.lock();
    if (answer == Acknowledgement::ok && bloc && !bloc->isClosed()) {
        bloc->buffer_.clear();
    }
}

// Barcode ---------------------------------------------------------------------------------------

QCoro::Task<> SellBloc::_barcodeScanned(const SellBarCodeScannedEvent& event)
{
    // The lookup tables are made at the first key of the first scan, not when the screen
    // opens: the scanner's further keys only fill the buffer meanwhile.
    try {
        barcodes_->build();
    } catch (...) {
        reportAsyncError(std::current_exception());
    }
    spawn(waitBarcodeBuffer(++bufferKeys_));
    if (event.key != QLatin1String("enter")) {
        buffer_ += event.key;
        co_return;
    }
    if (buffer_.isEmpty()) {
        co_return;
    }
    // The code is the whole buffer. A code found empties it; one not found stays until its
    // message's "Ok" (or the pause after its last key).
    if (lookUpCode(buffer_)) {
        buffer_.clear();
    }
}

QCoro::Task<> SellBloc::_codeScanned(const SellCodeScannedEvent& event)
{
    try {
        barcodes_->build();
    } catch (...) {
        reportAsyncError(std::current_exception());
    }
    // Keys typed before the scan are no part of its code.
    ++bufferKeys_;
    buffer_.clear();
    if (!event.code.isEmpty()) {
        (void)lookUpCode(event.code);
    }
    co_return;
}

bool SellBloc::lookUpCode(const QString& code)
{
    std::optional<ProductModel> product;
    try {
        product = _getProductByBarcode(code.toStdString());
    } catch (...) {
        // A lookup that fails counts as not found.
    }
    if (product) {
        add(SellProductPressedEvent {*product});
        return true;
    }
    spawn(notFound());
    return false;
}

QCoro::Task<> SellBloc::waitBarcodeBuffer(std::uint64_t key)
{
    auto self = std::weak_ptr(std::static_pointer_cast<SellBloc>(shared_from_this()));
    co_await delay(kBarcodeBufferDuration);
    auto bloc = self.lock();
    if (!bloc || bloc->isClosed()) {
        co_return;
    }
    if (bloc->bufferKeys_ == key) {
        bloc->buffer_.clear();
    }
}

std::optional<ProductModel> SellBloc::_getProductByBarcode(const std::string& code)
{
    auto products = NuskBoxes::getProducts();
    if (const auto key = barcodes_->find(code)) {
        auto product = products.get(*key);
        if (product && (product->barcode == code || product->box->barcode == code)) {
            return product;
        }
    }
    // The tables run behind the box only until its change notices arrive; a stale answer is
    // checked against the box in its own order.
    if (!barcodes_->find(code)) {
        return std::nullopt;
    }
    for (const ProductModel& product : products.values()) {
        if (product.barcode == code) {
            return product;
        }
    }
    for (const ProductModel& product : products.values()) {
        if (product.box->barcode == code) {
            return product;
        }
    }
    return std::nullopt;
}

// Grid ------------------------------------------------------------------------------------------

QCoro::Task<> SellBloc::_allPressed(const SellAllPressedEvent&)
{
    emitSell(state().copyWith({.status = SellStateStatus::category,
        .currentCategory = CategoryModel::empty(),
        .categoryPath = std::vector<AnyCategoryModel> {}}));
    co_return;
}

QCoro::Task<> SellBloc::_categoryPressed(const SellCategoryPressedEvent& event)
{
    const SellState& s = state();
    std::vector<AnyCategoryModel> path;
    SellStateStatus status = SellStateStatus::product;
    if (const auto* category = std::get_if<CategoryModel>(&event.category)) {
        path = {event.category};
        status = category->subCategories.empty() ? SellStateStatus::product
                                                 : SellStateStatus::subCategory;
    } else if (std::holds_alternative<SubCategoryModel>(event.category)) {
        path = s.categoryPath;
        path.push_back(event.category);
        status = SellStateStatus::product;
    } else {
        path = {event.category};
        status = SellStateStatus::customCategory;
    }
    emitSell(s.copyWith(
        {.status = status, .currentCategory = event.category, .categoryPath = std::move(path)}));
    co_return;
}

// Hand-offs -------------------------------------------------------------------------------------

QCoro::Task<> SellBloc::_goToPaymentPage(const SellGoToPaymentPageEvent&)
{
    // One payment at a time: a repeated F5 while it is open would pay the tab twice.
    if (payingTabId_) {
        co_return;
    }
    const SellState& s = state();
    if (!BasketReader::canGoToPayment(s).empty()) {
        emitSell(s.copyWith({.toAnimateBucket = true}));
        co_return;
    }
    const std::int64_t tabId = s.currentTab.id;
    PaymentPageArgs args {.client = s.currentTab.client,
        .products = BasketReader::getTabProducts(s),
        .startedAtMs = tabId};
    payingTabId_ = tabId;
    const RouteResult result
        = co_await AppNavigation::push(PageRegistry::create(AppPage::payment, std::any(args)));
    payingTabId_.reset();
    if (isClosed()) {
        co_return;
    }
    if (resultAs<bool>(result).value_or(false)) {
        // The tab that was paid, wherever the strip stands now.
        emitSell(withoutTab(state(), tabId));
    }
}

QCoro::Task<> SellBloc::_clientSearch(const SellSearchClientEvent&)
{
    const std::optional<ClientModel> client = co_await params_.dialogs->chooseClient();
    if (!client || isClosed()) {
        co_return;
    }
    const SellState& s = state();
    if (s.tabs.empty()) {
        add(SellAddTabEvent {*client});
    } else {
        const TabModel tab = s.currentTab.copyWith({.client = *client});
        emitSell(s.copyWith({.currentTab = tab, .tabs = replaced(s.tabs, tab)}));
    }
}

QCoro::Task<> SellBloc::_editOrder(const SellEditOrderEvent& event)
{
    const OrderModel order = event.order;
    std::optional<ClientModel> client;
    if (order.clientId && *order.clientId != -1) {
        const ResponseModel reply
            = co_await ApiProvider::getResponse("/clients/" + std::to_string(*order.clientId));
        if (isClosed()) {
            co_return;
        }
        if (reply.success && reply.data.is_object() && reply.data.contains("client")
            && reply.data["client"].is_object()) {
            try {
                client = ClientModel::fromJson(reply.data["client"]);
            } catch (...) {
                // A client record that cannot be read: the tab opens without one.
            }
        }
    }
    const SellState& s = state();
    if (!s.isAddTabEnabled() && !s.currentTab.basket.empty()) {
        // Another customer's basket is open and no tab is free: merging would mix two sales.
        co_await showInfo(reopenRefusedText());
        co_return;
    }
    // The new tab opens with the first line whose stock was stored, so an order none of whose
    // stock could be taken leaves the strip as it was.
    bool tabOpen = !s.isAddTabEnabled();
    // A product on several lines of the order gets one basket line holding all of them.
    Basket lines;
    std::vector<ProductModel> products;
    for (const OrderItemModel& item : order.items) {
        const Number* before = lines.find(item.productId);
        lines.set(item.productId, before ? plus(*before, item.quantity) : item.quantity);
        if (!before) {
            ProductModel product = ProductModel::empty();
            product.id = item.productId;
            product.name = item.productName;
            product.productStore.price = item.price;
            products.push_back(std::move(product));
        }
    }
    // The reopened sale takes its stock as a pick does, without the availability check. A line
    // goes into the basket only once its stock is taken; a failed write stops there, so every
    // line in the basket holds stock that was taken and closing the tab gives back just that.
    std::optional<QString> failure;
    std::size_t reopened = 0;
    std::vector<StockChange> changes;
    for (const ProductModel& product : products) {
        changes.push_back({product.id, *lines.find(product.id), false});
    }
    std::optional<QString> notNoted;
    try {
        noteStock(changes);
    } catch (const std::exception& e) {
        notNoted = texts().pick(texts::kOrderNotReopened) + storageErrorText(e);
    }
    if (notNoted) {
        co_await showInfo(*notNoted);
        co_return;
    }
    for (const ProductModel& product : products) {
        const Number quantity = *lines.find(product.id);
        try {
            takeStock(product.id, quantity, false);
        } catch (const std::exception& e) {
            failure = texts().pick(
                          reopened == 0 ? texts::kOrderNotReopened : texts::kOrderReopenedInPart)
                + storageErrorText(e);
            break;
        }
        if (!tabOpen) {
            add(SellAddTabEvent {client});
            tabOpen = true;
        }
        add(SellAddProductToCurrentTabEvent {product, quantity});
        ++reopened;
    }
    if (failure) {
        co_await showInfo(*failure);
    } else if (!tabOpen) {
        add(SellAddTabEvent {client}); // an order without items still opens its tab
    }
}

QCoro::Task<> SellBloc::_productSearchEvent(const SellProductSearchEvent& event)
{
    const RouteResult result
        = co_await params_.dialogs->screen(AppPage::productSearchDialog, std::any(event.type));
    if (isClosed()) {
        co_return;
    }
    if (const auto product = resultAs<ProductModel>(result)) {
        add(SellProductPressedEvent {*product});
    }
}

QCoro::Task<> SellBloc::_sync(const SellSyncEvent& event)
{
    const RouteResult result
        = co_await params_.dialogs->screen(AppPage::syncDialog, std::any(event.type));
    if (isClosed()) {
        co_return;
    }
    if (!result.has_value()) {
        add(SellAllPressedEvent {});
    }
}

QCoro::Task<> SellBloc::_drawerItemPressed(const SellDrawerItemPressedEvent& event)
{
    switch (event.item) {
    case DrawerItemEnum::notifications:
        co_return;
    case DrawerItemEnum::settings:
        spawn(params_.dialogs->screen(AppPage::settingsDialog));
        co_return;
    case DrawerItemEnum::update:
        co_await params_.dialogs->screen(AppPage::syncDialog, std::any(SyncType::full));
        co_return;
    case DrawerItemEnum::finance:
        (void)AppNavigation::push(PageRegistry::create(AppPage::finance));
        co_return;
    case DrawerItemEnum::checks: {
        const RouteResult result = co_await params_.dialogs->screen(AppPage::ordersDialog);
        if (isClosed()) {
            co_return;
        }
        if (const auto order = resultAs<OrderModel>(result)) {
            add(SellEditOrderEvent {*order});
        }
        co_return;
    }
    case DrawerItemEnum::feedback:
        co_await params_.dialogs->feedback();
        co_return;
    case DrawerItemEnum::about:
        co_await params_.dialogs->about(QStringLiteral("Zorv"));
        co_return;
    }
}

QCoro::Task<> SellBloc::_choose(const SellChooseEvent& event)
{
    emitSell(state().copyWith({.toAnimateBucket = event.toAnimateBucket,
        .socketMessageCount = event.socketMessageCount,
        .lastAddedProductId = event.lastAddedProductId}));
    co_return;
}

} // namespace zorv
