#pragma once

#include "app/async/coalescer.h"
#include "features/common/presentation/widgets/keypad/keypad.h"
#include "features/payment/data/models/payment_type_model.h"
#include "features/payment/presentation/bloc/payment_state.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QGridLayout;

namespace zorv {

class AppBlackText;
class AppButton;
class AppTap;

namespace store {
class BoxListenable;
}

// The right half of the payment screen (RightOfPayment): the display of the typed amount, the
// keypad, the payment types of the "payment_types" box, and the completion row.
class RightOfPayment : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const KeypadKey& key)> onKey;
        std::function<void(const PaymentTypeModel&)> onPaymentType;
        std::function<void()> onComplete;
    };

    explicit RightOfPayment(Actions actions, QWidget* parent = nullptr);
    ~RightOfPayment() override;

    void render(const PaymentState& state);

    QString displayValue() const;
    // The keypad's keys: by cap ("0" to "9", "C"), or by key.
    AppTap* key(const QString& cap) const;
    AppTap* key(const KeypadKey& key) const;
    // The payment-type buttons, in the box's key order.
    const QList<AppTap*>& paymentTypeButtons() const { return typeButtons_; }
    AppTap* paymentTypeButton(const QString& name) const;
    AppButton* completeButton() const { return complete_; }

private:
    void rebuildPaymentTypes();

    Actions actions_;
    AppBlackText* display_;
    Keypad* keypad_;
    QGridLayout* types_;
    QList<AppTap*> typeButtons_;
    std::vector<PaymentTypeModel> shownTypes_;
    std::shared_ptr<store::BoxListenable> typesListenable_;
    std::uint64_t typesListener_ = 0;
    Coalescer rebuildLater_ {[this] { rebuildPaymentTypes(); }};
    AppButton* complete_;
};

} // namespace zorv
