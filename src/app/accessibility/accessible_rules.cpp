/*
 * Keeps a screen's accessibility rules and field descriptions on the widget itself: each set lives
 * in a child QObject whose pointer is stored in a dynamic property of the element, and lookups
 * read that property back. Setting again deletes the earlier holder and drops any accessible
 * interface already made, so the next query builds one from the new data. A field holder also
 * remembers the text last reported, so notifyAccessibleFieldChanged sends events only when the
 * text differs, and a secret field reports asterisks with no value event.
 */
#include "app/accessibility/accessible_rules.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/common.h"

#include <QAccessibleEvent>
#include <QVariant>

namespace zorv {

namespace {

// Property names under which each element keeps the pointer to its holder; each name only ever
// stores the holder type that hold() puts there.
constexpr char kRulesProperty[] = "zorvAccessibleRules";
constexpr char kFieldProperty[] = "zorvAccessibleField";

// Kept as a child of its element, so it goes with it.
class RulesHolder : public QObject {
public:
    RulesHolder(QObject* element, AccessibleRules rules)
        : QObject(element)
        , rules(std::move(rules))
    { }
    AccessibleRules rules;
};

class FieldHolder : public QObject {
public:
    FieldHolder(QObject* display, AccessibleField field)
        : QObject(display)
        , field(std::move(field))
    { }
    AccessibleField field;
    QString lastText; // as last told to assistive technology
};

// Null for a null element or one whose property was never set; the static cast relies on the
// property holding the Holder type for that name.
template <typename Holder> Holder* holderOf(const QObject* element, const char* property)
{
    if (!element) {
        return nullptr;
    }
    const QVariant held = element->property(property);
    return held.isValid() ? static_cast<Holder*>(held.value<QObject*>()) : nullptr;
}

template <typename Holder, typename What>
void hold(QWidget* element, const char* property, What what)
{
    // Deleting null does nothing, so the first set works too; deleting the old child also removes
    // it from the element's children.
    delete holderOf<Holder>(element, property);
    auto* holder = new Holder(element, std::move(what));
    element->setProperty(property, QVariant::fromValue(static_cast<QObject*>(holder)));
    // An interface made before (setting a description already makes one) did not know of
    // this: the next question makes one that does.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(element)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

QString fieldText(const AccessibleField& field)
{
    // A secret field never reads its text: secretCount() of 4 gives "****".
    if (field.secretCount) {
        return QString(field.secretCount(), QLatin1Char('*'));
    }
    return field.text ? field.text() : QString();
}

} // namespace

void setAccessibleRules(QWidget* element, AccessibleRules rules)
{
    hold<RulesHolder>(element, kRulesProperty, std::move(rules));
}

const AccessibleRules* accessibleRulesOf(const QObject* element)
{
    const auto* holder = holderOf<RulesHolder>(element, kRulesProperty);
    return holder ? &holder->rules : nullptr;
}

// Other rules survive; only the name is replaced, and the lambda picks between both texts on each
// question, so a language switch is followed.
void setAccessibleNames(QWidget* element, const QString& uz, const QString& ru)
{
    AccessibleRules rules;
    if (const AccessibleRules* old = accessibleRulesOf(element)) {
        rules = *old;
    }
    rules.name = [uz, ru] { return AppLocalizations::text(uz, ru); };
    setAccessibleRules(element, std::move(rules));
}

void setAccessibleNames(QWidget* element, const TextPair& names)
{
    setAccessibleNames(element, QString::fromUtf8(names.uz), QString::fromUtf8(names.ru));
}

void nameEraseKey(QWidget* key)
{
    setAccessibleNames(key, texts::kEraseDigit);
}

void setAccessibleField(QWidget* display, AccessibleField field)
{
    hold<FieldHolder>(display, kFieldProperty, std::move(field));
    auto* holder = holderOf<FieldHolder>(display, kFieldProperty);
    // Seeds the last-told text with what the field holds now, so the first notify compares against
    // that rather than an empty string; hold() has just set the property, so the holder is there.
    holder->lastText = fieldText(holder->field);
}

const AccessibleField* accessibleFieldOf(const QObject* display)
{
    const auto* holder = holderOf<FieldHolder>(display, kFieldProperty);
    return holder ? &holder->field : nullptr;
}

void notifyAccessibleFieldChanged(QWidget* display)
{
    auto* holder = holderOf<FieldHolder>(display, kFieldProperty);
    if (!holder) {
        return;
    }
    const QString text = fieldText(holder->field);
    if (text == holder->lastText) {
        return;
    }
    // The remembered text moves on even when no assistive technology listens, so a later change is
    // compared with what is current.
    const QString old = std::exchange(holder->lastText, text);
    if (!QAccessible::isActive()) {
        return;
    }
    // From offset 0 the whole old text is replaced by the new one.
    QAccessibleTextUpdateEvent update(display, 0, old, text);
    QAccessible::updateAccessibility(&update);
    // A secret field sends no value change; its text update carries only asterisks.
    if (!holder->field.secretCount) {
        QAccessibleValueChangeEvent value(display, text);
        QAccessible::updateAccessibility(&value);
    }
}

} // namespace zorv
