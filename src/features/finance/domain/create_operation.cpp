/*
 * Holds the new-operation state, the use case that posts one operation, and the bloc that turns
 * four events into states. Every handler builds the next state with copyWith and emits it.
 * onCreate first marks the state in progress, posts, then emits success or failure with the
 * server's message, unless the bloc closed while it waited. The first state offers five sample
 * senders.
 */
#include "features/finance/domain/create_operation.h"

#include "app/api/api_provider.h"
#include "utils/time/clock.h"

#include <QDateTime>

namespace zorv {

// Only the given fields are replaced, so a copy cannot clear the chosen sender. Every copy resets
// senderType and inverts refreshFlag, so each copy differs from its origin even when nothing else
// changed.
CreateOperationState CreateOperationState::copyWith(std::optional<StoreAccount> sender,
                                                    std::optional<SubmissionStatus> status,
                                                    std::optional<std::string> message,
                                                    std::optional<CreateOperationFocus> focus) const
{
    CreateOperationState next = *this;
    if (sender) {
        next.selectedSender = std::move(sender);
    }
    if (status) {
        next.status = *status;
    }
    if (message) {
        next.message = std::move(*message);
    }
    if (focus) {
        next.focus = *focus;
    }
    next.senderType = SenderTypeEnum::notSelected;
    next.refreshFlag = !refreshFlag;
    return next;
}

namespace CreateOperationUseCase {

QCoro::Task<ResponseModel> createOperation(std::string note, std::string amount,
                                           std::optional<StoreAccount> sender,
                                           std::optional<QDateTime> operatedAt)
{
    // Only ASCII digits are kept: "10 000" gives "10000", so 10000; "-5" gives 5; "12.50" gives
    // 1250.
    std::string digits;
    for (char c : amount) {
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
        }
    }
    Json body = Json::object();
    body["type"] = "transfer";
    // With no digits at all, such as an empty text, the amount sent is 0.
    body["amount"] = digits.empty() ? std::int64_t{0} : std::stoll(digits);
    // Without a sender, both ids are JSON null.
    body["sender_id"] = sender ? Json(sender->id) : Json(nullptr);
    body["receiver_id"] = sender ? Json(sender->id) : Json(nullptr);
    body["note"] = note;
    // The time comes from the program clock, not straight from the system clock.
    const QDateTime at = operatedAt ? *operatedAt : Clock::current().now();
    // The text carries no time zone.
    body["operated_at"] = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    co_return co_await ApiProvider::postResponse(path, std::move(body));
}

} // namespace CreateOperationUseCase

namespace {

// The sample senders have ids 0 to 4.
CreateOperationState initial()
{
    CreateOperationState s;
    for (std::int64_t n = 0; n < 5; ++n) {
        s.senders.push_back(StoreAccount::sample(n));
    }
    return s;
}

} // namespace

CreateOperationBloc::CreateOperationBloc() : Bloc(initial())
{
    on<CreateOperationChooseEvent>(&CreateOperationBloc::onChoose);
    on<CreateOperationTextEvent>(&CreateOperationBloc::onText);
    on<CreateOperationDateEvent>(&CreateOperationBloc::onDate);
    on<CreateOperationCreateEvent>(&CreateOperationBloc::onCreate);
}

QCoro::Task<> CreateOperationBloc::onChoose(const CreateOperationChooseEvent& e)
{
    // A missing sender or focus in the event keeps the current one.
    emitState(state().copyWith(e.sender, std::nullopt, std::nullopt, e.focus));
    co_return;
}

QCoro::Task<> CreateOperationBloc::onText(const CreateOperationTextEvent& e)
{
    // copyWith() with no changes still inverts refreshFlag, so every edit emits a new state.
    CreateOperationState next = state().copyWith();
    if (e.amount) {
        next.amount = *e.amount;
    }
    if (e.note) {
        next.note = *e.note;
    }
    emitState(std::move(next));
    co_return;
}

QCoro::Task<> CreateOperationBloc::onDate(const CreateOperationDateEvent& e)
{
    CreateOperationState next = state().copyWith();
    // Once a date is set, no event sets it back to none.
    next.operatedAt = e.operatedAt;
    emitState(std::move(next));
    co_return;
}

QCoro::Task<> CreateOperationBloc::onCreate(const CreateOperationCreateEvent&)
{
    // The in-progress state is emitted before the request is built; the request then reads note,
    // amount, sender and date from that state, which still holds them.
    emitState(state().copyWith(std::nullopt, SubmissionStatus::inProgress));
    // Named: GCC 12 destroys temporaries of a co_await expression twice.
    QCoro::Task<ResponseModel> request = CreateOperationUseCase::createOperation(
        state().note.toStdString(), state().amount.toStdString(), state().selectedSender,
        state().operatedAt);
    const ResponseModel reply = co_await std::move(request);
    // The bloc may have closed during the wait; nothing is emitted then.
    if (isClosed()) {
        co_return;
    }
    if (reply.success) {
        emitState(state().copyWith(std::nullopt, SubmissionStatus::success));
    } else {
        // On failure, the server's error message goes into the state.
        emitState(state().copyWith(std::nullopt, SubmissionStatus::failure, reply.error.message));
    }
}

} // namespace zorv
