#pragma once

#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"

namespace zorv {

// A text (white by default) that a tap copies to the system clipboard, then
// shows "Copied to clipboard" in a snack bar for 4 s (the same English text
// in both languages). Honours alignment, weight, size and colour.
class AppCopyableText : public AppTap {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kMessageDuration {4000};

    explicit AppCopyableText(
        const QString& text, const TextParams& params = {}, QWidget* parent = nullptr);

    AppBaseText* text() const { return text_; }

private:
    void copyToClipboard();

    AppBaseText* text_;
};

} // namespace zorv
