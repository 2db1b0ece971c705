#include "features/common/presentation/dialogs/widget_dialogs.h"

#include "features/common/presentation/dialogs/dialog_answer.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/snack_bar/snack_bar_host.h"
#include "features/common/presentation/widgets/yes_no_dialog/yes_no_dialog.h"
#include "features/drawer/presentation/widgets/feed_back_dialog_widget.h"

#include <QTextDocument>

namespace zorv {

WidgetDialogs::WidgetDialogs(Context context)
    : context_(std::move(context))
{ }

QWidget* WidgetDialogs::context() const
{
    return context_ ? context_() : nullptr;
}

QCoro::Task<Confirmation> WidgetDialogs::confirm(QString message)
{
    DialogAnswer<Confirmation> answer;
    auto* dialog = new YesNoDialog(message, [answer] { answer.answer(Confirmation::yes); });
    answer.attach(dialog, Confirmation::dismissed);
    QCoro::Task<Confirmation> answered
        = answer.wait(appShowDialog(dialog, context()), Confirmation::no);
    co_return co_await std::move(answered);
}

QCoro::Task<Acknowledgement> WidgetDialogs::info(QString message)
{
    DialogAnswer<Acknowledgement> answer;
    auto* dialog = new AppInfoDialog(message, [answer] { answer.answer(Acknowledgement::ok); });
    answer.attach(dialog, Acknowledgement::dismissed);
    QCoro::Task<Acknowledgement> answered
        = answer.wait(appShowDialog(dialog, context()), Acknowledgement::closed);
    co_return co_await std::move(answered);
}

QCoro::Task<Closing> WidgetDialogs::feedback()
{
    DialogAnswer<Closing> answer;
    auto* document = new QTextDocument;
    auto* dialog = new FeedBackDialogWidget(document);
    document->setParent(dialog);
    answer.attach(dialog, Closing::dismissed);
    QCoro::Task<Closing> answered
        = answer.wait(AppNavigation::showPlainDialog(dialog), Closing::closed);
    co_return co_await std::move(answered);
}

QCoro::Task<RouteResult> WidgetDialogs::screen(AppPage page, std::any args)
{
    QCoro::Task<RouteResult> shown = appShowDialog(PageRegistry::create(page, args), context());
    co_return co_await std::move(shown);
}

void WidgetDialogs::snackBar(QString text, std::chrono::milliseconds duration)
{
    if (QWidget* over = context()) {
        SnackBarHost::of(over).show(text, duration);
    }
}

} // namespace zorv
