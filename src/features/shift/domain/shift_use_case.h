#pragma once

#include "features/common/data/models/response_model.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>

#include <cstdint>

namespace zorv {

// The back-office requests that open and close a shift; each hands back the gateway's reply.
class ShiftUseCase {
public:
    // Path "/shifts/open"; body {"cash_box_id": the preference cashBoxId, "started_amount"}.
    static QCoro::Task<ResponseModel> openShift(std::int64_t startedAmount);
    // Path "/shifts/<shiftId>/close"; body {"closed_at": `at` as "YYYY-MM-DD HH:MM:SS",
    // "closed_by": cashierId, "actual_cash_amount"}.
    static QCoro::Task<ResponseModel> closeShift(
        std::int64_t actualCashAmount, std::int64_t cashierId, std::int64_t shiftId, QDateTime at);
};

} // namespace zorv
