/*
 * Builds and sends the two shift requests to the back office through ApiProvider. Each coroutine
 * fills a JSON object, posts it and hands back the awaited reply unchanged.
 */
#include "features/shift/domain/shift_use_case.h"

#include "app/api/api_provider.h"
#include "utils/format/time_string.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

namespace zorv {

QCoro::Task<ResponseModel> ShiftUseCase::openShift(std::int64_t startedAmount)
{
    Json body = Json::object();
    // With no stored cash box id, its default is sent.
    body["cash_box_id"] = Pref::getInt(PrefKeys::cashBoxId, PrefDefaults::cashBoxId);
    body["started_amount"] = startedAmount;
    co_return co_await ApiProvider::postResponse("/shifts/open", std::move(body));
}

QCoro::Task<ResponseModel> ShiftUseCase::closeShift(
    std::int64_t actualCashAmount, std::int64_t cashierId, std::int64_t shiftId, QDateTime at)
{
    Json body = Json::object();
    // `at` goes out as ISO text and is then reshaped by the shared time formatter.
    body["closed_at"]
        = AppFunctions::getFormattedDateTimeWithHours(at.toString(Qt::ISODate).toStdString());
    body["closed_by"] = cashierId;
    body["actual_cash_amount"] = actualCashAmount;
    // The shift id is spliced into the path, so shift 42 posts to "/shifts/42/close".
    co_return co_await ApiProvider::postResponse(
        "/shifts/" + std::to_string(shiftId) + "/close", std::move(body));
}

} // namespace zorv
