#pragma once

#include "features/common/presentation/widgets/virtual_keyboard/keys_row.h"
#include "features/common/presentation/widgets/virtual_keyboard/virtual_keyboard_not_char_key_enum.h"

#include <QWidget>

#include <functional>

namespace zorv {

// The on-screen keyboard: digits, upper-case Latin letters, space, delete and
// return. It only reports presses; the dialog showing it decides what they
// do to its fields. It is built only while the setting "virtual_keyboard" is
// on (read once, when the keyboard is made); otherwise it is an empty box
// that takes no room.
class AppVirtualKeyboard : public QWidget {
    Q_OBJECT
public:
    using CharAction = std::function<void(const QString&)>;
    using SpecialKeyAction = std::function<void(VirtualKeyboardNotCharKeyEnum)>;

    static constexpr int kHeight = 210;
    static constexpr int kRowGap = 3;

    AppVirtualKeyboard(CharAction onChar, SpecialKeyAction onSpecialKey, QWidget* parent = nullptr);
    ~AppVirtualKeyboard() override;

    // The four rows of character keys, top to bottom; empty while hidden.
    const QList<KeysRow*>& rows() const { return rows_; }
    // The bottom row: delete, space bar, return; null while hidden.
    SingleCharKey* deleteKey() const { return delete_; }
    SingleCharKey* spaceKey() const { return space_; }
    SingleCharKey* returnKey() const { return return_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A tap hands the keyboard's focus on to the widget that holds it now.
    void followFocus(QWidget* focused);

    // Ended as the keyboard goes: the focus moves while its keys are taken down.
    QMetaObject::Connection focusFollow_;
    QList<KeysRow*> rows_;
    SingleCharKey* delete_ = nullptr;
    SingleCharKey* space_ = nullptr;
    SingleCharKey* return_ = nullptr;
};

} // namespace zorv
