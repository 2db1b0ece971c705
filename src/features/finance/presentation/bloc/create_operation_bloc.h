#pragma once

#include "app/bloc/bloc.h"
#include "features/common/data/models/response_model.h"
#include "features/finance/data/models/store_account.h"
#include "utils/format/form_validator.h"
#include "utils/format/shared_enums.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace zorv {

enum class CreateOperationFocus { amount, note };
enum class SenderTypeEnum { notSelected };

struct CreateOperationState {
    QString amount;
    QString note;
    SenderTypeEnum senderType = SenderTypeEnum::notSelected;
    std::vector<StoreAccount> senders;
    SubmissionStatus status = SubmissionStatus::initial;
    std::string message;
    bool refreshFlag = false; // inverted by every copy: no copy equals its origin
    CreateOperationFocus focus = CreateOperationFocus::amount;
    std::optional<StoreAccount> selectedSender;
    // The date picked on the date field; the operation is dated at sending while none is.
    std::optional<QDateTime> operatedAt;

    bool operator==(const CreateOperationState&) const = default;
    // The fields a copy replaces; a field left empty keeps its value (so a copy cannot clear the
    // chosen sender).
    struct Changes {
        std::optional<StoreAccount> sender = std::nullopt;
        std::optional<SubmissionStatus> status = std::nullopt;
        std::optional<std::string> message = std::nullopt;
        std::optional<CreateOperationFocus> focus = std::nullopt;
    };
    CreateOperationState copyWith(Changes changes) const;
};

struct CreateOperationChooseEvent {
    std::optional<StoreAccount> sender;
    std::optional<CreateOperationFocus> focus;
};
struct CreateOperationTextEvent {
    std::optional<QString> amount;
    std::optional<QString> note;
};
struct CreateOperationDateEvent {
    QDateTime operatedAt;
};
struct CreateOperationCreateEvent { };

namespace CreateOperationUseCase {
inline constexpr const char* path = "/finance-operations";
// The longest amount the dialogs take, in digits: the amount fields' own limit.
inline constexpr int kMaxAmountDigits = static_cast<int>(ThousandsInputFormatter::kMaxDigits);
// The amount as the cashier typed it, in whole currency units: digits, blanks between them
// allowed (as the amount fields group them); an empty text is 0. None for anything else: a
// sign, a point, letters, or more than kMaxAmountDigits digits.
std::optional<std::int64_t> amountOf(const QString& typed);
// What the cashier is told when the typed amount is not one, in the screen's language.
QString refusedAmountText();
// Posts one operation: "type" "transfer", the amount in hundredths of the currency unit (as
// every amount the till sends), the sender as sender and receiver, the comment as "note" and,
// as "operated_at", the picked date or else the time of sending.
QCoro::Task<ResponseModel> createOperation(std::string note, std::int64_t amountInHundredths,
    std::optional<StoreAccount> sender, std::optional<QDateTime> operatedAt = std::nullopt);
} // namespace CreateOperationUseCase

class CreateOperationBloc
    : public Bloc<CreateOperationState, CreateOperationChooseEvent, CreateOperationTextEvent,
          CreateOperationDateEvent, CreateOperationCreateEvent> {
public:
    CreateOperationBloc();

private:
    QCoro::Task<> onChoose(const CreateOperationChooseEvent& e);
    QCoro::Task<> onText(const CreateOperationTextEvent& e);
    QCoro::Task<> onDate(const CreateOperationDateEvent& e);
    QCoro::Task<> onCreate(const CreateOperationCreateEvent& e);
};

} // namespace zorv
