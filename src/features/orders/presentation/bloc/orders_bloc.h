#pragma once

#include "app/bloc/bloc.h"
#include "features/orders/data/models/order_from_socket_model.h"
#include "features/payment/data/models/order_model.h"
#include "utils/format/shared_enums.h"
#include "utils/shortcuts/intents.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace zorv {

// The status filter of the orders list, in the order of its buttons.
enum class OrderSortType { all, local, newOrders, inProgress, finished };

inline constexpr OrderSortType kOrderSortTypes[] = {OrderSortType::all, OrderSortType::local,
    OrderSortType::newOrders, OrderSortType::inProgress, OrderSortType::finished};

QString orderSortLabel(OrderSortType type);
bool orderSortKeeps(OrderSortType type, const std::string& status);

enum class OrderActionType { edit, submit, cancel, receiveMoney };

// The requests of the dialog to the back office.
enum class OrdersRequest { search, remoteOrder };

// Why the last search or remote-order read showed nothing new; the dialog tells it, so that a
// receipt is called not found only when the back office said so.
enum class OrdersFailure {
    none,
    searchTooShort, // refused before any request
    refused, // the back office refused: its reply's message says why
    noAnswer, // a failed reply without a word, or none at all
    noOrder, // a successful reply without the order asked for
    unreadable, // the reply's orders do not read as orders
};

using OrderList = std::shared_ptr<const std::vector<OrderModel>>;

// The orders on show before the status filter are `source` restricted to the positions of
// `shown` (all of `source` when it is null): a search never copies orders.
struct OrdersState {
    OrderList source = std::make_shared<const std::vector<OrderModel>>();
    std::shared_ptr<const std::vector<int>> shown;
    int selectedOrderIndex = -1;
    SubmissionStatus status = SubmissionStatus::initial;
    OrderSortType sortType = OrderSortType::all;
    std::string message;
    std::optional<OrderModel> currentRemoteOrder;
    QString searchText;
    // With status failure: what failed and how (message holds the reply's own words).
    OrdersRequest failedRequest = OrdersRequest::search;
    OrdersFailure failure = OrdersFailure::none;

    bool operator==(const OrdersState& o) const
    {
        return source == o.source && shown == o.shown && selectedOrderIndex == o.selectedOrderIndex
            && status == o.status && sortType == o.sortType && message == o.message
            && currentRemoteOrder == o.currentRemoteOrder && searchText == o.searchText
            && failedRequest == o.failedRequest && failure == o.failure;
    }

    // The fields a copy replaces; a field left empty keeps its value:
    // state.copyWith({.source = orders, .shown = nullptr}) lists all of `orders`.
    struct Changes {
        std::optional<OrderList> source = std::nullopt;
        std::optional<std::shared_ptr<const std::vector<int>>> shown = std::nullopt;
        std::optional<int> selectedOrderIndex = std::nullopt;
        std::optional<SubmissionStatus> status = std::nullopt;
        std::optional<OrderSortType> sortType = std::nullopt;
        std::optional<std::string> message = std::nullopt;
        std::optional<OrderModel> currentRemoteOrder = std::nullopt;
        std::optional<QString> searchText = std::nullopt;
        std::optional<OrdersRequest> failedRequest = std::nullopt;
        std::optional<OrdersFailure> failure = std::nullopt;
    };
    OrdersState copyWith(Changes changes) const;

    // How many orders are on show before the status filter.
    int ordersCount() const;
    // The order at a position of the list before the filter.
    const OrderModel& orderAt(int position) const;
    // The positions in `source` of the orders the type keeps, in list order.
    std::vector<int> getOrderRows(std::optional<OrderSortType> type = std::nullopt) const;
    int countOf(OrderSortType type) const;
    // The position in `source` of the entry of the filtered list at selectedOrderIndex; none
    // when the index points nowhere.
    std::optional<int> selectedSourceRow() const;
    // The entry of the filtered list at selectedOrderIndex; none when it points nowhere.
    std::optional<OrderModel> getSelectedOrder() const;
    // Whether a failure is to be told: the status is failure and its kind is known.
    bool failed() const
    {
        return status == SubmissionStatus::failure && failure != OrdersFailure::none;
    }
};

struct OrdersSearchOnChangedEvent {
    QString text;
};
struct OrdersSearchGlobalEvent { };
struct OrdersOrderPressedEvent {
    int index;
};
struct OrdersDataChangedEvent {
    OrderList orders;
    OrderSortType kind = OrderSortType::local;
};
struct OrdersArrowEvent {
    ArrowTo direction;
};
struct OrdersChooseEvent {
    std::optional<OrderSortType> sortType;
    std::optional<int> index;
};
struct OrdersRemoteOrderPressedEvent {
    OrderFromSocketModel remoteOrder;
    int index;
};

// The orders dialog's state: the stored orders newest first, the filter, the local and the
// back-office search and the remote-order read.
class OrdersBloc : public Bloc<OrdersState, OrdersSearchOnChangedEvent, OrdersSearchGlobalEvent,
                       OrdersOrderPressedEvent, OrdersDataChangedEvent, OrdersArrowEvent,
                       OrdersChooseEvent, OrdersRemoteOrderPressedEvent> {
public:
    explicit OrdersBloc(OrderList allOrders);

    // The stored orders of the box, newest first.
    static OrderList readStoredOrders();
    const OrderList& allOrders() const { return allOrders_; }

private:
    QCoro::Task<> onSearchChanged(const OrdersSearchOnChangedEvent& e);
    QCoro::Task<> onSearchGlobal(const OrdersSearchGlobalEvent& e);
    QCoro::Task<> onOrderPressed(const OrdersOrderPressedEvent& e);
    QCoro::Task<> onDataChanged(const OrdersDataChangedEvent& e);
    QCoro::Task<> onArrow(const OrdersArrowEvent& e);
    QCoro::Task<> onChoose(const OrdersChooseEvent& e);
    QCoro::Task<> onRemoteOrderPressed(const OrdersRemoteOrderPressedEvent& e);

    OrderList allOrders_;
};

} // namespace zorv
