#pragma once

#include "utils/shortcuts/shortcuts.h"

#include <QMargins>
#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace zorv {

// How a dialog's children are placed across its card.
enum class CrossAlignment { start, center, end, stretch };

struct AppDialogBgParams {
    QMargins padding = {}; // inner spacing of the card
    std::optional<double> width = {}; // none: 40 % of the window's width when built
    std::optional<double> height = {}; // none: as tall as the children
    bool autofocus = true;
    CrossAlignment crossAlignment = CrossAlignment::center;
    IntentActions actions = {};
    ShortcutMap shortcuts = {};
};

// The frame of every modal dialog: a white card (corner radius 12) holding a
// column of children, with the dialog's shortcuts. It takes the keyboard focus
// when first shown (unless autofocus is off), so the shortcuts work before
// anything inside is clicked.
//
// Escape closes the dialog with no result, as a tap on the barrier does,
// unless the dialog binds Escape itself.
//
// In the centred placement, a child that expands horizontally (a button
// across the card) fills the width; the others keep their own width.
class AppDialogBgWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr double kCornerRadius = 12;

    explicit AppDialogBgWidget(
        std::vector<QWidget*> children, AppDialogBgParams params = {}, QWidget* parent = nullptr);

    int cardWidth() const { return width_; }
    QVBoxLayout* column() const { return column_; }
    ShortcutScope* shortcuts() const { return scope_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return false; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int width_;
    std::optional<int> height_;
    bool autofocus_;
    bool shownOnce_ = false;
    QVBoxLayout* column_;
    ShortcutScope* scope_;
};

} // namespace zorv
