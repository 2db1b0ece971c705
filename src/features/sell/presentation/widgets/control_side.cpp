#include "features/sell/presentation/widgets/control_side.h"

#include <QApplication>
#include <QKeyEvent>

namespace zorv {

namespace {

constexpr quint32 kX11ControlRightSym = 0xffe4;
constexpr quint32 kX11ControlRightCode = 105;
constexpr quint32 kWindowsControlRightScan = 0x11D;

} // namespace

ControlSide::ControlSide(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

ControlSide::~ControlSide()
{
    qApp->removeEventFilter(this);
}

bool ControlSide::isRightControl(const QKeyEvent& event)
{
    return event.nativeVirtualKey() == kX11ControlRightSym
        || event.nativeScanCode() == kX11ControlRightCode
        || event.nativeScanCode() == kWindowsControlRightScan;
}

bool ControlSide::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A key event reaches the filter once per receiver on its way up; the first one counts.
        if (key->key() == Qt::Key_Control && watched->isWidgetType() && !key->isAutoRepeat()) {
            (isRightControl(*key) ? right_ : left_) = type == QEvent::KeyPress;
        }
        if (!(key->modifiers() & Qt::ControlModifier) && key->key() != Qt::Key_Control) {
            left_ = right_ = false; // a lost release: Control is not held any more
        }
    } else if (type == QEvent::ApplicationDeactivate) {
        left_ = right_ = false;
    }
    return false;
}

} // namespace zorv
