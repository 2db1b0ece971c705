#pragma once

#include "app/bloc/bloc.h"
#include "features/common/data/models/response_model.h"
#include "features/finance/data/models/store_account.h"
#include "utils/format/shared_enums.h"

#include <QDateTime>
#include <QString>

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
    CreateOperationState copyWith(std::optional<StoreAccount> sender = std::nullopt,
                                  std::optional<SubmissionStatus> status = std::nullopt,
                                  std::optional<std::string> message = std::nullopt,
                                  std::optional<CreateOperationFocus> focus = std::nullopt) const;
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
struct CreateOperationCreateEvent {};

namespace CreateOperationUseCase {
inline constexpr const char* path = "/finance-operations";
// Posts one operation: "type" "transfer", the amount's digits, the sender as sender and
// receiver, the comment as "note" and, as "operated_at", the picked date or else the time of
// sending.
QCoro::Task<ResponseModel> createOperation(std::string note, std::string amount,
                                           std::optional<StoreAccount> sender,
                                           std::optional<QDateTime> operatedAt = std::nullopt);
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
