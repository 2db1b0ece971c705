#pragma once

#include "features/common/presentation/dialogs/widget_dialogs.h"
#include "features/sell/presentation/bloc/sell_dialogs.h"

#include <functional>

class QWidget;

namespace zorv {

// The sell screen's dialogs as widgets on the route stack.
class SellPageDialogs : public SellDialogs {
public:
    struct Widgets {
        // The screen the dialogs are shown over.
        WidgetDialogs::Context context = {};
        // Makes the quantity dialog; without it the quantity dialog is dismissed at once.
        std::function<QWidget*(OperationOnProductDialogArgs)> quantityDialog = {};
        // Makes the about dialog; without it the about dialog is dismissed at once.
        std::function<QWidget*(const QString& productName)> aboutDialog = {};
        // Takes a code scanned over a message or the product search: the sell screen's scan.
        // Without it such a scan is refused like anywhere else.
        std::function<void(const QString& code)> onScanned = {};
    };

    explicit SellPageDialogs(Widgets widgets);
    // The sell page's own quantity and about dialogs.
    static Widgets pageWidgets(
        WidgetDialogs::Context context, std::function<void(const QString& code)> onScanned = {});

    QCoro::Task<Confirmation> confirm(QString message) override;
    QCoro::Task<Acknowledgement> info(QString message) override;
    QCoro::Task<Closing> feedback() override;
    QCoro::Task<RouteResult> screen(AppPage page, std::any args = {}) override;
    void snackBar(QString text, std::chrono::milliseconds duration) override;

    QCoro::Task<QuantityAnswer> quantity(OperationOnProductDialogArgs args) override;
    QCoro::Task<std::optional<ClientModel>> chooseClient() override;
    QCoro::Task<Closing> about(QString productName) override;

private:
    // A scan over the dialog closes it and is the sell screen's.
    void scanOver(QWidget* dialog) const;

    WidgetDialogs common_;
    Widgets widgets_;
};

} // namespace zorv
