#pragma once

#include <functional>

class QWidget;

namespace zorv {

// Runs onLeave once the route that holds the widget has left the navigator's stack (popped,
// replaced or removed), which may be well before the widget is deleted: a dialog fades out
// first. A screen closes its controller there, so a run ends with its route.
void whenRouteLeaves(QWidget* widget, std::function<void()> onLeave);

} // namespace zorv
