#pragma once

#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

#include <QString>

#include <optional>

namespace zorv {

class AppContainer;

// A blue box 51 high (corner radius 10) holding a white disc with a blue plus
// and, when given, the label in white after a gap of H(10).
class AppAddNewButton : public AppTap {
    Q_OBJECT
public:
    explicit AppAddNewButton(
        Action onTap, std::optional<QString> label = std::nullopt, QWidget* parent = nullptr);
    AppContainer* box() const { return box_; }
    // Another label, for a button made with one.
    void setLabel(const QString& label);

private:
    AppContainer* box_;
};

} // namespace zorv
