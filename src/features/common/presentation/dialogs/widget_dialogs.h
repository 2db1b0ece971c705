#pragma once

#include "features/common/presentation/dialogs/dialogs.h"

#include <functional>

class QWidget;

namespace zorv {

// The dialogs as the cashier sees them: the widgets shown over the page on the route stack.
class WidgetDialogs : public Dialogs {
public:
    // The screen the dialogs are shown over (and whose window holds the snack bar); it may
    // return null once the screen has gone.
    using Context = std::function<QWidget*()>;

    explicit WidgetDialogs(Context context);

    QCoro::Task<Confirmation> confirm(QString message) override;
    QCoro::Task<Acknowledgement> info(QString message) override;
    // The message with "Ok", the dialog first handed to `prepare` (before it shows).
    QCoro::Task<Acknowledgement> info(
        QString message, const std::function<void(QWidget*)>& prepare);
    QCoro::Task<Closing> feedback() override;
    QCoro::Task<RouteResult> screen(AppPage page, std::any args = {}) override;
    void snackBar(QString text, std::chrono::milliseconds duration) override;

    QWidget* context() const;

private:
    Context context_;
};

} // namespace zorv
