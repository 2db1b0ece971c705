/*
 * Holds the new-operation state, the use case and the bloc, with the amount checked before
 * anything is sent. amountOf reads the typed text as whole units. A refused amount fails at once
 * with a localized message and no request; a good one is turned into hundredths by toTiyin and
 * posted. Any exception from the request, other than WaitEnded, is reported and becomes a failure,
 * so the state does not stay in progress.
 */
#include "features/finance/presentation/bloc/create_operation_bloc.h"

#include "app/api/api_provider.h"
#include "app/async/async_error_hook.h"
#include "app/async/pending_wait.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/finance.h"
#include "utils/format/num_extensions.h"
#include "utils/time/clock.h"

#include <QDateTime>

namespace zorv {

// Only the given fields are replaced; each copy resets senderType and inverts refreshFlag, so it
// never equals its origin.
CreateOperationState CreateOperationState::copyWith(Changes changes) const
{
    CreateOperationState next = *this;
    if (changes.sender) {
        next.selectedSender = std::move(changes.sender);
    }
    if (changes.status) {
        next.status = *changes.status;
    }
    if (changes.message) {
        next.message = std::move(*changes.message);
    }
    if (changes.focus) {
        next.focus = *changes.focus;
    }
    next.senderType = SenderTypeEnum::notSelected;
    next.refreshFlag = !refreshFlag;
    return next;
}

namespace CreateOperationUseCase {

QString refusedAmountText()
{
    // The text is looked up in the language current at the call.
    return localized(texts::kAmountInvalid);
}

// Examples: "1 250 000" skips the blanks and gives 1250000; "12.5" stops at the point with none;
// "" or "   " trims to empty, so the loop never runs and 0 is returned.
std::optional<std::int64_t> amountOf(const QString& typed)
{
    std::int64_t amount = 0;
    int digits = 0;
    for (const QChar c : typed.trimmed()) {
        if (c.isSpace()) {
            continue; // a blank between groups
        }
        // Only digits count toward the limit, not blanks, and the count is checked before the
        // digit is added, so the result never has more than kMaxAmountDigits digits. Digits other
        // than ASCII '0' to '9' are refused.
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || ++digits > kMaxAmountDigits) {
            return std::nullopt;
        }
        amount = amount * 10 + (c.unicode() - '0');
    }
    return amount;
}

// The amount is sent exactly as given; the caller has already done the conversion to hundredths.
QCoro::Task<ResponseModel> createOperation(std::string note, std::int64_t amountInHundredths,
    std::optional<StoreAccount> sender, std::optional<QDateTime> operatedAt)
{
    Json body = Json::object();
    body["type"] = "transfer";
    body["amount"] = amountInHundredths;
    // Without a sender, both ids are JSON null.
    body["sender_id"] = sender ? Json(sender->id) : Json(nullptr);
    body["receiver_id"] = sender ? Json(sender->id) : Json(nullptr);
    body["note"] = note;
    // With no picked date, the time is taken from the program clock and sent as text without a
    // time zone.
    const QDateTime at = operatedAt ? *operatedAt : Clock::current().now();
    body["operated_at"] = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    co_return co_await ApiProvider::postResponse(path, std::move(body));
}

} // namespace CreateOperationUseCase

namespace {

CreateOperationState initial()
{
    CreateOperationState s;
    for (std::int64_t n = 0; n < 5; ++n) {
        // The five sample senders have ids 0 to 4.
        s.senders.push_back(StoreAccount::sample(n));
    }
    return s;
}

} // namespace

CreateOperationBloc::CreateOperationBloc()
    : Bloc(initial())
{
    on<CreateOperationChooseEvent>(&CreateOperationBloc::onChoose);
    on<CreateOperationTextEvent>(&CreateOperationBloc::onText);
    on<CreateOperationDateEvent>(&CreateOperationBloc::onDate);
    on<CreateOperationCreateEvent>(&CreateOperationBloc::onCreate);
}

QCoro::Task<> CreateOperationBloc::onChoose(const CreateOperationChooseEvent& e)
{
    // Fields missing from the event keep their current values.
    emitState(state().copyWith({.sender = e.sender, .focus = e.focus}));
    co_return;
}

QCoro::Task<> CreateOperationBloc::onText(const CreateOperationTextEvent& e)
{
    // An empty Changes still inverts refreshFlag, so the edit is emitted as a new state.
    CreateOperationState next = state().copyWith({});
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
    CreateOperationState next = state().copyWith({});
    // Once a date is set, no event sets it back to none.
    next.operatedAt = e.operatedAt;
    emitState(std::move(next));
    co_return;
}

QCoro::Task<> CreateOperationBloc::onCreate(const CreateOperationCreateEvent&)
{
    // The amount is parsed before any state is emitted, so a refused amount never shows as in
    // progress.
    const std::optional<std::int64_t> amount = CreateOperationUseCase::amountOf(state().amount);
    if (!amount) {
        // The dialogs refuse such an amount before sending; nothing is sent for it here either.
        emitState(state().copyWith({.status = SubmissionStatus::failure,
            .message = CreateOperationUseCase::refusedAmountText().toStdString()}));
        co_return;
    }
    emitState(state().copyWith({.status = SubmissionStatus::inProgress}));
    // The reply starts empty and is filled either by the awaited request or by the catch below.
    ResponseModel reply;
    try {
        // Named: GCC 12 destroys temporaries of a co_await expression twice.
        // Typed in whole units (at most kMaxAmountDigits digits: × 100 fits), sent in
        // hundredths.
        QCoro::Task<ResponseModel> request
            = CreateOperationUseCase::createOperation(state().note.toStdString(), toTiyin(*amount),
                state().selectedSender, state().operatedAt);
        reply = co_await std::move(request);
    } catch (const WaitEnded&) {
        // Rethrowing skips the isClosed check and the final emit.
        throw; // the window closed: nothing goes on
    } catch (...) {
        // Never busy for good: the error ends the request as a failure, and is reported.
        reportAsyncError(std::current_exception());
        reply.success = false;
        // The cashier sees the exception's description as the failure message.
        reply.error.message = describeError(std::current_exception());
    }
    // The bloc may have closed while the request ran; nothing is emitted then.
    if (isClosed()) {
        co_return;
    }
    if (reply.success) {
        emitState(state().copyWith({.status = SubmissionStatus::success}));
    } else {
        emitState(state().copyWith(
            {.status = SubmissionStatus::failure, .message = reply.error.message}));
    }
}

} // namespace zorv
