/*
 * Builds the report page's state by totalling the amounts of every stored order and reading the
 * shift's opener and starting cash from preferences. The one event emits that state, and the
 * report type is carried through unchanged.
 */
#include "features/report/presentation/bloc/report_bloc.h"

#include "features/payment/data/models/order_model.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/format/num_extensions.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

namespace zorv {

ReportBloc::ReportBloc(ReportType type)
    : Bloc(ReportState {.reportType = type})
{
    on<ReportGetCurrentShiftInfoEvent>(&ReportBloc::_getCurrentShiftInfo);
}

ReportState ReportBloc::currentShiftInfo(ReportType type)
{
    // Every total starts at zero, so an empty order box gives zero figures throughout.
    std::int64_t cash = 0;
    std::int64_t card = 0;
    std::int64_t cashback = 0;
    std::int64_t change = 0;
    std::int64_t total = 0;
    for (const OrderModel& order : NuskBoxes::getOrders().values()) {
        cash = checkedAdd(cash, order.getCashAmount());
        card = checkedAdd(card, order.getCardAmount());
        cashback = checkedAdd(cashback, order.getCashbackAmount());
        change = checkedAdd(change, order.changeAmount);
        total = checkedAdd(total, order.totalPrice);
    }
    // The state keeps the caller's report type, so the figures never change which report the page
    // shows.
    ReportState state {.reportType = type};
    state.openedBy
        = QString::fromStdString(Pref::getString(PrefKeys::currentShiftOpenedByWhom, ""));
    state.startedAmount = Pref::getInt(
        PrefKeys::currentShiftStartedAmount, PrefDefaults::currentShiftStartedAmount);
    state.cashAmount = cash;
    state.cardAmount = card;
    state.cashbackAmount = cashback;
    state.changeAmount = change;
    state.totalAmount = total;
    return state;
}

QCoro::Task<> ReportBloc::_getCurrentShiftInfo(const ReportGetCurrentShiftInfoEvent&)
{
    // Passing the current report type along keeps the type the bloc was constructed with in each
    // emitted state.
    emitState(currentShiftInfo(state().reportType));
    co_return;
}

} // namespace zorv
