#pragma once

// A cashier's hand on one widget: a click in its middle, a key, typed text, a drag, a turn of
// the mouse wheel; each runs the events it set off before it returns.

#include "shell/shell_test_support.h"

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <cstdlib>

namespace zorv::test {

inline void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    drainEvents();
}

inline void key(QWidget* target, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(target, k, modifiers);
    drainEvents();
}

inline void type(QWidget* target, const QString& text)
{
    QTest::keyClicks(target, text);
    drainEvents();
}

// Presses in the widget's middle, moves by `by` in a few steps with the button held, and lets
// go there.
inline void drag(QWidget* widget, QPoint by, int steps = 4)
{
    const QPoint from = widget->rect().center();
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    for (int i = 1; i <= steps; ++i) {
        QTest::mouseMove(widget, from + by * i / steps);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, {}, from + by);
    drainEvents();
}

// Turns the mouse wheel over the widget's middle by whole notches, one event each: positive
// away from the cashier (up), negative towards (down).
inline void roll(QWidget* widget, int notches)
{
    const QPointF at = widget->rect().center();
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent event(at, widget->mapToGlobal(at), QPoint(),
            QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
            false);
        QApplication::sendEvent(widget, &event);
    }
    drainEvents();
}

} // namespace zorv::test
