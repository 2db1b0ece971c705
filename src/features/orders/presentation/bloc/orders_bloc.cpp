/*
 * Holds the state of the orders screen and the handlers that change it. OrdersState keeps a shared
 * source list and an optional shown list of positions into it. The sort type narrows those
 * positions further to rows, and selectedOrderIndex is a position within those narrowed rows, not
 * within source. The constructor registers one handler per event, and each handler builds a new
 * state with copyWith and emits it. A local search filters the stored orders by receipt number,
 * while a global search and a remote order ask the back office, and those handlers stop if the
 * bloc closed during the wait.
 */
#include "features/orders/presentation/bloc/orders_bloc.h"

#include "features/common/data/models/pagination_model.h"
#include "features/orders/domain/orders_search.h"
#include "l10n/texts/orders.h"
#include "storage/nusk/nusk_boxes.h"

#include <QLoggingCategory>

#include <algorithm>
#include <utility>

namespace zorv {

namespace {

Q_LOGGING_CATEGORY(lcOrders, "zorv.orders", QtInfoMsg)

} // namespace

// finished falls out of the switch to the last label.
QString orderSortLabel(OrderSortType type)
{
    switch (type) {
    case OrderSortType::all:
        return QStringLiteral("All");
    case OrderSortType::local:
        return QStringLiteral("Locale");
    case OrderSortType::newOrders:
        return QStringLiteral("Yangi");
    case OrderSortType::inProgress:
        return QStringLiteral("Jarayondagi");
    case OrderSortType::finished:
        break;
    }
    return QStringLiteral("Tugatilgan");
}

// Maps each filter to the status strings it keeps; finished falls through to the final comparison.
bool orderSortKeeps(OrderSortType type, const std::string& status)
{
    switch (type) {
    case OrderSortType::all:
        return true;
    case OrderSortType::local:
        return status == "sold" || status == "refunded";
    case OrderSortType::newOrders:
        return status == "confirmed";
    case OrderSortType::inProgress:
        return status == "collecting" || status == "onTheWay" || status == "failed";
    case OrderSortType::finished:
        break;
    }
    return status == "finished";
}

// Only the fields present in changes overwrite the copy. A present field holding a null pointer,
// as callers pass for shown, is still applied, and this is how a filter is dropped.
OrdersState OrdersState::copyWith(Changes changes) const
{
    OrdersState copy = *this;
    if (changes.source) {
        copy.source = std::move(*changes.source);
    }
    if (changes.shown) {
        copy.shown = std::move(*changes.shown);
    }
    if (changes.selectedOrderIndex) {
        copy.selectedOrderIndex = *changes.selectedOrderIndex;
    }
    if (changes.status) {
        copy.status = *changes.status;
    }
    if (changes.sortType) {
        copy.sortType = *changes.sortType;
    }
    if (changes.message) {
        copy.message = std::move(*changes.message);
    }
    if (changes.currentRemoteOrder) {
        copy.currentRemoteOrder = std::move(*changes.currentRemoteOrder);
    }
    if (changes.searchText) {
        copy.searchText = std::move(*changes.searchText);
    }
    if (changes.failedRequest) {
        copy.failedRequest = *changes.failedRequest;
    }
    if (changes.failure) {
        copy.failure = *changes.failure;
    }
    return copy;
}

int OrdersState::ordersCount() const
{
    // Without a shown list the count is the whole source; source must not be null.
    return static_cast<int>(shown ? shown->size() : source->size());
}

const OrderModel& OrdersState::orderAt(int position) const
{
    const auto p = static_cast<std::size_t>(position);
    // The position indexes the shown list when there is one: with shown [4, 7], position 1 returns
    // source[7]. No bounds are checked.
    return (*source)[shown ? static_cast<std::size_t>((*shown)[p]) : p];
}

// Walks the shown positions (or all of source) in order and keeps the source indexes whose status
// passes the filter. The filter defaults to the state's own sort type.
std::vector<int> OrdersState::getOrderRows(std::optional<OrderSortType> type) const
{
    const OrderSortType t = type.value_or(sortType);
    std::vector<int> rows;
    const int count = ordersCount();
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int at = shown ? (*shown)[static_cast<std::size_t>(i)] : i;
        if (orderSortKeeps(t, (*source)[static_cast<std::size_t>(at)].status.value)) {
            rows.push_back(at);
        }
    }
    return rows;
}

int OrdersState::countOf(OrderSortType type) const
{
    // all keeps every status, so the count is taken without building the rows.
    if (type == OrderSortType::all) {
        return ordersCount();
    }
    return static_cast<int>(getOrderRows(type).size());
}

// Maps the selection to a source index through the filtered rows: with rows [2, 5, 9] and index 1
// it gives 5. A negative index or one past the end gives none.
std::optional<int> OrdersState::selectedSourceRow() const
{
    if (selectedOrderIndex < 0) {
        return std::nullopt;
    }
    const std::vector<int> rows = getOrderRows();
    if (selectedOrderIndex >= static_cast<int>(rows.size())) {
        return std::nullopt;
    }
    return rows[static_cast<std::size_t>(selectedOrderIndex)];
}

std::optional<OrderModel> OrdersState::getSelectedOrder() const
{
    const std::optional<int> row = selectedSourceRow();
    if (!row) {
        return std::nullopt;
    }
    return (*source)[static_cast<std::size_t>(*row)];
}

OrderList OrdersBloc::readStoredOrders()
{
    std::vector<OrderModel> orders = NuskBoxes::getOrders().values().toList();
    // Reverses the box's value order, so the last stored order comes first.
    std::reverse(orders.begin(), orders.end());
    return std::make_shared<const std::vector<OrderModel>>(std::move(orders));
}

namespace {

OrdersState initialOrdersState(const OrderList& orders)
{
    OrdersState s;
    s.source = orders;
    // -1 marks that nothing is selected, which is used for an empty list.
    s.selectedOrderIndex = orders->empty() ? -1 : 0;
    return s;
}

QString lowered(const std::string& text)
{
    return QString::fromStdString(text).toLower();
}

// The gateway's reply; none when the call itself failed (the back office did not answer),
// which ends the request as a failure rather than leaving the dialog busy.
QCoro::Task<std::optional<ResponseModel>> answerOf(QCoro::Task<ResponseModel> request)
{
    try {
        ResponseModel reply = co_await std::move(request);
        co_return reply;
    } catch (const std::exception& error) {
        // Only a std::exception is turned into a log line and an empty answer; anything else
        // propagates.
        qCWarning(lcOrders, "The back office did not answer: %s", error.what());
    }
    co_return std::nullopt;
}

// A failed reply, or none: the reply's own words when it has them.
OrdersState refusedBy(
    const OrdersState& state, OrdersRequest request, const std::optional<ResponseModel>& reply)
{
    // A reply that carries a message counts as refused. No reply, or one with an empty message,
    // counts as noAnswer.
    const bool said = reply && !reply->error.message.empty();
    return state.copyWith({.status = SubmissionStatus::failure,
        .message = reply ? reply->error.message : std::string(),
        .failedRequest = request,
        .failure = said ? OrdersFailure::refused : OrdersFailure::noAnswer});
}

// A successful reply whose orders do not read: the reader's words go to the log.
OrdersState unreadableReply(
    const OrdersState& state, OrdersRequest request, const std::exception& error)
{
    qCWarning(lcOrders, "The back office's orders do not read: %s", error.what());
    return state.copyWith({.status = SubmissionStatus::failure,
        .message = error.what(),
        .failedRequest = request,
        .failure = OrdersFailure::unreadable});
}

} // namespace

// allOrders_ is kept apart from the state's source so that a local search always filters the
// stored list, even after a global search replaced the source.
OrdersBloc::OrdersBloc(OrderList allOrders)
    : Bloc(initialOrdersState(allOrders))
    , allOrders_(allOrders)
{
    on<OrdersSearchOnChangedEvent>(&OrdersBloc::onSearchChanged);
    on<OrdersSearchGlobalEvent>(&OrdersBloc::onSearchGlobal);
    on<OrdersOrderPressedEvent>(&OrdersBloc::onOrderPressed);
    on<OrdersDataChangedEvent>(&OrdersBloc::onDataChanged);
    on<OrdersArrowEvent>(&OrdersBloc::onArrow);
    on<OrdersChooseEvent>(&OrdersBloc::onChoose);
    on<OrdersRemoteOrderPressedEvent>(&OrdersBloc::onRemoteOrderPressed);
}

QCoro::Task<> OrdersBloc::onSearchChanged(const OrdersSearchOnChangedEvent& e)
{
    const OrdersState typed
        = state().copyWith({.status = SubmissionStatus::inProgress, .searchText = e.text});
    // Shows the typed text as in progress before the filtered list is emitted.
    emitState(typed);
    const QString needle = e.text.toLower();
    std::shared_ptr<const std::vector<int>> shown; // null: all of the source
    if (!needle.isEmpty()) {
        auto rows = std::make_shared<std::vector<int>>();
        for (std::size_t i = 0; i < allOrders_->size(); ++i) {
            // Case-insensitive substring match on the receipt number; an empty needle leaves shown
            // null, so everything shows.
            if (lowered((*allOrders_)[i].externalId).contains(needle)) {
                rows->push_back(static_cast<int>(i));
            }
        }
        shown = std::move(rows);
    }
    // Restores the stored list as source, which undoes a global search. The first row is selected
    // even when nothing matched, and selectedSourceRow then finds it out of range.
    emitState(typed.copyWith({.source = allOrders_,
        .shown = std::move(shown),
        .selectedOrderIndex = allOrders_->empty() ? -1 : 0,
        .status = SubmissionStatus::success}));
    co_return;
}

QCoro::Task<> OrdersBloc::onSearchGlobal(const OrdersSearchGlobalEvent&)
{
    const QString text = state().searchText;
    // Fewer than seven QString characters fails at once without asking the back office. The Uzbek
    // text is used directly as the message.
    if (text.size() < 7) {
        emitState(state().copyWith({.status = SubmissionStatus::failure,
            .message = texts::kSearchTooShort.uz,
            .failedRequest = OrdersRequest::search,
            .failure = OrdersFailure::searchTooShort}));
        co_return;
    }
    emitState(
        state().copyWith({.status = SubmissionStatus::inProgress, .failure = OrdersFailure::none}));
    // The text is sent upper-cased.
    QCoro::Task<std::optional<ResponseModel>> asking
        = answerOf(OrdersSearch::searchOrders(text.toUpper().toStdString()));
    const std::optional<ResponseModel> reply = co_await std::move(asking);
    // The bloc may have closed while waiting, and nothing more is emitted then.
    if (isClosed()) {
        co_return;
    }
    if (!reply || !reply->success) {
        emitState(refusedBy(state(), OrdersRequest::search, reply));
        co_return;
    }
    OrdersState found;
    try {
        // Parsing may throw; the handler below turns that into an unreadable-reply failure instead
        // of leaving the status in progress.
        auto page = GenericPagination<OrderModel>::fromJson(
            reply->data, [](const Json& item) { return OrderModel::fromJson(item); });
        // An empty list (or none under "orders") is the back office finding nothing.
        found = state().copyWith(
            {.source = std::make_shared<const std::vector<OrderModel>>(std::move(page.orders)),
                .shown = nullptr,
                .selectedOrderIndex = 0,
                .status = SubmissionStatus::success});
    } catch (const std::exception& error) {
        found = unreadableReply(state(), OrdersRequest::search, error);
    }
    emitState(std::move(found));
}

QCoro::Task<> OrdersBloc::onOrderPressed(const OrdersOrderPressedEvent& e)
{
    emitState(state().copyWith({.selectedOrderIndex = e.index}));
    co_return;
}

QCoro::Task<> OrdersBloc::onDataChanged(const OrdersDataChangedEvent& e)
{
    // The new list becomes the base for later local searches; the filter is dropped and the status
    // reset.
    allOrders_ = e.orders;
    OrdersState::Changes changes {
        .source = e.orders, .shown = nullptr, .status = SubmissionStatus::initial};
    // On an empty list the selection keeps its old value, and selectedSourceRow then finds it out
    // of range.
    if (!e.orders->empty()) {
        changes.selectedOrderIndex = 0;
    }
    emitState(state().copyWith(std::move(changes)));
    co_return;
}

QCoro::Task<> OrdersBloc::onArrow(const OrdersArrowEvent& e)
{
    // The selection is a position in the filtered list, so it wraps over that list.
    const int count = static_cast<int>(state().getOrderRows().size());
    if (count == 0 || (e.direction != ArrowTo::up && e.direction != ArrowTo::down)) {
        co_return;
    }
    const int at = state().selectedOrderIndex;
    int selected = 0;
    if (at >= 0 && at < count) {
        const int step = e.direction == ArrowTo::up ? -1 : 1;
        // The double modulo keeps the result non-negative: with count 3, up from 0 gives ((-1) % 3
        // + 3) % 3 = 2, and down from 2 gives 0. A selection outside the rows restarts at 0.
        selected = ((at + step) % count + count) % count;
    }
    emitState(state().copyWith({.selectedOrderIndex = selected}));
}

QCoro::Task<> OrdersBloc::onChoose(const OrdersChooseEvent& e)
{
    // Index and sort type are set together, because the index is a position among the rows of the
    // new sort.
    emitState(state().copyWith({.selectedOrderIndex = e.index, .sortType = e.sortType}));
    co_return;
}

QCoro::Task<> OrdersBloc::onRemoteOrderPressed(const OrdersRemoteOrderPressedEvent& e)
{
    emitState(
        state().copyWith({.status = SubmissionStatus::inProgress, .failure = OrdersFailure::none}));
    QCoro::Task<std::optional<ResponseModel>> asking
        = answerOf(OrdersSearch::getOrderSingle(e.remoteOrder.orderId));
    const std::optional<ResponseModel> reply = co_await std::move(asking);
    if (isClosed()) {
        co_return;
    }
    if (!reply || !reply->success) {
        emitState(refusedBy(state(), OrdersRequest::remoteOrder, reply));
        co_return;
    }
    // Points at the "order" member only when data is an object that has one.
    const Json* order = reply->data.is_object() && reply->data.contains("order")
        ? &reply->data["order"]
        : nullptr;
    if (!order || order->is_null()) {
        // A successful reply without the order is no order either: nothing is opened.
        emitState(state().copyWith({.status = SubmissionStatus::failure,
            .message = localized(texts::kServerSentNoOrder).toStdString(),
            .failedRequest = OrdersRequest::remoteOrder,
            .failure = OrdersFailure::noOrder}));
        co_return;
    }
    OrdersState opened;
    try {
        // fromJson may throw; the selection moves only when the order reads.
        opened = state().copyWith({.selectedOrderIndex = e.index,
            .status = SubmissionStatus::success,
            .currentRemoteOrder = OrderModel::fromJson(*order)});
    } catch (const std::exception& error) {
        opened = unreadableReply(state(), OrdersRequest::remoteOrder, error);
    }
    emitState(std::move(opened));
}

} // namespace zorv
