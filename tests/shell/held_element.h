#pragma once

// An element as a screen reader holds it: the widget and the id of its accessible interface.
// A screen that rebuilds the element hands the reader a dead object; one that updates it in
// place keeps both.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QPointer>
#include <QWidget>

#include <string>

namespace zorv::test {

struct HeldElement {
    QPointer<QWidget> object;
    QAccessible::Id id = 0;
    std::string what;
};

inline HeldElement holdElement(QWidget* widget, std::string what)
{
    EXPECT_NE(widget, nullptr) << what;
    QAccessibleInterface* iface = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return HeldElement {widget, iface ? QAccessible::uniqueId(iface) : 0, std::move(what)};
}

// The same object, answering with the same interface, which the layer still finds by its id.
inline void expectStillHeld(const HeldElement& held, const std::string& when)
{
    ASSERT_FALSE(held.object.isNull()) << held.what << " died " << when;
    QAccessibleInterface* now = QAccessible::queryAccessibleInterface(held.object);
    EXPECT_EQ(QAccessible::uniqueId(now), held.id)
        << held.what << " has another interface " << when;
    EXPECT_EQ(QAccessible::accessibleInterface(held.id), now) << held.what << " " << when;
}

// A press through the accessibility layer, as a screen reader's user makes it.
inline void pressThroughTheLayer(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->actionInterface(), nullptr);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace zorv::test
