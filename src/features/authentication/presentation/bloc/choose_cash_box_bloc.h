#pragma once

#include "app/bloc/bloc.h"
#include "features/authentication/data/models/cash_box_model.h"
#include "utils/format/shared_enums.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zorv {

struct ChooseCashBoxState {
    std::vector<CashBoxModel> cashBoxes;
    std::optional<CashBoxModel> selectedCashBox;
    QString message; // the failure text ("net" stands for no internet)
    SubmissionStatus status = SubmissionStatus::initial;

    bool operator==(const ChooseCashBoxState&) const = default;

    // The fields a copy replaces; a field left empty keeps its value, so a copy cannot clear the
    // choice.
    struct Changes {
        std::optional<std::vector<CashBoxModel>> cashBoxes = std::nullopt;
        std::optional<CashBoxModel> selectedCashBox = std::nullopt;
        std::optional<QString> message = std::nullopt;
        std::optional<SubmissionStatus> status = std::nullopt;
    };
    ChooseCashBoxState copyWith(Changes changes) const;
};

struct ChooseCashBoxGetEvent { };
struct ChooseCashBoxChooseEvent {
    CashBoxModel cashBox;
};
struct ChooseCashBoxGetLoggedEvent {
    std::function<void()> onSuccess;
};

// The controller of the cash-box choice.
//
//   ChooseCashBoxGetEvent        loading, ask for the store's cash boxes; the five sample
//                                ones on success (a single one is chosen), else the failure
//   ChooseCashBoxChooseEvent     the cash box becomes the choice
//   ChooseCashBoxGetLoggedEvent  loading, log the chosen cash box in; on success store it
//                                with its payment types and run the action, else the failure
//                                (nothing stored); a failed write ends in the failure too,
//                                with its cause
class ChooseCashBoxBloc final : public Bloc<ChooseCashBoxState, ChooseCashBoxGetEvent,
                                    ChooseCashBoxChooseEvent, ChooseCashBoxGetLoggedEvent> {
public:
    ChooseCashBoxBloc();

private:
    QCoro::Task<> _get(const ChooseCashBoxGetEvent&);
    QCoro::Task<> _choose(const ChooseCashBoxChooseEvent& event);
    QCoro::Task<> _getLogged(const ChooseCashBoxGetLoggedEvent& event);
};

} // namespace zorv
