#pragma once

// A cashier's hand on one widget: a click in its middle, a key, typed text; each runs the
// events it set off before it returns.

#include "shell/shell_test_support.h"

#include <QString>
#include <QTest>
#include <QWidget>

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

} // namespace zorv::test
