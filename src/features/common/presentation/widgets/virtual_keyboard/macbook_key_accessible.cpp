/*
 * Teaches the accessibility components to describe a MacbookKey as a push button named by its
 * label's text, whose press action calls the key's press. It also marks such keys as reacting to
 * taps.
 */
#include "features/common/presentation/widgets/virtual_keyboard/macbook_key_accessible.h"

#include "app/accessibility/accessible_description.h"
#include "features/common/presentation/widgets/virtual_keyboard/macbook_key.h"
#include "l10n/texts/keyboard.h"

#include <QLabel>
#include <QPointer>

namespace zorv {

namespace {

QString macbookKeyName(MacbookKey* key)
{
    QString text;
    if (auto* label = qobject_cast<QLabel*>(key->label())) {
        text = label->text();
    } else if (key->label()) {
        text = shownText(key->label());
    }
    // The space bar's cap is a single space, which names nothing readable, so it is named by the
    // localized space key text.
    if (text == QStringLiteral(" ")) {
        return localized(texts::kSpaceKey);
    }
    return text;
}

} // namespace

void registerMacbookKeyAccessible(AccessibleComponents& components)
{
    components.addDescribe([](QWidget* widget) -> std::optional<AccessibleDescription> {
        auto* key = qobject_cast<MacbookKey*>(widget);
        if (!key) {
            return std::nullopt;
        }
        AccessibleDescription d;
        d.role = QAccessible::PushButton;
        d.name = macbookKeyName(key);
        // The description can outlive the key; through the QPointer, a press after the key is
        // destroyed does nothing.
        d.press = [k = QPointer<MacbookKey>(key)] {
            if (k) {
                k->press();
            }
        };
        return d;
    });
    components.addReactsToTaps(
        [](const QObject* object) { return qobject_cast<const MacbookKey*>(object) != nullptr; });
}

} // namespace zorv
