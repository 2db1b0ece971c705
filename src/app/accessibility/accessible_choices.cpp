/*
 * Exposes a chooser widget's choices to Qt accessibility as a list holding one item per choice,
 * answering every question from the chooser's current AccessibleRules. choiceListInterface builds
 * the list. The list creates each item interface the first time its index is asked for, registers
 * it with QAccessible, caches its id and deletes it when the list is destroyed. Each item keeps
 * only the chooser, its list and its index, so its name, state, bounds and press action follow
 * whatever the rules return at that moment. Rules without a choices callback make the list and all
 * its items invalid.
 */
#include "app/accessibility/accessible_interfaces.h"
#include "app/accessibility/accessible_rules.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <unordered_map>

namespace zorv::accessibility {

namespace {

// The choices of a chooser's rules, read afresh on every question.
const AccessibleRules* choiceRulesOf(const QWidget* chooser)
{
    const AccessibleRules* rules = accessibleRulesOf(chooser);
    // Returning null when the choices callback is empty lets every caller test one pointer before
    // calling rules->choices().
    return rules && rules->choices ? rules : nullptr;
}

QRect onScreen(const QWidget* widget)
{
    // The widget's origin is mapped to global coordinates and its size is kept. A null widget
    // gives a null QRect, which contains no point and which QRect's union leaves out.
    return widget ? QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()) : QRect();
}

QWindow* windowOf(const QWidget* widget)
{
    // Null when the chooser is gone or its top-level widget has no native window yet.
    return widget && widget->window() ? widget->window()->windowHandle() : nullptr;
}

// One choice of a chooser. It stands for its position: after the choices change it describes
// whichever choice is there now, and it is no longer valid once that position is gone.
class ChoiceAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The list is not owned here; the list deletes its items, so it outlives them.
    ChoiceAccessible(QWidget* chooser, QAccessibleInterface* list, int index)
        : chooser_(chooser)
        , list_(list)
        , index_(index)
    { }

    const QAccessibleInterface* list() const { return list_; }
    int index() const { return index_; }

    bool isValid() const override
    {
        const AccessibleRules* rules = choiceRulesOf(chooser_);
        // With two choices left, an item at index 3 reports itself invalid until the choices grow
        // again.
        return rules && index_ < rules->choices().size();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return windowOf(chooser_); }
    QAccessibleInterface* parent() const override { return list_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        const AccessibleRules* rules = choiceRulesOf(chooser_);
        if (t != QAccessible::Name || !rules) {
            return {};
        }
        // value() gives an empty string for an index past the end instead of failing.
        return rules->choices().value(index_);
    }
    void setText(QAccessible::Text, const QString&) override { }

    // Where its row of the open list lies; nowhere while the list is closed.
    QRect rect() const override { return onScreen(row()); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        const AccessibleRules* rules = choiceRulesOf(chooser_);
        if (!rules || index_ >= rules->choices().size()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        // Only the item whose index equals the rules' chosen() is selected, and none is when the
        // rules have no chosen callback.
        s.selected = rules->chosen && rules->chosen() == index_;
        s.disabled = !chooser_->isEnabled();
        s.invisible = !chooser_->isVisible();
        // A null row from row() means the list is closed.
        s.offscreen = row() == nullptr;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Only the action interface is offered; every other interface type gets null.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override
    {
        const AccessibleRules* rules = choiceRulesOf(chooser_);
        // isValid() runs first, so rules is known to be non-null before its pick is read.
        return isValid() && rules->pick ? QStringList {pressAction()} : QStringList {};
    }
    void doAction(const QString& action) override
    {
        // A disabled chooser makes each of its items disabled too, so pressing one does nothing.
        if (action != pressAction() || !isValid() || state().disabled) {
            return;
        }
        // Picking may rebuild the chooser's page: nothing of this is touched after.
        const auto pick = choiceRulesOf(chooser_)->pick;
        if (pick) {
            pick(index_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QWidget* row() const
    {
        const AccessibleRules* rules = choiceRulesOf(chooser_);
        // Without a choiceRow callback, every item reports itself as off screen and with empty
        // bounds.
        return rules && rules->choiceRow ? rules->choiceRow(index_) : nullptr;
    }

    // Becomes null once the chooser is destroyed.
    QPointer<QWidget> chooser_;
    QAccessibleInterface* list_;
    int index_;
};

// A chooser's list of choices: there while the chooser is, on screen while it is open. Its
// items' interfaces are made when first asked for and kept with it.
class ChoiceListAccessible : public QAccessibleInterface {
public:
    explicit ChoiceListAccessible(QWidget* chooser)
        : chooser_(chooser)
    { }

    ~ChoiceListAccessible() override
    {
        // Every id cached in items_ is deleted here, including ids whose positions no longer
        // exist.
        for (const auto& [index, id] : items_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    bool isValid() const override { return choiceRulesOf(chooser_) != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return windowOf(chooser_); }
    QAccessibleInterface* parent() const override
    {
        return chooser_ ? QAccessible::queryAccessibleInterface(chooser_) : nullptr;
    }

    int childCount() const override
    {
        const AccessibleRules* rules = choiceRulesOf(chooser_);
        return rules ? static_cast<int>(rules->choices().size()) : 0;
    }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        // Returning the cached interface keeps one identity per position across repeated asks.
        if (const auto it = items_.find(index); it != items_.end()) {
            return QAccessible::accessibleInterface(it->second);
        }
        // child() is const, but an item stores its parent as non-const, hence the cast.
        auto* item = new ChoiceAccessible(chooser_, const_cast<ChoiceListAccessible*>(this), index);
        items_.emplace(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* item = dynamic_cast<const ChoiceAccessible*>(child);
        // An item from another list, or one whose position is gone, gives -1.
        return item && item->list() == this && item->isValid() ? item->index() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            // The first item whose row contains the point wins; while the list is closed every
            // rect is empty and nothing matches.
            if (QAccessibleInterface* item = child(i); item->rect().contains(x, y)) {
                return item;
            }
        }
        return nullptr;
    }

    // Named as its chooser is.
    QString text(QAccessible::Text t) const override
    {
        QAccessibleInterface* owner = parent();
        return t == QAccessible::Name && owner ? owner->text(QAccessible::Name) : QString();
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        QRect all;
        for (int i = 0; i < childCount(); ++i) {
            // The union of the rows is empty while the list is closed, which makes state() mark
            // the list off screen.
            all |= child(i)->rect();
        }
        return all;
    }
    QAccessible::Role role() const override { return QAccessible::List; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.disabled = !chooser_->isEnabled();
        s.invisible = !chooser_->isVisible();
        s.offscreen = rect().isEmpty();
        return s;
    }

private:
    QPointer<QWidget> chooser_;
    // mutable so that the const child() can fill the cache.
    mutable std::unordered_map<int, QAccessible::Id> items_;
};

} // namespace

QAccessibleInterface* choiceListInterface(QWidget* chooser)
{
    // The interface is returned unregistered and without an owner.
    return new ChoiceListAccessible(chooser);
}

} // namespace zorv::accessibility
