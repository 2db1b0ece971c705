/*
 * Routes the application's key events: one application-wide event filter offers each key press and
 * release to ScannerKeys first, and passes the presses it lets through to dispatchShortcut. That
 * walk goes from the receiving widget up to its window, asking each widget's ShortcutScope (a
 * direct QObject child) for an intent it has an action for. Installing a scope deletes the
 * widget's earlier one.
 */
#include "utils/shortcuts/shortcuts.h"

#include "utils/shortcuts/scanner_keys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include <utility>

namespace zorv {

bool isTextField(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) {
        return true;
    }
    // A read-only text edit counts as no text field, so its scopes get every key.
    if (auto* edit = qobject_cast<const QTextEdit*>(w)) {
        return !edit->isReadOnly();
    }
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(w)) {
        return !edit->isReadOnly();
    }
    return false;
}

namespace {

bool editsText(const QKeyEvent& event)
{
    // Shift is not checked, so Shift plus a letter still edits text.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false;
    }
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        // Tab's text is a control character, not printable, so Tab still reaches the scopes inside
        // a field.
        return !event.text().isEmpty() && event.text().at(0).isPrint();
    }
}

// The one application-wide filter that feeds key presses to the scopes, once the scanner's
// keys are told from the cashier's.
class ShortcutLayer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool press = event->type() == QEvent::KeyPress;
        // Releases go on only so that ScannerKeys can pair them with the presses it holds back.
        if ((!press && event->type() != QEvent::KeyRelease) || !watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // A key held back here comes back later through sendEvent and passes this check then.
        if (ScannerKeys* scanner = ScannerKeys::instance();
            scanner && scanner->filter(widget, key)) {
            return true;
        }
        return press && dispatchShortcut(widget, *key);
    }
};

} // namespace

void installShortcutLayer()
{
    // QPointer lets a layer destroyed with its application be made again; without an application
    // nothing is installed.
    static QPointer<ShortcutLayer> layer;
    if (!layer && qApp) {
        layer = new ShortcutLayer(qApp);
        qApp->installEventFilter(layer);
    }
}

bool IntentActions::invoke(const Intent& intent) const
{
    // One slot per Intent alternative; a kind never bound leaves an empty function.
    const auto& action = actions_[intent.index()];
    if (!action) {
        return false;
    }
    action(intent);
    return true;
}

ShortcutScope::ShortcutScope(
    QWidget* widget, ShortcutMap map, IntentActions actions, bool textFieldsFirst)
    : QObject(widget)
    , map_(std::move(map))
    , actions_(std::move(actions))
    , textFieldsFirst_(textFieldsFirst)
{ }

ShortcutScope* ShortcutScope::install(
    QWidget* widget, ShortcutMap map, IntentActions actions, bool textFieldsFirst)
{
    installShortcutLayer();
    delete of(widget);
    auto* scope = new ShortcutScope(widget, std::move(map), std::move(actions), textFieldsFirst);
    return scope;
}

ShortcutScope* ShortcutScope::of(const QWidget* widget)
{
    return widget->findChild<ShortcutScope*>(QString(), Qt::FindDirectChildrenOnly);
}

bool dispatchShortcut(QWidget* receiver, const QKeyEvent& event)
{
    const bool inTextField = isTextField(receiver) && editsText(event);
    // The walk stops at the receiver's window, so scopes outside it never see the key.
    for (QWidget* w = receiver; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        ShortcutScope* scope = ShortcutScope::of(w);
        // For example, Backspace in a line edit skips scopes made textFieldsFirst but may still be
        // taken by one made without it.
        if (!scope || (inTextField && scope->textFieldsFirst())) {
            continue;
        }
        const auto intent = scope->map().intentFor(event);
        // A scope whose map knows the key but has no action for the intent lets the key pass on
        // outward.
        if (!intent || !scope->actions().handles(*intent)) {
            continue;
        }
        scope->actions().invoke(*intent);
        return true;
    }
    return false;
}

} // namespace zorv
