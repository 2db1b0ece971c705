#include "app/accessibility/accessible_components.h"

#include "app/accessibility/accessible_interfaces.h"
#include "app/accessibility/accessible_rules.h"
#include "app/navigation/modal_overlay.h"
#include "features/common/presentation/widgets/app_attached_overlay_widget.h"
#include "features/common/presentation/widgets/app_check_box.h"
#include "features/common/presentation/widgets/app_custom_expansion_tile.h"
#include "features/common/presentation/widgets/app_radio.h"
#include "features/common/presentation/widgets/badge_circle_widget.h"
#include "features/common/presentation/widgets/buttons/app_add_new_button.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_dialog_back_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/buttons/app_secondary_button.h"
#include "features/common/presentation/widgets/buttons/cancel_button.h"
#include "features/common/presentation/widgets/mandatory_titled_frame.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/drawer/presentation/widgets/drawer_list_tile.h"
#include "features/virtual_keyboard/presentation/widgets/macbook_key.h"
#include "l10n/app_localizations.h"

#include <QAbstractButton>
#include <QAction>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>

namespace zorv {

namespace {

constexpr char kRoleProperty[] = "zorvAccessibleRole";

// What the accessibility layer is told about one element, worked out afresh on every question
// so that it follows the element's current state and the current language.
struct Description {
    QAccessible::Role role = QAccessible::Client;
    QString name;
    QString value;
    QString description;
    QString pressHint;
    bool disabled = false;
    bool checkable = false;
    bool checked = false;
    bool selectable = false;
    bool selected = false;
    bool busy = false;
    bool expandable = false;
    bool expanded = false;
    // Inner texts repeat the name; inner elements that react on their own stay visible.
    bool hideChildren = true;
    // The name comes from the element's rules and wins over its accessible name.
    bool nameRuled = false;
    std::function<void()> press;
    std::function<void()> longPress;
    std::function<double()> current;
    double minimum = 0;
    double maximum = 0;
};

bool isShown(const QWidget* widget) { return widget && !widget->isHidden(); }

bool reactsToTaps(const QObject* object)
{
    return qobject_cast<const AppScaleTransition*>(object) || qobject_cast<const AppButton*>(object)
           || qobject_cast<const AppSecondaryButton*>(object) || qobject_cast<const MacbookKey*>(object)
           || qobject_cast<const QAbstractButton*>(object) || qobject_cast<const QLineEdit*>(object)
           || qobject_cast<const QTextEdit*>(object) || qobject_cast<const QPlainTextEdit*>(object);
}

bool holdsElementThatReacts(const QWidget* widget)
{
    const auto children = widget->findChildren<QWidget*>();
    return std::any_of(children.begin(), children.end(), [](const QWidget* w) { return reactsToTaps(w); });
}

// The texts a widget shows, in the order of its children, joined by blanks; texts inside
// another element that reacts to taps belong to that element.
void collectTexts(const QWidget* widget, QStringList& texts, bool outermost = true)
{
    if (!outermost && (!isShown(widget) || reactsToTaps(widget))) {
        return;
    }
    if (!outermost) {
        // A painted piece that says what it shows.
        const AccessibleRules* rules = accessibleRulesOf(widget);
        const QString named = rules && rules->name ? rules->name() : widget->accessibleName();
        if (!named.trimmed().isEmpty()) {
            texts << named.trimmed();
            return;
        }
    }
    if (const auto* text = qobject_cast<const AppBaseText*>(widget)) {
        if (!text->text().trimmed().isEmpty()) {
            texts << text->text().trimmed();
        }
        return;
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const QString shown = label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())
                                  ? QString()
                                  : label->text().trimmed();
        if (!shown.isEmpty()) {
            texts << shown;
        }
        return;
    }
    for (const QObject* child : widget->children()) {
        if (const auto* w = qobject_cast<const QWidget*>(child)) {
            collectTexts(w, texts, false);
        }
    }
}

QString shownText(const QWidget* widget)
{
    QStringList texts;
    collectTexts(widget, texts);
    return texts.join(QLatin1Char(' '));
}

// The first text a widget shows, outside its elements that react to taps; else the hint of
// its first text field.
QString firstText(const QWidget* widget)
{
    QStringList texts;
    collectTexts(widget, texts);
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

template <typename T>
T* ancestorOf(const QWidget* widget)
{
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* found = qobject_cast<T*>(w)) {
            return found;
        }
    }
    return nullptr;
}

// The name of a button that shows only a picture: what it does.
QString iconOnlyName(const AppScaleTransition* tap)
{
    if (qobject_cast<const CancelButton*>(tap)) {
        return AppLocalizations::text(QStringLiteral("Yopish"), QStringLiteral("Закрыть"));
    }
    if (qobject_cast<const AppAddNewButton*>(tap)) {
        return AppLocalizations::text(QStringLiteral("Qo'shish"), QStringLiteral("Добавить"));
    }
    if (qobject_cast<const AppDialogBackButton*>(tap->parentWidget())) {
        return AppLocalizations::text(QStringLiteral("Orqaga"), QStringLiteral("Назад"));
    }
    return {};
}

Description describeButton(AppButton* button)
{
    const AppButtonParams& p = button->params();
    Description d;
    d.role = QAccessible::PushButton;
    d.name = button->accessibleName().isEmpty() ? p.label : button->accessibleName();
    d.busy = p.loading;
    d.disabled = p.disabled || p.loading;
    d.press = [tap = QPointer<AppTap>(button->tap())] {
        if (tap) {
            tap->tap();
        }
    };
    return d;
}

Description describeTap(AppScaleTransition* tap)
{
    if (auto* button = qobject_cast<AppButton*>(tap->parentWidget())) {
        return describeButton(button);
    }
    Description d;
    d.role = QAccessible::PushButton;
    d.disabled = !tap->isEnabled()
                 || !(tap->hasTapAction() || tap->hasDoubleTapAction() || tap->hasLongPressAction());
    d.press = [t = QPointer<AppScaleTransition>(tap)] {
        if (t) {
            t->tap();
        }
    };
    if (tap->hasLongPressAction()) {
        d.longPress = [t = QPointer<AppScaleTransition>(tap)] {
            if (t) {
                t->longPress();
            }
        };
    }
    d.hideChildren = !holdsElementThatReacts(tap);

    if (auto* tile = qobject_cast<AppRadioTileBase*>(tap->parentWidget()); tile && tile->tap() == tap) {
        d.role = QAccessible::RadioButton;
        d.name = tile->label();
        d.checkable = true;
        d.checked = tile->radio()->isSelected();
    } else if (auto* expansion = ancestorOf<AppCustomExpansionTile>(tap); expansion && expansion->tap() == tap) {
        d.name = shownText(expansion->header());
        d.expandable = true;
        d.expanded = expansion->isExpanded();
        d.pressHint = expansion->tapHint();
        d.hideChildren = false;
    } else if (auto* field = qobject_cast<AttachedOverlayBase*>(tap->parentWidget());
               field && field->frame() == tap) {
        d.role = QAccessible::ComboBox;
        d.name = field->shownText();
        d.expandable = true;
        d.expanded = field->isOpen();
    } else if (auto* frame = qobject_cast<MandatoryTitledFrame*>(tap->parentWidget());
               frame && frame->tap() == tap) {
        d.name = frame->title();
        d.value = shownText(tap);
    } else if (auto* entry = qobject_cast<DrawerListTile*>(tap)) {
        d.role = QAccessible::ListItem;
        d.name = entry->item().title;
    } else if (auto* check = qobject_cast<AppCheckListTile*>(tap->child())) {
        d.role = QAccessible::CheckBox;
        d.name = check->title();
        d.checkable = true;
        d.checked = check->isChecked();
    }
    if (d.name.isEmpty()) {
        d.name = shownText(tap);
    }
    if (d.name.isEmpty()) {
        d.name = iconOnlyName(tap);
    }

    const QVariant role = tap->property(kRoleProperty);
    if (role.isValid()) {
        d.role = static_cast<QAccessible::Role>(role.toInt());
    }
    if (d.role == QAccessible::ListItem) {
        // A list of choices marks the current one with a ticked check box.
        if (auto* check = tap->findChild<AppCheckListTile*>()) {
            d.selectable = true;
            d.selected = check->isChecked();
            d.checked = false;
            d.checkable = false;
        }
    }
    return d;
}

QString keyName(MacbookKey* key)
{
    QString text;
    if (auto* label = qobject_cast<QLabel*>(key->label())) {
        text = label->text();
    } else if (key->label()) {
        text = shownText(key->label());
    }
    if (text == QStringLiteral(" ")) {
        return AppLocalizations::text(QStringLiteral("Probel"), QStringLiteral("Пробел"));
    }
    return text;
}

// Null for what the shared components do not cover.
std::optional<Description> describeComponent(QWidget* widget)
{
    if (auto* button = qobject_cast<AppButton*>(widget)) {
        return describeButton(button);
    }
    if (auto* tap = qobject_cast<AppScaleTransition*>(widget)) {
        return describeTap(tap);
    }
    if (auto* button = qobject_cast<AppSecondaryButton*>(widget)) {
        Description d;
        d.role = QAccessible::PushButton;
        d.name = button->label();
        d.disabled = !button->isActive();
        d.press = [b = QPointer<AppSecondaryButton>(button)] {
            if (b) {
                b->press();
            }
        };
        return d;
    }
    if (auto* key = qobject_cast<MacbookKey*>(widget)) {
        Description d;
        d.role = QAccessible::PushButton;
        d.name = keyName(key);
        d.press = [k = QPointer<MacbookKey>(key)] {
            if (k) {
                k->press();
            }
        };
        return d;
    }
    if (auto* tile = qobject_cast<AppRadioTileBase*>(widget); tile && !tile->tap()) {
        Description d;
        d.role = QAccessible::RadioButton;
        d.name = tile->label();
        d.checkable = true;
        d.checked = tile->radio()->isSelected();
        d.disabled = true; // without a change action it does not react
        return d;
    }
    if (auto* check = qobject_cast<AppCheckListTile*>(widget)) {
        Description d;
        d.role = QAccessible::CheckBox;
        d.name = check->title();
        d.checkable = true;
        d.checked = check->isChecked();
        return d;
    }
    if (auto* box = qobject_cast<AppCheckBox*>(widget)) {
        Description d;
        d.role = QAccessible::CheckBox;
        d.checkable = true;
        d.checked = box->isChecked();
        return d;
    }
    if (auto* radio = qobject_cast<AppRadio*>(widget)) {
        Description d;
        d.role = QAccessible::RadioButton;
        d.checkable = true;
        d.checked = radio->isSelected();
        return d;
    }
    if (auto* text = qobject_cast<AppBaseText*>(widget)) {
        Description d;
        d.role = QAccessible::StaticText;
        d.name = text->text();
        return d;
    }
    if (auto* badge = qobject_cast<BadgeCircleWidget*>(widget)) {
        Description d;
        d.role = QAccessible::StaticText;
        d.name = QString::number(badge->number());
        return d;
    }
    return std::nullopt;
}

// The component's own description with what the screen's rules for it say; null for what
// neither covers.
std::optional<Description> describe(QWidget* widget)
{
    std::optional<Description> d = describeComponent(widget);
    const AccessibleRules* rules = accessibleRulesOf(widget);
    if (!rules) {
        return d;
    }
    if (!d) {
        if (!rules->role) {
            return std::nullopt;
        }
        d = Description{};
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
class ComponentAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ComponentAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface && now().current) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override
    {
        const Description d = now();
        return d.current ? QVariant(d.current()) : QVariant();
    }
    void setCurrentValue(const QVariant&) override {} // it follows the program, not the reader
    QVariant maximumValue() const override { return now().maximum; }
    QVariant minimumValue() const override { return now().minimum; }
    QVariant minimumStepSize() const override { return {}; }

    QAccessible::Role role() const override
    {
        const QVariant role = widget()->property(kRoleProperty);
        if (role.isValid() && !qobject_cast<AppScaleTransition*>(widget())) {
            return static_cast<QAccessible::Role>(role.toInt());
        }
        return now().role;
    }

    QString text(QAccessible::Text t) const override
    {
        const Description d = now();
        switch (t) {
        case QAccessible::Name:
            return d.nameRuled || widget()->accessibleName().isEmpty() ? d.name : widget()->accessibleName();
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
        const Description d = now();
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

    int childCount() const override { return now().hideChildren ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        return now().hideChildren ? nullptr : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return now().hideChildren ? -1 : QAccessibleWidget::indexOfChild(child);
    }

    QStringList actionNames() const override
    {
        const Description d = now();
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
        const Description d = now();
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
    Description now() const { return describe(widget()).value_or(Description{}); }
};

// A route of the navigator's overlays: a dialog over its barrier, named by its title.
class DialogAccessible : public QAccessibleWidget {
public:
    explicit DialogAccessible(ModalOverlay* overlay) : QAccessibleWidget(overlay, QAccessible::Dialog) {}

    QString text(QAccessible::Text t) const override
    {
        auto* overlay = static_cast<ModalOverlay*>(widget());
        QWidget* content = overlay->content();
        switch (t) {
        case QAccessible::Name:
            if (!content) {
                return {};
            }
            return content->accessibleName().isEmpty() ? firstText(content) : content->accessibleName();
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
    void doAction(const QString&) override {}
};

// A picture that only decorates: nothing to press.
class DecorationAccessible : public QAccessibleWidget {
public:
    explicit DecorationAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}
    QStringList actionNames() const override { return {}; }
    void doAction(const QString&) override {}
};

// A widget some component gave a role of its own (the tooltip's bubble).
class RoledAccessible : public QAccessibleWidget {
public:
    RoledAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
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
    if (auto* icon = qobject_cast<QToolButton*>(widget);
        icon && qobject_cast<QLineEdit*>(widget->parentWidget()) && icon->defaultAction()
        && icon->defaultAction()->text().isEmpty()) {
        // The picture at either end of a text field that stands for nothing one could do.
        return new DecorationAccessible(widget);
    }
    if (describe(widget)) {
        return new ComponentAccessible(widget);
    }
    const QVariant role = widget->property(kRoleProperty);
    if (role.isValid()) {
        return new RoledAccessible(widget, static_cast<QAccessible::Role>(role.toInt()));
    }
    return nullptr;
}

} // namespace

void installAccessibleComponents()
{
    static const bool installed = [] {
        QAccessible::installFactory(&componentFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void setAccessibleRole(QWidget* element, QAccessible::Role role)
{
    element->setProperty(kRoleProperty, static_cast<int>(role));
}

} // namespace zorv
