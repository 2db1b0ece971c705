#pragma once

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace zorv {

struct AppButtonParams {
    AppScaleTransition::Action onTap = {};
    QString label = {};
    bool loading = false;
    std::optional<int> width = {}; // none: all the width the parent offers
    QColor colour = AppColors::primary;
    std::optional<QColor> labelColour = {}; // none: the theme's white text
    bool disabled = false;
    // A vector mark before the label, in the label's colour (none when empty).
    QString iconAsset = {};
};

class AppButtonFace;

// The primary button: V(52) high, corner radius 5. A loading or disabled
// button ignores taps but still shrinks while pressed. While loading it shows a
// white spinner on its colour, even when also disabled.
class AppButton : public QWidget {
    Q_OBJECT
public:
    static inline const QRgb kDisabledColour = AppColors::disabled.rgba();

    explicit AppButton(AppButtonParams params, QWidget* parent = nullptr);

    void setOnTap(AppScaleTransition::Action onTap);
    void setLabel(const QString& label);
    void setLoading(bool loading);
    // Not QWidget::setEnabled: a disabled button still takes presses, to shrink.
    void setButtonDisabled(bool disabled);
    void setColour(QColor colour);

    const AppButtonParams& params() const { return params_; }
    // The background the button shows in its current state.
    QColor background() const;
    AppTap* tap() const { return tap_; }
    bool hasHeightForWidth() const override { return false; }

private:
    void rebuild();
    // Tells the accessibility layer that the disabled or busy state may have changed.
    void announceState();

    AppButtonParams params_;
    AppButtonFace* face_;
    AppTap* tap_;
};

} // namespace zorv
