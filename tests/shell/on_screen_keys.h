#pragma once

// Pressing the keys of the on-screen keyboard as a finger does: a press and a release over the
// key, which never takes the keyboard focus (a field keeps its caret and selection).

#include "features/common/presentation/widgets/virtual_keyboard/app_virtual_keyboard.h"
#include "features/common/presentation/widgets/virtual_keyboard/single_char_key.h"

#include <QTest>

namespace zorv::test {

// The key that shows the text (a character key, or "delete", " ", "return"); null for none.
inline SingleCharKey* onScreenKey(const AppVirtualKeyboard& keyboard, const QString& text)
{
    for (KeysRow* row : keyboard.rows()) {
        for (SingleCharKey* key : row->keys()) {
            if (key->text() == text) {
                return key;
            }
        }
    }
    for (SingleCharKey* key : {keyboard.deleteKey(), keyboard.spaceKey(), keyboard.returnKey()}) {
        if (key && key->text() == text) {
            return key;
        }
    }
    return nullptr;
}

// Taps the key that shows the text; false when there is none.
inline bool tapOnScreenKey(const AppVirtualKeyboard& keyboard, const QString& text)
{
    SingleCharKey* key = onScreenKey(keyboard, text);
    if (!key) {
        return false;
    }
    QTest::mouseClick(key, Qt::LeftButton, {}, key->rect().center());
    return true;
}

} // namespace zorv::test
