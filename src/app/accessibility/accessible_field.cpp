#include "app/accessibility/accessible_interfaces.h"
#include "app/accessibility/accessible_plain_text.h"
#include "app/accessibility/accessible_rules.h"

#include "l10n/texts/common.h"

#include <QAccessibleWidget>

namespace zorv::accessibility {

namespace {

// A display that keys type into, as an editable text: the text interface reads what it holds,
// its caption names it and is its label. Typing goes through the keys the display listens to;
// the layer offers no other way to change the text, and so no value interface either (a screen
// reader would offer to raise and lower a value that no press can change).
class FieldAccessible : public QAccessibleWidget, public PlainTextInterface {
public:
    explicit FieldAccessible(QWidget* display)
        : QAccessibleWidget(display, QAccessible::EditableText)
    { }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return widget()->accessibleName().isEmpty() ? captionText()
                                                        : widget()->accessibleName();
        case QAccessible::Value:
            return isSecret() ? QString() : held();
        case QAccessible::Description:
            if (isSecret()) {
                const QString count = QString::number(field()->secretCount());
                const QString of = QString::number(field()->secretLength);
                return texts::enteredDigits(count, of);
            }
            return widget()->accessibleDescription();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const bool fixed = field() && field()->fixed && field()->fixed();
        s.editable = !fixed;
        s.readOnly = fixed;
        s.passwordEdit = isSecret();
        if (field() && field()->focused) {
            s.focusable = true;
            s.focused = field()->focused();
        }
        return s;
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Label) && field() && field()->caption) {
            if (QAccessibleInterface* caption
                = QAccessible::queryAccessibleInterface(field()->caption)) {
                found.append({caption, QAccessible::Label});
            }
        }
        return found;
    }

    // What it shows inside repeats its name and text.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QStringList actionNames() const override
    {
        QStringList names;
        if (field() && field()->press) {
            names << QAccessibleActionInterface::pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == QAccessibleActionInterface::pressAction() && field() && field()->press) {
            if (widget()->isEnabled()) {
                const auto press = field()->press; // it may destroy the display
                press();
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    // The text interface: what it holds, as the display draws it.
    QString plainText() const override { return held(); }

private:
    const AccessibleField* field() const { return accessibleFieldOf(widget()); }
    bool isSecret() const { return field() && field()->secretCount; }

    QString held() const
    {
        const AccessibleField* f = field();
        if (!f) {
            return {};
        }
        if (f->secretCount) {
            return QString(f->secretCount(), QLatin1Char('*'));
        }
        return f->text ? f->text() : QString();
    }

    QString captionText() const
    {
        const AccessibleField* f = field();
        QAccessibleInterface* caption
            = f && f->caption ? QAccessible::queryAccessibleInterface(f->caption) : nullptr;
        if (!caption) {
            return {};
        }
        QString name = caption->text(QAccessible::Name).trimmed();
        if (name.endsWith(QLatin1Char(':'))) {
            name.chop(1);
        }
        return name.trimmed();
    }
};

} // namespace

QAccessibleInterface* fieldInterface(QWidget* display)
{
    return new FieldAccessible(display);
}

} // namespace zorv::accessibility
