/*
 * Builds the Tab walk of one screen; the stops are gathered afresh on each request by visiting the
 * root's widgets in reading order, so they follow what is visible and enabled at that moment. List
 * view rows join the walk through a RowStops child of the view, found through a property, which
 * also takes the view's press keys. KeyboardWalk follows every focus change in the application to
 * remember where in the walk the focus last stood, and it uses that index to step on, or to bring
 * the focus back after the focused control goes.
 */
#include "features/common/presentation/widgets/keyboard_walk.h"

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>

namespace zorv {

namespace {

constexpr char kRowStopsProperty[] = "zorvKeyboardRowStops";

// What makes the rows of a list view stops of the walk; the view's child, found through the
// view's property.
class RowStops : public QObject {
public:
    // Owned by the view, so it is deleted with it; it sets itself as the view's property, over any
    // earlier value.
    RowStops(QAbstractItemView* view, std::function<bool(int row)> pressable)
        : QObject(view)
        , view_(view)
        , pressable_(std::move(pressable))
    {
        view->installEventFilter(this);
        view->setProperty(kRowStopsProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    }
    ~RowStops() override
    {
        if (view_->property(kRowStopsProperty).value<QObject*>() == this) {
            view_->setProperty(kRowStopsProperty, QVariant());
        }
    }

    static RowStops* of(const QWidget* widget)
    {
        // Made only here, the property's object is always one of these.
        return widget
            ? static_cast<RowStops*>(widget->property(kRowStopsProperty).value<QObject*>())
            : nullptr;
    }

    // A row within the model's range under the root index that the predicate, when one is given,
    // accepts; with no model no row is pressable.
    bool pressable(int row) const
    {
        return view_->model() && row >= 0 && row < view_->model()->rowCount(view_->rootIndex())
            && (!pressable_ || pressable_(row));
    }

    int rowCount() const
    {
        return view_->model() ? view_->model()->rowCount(view_->rootIndex()) : 0;
    }

    QModelIndex indexOf(int row) const
    {
        const auto* list = qobject_cast<const QListView*>(view_);
        return view_->model()->index(row, list ? list->modelColumn() : 0, view_->rootIndex());
    }

    // A row given the focus; after the rows change under it, the focus stays on the view at
    // the same place, or on its last row.
    void focusRow(int row, Qt::FocusReason reason)
    {
        // Remembered so that after a reset or removal of rows the current index can be put back
        // near here.
        lastRow_ = row;
        const QModelIndex index = indexOf(row);
        view_->setCurrentIndex(index);
        view_->setFocus(reason);
        view_->scrollTo(index);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != view_) {
            return false;
        }
        // Each focus-in hooks up the view's current model, so a model set after construction is
        // watched too.
        if (event->type() == QEvent::FocusIn) {
            keepTheRowOnChanges();
            return false;
        }
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        const bool press = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return
            || key->key() == Qt::Key_Enter;
        // A press with any modifier but the keypad one passes on untouched.
        if (!press || (key->modifiers() & ~Qt::KeypadModifier)) {
            return false;
        }
        // An auto-repeated press is swallowed without pressing again, so holding the key presses
        // the row once.
        if (!key->isAutoRepeat()) {
            const QModelIndex current = view_->currentIndex();
            if (current.isValid() && pressable(current.row())) {
                lastRow_ = current.row();
                view_->scrollTo(current);
                emit view_->clicked(current); // what a tap on the row emits
            }
        }
        // Space, Return and Enter are consumed even when no pressable row is current, so the
        // view's own handling never sees them.
        return true;
    }

private:
    void keepTheRowOnChanges()
    {
        // Connects once per model; watching_ is a QPointer, so after its model is deleted a new
        // model set on the view gets connected.
        if (watching_ == view_->model() || !view_->model()) {
            return;
        }
        watching_ = view_->model();
        const auto again = [this] {
            // Deferred to the next turn of the event loop; it acts only while the view still has
            // the focus, has lost its current index and has rows. Example: lastRow_ 7 with 3 rows
            // left gives row 2.
            QTimer::singleShot(0, this, [this] {
                if (!view_->hasFocus() || view_->currentIndex().isValid() || rowCount() == 0) {
                    return;
                }
                view_->setCurrentIndex(indexOf(std::clamp(lastRow_, 0, rowCount() - 1)));
            });
        };
        connect(watching_, &QAbstractItemModel::modelReset, this, again);
        connect(watching_, &QAbstractItemModel::rowsRemoved, this, again);
        connect(watching_, &QAbstractItemModel::layoutChanged, this, again);
    }

    QAbstractItemView* view_;
    std::function<bool(int row)> pressable_;
    int lastRow_ = 0;
    QPointer<QAbstractItemModel> watching_;
};

// A tappable element is a stop only when it has a tap, double-tap or long-press action.
bool isTapStop(const QWidget* w)
{
    const auto* tap = qobject_cast<const AppScaleTransition*>(w);
    return tap && (tap->hasTapAction() || tap->hasDoubleTapAction() || tap->hasLongPressAction());
}

bool isViewport(const QWidget* w)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w;
}

// A widget that takes Tab by its own policy: a field, a check box; never a container.
bool takesTab(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<const AppScaleTransition*>(w)
        && !qobject_cast<const QAbstractScrollArea*>(w) && !isViewport(w);
}

// The widget children of a container, line by line from the top, each line left to right: a
// child joins the line while it overlaps it from top to bottom.
std::vector<QWidget*> inReadingOrder(const QWidget* parent, const QWidget* root)
{
    std::vector<QWidget*> children;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Windows parented here and widgets hidden relative to the root are skipped.
        if (w && !w->isWindow() && w->isVisibleTo(root)) {
            children.push_back(w);
        }
    }
    // stable_sort keeps the children's own order among equal tops, and later among equal lefts, so
    // the walk's order stays steady between calls.
    std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
        return a->geometry().top() < b->geometry().top();
    });
    std::vector<QWidget*> ordered;
    ordered.reserve(children.size());
    for (std::size_t start = 0; start < children.size();) {
        std::size_t end = start + 1;
        int bottom = children[start]->geometry().bottom();
        // A line grows while the next child starts no lower than the line's lowest bottom so far.
        // Example: tops 0, 10 and 50, the first two with bottoms 20 and 30: 10 ≤ 20 joins the
        // first line, 50 > 30 starts the next.
        while (end < children.size() && children[end]->geometry().top() <= bottom) {
            bottom = std::max(bottom, children[end]->geometry().bottom());
            ++end;
        }
        // Only the new line is sorted left to right; earlier lines stay as placed.
        const auto first = ordered.insert(ordered.end(),
            children.begin() + static_cast<long>(start), children.begin() + static_cast<long>(end));
        std::stable_sort(first, ordered.end(), [](const QWidget* a, const QWidget* b) {
            return a->geometry().left() < b->geometry().left();
        });
        start = end;
    }
    return ordered;
}

void collect(QWidget* parent, const QWidget* root, std::vector<KeyboardStop>& out)
{
    for (QWidget* w : inReadingOrder(parent, root)) {
        // A disabled widget and all it holds are left out.
        if (!w->isEnabled()) {
            continue;
        }
        // A walked list view gives one stop per pressable row and none of its own, and its
        // children are not visited.
        if (RowStops* rows = RowStops::of(w)) {
            for (int row = 0; row < rows->rowCount(); ++row) {
                if (rows->pressable(row)) {
                    out.push_back({w, row});
                }
            }
            continue;
        }
        if (auto* tap = qobject_cast<AppScaleTransition*>(w)) {
            // Its policy tells the overlays and the accessibility layer whether it takes focus.
            tap->setFocusPolicy(isTapStop(tap) ? Qt::TabFocus : Qt::NoFocus);
        }
        // A control comes before its own children, so a tappable element's inner controls follow
        // it.
        if (isTapStop(w) || takesTab(w)) {
            out.push_back({w, -1});
        }
        if (!qobject_cast<QAbstractItemView*>(w)) {
            collect(w, root, out);
        }
    }
}

} // namespace

void paintFocusFrame(QPainter& painter, const QRectF& area, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(AppColors::primary, 3));
    painter.drawRoundedRect(area.adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
    painter.setPen(QPen(AppColors::white, 1));
    painter.drawRoundedRect(area.adjusted(3.5, 3.5, -3.5, -3.5), std::max(radius - 2.5, 0.0),
        std::max(radius - 2.5, 0.0));
    painter.restore();
}

KeyboardWalk::KeyboardWalk(QWidget* root)
    : QObject(root)
    , root_(root)
{
    root->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
        [this](QWidget*, QWidget* now) { focusChanged(now); });
}

void KeyboardWalk::walkRows(QAbstractItemView* view, std::function<bool(int row)> pressable)
{
    // Any earlier RowStops of the view is deleted first, so a view has at most one.
    delete RowStops::of(view);
    new RowStops(view, std::move(pressable));
}

std::vector<KeyboardStop> KeyboardWalk::stops() const
{
    std::vector<KeyboardStop> out;
    if (root_) {
        collect(root_, root_, out);
    }
    return out;
}

std::optional<KeyboardStop> KeyboardWalk::focused() const
{
    QWidget* f = QApplication::focusWidget();
    if (!root_ || !f || !root_->isAncestorOf(f)) {
        return std::nullopt;
    }
    // Focus on a walked view's viewport counts as focus on the view.
    if (isViewport(f) && RowStops::of(f->parentWidget())) {
        f = f->parentWidget();
    }
    if (RowStops* rows = RowStops::of(f)) {
        const QModelIndex current = static_cast<QAbstractItemView*>(f)->currentIndex();
        if (current.isValid() && rows->pressable(current.row())) {
            return KeyboardStop {f, current.row()};
        }
        return std::nullopt;
    }
    if (isTapStop(f) || takesTab(f)) {
        return KeyboardStop {f, -1};
    }
    return std::nullopt;
}

bool KeyboardWalk::move(bool next)
{
    const std::vector<KeyboardStop> all = stops();
    if (!root_) {
        return false;
    }
    const auto reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    // With nothing to stop on, the root takes the focus, so the screen's keys still reach it.
    if (all.empty()) {
        root_->setFocus(reason);
        return true;
    }
    const int count = static_cast<int>(all.size());
    const std::optional<KeyboardStop> now = focused();
    const auto found = now ? std::find(all.begin(), all.end(), *now) : all.end();
    int to;
    if (found != all.end()) {
        const int at = static_cast<int>(found - all.begin());
        // Wraps both ways: with 4 stops, forward from 3 gives 0, and back from 0 gives (0 - 1 + 4)
        // % 4 = 3.
        to = (at + (next ? 1 : -1) + count) % count;
    } else if (QWidget* f = QApplication::focusWidget();
               f && f != root_ && root_->isAncestorOf(f) && lastInside_ && lastAt_ >= 0) {
        // The focused control is going (the toolkit moves the focus on as it hides): the one
        // that took its place in the walk.
        to = std::min(next ? lastAt_ : lastAt_ - 1, count - 1);
        // Example: focus last at index 2 with 2 stops left: forward gives min(2, 1) = 1, back
        // gives 1; back from index 0 gives -1, raised to 0.
        to = std::max(to, 0);
    } else {
        // Focus outside the walk starts it at the first stop, or at the last going back.
        to = next ? 0 : count - 1;
    }
    focusStop(all[static_cast<std::size_t>(to)], reason);
    return true;
}

void KeyboardWalk::focusStop(const KeyboardStop& stop, Qt::FocusReason reason)
{
    QWidget* w = stop.widget;
    if (!w) {
        return;
    }
    // A row stop only comes from collect or focused, and both found a RowStops on its widget.
    if (stop.row >= 0) {
        RowStops::of(w)->focusRow(stop.row, reason);
    } else {
        w->setFocus(reason);
    }
    // Inside a strip that scrolls, the control comes into view.
    for (QWidget* p = w->parentWidget(); p && p != root_; p = p->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(p)) {
            // Each scroll area between the control and the root scrolls it into view, with a
            // margin of 8 across and none down.
            area->ensureWidgetVisible(w, 8, 0);
        }
    }
}

void KeyboardWalk::focusChanged(QWidget* now)
{
    if (!root_) {
        return;
    }
    if (!now) {
        // The focused control was deleted: nothing has the focus, and no key would reach the
        // screen's shortcuts.
        if (lastInside_) {
            // Deferred so the toolkit finishes moving the focus first; restoreLost then checks
            // whether anything took it.
            QTimer::singleShot(0, this, [this] { restoreLost(); });
        }
        return;
    }
    if (!root_->isAncestorOf(now)) {
        lastInside_ = false;
        return;
    }
    const std::optional<KeyboardStop> stop = focused();
    // Focus on a widget under the root that is no stop, such as a container, ends the record of
    // being inside.
    if (!stop) {
        lastInside_ = false;
        return;
    }
    const std::vector<KeyboardStop> all = stops();
    const auto found = std::find(all.begin(), all.end(), *stop);
    lastInside_ = found != all.end();
    if (lastInside_) {
        // lastAt_ keeps its old value while the focus is elsewhere; only lastInside_ tells whether
        // it still holds.
        lastAt_ = static_cast<int>(found - all.begin());
    }
}

void KeyboardWalk::restoreLost()
{
    if (!root_ || !root_->isVisible() || !lastInside_) {
        return;
    }
    QWidget* window = root_->window();
    // A widget that took the focus meanwhile, other than the window itself, keeps it.
    if (window->focusWidget() && window->focusWidget() != window) {
        return;
    }
    const std::vector<KeyboardStop> all = stops();
    if (all.empty()) {
        root_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The stop now at the old index, or the last one if fewer remain.
    const int to = std::clamp(lastAt_, 0, static_cast<int>(all.size()) - 1);
    focusStop(all[static_cast<std::size_t>(to)], Qt::OtherFocusReason);
}

bool KeyboardWalk::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == root_ && event->type() == QEvent::Show) {
        (void)stops(); // the controls' focus policies, before any overlay asks
    }
    return false;
}

} // namespace zorv
