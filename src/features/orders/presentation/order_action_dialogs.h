#pragma once

#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"
#include "features/payment/data/models/order_model.h"

#include <functional>
#include <vector>

class QLabel;
class QPlainTextEdit;

namespace zorv {

class AppButton;
class AppSummaTextField;
class AppTap;

// The payment kinds the payments-save dialog offers.
enum class PaymentTypeEnum { men, woman };

// The lines of an order with their return cells; "Saqlash" asks for the payment of the
// refund. Nothing is stored or sent.
class RefundDialog : public AppDialogBgWidget {
    Q_OBJECT
public:
    explicit RefundDialog(OrderModel order, QWidget* parent = nullptr);
    // The cells of each line row (without the header).
    const std::vector<std::vector<QLabel*>>& rows() const { return rows_; }
    AppTap* backButton() const { return back_; }
    AppTap* closeButton() const { return close_; }
    AppButton* saveButton() const { return save_; }

private:
    OrderModel order_;
    std::vector<std::vector<QLabel*>> rows_;
    AppTap* back_ = nullptr;
    AppTap* close_ = nullptr;
    AppButton* save_ = nullptr;
};

// A payment kind and an amount for a refund; its button keeps the dialog open.
class PaymentsSaveDialog : public AppDialogBgWidget {
    Q_OBJECT
public:
    explicit PaymentsSaveDialog(const QString& title, QWidget* parent = nullptr);
    AppSummaTextField* amountField() const { return amount_; }
    AppButton* saveButton() const { return save_; }

private:
    AppSummaTextField* amount_ = nullptr;
    AppButton* save_ = nullptr;
};

// A comment for cancelling an order; "Saqlash" hands it over trimmed and closes. Ctrl+Enter
// closes without handing it over.
class OrderCancelDialog : public AppDialogBgWidget {
    Q_OBJECT
public:
    explicit OrderCancelDialog(
        std::function<void(const QString&)> onSave, QWidget* parent = nullptr);
    QPlainTextEdit* commentField() const { return comment_; }
    AppButton* saveButton() const { return save_; }

private:
    std::function<void(const QString&)> onSave_;
    QPlainTextEdit* comment_ = nullptr;
    AppButton* save_ = nullptr;
    bool answered_ = false;
};

// The order went to collecting: a check mark, the text and "Yopish"; Ctrl+Enter closes too.
class OrderSuccessDialog : public AppDialogBgWidget {
    Q_OBJECT
public:
    explicit OrderSuccessDialog(QWidget* parent = nullptr);
    AppButton* closeButton() const { return close_; }

private:
    AppButton* close_ = nullptr;
};

} // namespace zorv
