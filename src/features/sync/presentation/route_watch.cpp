/*
 * Runs onLeave once a widget's route has left the navigator's stack after having been on it. Each
 * routesChanged signal rescans the route widgets for the widget or an ancestor of it. The
 * connection is torn down before onLeave runs, so onLeave fires at most once.
 */
#include "features/sync/presentation/route_watch.h"

#include "app/navigation/app_navigation.h"
#include "app/navigation/app_navigator.h"

#include <QWidget>

#include <memory>

namespace zorv {

void whenRouteLeaves(QWidget* widget, std::function<void()> onLeave)
{
    // Without a navigator nothing is connected and onLeave never runs.
    if (!AppNavigation::hasNavigator()) {
        return;
    }
    AppNavigator& navigator = AppNavigation::navigator();
    auto seen = std::make_shared<bool>(false);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&navigator, &AppNavigator::routesChanged, widget,
        [widget, &navigator, seen, connection, onLeave = std::move(onLeave)] {
            bool onStack = false;
            for (QWidget* route : navigator.routeWidgets()) {
                if (route == widget || route->isAncestorOf(widget)) {
                    onStack = true;
                    break;
                }
            }
            // A widget not yet found on the stack has not armed the watch, so a change before its
            // route is pushed does not count as leaving.
            if (onStack) {
                *seen = true;
            } else if (*seen) {
                QObject::disconnect(*connection);
                onLeave();
            }
        });
}

} // namespace zorv
