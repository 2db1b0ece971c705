/*
 * Presents each WheelColumn to assistive technology as a spin box. installWheelColumnAccessible
 * registers wheelColumnFactory with QAccessible a single time. Qt then asks the factory for
 * objects by class name, and it builds a WheelColumnAccessible only for WheelColumn itself. The
 * interface reads the value and range from the wheel. It changes the wheel only through turnTo and
 * step, so each change from assistive technology goes through the wheel's own clamping and
 * settling animation.
 */
#include "features/common/presentation/widgets/date_wheel/wheel_column.h"

#include <QAccessibleWidget>

#include <algorithm>

namespace zorv {

namespace {

// A wheel of the date wheel as a spin box: named in the screen's language, its value the row
// it rests at as shown, and two actions that step it one row, as a notch of the mouse wheel.
class WheelColumnAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit WheelColumnAccessible(WheelColumn* wheel)
        : QAccessibleWidget(wheel, QAccessible::SpinBox)
    { }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Other interface types fall through to QAccessibleWidget, which provides the action
        // interface, so actionNames and doAction below answer those requests.
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return wheel()->name();
        case QAccessible::Value:
            // The value text is the row's label, for example a month's name rather than its
            // number.
            return wheel()->label(wheel()->value());
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QVariant currentValue() const override { return wheel()->value(); }
    void setCurrentValue(const QVariant& value) override { wheel()->turnTo(value.toInt()); }
    QVariant minimumValue() const override { return wheel()->first(); }
    // Gives the same end as the wheel's resting end. With first 1, last 12 and latest 6 this is 6.
    // If latest falls below first, it is first.
    QVariant maximumValue() const override
    {
        return std::max(wheel()->first(), std::min(wheel()->last(), wheel()->latest()));
    }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override
    {
        return {QAccessibleActionInterface::increaseAction(),
            QAccessibleActionInterface::decreaseAction()};
    }
    void doAction(const QString& action) override
    {
        // Increase means step(1), the later row, which the Down key also gives. Action names not
        // listed are ignored.
        if (action == QAccessibleActionInterface::increaseAction()) {
            wheel()->step(1);
        } else if (action == QAccessibleActionInterface::decreaseAction()) {
            wheel()->step(-1);
        }
    }
    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == QAccessibleActionInterface::increaseAction()) {
            // These match the wheel's keyPressEvent: Down steps one row later and Up one row
            // earlier.
            return {QStringLiteral("Down")};
        }
        if (action == QAccessibleActionInterface::decreaseAction()) {
            return {QStringLiteral("Up")};
        }
        return {};
    }

private:
    WheelColumn* wheel() const { return static_cast<WheelColumn*>(widget()); }
};

QAccessibleInterface* wheelColumnFactory(const QString& key, QObject* object)
{
    // Only the exact class name matches, so a widget of a class derived from WheelColumn gets
    // nullptr here.
    if (key != QLatin1String(WheelColumn::staticMetaObject.className())) {
        return nullptr;
    }
    auto* wheel = qobject_cast<WheelColumn*>(object);
    return wheel ? new WheelColumnAccessible(wheel) : nullptr;
}

} // namespace

// Installed once, by the first wheel made.
void installWheelColumnAccessible()
{
    // A function-local static is initialised only once, so each later wheel's constructor call
    // leaves the single registration in place.
    static const bool installed = [] {
        QAccessible::installFactory(&wheelColumnFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace zorv
