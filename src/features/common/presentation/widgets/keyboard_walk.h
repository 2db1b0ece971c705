#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QAbstractItemView;
class QPainter;
class QRectF;
class QWidget;

namespace zorv {

// The frame round the control that has the keyboard focus: a blue line with a white one
// inside it, seen on white, grey and blue faces alike, drawn inside `area`.
void paintFocusFrame(QPainter& painter, const QRectF& area, double radius = 8);

// One place Tab stops on a screen: a control, or one row of a list view.
struct KeyboardStop {
    QPointer<QWidget> widget;
    int row = -1; // the row of a list view; -1 for a control

    bool operator==(const KeyboardStop& other) const
    {
        return widget == other.widget && row == other.row;
    }
};

// Tab and Shift+Tab on one screen: they walk, in reading order, every control under the root
// that a tap reaches (each tappable element with an action, each row of a list view given to
// walkRows, each widget that takes Tab itself), round and round, never stopping on a
// container; Space presses the focused control (an element's tap, a row's tap), and so does
// Enter where no shortcut of the screen takes it first. Reading order: a container's children
// line by line from the top, each line left to right, each child's own controls before the
// next child's.
//
// The root hands its focusNextPrevChild to move(). When the focused control goes (hidden,
// deleted), the focus goes to the control that took its place in the walk, or to the root:
// the screen's keys keep working.
class KeyboardWalk : public QObject {
    Q_OBJECT

public:
    explicit KeyboardWalk(QWidget* root);

    // One step forward or back; true, as the root's focusNextPrevChild returns.
    bool move(bool next);
    // The stops as they are now, in order.
    std::vector<KeyboardStop> stops() const;
    // The stop that has the focus now, if any.
    std::optional<KeyboardStop> focused() const;

    // Makes each row of the view for which `pressable` is true a stop of its own, its press the
    // view's clicked signal, as a tap's. The view itself never stops.
    static void walkRows(QAbstractItemView* view, std::function<bool(int row)> pressable);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusStop(const KeyboardStop& stop, Qt::FocusReason reason);
    void focusChanged(QWidget* now);
    void restoreLost();

    QPointer<QWidget> root_;
    int lastAt_ = -1; // where in the walk the focus last stood
    bool lastInside_ = false; // whether the focus was last on a stop of the root
};

} // namespace zorv
