#pragma once

#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"
#include "features/finance/presentation/bloc/create_operation_bloc.h"

#include <memory>

class QLabel;
class QLineEdit;

namespace zorv {

class AppButton;
class AppSummaTextField;
class DatePickerCash;

// A new income of the cash box, sent to the back office. A refused operation is told in an
// information dialog over it, and the entries stay.
class IncomeActionDialog : public AppDialogBgWidget {
    Q_OBJECT
public:
    explicit IncomeActionDialog(QWidget* parent = nullptr);
    ~IncomeActionDialog() override;

    CreateOperationBloc& bloc() const { return *bloc_; }
    AppSummaTextField* amountField() const { return amount_; }
    // "Izoh": the amount field on the comment.
    AppSummaTextField* noteField() const { return note_; }
    AppButton* saveButton() const { return save_; }
    DatePickerCash* dateField() const { return date_; }

private:
    void render(const CreateOperationState& state);

    std::shared_ptr<CreateOperationBloc> bloc_;
    AppSummaTextField* amount_ = nullptr;
    AppSummaTextField* note_ = nullptr;
    AppButton* save_ = nullptr;
    DatePickerCash* date_ = nullptr;
    SubmissionStatus shown_ = SubmissionStatus::initial;
};

// A new outgoing operation. While a request runs, further presses of "Saqlash" are ignored;
// after a failure only the message shows.
class OutputProductsFinanceDialog : public AppDialogBgWidget {
    Q_OBJECT
public:
    explicit OutputProductsFinanceDialog(const QString& title, QWidget* parent = nullptr);
    ~OutputProductsFinanceDialog() override;

    CreateOperationBloc& bloc() const { return *bloc_; }
    QWidget* form() const { return form_; }
    QLabel* failureText() const { return failure_; }
    QLineEdit* amountField() const { return amount_; }
    // The "Soni" input under the date field: it edits the comment.
    AppSummaTextField* noteField() const { return note_; }
    AppButton* saveButton() const { return save_; }
    DatePickerCash* dateField() const { return date_; }

private:
    void render(const CreateOperationState& state);

    std::shared_ptr<CreateOperationBloc> bloc_;
    QWidget* form_ = nullptr;
    QLabel* failure_ = nullptr;
    QLineEdit* amount_ = nullptr;
    AppSummaTextField* note_ = nullptr;
    AppButton* save_ = nullptr;
    DatePickerCash* date_ = nullptr;
};

} // namespace zorv
