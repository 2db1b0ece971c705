#pragma once

#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <any>
#include <chrono>

namespace zorv {

// How a yes/no question ended: yes by its confirm button (no key); no by its back button,
// Escape, a tap beside it, or its route going with the screen beneath; dismissed when its widget
// was destroyed before it closed.
enum class Confirmation { yes, no, dismissed };

// How a message with "Ok" ended: ok by its button (or Enter); closed by Escape, a tap beside it
// or its route going; dismissed when its widget was destroyed before it closed.
enum class Acknowledgement { ok, closed, dismissed };

// How a dialog without answers ended.
enum class Closing { closed, dismissed };

// The dialogs a controller asks for, given to it by its page. Each awaited call completes
// exactly once, with the answer above; it neither hangs nor touches a dialog that has gone. A
// controller checks isClosed() after each co_await before it touches its state.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The yes/no question with its delete button (YesNoDialog).
    virtual QCoro::Task<Confirmation> confirm(QString message) = 0;
    // A message with "Ok" (AppInfoDialog).
    virtual QCoro::Task<Acknowledgement> info(QString message) = 0;
    // The feedback form (FeedBackDialogWidget) in the toolkit's plain dialog.
    virtual QCoro::Task<Closing> feedback() = 0;
    // A registered screen shown as a dialog; completes with the route's result.
    virtual QCoro::Task<RouteResult> screen(AppPage page, std::any args = {}) = 0;
    // A message in the window's snack bar; not awaited: the bar shows messages in turn.
    virtual void snackBar(QString text, std::chrono::milliseconds duration) = 0;
};

// Answers every question at once as dismissed and shows nothing: the dialogs of a controller
// made without a page.
class NoDialogs : public Dialogs {
public:
    QCoro::Task<Confirmation> confirm(QString message) override;
    QCoro::Task<Acknowledgement> info(QString message) override;
    QCoro::Task<Closing> feedback() override;
    QCoro::Task<RouteResult> screen(AppPage page, std::any args = {}) override;
    void snackBar(QString text, std::chrono::milliseconds duration) override;
};

} // namespace zorv
