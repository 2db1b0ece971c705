/*
 * Answers the Dialogs questions with widgets shown over whatever screen the Context callback
 * returns when each call is made. Each question dialog is paired with a DialogAnswer: the dialog's
 * button writes the answer, and awaitAnswer watches the widget and waits on the shown route. The
 * task's value is therefore the button's answer, the closed value, or the dismissed value.
 */
#include "features/common/presentation/dialogs/widget_dialogs.h"

#include "features/common/presentation/dialogs/dialog_answer.h"
#include "features/common/presentation/widgets/feed_back_dialog/feed_back_dialog_widget.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/snack_bar/snack_bar_host.h"
#include "features/common/presentation/widgets/yes_no_dialog/yes_no_dialog.h"

#include <QTextDocument>

namespace zorv {

WidgetDialogs::WidgetDialogs(Context context)
    : context_(std::move(context))
{ }

QWidget* WidgetDialogs::context() const
{
    // An empty Context counts as no screen, and null is passed on to the show calls as it is.
    return context_ ? context_() : nullptr;
}

namespace {

// Watches the dialog, then shows it with show() and awaits its one answer: `closed` when the
// route goes unanswered, `dismissed` when the widget is destroyed first.
template <class T, class Show>
QCoro::Task<T> awaitAnswer(
    DialogAnswer<T> answer, QWidget* dialog, Show show, T closed, T dismissed)
{
    // The widget is attached before show() is called, so it is watched from before it appears.
    answer.attach(dialog, dismissed);
    QCoro::Task<T> answered = answer.wait(show(dialog), closed);
    co_return co_await std::move(answered);
}

} // namespace

QCoro::Task<Confirmation> WidgetDialogs::confirm(QString message)
{
    DialogAnswer<Confirmation> answer;
    auto* dialog = new YesNoDialog(message, [answer] { answer.answer(Confirmation::yes); });
    // Only the yes button writes an answer. Any other way out gives no or dismissed. The screen is
    // fetched once, when confirm runs, not later when the dialog shows.
    return awaitAnswer(
        answer, dialog, [over = context()](QWidget* d) { return appShowDialog(d, over); },
        Confirmation::no, Confirmation::dismissed);
}

QCoro::Task<Acknowledgement> WidgetDialogs::info(QString message)
{
    return info(std::move(message), {});
}

QCoro::Task<Acknowledgement> WidgetDialogs::info(
    QString message, const std::function<void(QWidget*)>& prepare)
{
    DialogAnswer<Acknowledgement> answer;
    auto* dialog = new AppInfoDialog(message, [answer] { answer.answer(Acknowledgement::ok); });
    // prepare changes the built dialog before awaitAnswer shows it, so its changes are there on
    // first show. An empty prepare is skipped.
    if (prepare) {
        prepare(dialog);
    }
    return awaitAnswer(
        answer, dialog, [over = context()](QWidget* d) { return appShowDialog(d, over); },
        Acknowledgement::closed, Acknowledgement::dismissed);
}

QCoro::Task<Closing> WidgetDialogs::feedback()
{
    DialogAnswer<Closing> answer;
    auto* document = new QTextDocument;
    auto* dialog = new FeedBackDialogWidget(document);
    // The document is created without a parent and handed to the dialog once the dialog exists, so
    // the document is deleted with it.
    document->setParent(dialog);
    // Nothing here writes answer, so the task ends only with closed or dismissed. The dialog is
    // shown plainly, not over the context.
    return awaitAnswer(
        answer, dialog, &AppNavigation::showPlainDialog, Closing::closed, Closing::dismissed);
}

QCoro::Task<RouteResult> WidgetDialogs::screen(AppPage page, std::any args)
{
    // The page is built from the registry with its arguments and shown over the current context.
    // The route's result is handed back unchanged.
    QCoro::Task<RouteResult> shown = appShowDialog(PageRegistry::create(page, args), context());
    co_return co_await std::move(shown);
}

void WidgetDialogs::snackBar(QString text, std::chrono::milliseconds duration)
{
    // When no screen is left, the snack bar is dropped without a word.
    if (QWidget* over = context()) {
        SnackBarHost::of(over).show(text, duration);
    }
}

} // namespace zorv
