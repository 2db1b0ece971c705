#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <optional>

class QAbstractScrollArea;
class QVariantAnimation;

namespace zorv {

// The order list's scroll position, owned by the sell page: the page attaches its list and
// asks for an animated move.
class OrderListScrollController : public QObject {
    Q_OBJECT
public:
    explicit OrderListScrollController(QObject* parent = nullptr);

    // The list whose vertical position moves; it may go before this object.
    void attach(QAbstractScrollArea* list);

    // Moves the list's vertical position to the offset (logical pixels, clamped by the list)
    // over the duration; a move already running is replaced.
    void animateTo(
        int offset, std::chrono::milliseconds duration, QEasingCurve curve = QEasingCurve::Linear);
    // The offset of the last move asked for, none before the first.
    std::optional<int> lastTarget() const { return lastTarget_; }

private:
    QPointer<QAbstractScrollArea> list_;
    QPointer<QVariantAnimation> animation_;
    std::optional<int> lastTarget_;
};

} // namespace zorv
