#pragma once

#include "features/payment/domain/payment_page_args.h"
#include "features/payment/presentation/bloc/payment_bloc.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace zorv {

class AppBarIconButton;
class AppSubPageBackButton;
class BottomLayerOfSellPage;
class KeyboardWalk;
class LeftOfPayment;
class RightOfPayment;

// The page on which one sale is paid. It ends completed (the order stored, the upload started,
// popped with true) or left by Escape or the back bar (popped with nothing).
class PaymentPage : public QWidget {
    Q_OBJECT
public:
    struct Options {
        PaymentSaleSteps steps = PaymentSaleSteps::program();
        // Starts the upload of unsent orders; the page does not wait for it.
        std::function<void()> startUpload = programUpload();
    };

    explicit PaymentPage(PaymentPageArgs args, QWidget* parent = nullptr);
    PaymentPage(PaymentPageArgs args, Options options, QWidget* parent = nullptr);
    ~PaymentPage() override;

    PaymentBloc& bloc() const { return *bloc_; }
    LeftOfPayment* left() const { return left_; }
    RightOfPayment* right() const { return right_; }
    // Tab and Shift+Tab over the screen's controls.
    KeyboardWalk* keyboardWalk() const { return walk_; }
    AppSubPageBackButton* backBar() const { return back_; }
    AppBarIconButton* clientSearchButton() const { return clientSearch_; }
    AppBarIconButton* commentButton() const { return comment_; }
    BottomLayerOfSellPage* statusBar() const { return statusBar_; }

    static std::function<void()> programUpload();

protected:
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void render(const PaymentState& state);
    void complete();
    void leave();
    static QCoro::Task<> editComment(QPointer<PaymentPage> self);

    std::function<void()> startUpload_;
    std::shared_ptr<PaymentBloc> bloc_;
    LeftOfPayment* left_ = nullptr;
    RightOfPayment* right_ = nullptr;
    AppSubPageBackButton* back_ = nullptr;
    AppBarIconButton* clientSearch_ = nullptr;
    AppBarIconButton* comment_ = nullptr;
    BottomLayerOfSellPage* statusBar_ = nullptr;
    bool focusedOnce_ = false;
    KeyboardWalk* walk_ = nullptr;
};

} // namespace zorv
