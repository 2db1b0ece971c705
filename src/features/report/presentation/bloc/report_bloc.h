#pragma once

// The controller of the report page. One event:
//   ReportGetCurrentShiftInfoEvent  totals the orders of the box "orders" and reads the shift's
//                                   starting cash and opener; amounts in hundredths
// The figures are computed once, when the page opens. They stay in hundredths, so that the rows
// the page shows to the hundredth add up to the totals under them.

#include "app/bloc/bloc.h"
#include "features/report/domain/report_type.h"

#include <QString>

#include <cstdint>

namespace zorv {

struct ReportState {
    ReportType reportType = ReportType::xReport;
    QString message = {};
    QString openedBy = {};
    std::int64_t startedAmount = 0;
    std::int64_t cashAmount = 0;
    std::int64_t cardAmount = 0;
    std::int64_t cashbackAmount = 0;
    std::int64_t changeAmount = 0;
    std::int64_t totalAmount = 0;

    bool operator==(const ReportState&) const = default;
    // The cash the drawer should hold: starting cash plus cash payments less change.
    std::int64_t expectedCash() const { return cashAmount + startedAmount - changeAmount; }
};

struct ReportGetCurrentShiftInfoEvent { };

class ReportBloc : public Bloc<ReportState, ReportGetCurrentShiftInfoEvent> {
public:
    explicit ReportBloc(ReportType type);

    // The figures of the stored orders and the shift's preferences, as the event emits them.
    static ReportState currentShiftInfo(ReportType type);

private:
    QCoro::Task<> _getCurrentShiftInfo(const ReportGetCurrentShiftInfoEvent& event);
};

} // namespace zorv
