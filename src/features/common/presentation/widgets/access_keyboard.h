#pragma once

// The pieces that the PIN pad and the starting-cash keypad share: the key grid, its key, the
// white box and the light panel every level view stands in.

#include "features/common/presentation/widgets/keypad/keypad.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace zorv {

// A white box with its child centred (corner radius 4 unless given).
class AccessButtonBg : public QWidget {
    Q_OBJECT

public:
    explicit AccessButtonBg(QWidget* child, std::optional<int> height = std::nullopt,
        std::optional<double> radius = std::nullopt, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* child_;
    double radius_;
};

// The keypad of the access screen (the PIN pad and the starting-cash keypad): equal columns of
// white boxes (radius 10) with the cap in bold, "C" in grey, the erase and card keys as
// icons. Its keys are named "key_<cap>", "key_backspace" and "key_credit_card".
class AccessKeyboard : public Keypad {
    Q_OBJECT

public:
    AccessKeyboard(const std::vector<KeypadKey>& keys, OnKey onKey, QWidget* parent = nullptr);
};

// The light panel of fixed width in which every view of the access screen stands.
class LevelBgWidget : public QWidget {
    Q_OBJECT

public:
    explicit LevelBgWidget(QWidget* child, std::optional<QMargins> insets = std::nullopt,
        std::optional<int> height = std::nullopt, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* child_;
};

} // namespace zorv
