/*
 * Completes each call at once without showing anything: questions answer dismissed, a screen gives
 * a default RouteResult, and snack bar text is dropped.
 */
#include "features/common/presentation/dialogs/dialogs.h"

namespace zorv {

QCoro::Task<Confirmation> NoDialogs::confirm(QString)
{
    co_return Confirmation::dismissed;
}

QCoro::Task<Acknowledgement> NoDialogs::info(QString)
{
    co_return Acknowledgement::dismissed;
}

QCoro::Task<Closing> NoDialogs::feedback()
{
    co_return Closing::dismissed;
}

QCoro::Task<RouteResult> NoDialogs::screen(AppPage, std::any)
{
    co_return RouteResult {};
}

void NoDialogs::snackBar(QString, std::chrono::milliseconds) { }

} // namespace zorv
