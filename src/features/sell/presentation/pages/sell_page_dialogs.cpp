/*
 * Shows the sell screen's dialogs on the route stack. Confirmations, messages, feedback, snack
 * bars and the shared dialog context all go to the common WidgetDialogs. The quantity,
 * client-choice and about dialogs are built here, and DialogAnswer turns each one into an awaited
 * answer. pageWidgets supplies the page's own dialog factories; when a factory is absent, the
 * matching call returns a dismissed answer without showing anything. Messages and the product
 * search get a scan hook that closes the dialog and hands the code to onScanned.
 */
#include "features/sell/presentation/pages/sell_page_dialogs.h"

#include "features/client/domain/client_search_args.h"
#include "features/common/presentation/dialogs/dialog_answer.h"
#include "features/sell/presentation/operation_on_product/operation_on_product_dialog.h"
#include "features/sell/presentation/widgets/sell_page_drawer.h"
#include "utils/shortcuts/scanner_keys.h"

namespace zorv {

SellPageDialogs::SellPageDialogs(Widgets widgets)
    : common_(widgets.context)
    , widgets_(std::move(widgets))
{ }

SellPageDialogs::Widgets SellPageDialogs::pageWidgets(
    WidgetDialogs::Context context, std::function<void(const QString& code)> onScanned)
{
    Widgets widgets;
    widgets.context = std::move(context);
    widgets.onScanned = std::move(onScanned);
    // onSubmit is moved out first so the lambda below can own it, while the other fields are
    // converted from std::string to QString and deleteLabel becomes the dialog's action label.
    widgets.quantityDialog = [](OperationOnProductDialogArgs args) -> QWidget* {
        auto onSubmit = std::move(args.onSubmit);
        return new OperationOnProductDialog({
            .quantity = args.quantity,
            .howManyInBox = args.howManyInBox,
            .price = args.price,
            .priceText = QString::fromStdString(args.priceText),
            .stock = args.stock,
            .name = QString::fromStdString(args.productName),
            .isPcs = args.isPcs,
            .unitName = QString::fromStdString(args.unitName),
            .actionLabel = args.deleteLabel,
            .onSubmit =
                [onSubmit](double total) {
                    // The caller may leave onSubmit empty; calling an empty std::function would
                    // throw std::bad_function_call, so the dialog's total is passed on only when a
                    // handler exists.
                    if (onSubmit) {
                        onSubmit(Number(total));
                    }
                },
            .onDelete = std::move(args.onDelete),
            .onScanned = std::move(args.onScanned),
        });
    };
    widgets.aboutDialog
        = [](const QString& productName) -> QWidget* { return new AboutAppDialog(productName); };
    return widgets;
}

QCoro::Task<Confirmation> SellPageDialogs::confirm(QString message)
{
    return common_.confirm(std::move(message));
}

void SellPageDialogs::scanOver(QWidget* dialog) const
{
    // With no dialog or no onScanned handler, nothing is installed, so a scan over this dialog is
    // refused as it is elsewhere.
    if (!dialog || !widgets_.onScanned) {
        return;
    }
    // The route is popped before the code is passed on, so the sell screen handles the scan with
    // the dialog already gone; onScanned is captured by value and does not depend on this object
    // afterwards.
    ScanScope::install(dialog, [dialog, onScanned = widgets_.onScanned](const QString& code) {
        AppNavigation::popRoute(dialog);
        onScanned(code);
    });
}

QCoro::Task<Acknowledgement> SellPageDialogs::info(QString message)
{
    // A message of the sell screen is about the last pick: the next scan goes on past it.
    return common_.info(std::move(message), [this](QWidget* dialog) { scanOver(dialog); });
}

QCoro::Task<Closing> SellPageDialogs::feedback()
{
    return common_.feedback();
}

QCoro::Task<RouteResult> SellPageDialogs::screen(AppPage page, std::any args)
{
    QWidget* dialog = PageRegistry::create(page, std::move(args));
    // The product search gives back a product to add: a scanned one comes the shorter way.
    if (page == AppPage::productSearchDialog) {
        scanOver(dialog);
    }
    // The dialog is shown over the common context; the route result comes back unchanged to the
    // caller.
    QCoro::Task<RouteResult> shown = appShowDialog(dialog, common_.context());
    co_return co_await std::move(shown);
}

void SellPageDialogs::snackBar(QString text, std::chrono::milliseconds duration)
{
    common_.snackBar(std::move(text), duration);
}

QCoro::Task<QuantityAnswer> SellPageDialogs::quantity(OperationOnProductDialogArgs args)
{
    // dialog stays null when no quantity factory was given, which leads to the immediate dismissed
    // answer below.
    QWidget* dialog = nullptr;
    DialogAnswer<QuantityAnswer> answer;
    if (widgets_.quantityDialog) {
        // The caller's onSubmit and onDelete are replaced, so the only way a result comes back is
        // through the shared DialogAnswer copies: submitted with its quantity, or deleted.
        args.onSubmit = [answer](Number n) {
            answer.answer({.kind = QuantityAnswer::Kind::submitted, .quantity = n});
        };
        args.onDelete = [answer] { answer.answer({.kind = QuantityAnswer::Kind::deleted}); };
        dialog = widgets_.quantityDialog(std::move(args));
    }
    if (!dialog) {
        co_return QuantityAnswer {.kind = QuantityAnswer::Kind::dismissed};
    }
    // Besides the two callbacks, dismissed is given to attach and closed to wait as the answers
    // for the dialog ending without either callback.
    answer.attach(dialog, {.kind = QuantityAnswer::Kind::dismissed});
    QCoro::Task<QuantityAnswer> answered = answer.wait(
        appShowDialog(dialog, common_.context()), {.kind = QuantityAnswer::Kind::closed});
    co_return co_await std::move(answered);
}

QCoro::Task<std::optional<ClientModel>> SellPageDialogs::chooseClient()
{
    using Chosen = std::optional<ClientModel>;
    DialogAnswer<Chosen> answer;
    // Choosing a client is the only callback; it wraps the client in the optional, while attach
    // and wait supply nullopt for every other way out.
    ClientSearchArgs args {
        .onClientChosen = [answer](const ClientModel& client) { answer.answer(Chosen(client)); }};
    QWidget* dialog = PageRegistry::create(AppPage::clientSearchDialog, std::any(args));
    answer.attach(dialog, std::nullopt);
    QCoro::Task<Chosen> answered
        = answer.wait(appShowDialog(dialog, common_.context()), std::nullopt);
    co_return co_await std::move(answered);
}

QCoro::Task<Closing> SellPageDialogs::about(QString productName)
{
    // The about dialog goes through showPlainDialog rather than appShowDialog, so it does not use
    // the screen's dialog context.
    QWidget* dialog = widgets_.aboutDialog ? widgets_.aboutDialog(productName) : nullptr;
    if (!dialog) {
        co_return Closing::dismissed;
    }
    DialogAnswer<Closing> answer;
    answer.attach(dialog, Closing::dismissed);
    QCoro::Task<Closing> answered
        = answer.wait(AppNavigation::showPlainDialog(dialog), Closing::closed);
    co_return co_await std::move(answered);
}

} // namespace zorv
