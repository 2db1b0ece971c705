#pragma once

#include <qcoro/qcorotask.h>

#include <QColor>

#include <any>
#include <chrono>
#include <optional>

class QWidget;

namespace zorv {

class AppNavigator;

// What a route was popped with; empty when it was popped without a value or removed.
using RouteResult = std::any;

template <class T> std::optional<T> resultAs(const RouteResult& result)
{
    if (const T* value = std::any_cast<T>(&result)) {
        return *value;
    }
    return std::nullopt;
}

// How an overlay route (a dialog, a sheet, the drawer) sits over the routes beneath.
struct OverlayOptions {
    enum class Placement {
        centre, // at its size hint, in the middle
        bottom, // full width at the bottom, at its height hint
        end, // full height at the right edge, at its width hint (the end drawer)
    };
    Placement placement = Placement::centre;
    QColor barrier {0, 0, 0, 181}; // black at 71 %
    std::chrono::milliseconds transition {100};
    bool barrierDismissible = true; // a tap on the barrier pops the route with no result
};

// The one application-wide navigator: a stack of routes (pages and, above them, dialogs, sheets
// and the drawer) inside the main window, reached from anywhere. Every operation needs the
// AppNavigator of the application frame and throws std::logic_error before it exists.
//
// The push and show operations take ownership of the widget (deleting it when they fail),
// show it at once and return a task that completes with the route's pop result (empty when it
// was removed without one). The result arrives from the event loop after the route has left
// the stack. A dropped task is fine: the push still happens. Routes still on the stack when the
// navigator goes (the window closed) are ended: their tasks throw WaitEnded.
class AppNavigation {
public:
    static AppNavigator& navigator();
    static bool hasNavigator();

    // Puts the page on top of the stack.
    static QCoro::Task<RouteResult> push(QWidget* page);
    // Puts the page in place of the topmost route, which is removed with no result.
    static QCoro::Task<RouteResult> pushReplacement(QWidget* page);
    // Puts the page on top and removes every other route, pages and dialogs alike.
    static QCoro::Task<RouteResult> pushAndRemoveUntil(QWidget* page);
    // Removes the topmost route, handing it the result, when more than one route is on the
    // stack (dialogs count); otherwise does nothing. Returns whether it popped.
    static bool pop(RouteResult result = {});
    // Removes the route that holds the widget (a dialog closing itself, wherever it sits on the
    // stack), handing it the result; the last route of the stack is never removed. Returns
    // whether a route was removed.
    static bool popRoute(const QWidget* inside, RouteResult result = {});

    // Shows the widget as an overlay route above the topmost route.
    static QCoro::Task<RouteResult> showOverlay(QWidget* content, OverlayOptions options);
    // The toolkit's plain modal dialog (black at 54 %, 150 ms) and modal bottom sheet.
    static QCoro::Task<RouteResult> showPlainDialog(QWidget* content);
    static QCoro::Task<RouteResult> showBottomSheet(QWidget* content);
    // Slides the drawer in at the right edge; pop() closes it.
    static QCoro::Task<RouteResult> openEndDrawer(QWidget* drawer);
};

// Shows the widget unchanged as a modal dialog, centred at its size hint over a barrier of
// black at 71 % (100 ms in and out); a tap on the barrier closes it with no result. The dialog
// takes the keyboard focus and Tab stays inside it. It closes itself with
// AppNavigation::popRoute(this, result) (or pop(result) when it is on top). The context is the
// screen it is shown over; any widget of the window will do, and it may be null.
QCoro::Task<RouteResult> appShowDialog(QWidget* dialog, QWidget* context = nullptr);

} // namespace zorv
