#pragma once

// Whether a scrolled list comes to rest: its vertical bar stops showing and hiding and its range
// stops changing once the event loop has run the work the last change left.

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>

namespace zorv::test {

// Counts what the list's vertical bar goes through: shown, hidden, a new range. A list that
// goes on changing inside one turn of the event loop would hold the test for good: past
// kGiveUp changes the watch turns the bar off, which ends the cycle, and marks the list broken.
class BarWatch : public QObject {
public:
    explicit BarWatch(QAbstractItemView* view)
        : view_(view)
    {
        view->verticalScrollBar()->installEventFilter(this);
        connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { ++changes; });
    }

    static constexpr int kGiveUp = 2000;

    QAbstractItemView* view() const { return view_; }
    int changes = 0;
    bool broken = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
            ++changes;
            if (changes > kGiveUp && !broken) {
                broken = true;
                view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            }
        }
        return false;
    }

private:
    QAbstractItemView* view_;
};

// Runs the event loop one turn at a time, each turn also laying out items whose layout waits on
// a timer, until the bar has not changed for `quietTurns` turns. Returns the number of changes
// the bar went through on the way, or -1 when it was still changing after `maxTurns` turns or
// had to be stopped.
inline int changesUntilRest(BarWatch& watch, int maxTurns = 200, int quietTurns = 10)
{
    if (watch.broken) {
        return -1;
    }
    const int start = watch.changes;
    int quiet = 0;
    for (int turn = 0; turn < maxTurns; ++turn) {
        const int before = watch.changes;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // Any public geometry query runs an item layout that is pending.
        if (QAbstractItemModel* model = watch.view()->model()) {
            (void)watch.view()->visualRect(model->index(0, 0));
        }
        if (watch.broken) {
            return -1;
        }
        quiet = watch.changes == before ? quiet + 1 : 0;
        if (quiet >= quietTurns) {
            return watch.changes - start;
        }
    }
    return -1;
}

} // namespace zorv::test
