#include "utils/shortcuts/scanner_keys.h"

#include "features/common/presentation/widgets/snack_bar/snack_bar_host.h"
#include "l10n/texts/common.h"
#include "utils/shortcuts/shortcuts.h"
#include "utils/time/clock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace zorv {

namespace {

constexpr std::chrono::milliseconds kRefusalShownFor {4000};

constexpr Qt::KeyboardModifiers kHeldBy
    = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool isDigitKey(const QKeyEvent& event)
{
    return event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9 && !(event.modifiers() & kHeldBy);
}

bool isEnterKey(const QKeyEvent& event)
{
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        && !(event.modifiers() & kHeldBy);
}

bool isTabKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Tab && !(event.modifiers() & kHeldBy);
}

// A press held down repeats; outside a text field a repeated digit or Enter is no new press.
bool isDroppedRepeat(const QWidget* receiver, const QKeyEvent& event)
{
    return event.isAutoRepeat() && !isTextField(receiver)
        && (isDigitKey(event) || isEnterKey(event));
}

// The timer of a gap runs on the clock it was set on; a clock installed since knows nothing of it.
struct GapTimer {
    std::uint64_t clockSerial;
    Clock::TimerId id;
};
std::optional<GapTimer> gapTimer;

void cancelGapTimer()
{
    if (gapTimer && gapTimer->clockSerial == Clock::current().serial()) {
        Clock::current().cancel(gapTimer->id);
    }
    gapTimer.reset();
}

} // namespace

ScannerKeys::ScannerKeys(QObject* parent)
    : QObject(parent)
{ }

ScannerKeys* ScannerKeys::instance()
{
    static QPointer<ScannerKeys> keys;
    if (!keys && qApp) {
        keys = new ScannerKeys(qApp);
    }
    return keys;
}

bool ScannerKeys::firstDelivery(QWidget* receiver, const QKeyEvent* event)
{
    // A key the focused widget leaves is offered again to each of its parents in turn.
    const bool propagated = event == lastOffered_ && event->type() == lastType_
        && event->key() == lastKey_ && event->timestamp() == lastStamp_ && lastReceiver_
        && receiver != lastReceiver_ && receiver->isAncestorOf(lastReceiver_);
    lastOffered_ = event;
    lastReceiver_ = receiver;
    lastKey_ = event->key();
    lastType_ = event->type();
    lastStamp_ = event->timestamp();
    return !propagated;
}

bool ScannerKeys::filter(QWidget* receiver, QKeyEvent* event)
{
    if (delivering_ || !firstDelivery(receiver, event)) {
        return false;
    }
    if (event->type() == QEvent::KeyRelease) {
        return filterRelease(receiver, event);
    }
    const auto passOn = [&] {
        // Behind keys still held back, a key waits its turn.
        if (waiting_.empty()) {
            return false;
        }
        queue({.key = HeldKey {receiver, std::unique_ptr<QKeyEvent>(event->clone())}});
        return true;
    };
    if (event->isAutoRepeat()) {
        endRun();
        return isDroppedRepeat(receiver, *event) || passOn();
    }
    const std::uint64_t at = event->timestamp();
    if (at == 0) {
        endRun();
        return passOn();
    }
    const bool follows = !run_.empty() && at >= runLastStamp_
        && at - runLastStamp_ <= static_cast<std::uint64_t>(kGap.count());
    if (isDigitKey(*event)) {
        if (!follows) {
            endRun();
        }
        hold(receiver, event);
        return true;
    }
    if ((isEnterKey(*event) || isTabKey(*event)) && follows && runDigits_ >= kMinDigits) {
        // The scan's own end: no answer, no move of the focus.
        swallowReleaseOf(event->key());
        endRun();
        return true;
    }
    endRun();
    return passOn();
}

bool ScannerKeys::filterRelease(QWidget* receiver, QKeyEvent* event)
{
    const int key = event->key();
    const auto pressed = [key](const HeldKey& held) {
        return held.event->type() == QEvent::KeyPress && held.event->key() == key;
    };
    if (std::any_of(run_.begin(), run_.end(), pressed)) {
        run_.push_back({receiver, std::unique_ptr<QKeyEvent>(event->clone())});
        return true;
    }
    if (std::any_of(waiting_.begin(), waiting_.end(),
            [&](const Item& item) { return item.key && pressed(*item.key); })) {
        queue({.key = HeldKey {receiver, std::unique_ptr<QKeyEvent>(event->clone())}});
        return true;
    }
    if (auto swallowed = releasesToSwallow_.find(key); swallowed != releasesToSwallow_.end()) {
        if (--swallowed->second == 0) {
            releasesToSwallow_.erase(swallowed);
        }
        return true;
    }
    return isDroppedRepeat(receiver, *event);
}

void ScannerKeys::hold(QWidget* receiver, const QKeyEvent* event)
{
    if (run_.empty()) {
        runInto_ = receiver;
        runDigits_ = 0;
        runCode_.clear();
    }
    run_.push_back({receiver, std::unique_ptr<QKeyEvent>(event->clone())});
    ++runDigits_;
    runCode_ += QChar(static_cast<char16_t>(u'0' + (event->key() - Qt::Key_0)));
    runLastStamp_ = event->timestamp();
    armGapTimer();
}

void ScannerKeys::endRun()
{
    cancelGapTimer();
    if (run_.empty()) {
        return;
    }
    if (runDigits_ >= kMinDigits) {
        // The releases of the scan's keys that are still to come go with it.
        for (const HeldKey& held : run_) {
            const int key = held.event->key();
            const bool press = held.event->type() == QEvent::KeyPress;
            releasesToSwallow_[key] += press ? 1 : -1;
            if (releasesToSwallow_[key] <= 0) {
                releasesToSwallow_.erase(key);
            }
        }
        queue({.scannedInto = runInto_, .code = runCode_});
    } else {
        for (HeldKey& held : run_) {
            queue({.key = std::move(held)});
        }
    }
    run_.clear();
    runDigits_ = 0;
    runCode_.clear();
    runInto_.clear();
}

void ScannerKeys::armGapTimer()
{
    cancelGapTimer();
    Clock& clock = Clock::current();
    const std::chrono::milliseconds due = clock.monotonic() + kGap;
    QPointer<ScannerKeys> self(this);
    gapTimer = GapTimer {clock.serial(), clock.schedule(kGap, [self, due] {
                             gapTimer.reset();
                             if (self) {
                                 self->gapPassed(due);
                             }
                         })};
}

void ScannerKeys::gapPassed(std::chrono::milliseconds due)
{
    // A gap counts only when the program was awake to see it pass: after a stall the keys
    // typed meanwhile may still wait to be read, so the gap is watched once more.
    if (Clock::current().monotonic() - due > kGap) {
        armGapTimer();
        return;
    }
    endRun();
}

void ScannerKeys::queue(Item item)
{
    waiting_.push_back(std::move(item));
    if (!deliveryPosted_) {
        deliveryPosted_ = true;
        // Handed on from the event loop, never from inside another key's delivery: what a key
        // sets off (a dialog, a new screen) may take away the widget the other key is for.
        QMetaObject::invokeMethod(this, &ScannerKeys::deliverWaiting, Qt::QueuedConnection);
    }
}

void ScannerKeys::deliverWaiting()
{
    deliveryPosted_ = false;
    while (!waiting_.empty()) {
        Item item = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        if (item.key) {
            if (QWidget* to = item.key->to) {
                struct Delivering {
                    bool& flag;
                    ~Delivering() { flag = false; }
                } delivering {delivering_ = true};
                QApplication::sendEvent(to, item.key->event.get());
            }
            continue;
        }
        // A screen gone since the scan takes nothing.
        if (QWidget* into = item.scannedInto) {
            if (ScanScope* scope = ScanScope::around(into)) {
                scope->take(item.code);
            } else {
                refuseScan(into);
            }
        }
    }
}

void ScannerKeys::swallowReleaseOf(int key)
{
    ++releasesToSwallow_[key];
}

ScanScope::ScanScope(QWidget* widget, Taker taker)
    : QObject(widget)
    , taker_(std::move(taker))
{ }

ScanScope* ScanScope::install(QWidget* widget, Taker taker)
{
    delete of(widget);
    return new ScanScope(widget, std::move(taker));
}

ScanScope* ScanScope::of(const QWidget* widget)
{
    return widget->findChild<ScanScope*>(QString(), Qt::FindDirectChildrenOnly);
}

ScanScope* ScanScope::around(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (ScanScope* scope = of(w)) {
            return scope;
        }
    }
    return nullptr;
}

void ScanScope::take(const QString& code) const
{
    if (taker_) {
        taker_(code);
    }
}

void refuseScan(QWidget* context, const QString& text)
{
    if (!context) {
        return;
    }
    const QString said = text.isEmpty() ? localized(texts::kScanNotTakenHere) : text;
    SnackBarHost& bar = SnackBarHost::of(context);
    // A second scan refused while the first refusal still shows says nothing new.
    if (bar.currentText() == said && bar.waiting() == 0) {
        return;
    }
    bar.show(said, kRefusalShownFor);
}

} // namespace zorv
