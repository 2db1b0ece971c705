/*
 * Keeps the application's route stack as a widget. Pages fill it, and overlays wrap their content
 * in a ModalOverlay. Each Route carries a Completion that the pusher's task waits on. Every push
 * appends a route, rearranges visibility and focus, emits routesChanged and returns the
 * completion's wait; every removal goes through remove(), which lets the widget go and then
 * completes the result. A single navigator registers itself in a process-wide pointer that
 * AppNavigation's static functions use, and its destruction ends every waiting route instead of
 * answering it.
 */
#include "app/navigation/app_navigator.h"

#include "app/navigation/modal_overlay.h"
#include "app/theme/app_colors.h"

#include <QApplication>
#include <QResizeEvent>

#include <stdexcept>

namespace zorv {

namespace {

AppNavigator*& activeNavigator()
{
    static AppNavigator* navigator = nullptr;
    return navigator;
}

} // namespace

AppNavigator::AppNavigator(QWidget* parent)
    : QWidget(parent)
{
    // Only one navigator may exist at a time; the destructor clears the pointer, so a new one can
    // be built once the old one is gone.
    if (activeNavigator()) {
        throw std::logic_error("AppNavigation: a navigator exists already");
    }
    activeNavigator() = this;
    setFocusPolicy(Qt::NoFocus);
}

AppNavigator::~AppNavigator()
{
    // Cleared first, so AppNavigation calls made by the coroutines that unwind below throw instead
    // of reaching this navigator.
    activeNavigator() = nullptr;
    // Whoever still waits on a route has it ended, now, while the pages are still there: the
    // waiting coroutines unwind and let go of what they hold (a screen's controller, its state),
    // and none of them goes on to work on screens about to go. The topmost route first.
    auto routes = std::move(routes_);
    // routes_ is moved out first, so anything an ending coroutine does to the stack sees it empty
    // and cannot disturb this loop.
    for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
        (*it)->result.end();
    }
}

QList<QWidget*> AppNavigator::routeWidgets() const
{
    QList<QWidget*> widgets;
    for (const auto& route : routes_) {
        widgets.append(route->content.data());
    }
    return widgets;
}

QList<QWidget*> AppNavigator::pages() const
{
    QList<QWidget*> widgets;
    for (const auto& route : routes_) {
        if (route->kind == RouteKind::page) {
            widgets.append(route->content.data());
        }
    }
    return widgets;
}

QWidget* AppNavigator::topRoute() const
{
    return routes_.empty() ? nullptr : routes_.back()->content.data();
}

QWidget* AppNavigator::topPage() const
{
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
        if ((*it)->kind == RouteKind::page) {
            return (*it)->content.data();
        }
    }
    return nullptr;
}

bool AppNavigator::hasOverlay() const
{
    return !routes_.empty() && routes_.back()->kind == RouteKind::overlay;
}

std::unique_ptr<AppNavigator::Route> AppNavigator::makePage(QWidget* page)
{
    if (!page) {
        throw std::invalid_argument("AppNavigation: no page to push");
    }
    auto route = std::make_unique<Route>();
    route->kind = RouteKind::page;
    route->content = page;
    // Reparenting makes the navigator own the page; remove() or the navigator's own destruction
    // deletes it.
    page->setParent(this);
    page->setGeometry(rect());
    page->setAutoFillBackground(true);
    return route;
}

QCoro::Task<RouteResult> AppNavigator::add(std::unique_ptr<Route> route)
{
    // Taken before the move, which leaves route empty; the returned task waits on this copy.
    auto result = route->result;
    routes_.push_back(std::move(route));
    arrange();
    emit routesChanged();
    return result.wait();
}

QCoro::Task<RouteResult> AppNavigator::push(QWidget* page)
{
    return add(makePage(page));
}

QCoro::Task<RouteResult> AppNavigator::pushReplacement(QWidget* page)
{
    auto route = makePage(page);
    // Checked before add: on an empty stack the new page simply becomes the only route and nothing
    // is replaced.
    const bool replace = !routes_.empty();
    auto task = add(std::move(route));
    if (replace) {
        // After add the new page is last, so size() - 2 is the route it replaces, and that route's
        // task gets an empty result.
        remove(routes_.size() - 2, RouteResult {});
    }
    return task;
}

QCoro::Task<RouteResult> AppNavigator::pushAndRemoveUntil(QWidget* page)
{
    auto task = add(makePage(page));
    // Removes the route just beneath the new page until only the new page remains, each with an
    // empty result. For example, with three routes plus the new one, indexes 2, 1 and 0 go in
    // turn.
    while (routes_.size() > 1) {
        remove(routes_.size() - 2, RouteResult {});
    }
    return task;
}

QCoro::Task<RouteResult> AppNavigator::showOverlay(QWidget* content, const OverlayOptions& options)
{
    if (!content) {
        throw std::invalid_argument("AppNavigation: no dialog to show");
    }
    auto route = std::make_unique<Route>();
    route->kind = RouteKind::overlay;
    route->content = content;
    // Remembered so that the focus can go back there when this overlay is popped while on top.
    route->focusBefore = window()->focusWidget();
    auto* overlay = new ModalOverlay(content, options, this);
    route->overlay = overlay;
    // The route is looked up by its overlay when the tap comes, since removals beneath it may have
    // shifted its index in the meantime.
    connect(overlay, &ModalOverlay::barrierTapped, this, [this, overlay] {
        for (std::size_t i = 0; i < routes_.size(); ++i) {
            if (routes_[i]->overlay == overlay) {
                remove(i, RouteResult {});
                return;
            }
        }
    });
    auto task = add(std::move(route));
    overlay->enter();
    overlay->takeFocus();
    return task;
}

bool AppNavigator::pop(RouteResult result)
{
    if (!canPop()) {
        return false;
    }
    remove(routes_.size() - 1, std::move(result));
    return true;
}

bool AppNavigator::popRoute(const QWidget* inside, RouteResult result)
{
    if (!canPop() || !inside) {
        return false;
    }
    // Searched from the top down, so the topmost route whose content is or contains the widget is
    // removed. A widget inside a page beneath an open dialog removes that page, not the dialog.
    for (std::size_t i = routes_.size(); i-- > 0;) {
        QWidget* content = routes_[i]->content;
        if (content && (content == inside || content->isAncestorOf(inside))) {
            remove(i, std::move(result));
            return true;
        }
    }
    return false;
}

void AppNavigator::remove(std::size_t index, RouteResult result)
{
    auto route = std::move(routes_[index]);
    routes_.erase(routes_.begin() + static_cast<std::ptrdiff_t>(index));
    // Compared after the erase: the removed route was on top when its index now equals the new
    // size. For example, with four routes, removing index 3 leaves size 3.
    const bool wasTop = index == routes_.size();
    if (route->overlay) {
        route->overlay->leave(); // deletes itself and the content once out
    } else if (route->content) {
        route->content->hide();
        // Deferred deletion lets a call that comes from the page's own event handler return before
        // the page goes.
        route->content->deleteLater();
    }
    arrange();
    if (wasTop && route->kind == RouteKind::overlay) {
        if (route->focusBefore && route->focusBefore->isVisible()) {
            route->focusBefore->setFocus(Qt::PopupFocusReason);
        }
    }
    emit routesChanged();
    // Completed last, after the stack, visibility and focus have settled and routesChanged has
    // been emitted.
    route->result.complete(std::move(result));
}

void AppNavigator::arrange()
{
    // The topmost page and every overlay above it are shown; pages beneath are hidden.
    QWidget* top = topPage();
    // aboveTop carries the visibility of the last page seen on to the overlays after it, so
    // overlays above a hidden page are hidden too.
    bool aboveTop = false;
    for (const auto& route : routes_) {
        if (route->kind == RouteKind::page) {
            aboveTop = route->content == top;
            if (route->content) {
                route->content->setGeometry(rect());
                route->content->setVisible(aboveTop);
                if (aboveTop) {
                    route->content->raise();
                }
            }
        } else if (route->overlay) {
            route->overlay->setVisible(aboveTop);
            if (aboveTop) {
                route->overlay->raise();
            }
        }
    }
    // The keyboard belongs to the topmost route: a page that comes on top takes the focus
    // unless something inside it has it.
    if (top && !hasOverlay()) {
        QWidget* focused = window()->focusWidget();
        // Focus already inside the top page is left alone; only focus held elsewhere, or no focus
        // at all, moves to the page itself.
        if (!focused || !(focused == top || top->isAncestorOf(focused))) {
            top->setFocus(Qt::OtherFocusReason);
        }
    }
}

void AppNavigator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (const auto& route : routes_) {
        if (route->kind == RouteKind::page && route->content) {
            route->content->setGeometry(rect());
        } else if (route->overlay) {
            route->overlay->setGeometry(rect());
            route->overlay->place();
        }
    }
}

AppNavigator& AppNavigation::navigator()
{
    if (!activeNavigator()) {
        throw std::logic_error("AppNavigation: the navigator does not exist yet");
    }
    return *activeNavigator();
}

bool AppNavigation::hasNavigator()
{
    return activeNavigator() != nullptr;
}

namespace {

// The navigator for an operation that takes ownership of the widget: without a navigator the
// widget is deleted before the error goes up.
AppNavigator& navigatorTaking(QWidget* widget)
{
    // Deletes the widget only when navigator() is about to throw, so the ownership the caller
    // handed over still ends in a deletion on that failure.
    if (!activeNavigator()) {
        delete widget;
    }
    return AppNavigation::navigator();
}

} // namespace

QCoro::Task<RouteResult> AppNavigation::push(QWidget* page)
{
    return navigatorTaking(page).push(page);
}

QCoro::Task<RouteResult> AppNavigation::pushReplacement(QWidget* page)
{
    return navigatorTaking(page).pushReplacement(page);
}

QCoro::Task<RouteResult> AppNavigation::pushAndRemoveUntil(QWidget* page)
{
    return navigatorTaking(page).pushAndRemoveUntil(page);
}

bool AppNavigation::pop(RouteResult result)
{
    return navigator().pop(std::move(result));
}

bool AppNavigation::popRoute(const QWidget* inside, RouteResult result)
{
    return navigator().popRoute(inside, std::move(result));
}

QCoro::Task<RouteResult> AppNavigation::showOverlay(QWidget* content, OverlayOptions options)
{
    return navigatorTaking(content).showOverlay(content, options);
}

namespace {

// The toolkit's own modal routes: a 54 % black barrier and a transition of
// their own length.
OverlayOptions toolkitRoute(
    OverlayOptions::Placement placement, std::chrono::milliseconds transition)
{
    OverlayOptions options;
    options.placement = placement;
    options.barrier = AppColors::toolkitBarrier;
    options.transition = transition;
    return options;
}

} // namespace

QCoro::Task<RouteResult> AppNavigation::showPlainDialog(QWidget* content)
{
    return showOverlay(
        content, toolkitRoute(OverlayOptions::Placement::centre, std::chrono::milliseconds(150)));
}

QCoro::Task<RouteResult> AppNavigation::showBottomSheet(QWidget* content)
{
    return showOverlay(
        content, toolkitRoute(OverlayOptions::Placement::bottom, std::chrono::milliseconds(250)));
}

QCoro::Task<RouteResult> AppNavigation::openEndDrawer(QWidget* drawer)
{
    return showOverlay(
        drawer, toolkitRoute(OverlayOptions::Placement::end, std::chrono::milliseconds(250)));
}

QCoro::Task<RouteResult> appShowDialog(QWidget* dialog, QWidget* /*context*/)
{
    return AppNavigation::showOverlay(dialog, OverlayOptions {});
}

} // namespace zorv
