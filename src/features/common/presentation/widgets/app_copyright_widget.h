#pragma once

#include "features/common/presentation/widgets/texts/app_texts.h"

namespace zorv {

// The maker's line, in grey.
class AppCopyrightWidget : public AppText99A0A8 {
    Q_OBJECT
public:
    explicit AppCopyrightWidget(QWidget* parent = nullptr)
        : AppText99A0A8(QStringLiteral("© 2024 Tovren"), {}, parent)
    { }
};

} // namespace zorv
