#pragma once

#include "features/common/presentation/widgets/keypad/keypad_key.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace zorv {

class AppTap;

// How a pad draws its keys: the face of each key (its cap or icon), the box the face stands
// in, the gaps of the grid, and the object name of each key (for tests and the accessibility
// layer).
struct KeypadLook {
    std::function<QWidget*(const KeypadKey&)> face;
    std::function<QWidget*(QWidget* face)> box;
    int horizontalGap = 0;
    int verticalGap = 0;
    // Whether the three columns share the width equally, whatever their keys ask for.
    bool equalColumns = false;
    std::function<QString(const KeypadKey&)> objectName;
};

// The on-screen keypad of the payment page, the PIN pad and the shift pads: a grid of three
// columns with one key per entry of keys, in order. Its keys never take the focus. A key is
// named for the accessibility layer by what it does, in the current language (a digit by its
// digit), and a tap on it, or the layer's press, calls onKey with it.
class Keypad : public QWidget {
    Q_OBJECT

public:
    using OnKey = std::function<void(const KeypadKey&)>;

    Keypad(const std::vector<KeypadKey>& keys, const KeypadLook& look, OnKey onKey,
        QWidget* parent = nullptr);

    // The key of that kind and digit, or null.
    AppTap* key(const KeypadKey& key) const;
    // The key whose cap reads so ("0" to "9", "C"), or null.
    AppTap* key(const QString& cap) const;

private:
    std::vector<std::pair<KeypadKey, AppTap*>> keys_;
};

} // namespace zorv
