#include "app/accessibility/accessible_components.h"

#include "app/accessibility/accessible_description.h"
#include "app/accessibility/accessible_interfaces.h"
#include "app/accessibility/accessible_plain_text.h"
#include "app/accessibility/accessible_rules.h"
#include "app/navigation/modal_overlay.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <optional>

namespace zorv {

namespace {

// The first text a widget shows, outside its elements that react to taps; else the hint of
// its first text field.
QString firstText(const QWidget* widget)
{
    const QStringList texts = shownTexts(widget);
    if (!texts.isEmpty()) {
        return texts.first();
    }
    for (const auto* field : widget->findChildren<QLineEdit*>()) {
        if (!field->placeholderText().isEmpty()) {
            return field->placeholderText();
        }
    }
    for (const auto* field : widget->findChildren<QPlainTextEdit*>()) {
        if (!field->placeholderText().isEmpty()) {
            return field->placeholderText();
        }
    }
    return {};
}

// The component's own description with what the screen's rules for it say; null for what
// neither covers.
std::optional<AccessibleDescription> describe(QWidget* widget)
{
    std::optional<AccessibleDescription> d = accessibleComponents().describe(widget);
    const AccessibleRules* rules = accessibleRulesOf(widget);
    if (!rules) {
        return d;
    }
    if (!d) {
        if (!rules->role) {
            return std::nullopt;
        }
        d = AccessibleDescription {};
    }
    if (rules->role) {
        d->role = *rules->role;
    }
    if (rules->name) {
        d->name = rules->name();
        d->nameRuled = true;
    }
    if (rules->value) {
        d->value = rules->value();
        d->hasValue = true;
    }
    if (rules->description) {
        d->description = rules->description();
    }
    if (rules->checked) {
        d->checkable = true;
        d->checked = rules->checked();
    }
    if (rules->selected) {
        d->selectable = true;
        d->selected = rules->selected();
    }
    if (rules->expanded) {
        d->expandable = true;
        d->expanded = rules->expanded();
    }
    if (rules->current) {
        d->current = rules->current;
        d->minimum = rules->minimum;
        d->maximum = rules->maximum;
    }
    return d;
}

// A shared component that paints itself or reacts to taps.
class ComponentAccessible : public QAccessibleWidget,
                            public QAccessibleValueInterface,
                            public accessibility::PlainTextInterface {
public:
    explicit ComponentAccessible(QWidget* widget)
        : QAccessibleWidget(widget)
    { }

    ~ComponentAccessible() override
    {
        if (choiceList_) {
            QAccessible::deleteAccessibleInterface(choiceList_);
        }
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface && now().current) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        if (type == QAccessible::TextInterface && now().hasValue) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override
    {
        const AccessibleDescription d = now();
        return d.current ? QVariant(d.current()) : QVariant();
    }
    void setCurrentValue(const QVariant&) override { } // it follows the program, not the reader
    QVariant maximumValue() const override { return now().maximum; }
    QVariant minimumValue() const override { return now().minimum; }
    QVariant minimumStepSize() const override { return {}; }

    // The text interface: its value.
    QString plainText() const override { return now().value; }

    QAccessible::Role role() const override
    {
        const AccessibleDescription d = now();
        const std::optional<QAccessible::Role> set = accessibleRoleSetOn(widget());
        if (set && !d.weighsSetRole) {
            return *set;
        }
        return d.role;
    }

    QString text(QAccessible::Text t) const override
    {
        const AccessibleDescription d = now();
        switch (t) {
        case QAccessible::Name:
            return d.nameRuled || widget()->accessibleName().isEmpty() ? d.name
                                                                       : widget()->accessibleName();
        case QAccessible::Value:
            return d.value;
        case QAccessible::Description:
            return widget()->accessibleDescription().isEmpty() ? d.description
                                                               : widget()->accessibleDescription();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const AccessibleDescription d = now();
        s.disabled = s.disabled || d.disabled;
        s.checkable = d.checkable;
        s.checked = d.checked;
        s.selectable = d.selectable;
        s.selected = d.selectable && d.selected;
        s.busy = d.busy;
        s.expandable = d.expandable;
        s.expanded = d.expandable && d.expanded;
        s.collapsed = d.expandable && !d.expanded;
        return s;
    }

    // A chooser's one child is its list of choices.
    int childCount() const override
    {
        if (choosesFromList()) {
            return 1;
        }
        return now().hideChildren ? 0 : QAccessibleWidget::childCount();
    }
    QAccessibleInterface* child(int index) const override
    {
        if (choosesFromList()) {
            return index == 0 ? choiceList() : nullptr;
        }
        return now().hideChildren ? nullptr : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (choosesFromList()) {
            return child && child == choiceList() ? 0 : -1;
        }
        return now().hideChildren ? -1 : QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (choosesFromList()) {
            QAccessibleInterface* list = choiceList();
            return list->rect().contains(x, y) ? list : nullptr;
        }
        return QAccessibleWidget::childAt(x, y);
    }

    QStringList actionNames() const override
    {
        const AccessibleDescription d = now();
        QStringList names;
        if (d.press) {
            names << QAccessibleActionInterface::pressAction();
        }
        if (d.longPress) {
            names << QString::fromLatin1(kLongPressAction);
        }
        return names + QAccessibleWidget::actionNames();
    }

    QString localizedActionDescription(const QString& action) const override
    {
        if (action == QAccessibleActionInterface::pressAction() && !now().pressHint.isEmpty()) {
            return now().pressHint;
        }
        return QAccessibleWidget::localizedActionDescription(action);
    }

    void doAction(const QString& action) override
    {
        const AccessibleDescription d = now();
        if (action == QAccessibleActionInterface::pressAction() && d.press) {
            if (!d.disabled) {
                d.press(); // it may destroy the widget
            }
            return;
        }
        if (action == QLatin1String(kLongPressAction) && d.longPress) {
            if (!d.disabled) {
                d.longPress();
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    AccessibleDescription now() const
    {
        return describe(widget()).value_or(AccessibleDescription {});
    }

    bool choosesFromList() const
    {
        const AccessibleRules* rules = accessibleRulesOf(widget());
        return rules && rules->choices;
    }

    // Made when first asked for, and kept with this interface.
    QAccessibleInterface* choiceList() const
    {
        if (!choiceList_) {
            choiceList_ = QAccessible::registerAccessibleInterface(
                accessibility::choiceListInterface(widget()));
        }
        return QAccessible::accessibleInterface(choiceList_);
    }

    mutable QAccessible::Id choiceList_ = 0;
};

// A route of the navigator's overlays: a dialog over its barrier, named by its title.
class DialogAccessible : public QAccessibleWidget {
public:
    explicit DialogAccessible(ModalOverlay* overlay)
        : QAccessibleWidget(overlay, QAccessible::Dialog)
    { }

    QString text(QAccessible::Text t) const override
    {
        auto* overlay = static_cast<ModalOverlay*>(widget());
        QWidget* content = overlay->content();
        switch (t) {
        case QAccessible::Name:
            if (!content) {
                return {};
            }
            return content->accessibleName().isEmpty() ? firstText(content)
                                                       : content->accessibleName();
        case QAccessible::Description:
            return content ? content->accessibleDescription() : QString();
        case QAccessible::Help:
            // What a tap on the barrier does, where it does something.
            return overlay->options().barrierDismissible ? overlay->accessibleName() : QString();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.modal = true;
        return s;
    }

    // The barrier is the overlay itself: it offers nothing to press.
    QStringList actionNames() const override { return {}; }
    void doAction(const QString&) override { }
};

// The card of a dialog named by its first text. The element that shows only that text is left
// out of the card's children: the dialog's name already says it, and a screen reader would
// read it twice (the dialog's name, then the text inside).
class DialogCardAccessible : public QAccessibleWidget {
public:
    explicit DialogCardAccessible(QWidget* card)
        : QAccessibleWidget(card, QAccessible::Client)
    { }

    int childCount() const override { return static_cast<int>(children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> list = children();
        return index >= 0 && index < list.size()
            ? QAccessible::queryAccessibleInterface(list[index])
            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || !child->object()) {
            return -1;
        }
        return static_cast<int>(children().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    // The card's children as the accessibility layer sees them, without the one that names the
    // dialog.
    QList<QWidget*> children() const
    {
        const QList<QWidget*> all = QAccessibleWidget::widget()->findChildren<QWidget*>(
            QString(), Qt::FindDirectChildrenOnly);
        QList<QWidget*> list;
        for (QWidget* w : all) {
            if (!w->isWindow()) {
                list << w;
            }
        }
        auto* overlay = qobject_cast<ModalOverlay*>(widget()->parentWidget());
        if (!overlay || overlay->content() != widget() || !widget()->accessibleName().isEmpty()) {
            return list; // not shown as a dialog, or named by the screen
        }
        for (QWidget* w : list) {
            const QStringList texts = textsOfElement(w);
            if (texts.isEmpty()) {
                continue;
            }
            if (texts.size() == 1 && !holdsElementThatReacts(w)) {
                list.removeOne(w);
            }
            break;
        }
        return list;
    }
};

// A picture that only decorates: nothing to press.
class DecorationAccessible : public QAccessibleWidget {
public:
    explicit DecorationAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Graphic)
    { }
    QStringList actionNames() const override { return {}; }
    void doAction(const QString&) override { }
};

// A widget some component gave a role of its own (the tooltip's bubble).
class RoledAccessible : public QAccessibleWidget {
public:
    RoledAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    { }
};

QAccessibleInterface* componentFactory(const QString& key, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) {
        return nullptr;
    }
    // Only the most derived class is answered here; the keys of its base classes come after
    // it and would find the same widget again.
    if (key != QString::fromLatin1(object->metaObject()->className())) {
        return nullptr;
    }
    if (auto* overlay = qobject_cast<ModalOverlay*>(widget)) {
        return new DialogAccessible(overlay);
    }
    if (accessibleFieldOf(widget)) {
        return accessibility::fieldInterface(widget);
    }
    if (auto* list = qobject_cast<QListView*>(widget)) {
        return accessibility::listInterface(list);
    }
    if (auto* icon = qobject_cast<QToolButton*>(widget); icon
        && qobject_cast<QLineEdit*>(widget->parentWidget()) && icon->defaultAction()
        && icon->defaultAction()->text().isEmpty()) {
        // The picture at either end of a text field that stands for nothing one could do.
        return new DecorationAccessible(widget);
    }
    if (describe(widget)) {
        return new ComponentAccessible(widget);
    }
    if (const std::optional<QAccessible::Role> role = accessibleRoleSetOn(widget)) {
        return new RoledAccessible(widget, *role);
    }
    // The card of every dialog; it may be asked for before it is shown in its overlay.
    if (auto* overlay = qobject_cast<ModalOverlay*>(widget->parentWidget());
        (overlay && overlay->content() == widget) || widget->inherits("zorv::AppDialogBgWidget")) {
        return new DialogCardAccessible(widget);
    }
    return nullptr;
}

} // namespace

void installAccessibleComponents()
{
    static const bool installed = [] {
        registerSharedComponents(accessibleComponents());
        QAccessible::installFactory(&componentFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace zorv
