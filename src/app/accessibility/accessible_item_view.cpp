/*
 * Presents a QListView to the accessibility layer as a list whose children are one interface per
 * row position, and lets a view offer a long press per row. ListAccessible takes the count from
 * the model under the view's root index. It creates RowAccessible objects lazily, registers each
 * with Qt and remembers its id by row. A RowAccessible reads name, description and check state
 * from the model's roles on every question and turns a press into the view's clicked signal. The
 * long-press callbacks live in a LongPressHolder owned by the view, found through a dynamic
 * property that setAccessibleRowLongPress replaces.
 */
#include "app/accessibility/accessible_item_view.h"

#include "app/accessibility/accessible_components.h"
#include "app/accessibility/accessible_interfaces.h"

#include <QAccessibleWidget>
#include <QListView>
#include <QPointer>
#include <QVariant>

#include <unordered_map>

namespace zorv {

namespace {

// Holds the view's LongPressHolder as a QObject pointer; absent when no long press was set.
constexpr char kLongPressProperty[] = "zorvAccessibleRowLongPress";

// Parented to the view, so the callbacks are deleted with it. offers says whether a row has a long
// press, and run performs it; both take the row number.
class LongPressHolder : public QObject {
public:
    LongPressHolder(QObject* view, std::function<bool(int)> offers, std::function<void(int)> run)
        : QObject(view)
        , offers(std::move(offers))
        , run(std::move(run))
    { }
    std::function<bool(int)> offers;
    std::function<void(int)> run;
};

const LongPressHolder* longPressOf(const QObject* view)
{
    const QVariant held = view ? view->property(kLongPressProperty) : QVariant();
    // The stored pointer is cast back without a check, since only setAccessibleRowLongPress sets
    // this property.
    return held.isValid() ? static_cast<LongPressHolder*>(held.value<QObject*>()) : nullptr;
}

// One row of a list view. It stands for the row's position: after the model changes it
// describes whatever row is there now, and it is no longer valid once the row is gone.
class RowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowAccessible(QListView* view, int row)
        : view_(view)
        , row_(row)
    { }

    QListView* view() const { return view_; }
    int row() const { return row_; }

    // Valid only while the view is alive, has a model, and the model has a row at this position
    // under the root index.
    bool isValid() const override { return index().isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return view_ && view_->window() ? view_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(view_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        const QModelIndex i = index();
        if (!i.isValid()) {
            return {};
        }
        switch (t) {
        case QAccessible::Name: {
            // The model's accessible text wins; a row without one is named by what it displays.
            const QString name = i.data(Qt::AccessibleTextRole).toString();
            return name.isEmpty() ? i.data(Qt::DisplayRole).toString() : name;
        }
        case QAccessible::Description:
            return i.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        const QModelIndex i = index();
        if (!i.isValid()) {
            return {};
        }
        // visualRect is in viewport coordinates, so its corner is mapped to the screen through the
        // viewport, not the view.
        const QRect inViewport = view_->visualRect(i);
        return QRect(view_->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        const QModelIndex i = index();
        if (!i.isValid()) {
            s.invalid = true;
            return s;
        }
        // A row is disabled when its item flags lack ItemIsEnabled or when the whole view is
        // disabled.
        s.disabled = !(i.flags() & Qt::ItemIsEnabled) || !view_->isEnabled();
        // Only a row whose model answers CheckStateRole is checkable; PartiallyChecked reads as
        // not checked.
        const QVariant check = i.data(Qt::CheckStateRole);
        if (check.isValid()) {
            s.checkable = true;
            s.checked = check.toInt() == Qt::Checked;
        }
        const QRect shown = view_->visualRect(i);
        s.invisible = !view_->isVisible();
        // Offscreen when the row's rectangle lies outside the viewport, for instance when it has
        // been scrolled past.
        s.offscreen = !view_->viewport()->rect().intersects(shown);
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (!isValid()) {
            return names;
        }
        names << pressAction();
        const LongPressHolder* longPress = longPressOf(view_);
        if (longPress && longPress->offers && longPress->offers(row_)) {
            names << QString::fromLatin1(kLongPressAction);
        }
        return names;
    }

    void doAction(const QString& action) override
    {
        const QModelIndex i = index();
        // A disabled row refuses both actions, as it would refuse a tap.
        if (!i.isValid() || state().disabled) {
            return;
        }
        if (action == pressAction()) {
            // Scrolled into view first, then clicked is emitted as a tap would emit it; nothing
            // more is read afterwards, since the model may have changed.
            view_->scrollTo(i);
            emit view_->clicked(i); // what a tap on the row emits; it may change the model
            return;
        }
        const LongPressHolder* longPress = longPressOf(view_);
        if (action == QLatin1String(kLongPressAction) && longPress && longPress->offers
            && longPress->offers(row_)) {
            // The callback is copied before it runs, so it survives setAccessibleRowLongPress
            // deleting this holder during the call.
            const auto run = longPress->run;
            run(row_);
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QModelIndex index() const
    {
        if (!view_ || !view_->model()) {
            return {};
        }
        // Rows are counted under the view's root index and taken from its model column.
        return view_->model()->index(row_, view_->modelColumn(), view_->rootIndex());
    }

    QPointer<QListView> view_;
    int row_;
};

// A list view as a list of its rows. The rows' interfaces are made when first asked for and
// kept with the view's interface, which deletes them when the view goes.
class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(QListView* view)
        : QAccessibleWidget(view, QAccessible::List)
    { }

    // Rows are registered with Qt and reached by id; deleting them here means none outlives the
    // view's interface.
    ~ListAccessible() override
    {
        for (const auto& [row, id] : rows_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override
    {
        const QListView* v = view();
        return v->model() ? v->model()->rowCount(v->rootIndex()) : 0;
    }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        // Cached by position, so the same row number returns the same interface. Example: child(2)
        // creates and registers a RowAccessible for row 2. A later child(2) finds its id and
        // returns that same object, even if the model has since moved another item into row 2.
        if (const auto it = rows_.find(index); it != rows_.end()) {
            return QAccessible::accessibleInterface(it->second);
        }
        auto* row = new RowAccessible(view(), index);
        rows_.emplace(index, QAccessible::registerAccessibleInterface(row));
        return row;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Only a valid row of this same view has an index. A row of another view, or one whose
        // position is gone, answers -1.
        const auto* row = dynamic_cast<const RowAccessible*>(child);
        return row && row->view() == view() && row->isValid() ? row->row() : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The point arrives in screen coordinates and is mapped into the viewport before the view
        // is asked.
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }

private:
    QListView* view() const { return static_cast<QListView*>(widget()); }

    // mutable because child() is const yet fills the cache.
    mutable std::unordered_map<int, QAccessible::Id> rows_;
};

} // namespace

void setAccessibleRowLongPress(
    QAbstractItemView* view, std::function<bool(int row)> offers, std::function<void(int row)> run)
{
    // Any previous holder is deleted first, so a view keeps at most one. For a view without one
    // this deletes null, which does nothing.
    delete longPressOf(view);
    auto* holder = new LongPressHolder(view, std::move(offers), std::move(run));
    view->setProperty(kLongPressProperty, QVariant::fromValue(static_cast<QObject*>(holder)));
}

namespace accessibility {

QAccessibleInterface* listInterface(QListView* view)
{
    return new ListAccessible(view);
}

} // namespace accessibility

} // namespace zorv
