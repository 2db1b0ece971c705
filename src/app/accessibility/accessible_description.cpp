/*
 * Keeps the one registry of component answers and the shared helpers that read what a widget
 * shows. Each question to AccessibleComponents walks its list in the order entries were added. The
 * describe, owner and painted-text lists stop at the first engaged answer, the icon-name list at
 * the first non-empty name, and the tap-part and reacts lists at the first true. collectTexts is
 * the walk behind shownTexts and textsOfElement: it asks the registry whether a widget reacts to
 * taps or paints its own text before falling back to Qt labels and children. Roles set with
 * setAccessibleRole live in a dynamic property on the element.
 */
#include "app/accessibility/accessible_description.h"

#include "app/accessibility/accessible_components.h"
#include "app/accessibility/accessible_rules.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace zorv {

namespace {

// Dynamic property that holds the role as an int; accessibleRoleSetOn treats its absence as no
// role set.
constexpr char kRoleProperty[] = "zorvAccessibleRole";

// Asks each entry with the same arguments and returns the first answer that converts to true. For
// an optional that means engaged, so an engaged empty string still wins. When no entry answers,
// the result is a default-constructed Answer, a null optional here.
template <typename Answer, typename Entry, typename... Args>
Answer firstAnswer(const std::vector<Entry>& entries, Args... args)
{
    for (const Entry& entry : entries) {
        if (Answer answer = entry(args...)) {
            return answer;
        }
    }
    return {};
}

// The registry's answer widened by Qt's own buttons and text editors, so a plain QPushButton or
// QLineEdit nested in a component also counts as a separate element.
bool reactsToTaps(const QObject* object)
{
    return accessibleComponents().reactsToTaps(object)
        || qobject_cast<const QAbstractButton*>(object) || qobject_cast<const QLineEdit*>(object)
        || qobject_cast<const QTextEdit*>(object) || qobject_cast<const QPlainTextEdit*>(object);
}

// outermost is true only for the widget whose texts are asked for. It is read even when hidden or
// reacting to taps, and its own name is ignored. A nested widget that is hidden or reacts is
// skipped with its whole subtree, and a nested name ends the walk there. Example: a panel holding
// a label "Total" and a QPushButton gives only "Total".
void collectTexts(const QWidget* widget, QStringList& texts, bool outermost = true)
{
    if (!outermost && (!isShown(widget) || reactsToTaps(widget))) {
        return;
    }
    if (!outermost) {
        // A painted piece that says what it shows.
        const AccessibleRules* rules = accessibleRulesOf(widget);
        const QString named = rules && rules->name ? rules->name() : widget->accessibleName();
        if (!named.trimmed().isEmpty()) {
            texts << named.trimmed();
            return;
        }
    }
    // An engaged painted text ends the walk even when it is blank, so the component's children are
    // never read.
    if (const std::optional<QString> painted = accessibleComponents().paintedText(widget)) {
        if (!painted->trimmed().isEmpty()) {
            texts << painted->trimmed();
        }
        return;
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        // What the label shows: a plain one its text as written, whatever it looks like; a rich
        // one the text its markup renders.
        const bool rich = label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        QString shown = label->text();
        if (rich) {
            QTextDocument document;
            document.setHtml(shown);
            shown = document.toPlainText();
        }
        shown = shown.trimmed();
        if (!shown.isEmpty()) {
            texts << shown;
        }
        return;
    }
    // Texts come out in the order of the widget's children, depth first.
    for (const QObject* child : widget->children()) {
        if (const auto* w = qobject_cast<const QWidget*>(child)) {
            collectTexts(w, texts, false);
        }
    }
}

} // namespace

std::optional<AccessibleDescription> AccessibleComponents::describe(QWidget* widget) const
{
    return firstAnswer<std::optional<AccessibleDescription>>(describes_, widget);
}

std::optional<AccessibleDescription> AccessibleComponents::describeTapOwner(QWidget* tap) const
{
    return firstAnswer<std::optional<AccessibleDescription>>(tapOwners_, tap);
}

bool AccessibleComponents::describeTapPart(QWidget* tap, AccessibleDescription& description) const
{
    return std::any_of(tapParts_.begin(), tapParts_.end(),
        [&](DescribeTapPart part) { return part(tap, description); });
}

QString AccessibleComponents::iconOnlyName(const QWidget* tap) const
{
    for (IconOnlyName name : iconOnlyNames_) {
        if (QString answer = name(tap); !answer.isEmpty()) {
            return answer;
        }
    }
    return {};
}

bool AccessibleComponents::reactsToTaps(const QObject* object) const
{
    return std::any_of(reactsToTaps_.begin(), reactsToTaps_.end(),
        [object](ReactsToTaps reacts) { return reacts(object); });
}

std::optional<QString> AccessibleComponents::paintedText(const QWidget* widget) const
{
    return firstAnswer<std::optional<QString>>(paintedTexts_, widget);
}

AccessibleComponents& accessibleComponents()
{
    // A function-local static, so it is constructed on first use and shared by every caller.
    static AccessibleComponents components;
    return components;
}

bool isShown(const QWidget* widget)
{
    // isHidden looks at the widget's own state against its parent, so a child of a hidden parent
    // that was never hidden itself still counts as shown.
    return widget && !widget->isHidden();
}

bool holdsElementThatReacts(const QWidget* widget)
{
    // findChildren searches the whole subtree, hidden widgets included.
    const auto children = widget->findChildren<QWidget*>();
    return std::any_of(
        children.begin(), children.end(), [](const QWidget* w) { return reactsToTaps(w); });
}

QStringList shownTexts(const QWidget* widget)
{
    QStringList texts;
    collectTexts(widget, texts);
    return texts;
}

QStringList textsOfElement(const QWidget* element)
{
    QStringList texts;
    collectTexts(element, texts, false);
    return texts;
}

QString shownText(const QWidget* widget)
{
    return shownTexts(widget).join(QLatin1Char(' '));
}

std::optional<QAccessible::Role> accessibleRoleSetOn(const QWidget* element)
{
    const QVariant role = element->property(kRoleProperty);
    if (!role.isValid()) {
        return std::nullopt;
    }
    // Stored as an int by setAccessibleRole, so it is cast back without a range check.
    return static_cast<QAccessible::Role>(role.toInt());
}

void setAccessibleRole(QWidget* element, QAccessible::Role role)
{
    element->setProperty(kRoleProperty, static_cast<int>(role));
}

} // namespace zorv
