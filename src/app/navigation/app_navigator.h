#pragma once

#include "app/async/completion.h"
#include "app/navigation/app_navigation.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace zorv {

class ModalOverlay;

// The widget that holds the route stack, filling the main window's content. The application
// frame makes one; while it lives AppNavigation works on it. Pages fill it and only the
// topmost page is shown; overlays lie above the topmost page, each over a barrier.
class AppNavigator : public QWidget {
    Q_OBJECT

public:
    explicit AppNavigator(QWidget* parent = nullptr);
    ~AppNavigator() override;

    enum class RouteKind { page, overlay };

    // The number of routes, pages and overlays.
    int routeCount() const { return static_cast<int>(routes_.size()); }
    // The widgets the routes were pushed with, bottom first.
    QList<QWidget*> routeWidgets() const;
    QList<QWidget*> pages() const;
    // The widget of the topmost route, null when the stack is empty.
    QWidget* topRoute() const;
    QWidget* topPage() const;
    bool hasOverlay() const;
    bool canPop() const { return routes_.size() > 1; }

    QCoro::Task<RouteResult> push(QWidget* page);
    QCoro::Task<RouteResult> pushReplacement(QWidget* page);
    QCoro::Task<RouteResult> pushAndRemoveUntil(QWidget* page);
    QCoro::Task<RouteResult> showOverlay(QWidget* content, const OverlayOptions& options);
    bool pop(RouteResult result);
    bool popRoute(const QWidget* inside, RouteResult result);

signals:
    // The stack changed (a route was added or removed).
    void routesChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Route {
        RouteKind kind;
        QPointer<QWidget> content;
        QPointer<ModalOverlay> overlay; // overlays only
        Completion<RouteResult> result;
        QPointer<QWidget> focusBefore; // where the focus was when an overlay opened
    };

    QCoro::Task<RouteResult> add(std::unique_ptr<Route> route);
    std::unique_ptr<Route> makePage(QWidget* page);
    // Takes the route off the stack, completes it and lets its widget go.
    void remove(std::size_t index, RouteResult result);
    void arrange();

    std::vector<std::unique_ptr<Route>> routes_;
};

} // namespace zorv
