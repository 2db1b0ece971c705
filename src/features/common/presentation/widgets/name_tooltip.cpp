/*
 * Fills tooltip parameters for a name: the text, a decoration of the tooltip colour with 8, and a
 * 50 ms show duration.
 */
#include "features/common/presentation/widgets/name_tooltip.h"

#include "app/theme/app_colors.h"

#include <chrono>

namespace zorv {

AppCustomTooltip::Params nameTooltipParams(const QString& text)
{
    AppCustomTooltip::Params params;
    params.message = text;
    params.decoration = {AppColors::tooltip, 8};
    params.showDuration = std::chrono::milliseconds(50);
    return params;
}

} // namespace zorv
