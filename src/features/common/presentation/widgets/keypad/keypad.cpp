/*
 * Lays the given keys in order into a grid of three columns, each a tappable element that never
 * takes the focus and is named for the accessibility layer by its kind; every tap calls the one
 * shared onKey with its key.
 */
#include "features/common/presentation/widgets/keypad/keypad.h"

#include "app/accessibility/accessible_rules.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "l10n/texts/common.h"

#include <QGridLayout>

namespace zorv {

namespace {

constexpr int kColumns = 3;

void nameKey(AppTap* tap, const KeypadKey& key)
{
    // Erase and card keys take their names from the shared accessibility rules and texts; digit
    // and clear keys are named by their caps.
    switch (key.kind) {
    case KeypadKey::Kind::erase:
        nameEraseKey(tap);
        break;
    case KeypadKey::Kind::card:
        setAccessibleNames(tap, texts::kCard);
        break;
    case KeypadKey::Kind::digit:
    case KeypadKey::Kind::clear:
        tap->setAccessibleName(key.cap());
        break;
    }
}

} // namespace

Keypad::Keypad(
    const std::vector<KeypadKey>& keys, const KeypadLook& look, OnKey onKey, QWidget* parent)
    : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(look.horizontalGap);
    grid->setVerticalSpacing(look.verticalGap);
    // One copy of the callback is shared by every key's tap action.
    const auto shared = std::make_shared<OnKey>(std::move(onKey));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const KeypadKey key = keys[i];
        auto* tap = new AppTap(look.box(look.face(key)));
        tap->setObjectName(look.objectName(key));
        nameKey(tap, key);
        tap->setFocusPolicy(Qt::NoFocus);
        tap->setOnTap([shared, key] { (*shared)(key); });
        const int at = static_cast<int>(i);
        // Placed row by row: the key at index 4 goes to row 1, column 1.
        grid->addWidget(tap, at / kColumns, at % kColumns);
        keys_.emplace_back(key, tap);
    }
    if (look.equalColumns) {
        for (int column = 0; column < kColumns; ++column) {
            grid->setColumnStretch(column, 1);
        }
    }
}

AppTap* Keypad::key(const KeypadKey& key) const
{
    for (const auto& [k, tap] : keys_) {
        if (k == key) {
            return tap;
        }
    }
    return nullptr;
}

AppTap* Keypad::key(const QString& cap) const
{
    for (const auto& [k, tap] : keys_) {
        // An empty cap matches nothing, so the icon keys, whose caps are empty, are never found by
        // text.
        if (!cap.isEmpty() && k.cap() == cap) {
            return tap;
        }
    }
    return nullptr;
}

} // namespace zorv
