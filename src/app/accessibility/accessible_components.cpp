#include "app/accessibility/accessible_components.h"

#include "app/accessibility/accessible_description.h"
#include "app/accessibility/accessible_interfaces.h"
#include "app/accessibility/accessible_plain_text.h"
#include "app/accessibility/accessible_rules.h"
#include "app/navigation/modal_overlay.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QFrame>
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

// The card a widget stands in: the content of the dialog overlay it is inside (the widget itself
// included), or null outside a dialog.
QWidget* dialogCardOf(QWidget* widget)
{
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* overlay = qobject_cast<ModalOverlay*>(w->parentWidget());
            overlay && overlay->content() == w) {
            return w;
        }
    }
    return nullptr;
}

bool isDialogCard(QWidget* widget)
{
    auto* overlay = qobject_cast<ModalOverlay*>(widget->parentWidget());
    return (overlay && overlay->content() == widget) || widget->inherits("zorv::AppDialogBgWidget");
}

// The role of a widget that only holds others (a card, a row, a column): as the toolkit gives a
// plain widget or frame; none for a widget of any other kind.
std::optional<QAccessible::Role> containerRole(QWidget* widget)
{
    if (isDialogCard(widget)) {
        return QAccessible::Client;
    }
    const QMetaObject* meta = widget->metaObject();
    while (meta && qstrncmp(meta->className(), "zorv::", 6) == 0) {
        meta = meta->superClass();
    }
    if (meta == &QWidget::staticMetaObject) {
        return QAccessible::Client;
    }
    if (meta == &QFrame::staticMetaObject) {
        return QAccessible::Border;
    }
    return std::nullopt;
}

// Whether the layer shows the widget as a container of its children, which may leave out the
// text that names its dialog.
bool listsItsChildren(QWidget* widget)
{
    return !accessibleFieldOf(widget) && !qobject_cast<ModalOverlay*>(widget) && !describe(widget)
        && !accessibleRoleSetOn(widget) && containerRole(widget);
}

// The element that shows only the text a dialog is named by (the name the screen gave it, else
// its first text): the first element with a text, looked for inside the rows and columns that
// hold it beside elements of their own (a title beside the close button, a section's title
// above its list). Null when that element shows another text, or stands inside an element of
// another kind.
QWidget* namingElement(QWidget* card)
{
    const QString named = card->accessibleName().trimmed();
    QWidget* level = card;
    while (level) {
        QWidget* inner = nullptr;
        for (QWidget* w : level->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->isWindow()) {
                continue;
            }
            const QStringList texts = textsOfElement(w);
            if (texts.isEmpty()) {
                continue;
            }
            if (texts.size() == 1 && !holdsElementThatReacts(w)) {
                return named.isEmpty() || texts.first() == named ? w : nullptr;
            }
            inner = listsItsChildren(w) ? w : nullptr;
            break;
        }
        level = inner;
    }
    return nullptr;
}

// A card, a row or a column. Inside a dialog named by its first text, the element that shows
// only that text is left out of its container's children: the dialog's name already says it,
// and a screen reader would read it twice (the dialog's name, then the text inside), wherever
// in the dialog the text stands.
class ContainerAccessible : public QAccessibleWidget {
public:
    ContainerAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    { }

    // The card shown as a dialog leaves its name to the dialog, which says it already.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            auto* overlay = qobject_cast<ModalOverlay*>(widget()->parentWidget());
            if (overlay && overlay->content() == widget()) {
                return {};
            }
        }
        return QAccessibleWidget::text(t);
    }

    int childCount() const override
    {
        const int all = QAccessibleWidget::childCount();
        return leftOutAt() >= 0 ? all - 1 : all;
    }
    QAccessibleInterface* child(int index) const override
    {
        const int left = leftOutAt();
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        return QAccessibleWidget::child(left >= 0 && index >= left ? index + 1 : index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int index = QAccessibleWidget::indexOfChild(child);
        const int left = leftOutAt();
        if (index < 0 || left < 0 || index < left) {
            return index;
        }
        return index == left ? -1 : index - 1;
    }

private:
    // Where the left-out child stands among the toolkit's children; -1 for none.
    int leftOutAt() const
    {
        QWidget* card = dialogCardOf(widget());
        QWidget* naming = card ? namingElement(card) : nullptr;
        if (!naming || naming->parentWidget() != widget()) {
            return -1;
        }
        return QAccessibleWidget::indexOfChild(QAccessible::queryAccessibleInterface(naming));
    }
};

// A picture that only decorates: nothing to press; named by what it stands for, where the
// screen names it.
class DecorationAccessible : public QAccessibleWidget {
public:
    explicit DecorationAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Graphic)
    { }
    QString text(QAccessible::Text t) const override
    {
        const AccessibleRules* rules = accessibleRulesOf(widget());
        if (t == QAccessible::Name && rules && rules->name) {
            return rules->name();
        }
        return QAccessibleWidget::text(t);
    }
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
    // The card of every dialog, and every row and column: whether a dialog holds them, and
    // which child names it, is asked afresh each time, as they may be asked for before it shows.
    if (const std::optional<QAccessible::Role> role = containerRole(widget)) {
        return new ContainerAccessible(widget, *role);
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
