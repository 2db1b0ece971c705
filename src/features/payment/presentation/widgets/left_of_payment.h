#pragma once

#include "features/payment/presentation/bloc/payment_state.h"

#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace zorv {

class AppBaseText;
class AppBlackText;
class AppContainer;
class AppTap;

// The left half of the payment screen (LeftOfPayment): the remainder or change, the summary
// row, the payment list with its head, and the list buttons.
class LeftOfPayment : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(int row)> onChoose;
        std::function<void(PaymentListButtonType)> onListButton;
    };

    explicit LeftOfPayment(Actions actions, QWidget* parent = nullptr);

    void render(const PaymentState& state);

    // What a cashier reads: "Qoldi"/"Qaytim" and the amount; the four summary values.
    QString remainderLabel() const;
    QString remainderAmount() const;
    QString cardValue() const;
    QString paidValue() const;
    QString discountValue() const;
    QString totalValue() const;
    // The payment rows, top to bottom.
    const QList<AppTap*>& rows() const { return rows_; }
    AppTap* listButton(PaymentListButtonType type) const;

private:
    void rebuildRows(const PaymentState& state);

    Actions actions_;
    AppBlackText* remainderLabel_;
    AppBlackText* remainderAmount_;
    AppBlackText* card_;
    AppBlackText* paid_;
    AppBlackText* discount_;
    AppBlackText* total_;
    QVBoxLayout* list_;
    QList<AppTap*> rows_;
    // What each row shows, changed in place.
    struct RowParts {
        AppContainer* box = nullptr;
        AppBaseText* number = nullptr;
        AppBaseText* name = nullptr;
        AppBaseText* amount = nullptr;
    };
    std::vector<RowParts> rowParts_;
    PaymentMap shownPayments_;
    int shownSelection_ = -2;
    AppTap* delete_;
    AppTap* down_;
    AppTap* up_;
};

} // namespace zorv
