#include "features/orders/presentation/bloc/orders_bloc.h"

#include "features/common/data/models/pagination_model.h"
#include "features/orders/domain/orders_search.h"
#include "l10n/texts/orders.h"
#include "storage/nusk/nusk_boxes.h"

#include <algorithm>

namespace zorv {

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

int OrdersState::ordersCount() const
{
    return static_cast<int>(shown ? shown->size() : source->size());
}

const OrderModel& OrdersState::orderAt(int position) const
{
    const auto p = static_cast<std::size_t>(position);
    return (*source)[shown ? static_cast<std::size_t>((*shown)[p]) : p];
}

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
    if (type == OrderSortType::all) {
        return ordersCount();
    }
    return static_cast<int>(getOrderRows(type).size());
}

std::optional<OrderModel> OrdersState::getSelectedOrder() const
{
    if (selectedOrderIndex < 0) {
        return std::nullopt;
    }
    const std::vector<int> rows = getOrderRows();
    if (selectedOrderIndex >= static_cast<int>(rows.size())) {
        return std::nullopt;
    }
    return (*source)[static_cast<std::size_t>(rows[static_cast<std::size_t>(selectedOrderIndex)])];
}

OrderList OrdersBloc::readStoredOrders()
{
    std::vector<OrderModel> orders = NuskBoxes::getOrders().values().toList();
    std::reverse(orders.begin(), orders.end());
    return std::make_shared<const std::vector<OrderModel>>(std::move(orders));
}

namespace {

OrdersState initialState(const OrderList& orders)
{
    OrdersState s;
    s.source = orders;
    s.selectedOrderIndex = orders->empty() ? -1 : 0;
    return s;
}

QString lowered(const std::string& text)
{
    return QString::fromStdString(text).toLower();
}

} // namespace

OrdersBloc::OrdersBloc(OrderList allOrders)
    : Bloc(initialState(allOrders))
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
    OrdersState s = state();
    s.searchText = e.text;
    s.status = SubmissionStatus::inProgress;
    emitState(s);
    const QString needle = e.text.toLower();
    s.source = allOrders_;
    if (needle.isEmpty()) {
        s.shown = nullptr;
    } else {
        auto rows = std::make_shared<std::vector<int>>();
        for (std::size_t i = 0; i < allOrders_->size(); ++i) {
            if (lowered((*allOrders_)[i].externalId).contains(needle)) {
                rows->push_back(static_cast<int>(i));
            }
        }
        s.shown = std::move(rows);
    }
    s.status = SubmissionStatus::success;
    s.selectedOrderIndex = allOrders_->empty() ? -1 : 0;
    emitState(std::move(s));
    co_return;
}

QCoro::Task<> OrdersBloc::onSearchGlobal(const OrdersSearchGlobalEvent&)
{
    const QString text = state().searchText;
    if (text.size() < 7) {
        OrdersState s = state();
        s.status = SubmissionStatus::failure;
        s.message = "Check raqami kamida 7 ta belgidan iborat bo'lishi kerak";
        emitState(std::move(s));
        co_return;
    }
    {
        OrdersState s = state();
        s.status = SubmissionStatus::inProgress;
        emitState(std::move(s));
    }
    const ResponseModel reply = co_await OrdersSearch::searchOrders(text.toUpper().toStdString());
    if (isClosed()) {
        co_return;
    }
    OrdersState s = state();
    if (!reply.success) {
        s.status = SubmissionStatus::failure;
        s.message = reply.error.message;
        emitState(std::move(s));
        co_return;
    }
    try {
        auto page = GenericPagination<OrderModel>::fromJson(
            reply.data, [](const Json& item) { return OrderModel::fromJson(item); });
        s.source = std::make_shared<const std::vector<OrderModel>>(std::move(page.orders));
        s.shown = nullptr;
        s.status = SubmissionStatus::success;
        s.selectedOrderIndex = 0;
    } catch (const std::exception& error) {
        s.status = SubmissionStatus::failure;
        s.message = error.what();
    }
    emitState(std::move(s));
}

QCoro::Task<> OrdersBloc::onOrderPressed(const OrdersOrderPressedEvent& e)
{
    OrdersState s = state();
    s.selectedOrderIndex = e.index;
    emitState(std::move(s));
    co_return;
}

QCoro::Task<> OrdersBloc::onDataChanged(const OrdersDataChangedEvent& e)
{
    allOrders_ = e.orders;
    OrdersState s = state();
    s.source = e.orders;
    s.shown = nullptr;
    s.status = SubmissionStatus::initial;
    if (!e.orders->empty()) {
        s.selectedOrderIndex = 0;
    }
    emitState(std::move(s));
    co_return;
}

QCoro::Task<> OrdersBloc::onArrow(const OrdersArrowEvent& e)
{
    // The selection is a position in the filtered list, so it wraps over that list.
    const int count = static_cast<int>(state().getOrderRows().size());
    if (count == 0 || (e.direction != ArrowTo::up && e.direction != ArrowTo::down)) {
        co_return;
    }
    OrdersState s = state();
    if (s.selectedOrderIndex < 0 || s.selectedOrderIndex >= count) {
        s.selectedOrderIndex = 0;
    } else {
        const int step = e.direction == ArrowTo::up ? -1 : 1;
        s.selectedOrderIndex = ((s.selectedOrderIndex + step) % count + count) % count;
    }
    emitState(std::move(s));
}

QCoro::Task<> OrdersBloc::onChoose(const OrdersChooseEvent& e)
{
    OrdersState s = state();
    if (e.sortType) {
        s.sortType = *e.sortType;
    }
    if (e.index) {
        s.selectedOrderIndex = *e.index;
    }
    emitState(std::move(s));
    co_return;
}

QCoro::Task<> OrdersBloc::onRemoteOrderPressed(const OrdersRemoteOrderPressedEvent& e)
{
    {
        OrdersState s = state();
        s.status = SubmissionStatus::inProgress;
        emitState(std::move(s));
    }
    const ResponseModel reply = co_await OrdersSearch::getOrderSingle(e.remoteOrder.orderId);
    if (isClosed()) {
        co_return;
    }
    OrdersState s = state();
    const Json* order = reply.success && reply.data.is_object() && reply.data.contains("order")
            && reply.data["order"].is_object()
        ? &reply.data["order"]
        : nullptr;
    if (!reply.success || !order) {
        s.status = SubmissionStatus::failure;
        // A successful reply without the order is no order either: nothing is opened.
        s.message = reply.success ? localized(texts::kServerSentNoOrder).toStdString()
                                  : reply.error.message;
        emitState(std::move(s));
        co_return;
    }
    try {
        s.currentRemoteOrder = OrderModel::fromJson(*order);
        s.selectedOrderIndex = e.index;
        s.status = SubmissionStatus::success;
    } catch (const std::exception& error) {
        s.status = SubmissionStatus::failure;
        s.message = error.what();
    }
    emitState(std::move(s));
}

} // namespace zorv
