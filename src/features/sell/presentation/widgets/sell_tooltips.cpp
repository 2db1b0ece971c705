/*
 * Builds the parameters of the warning tooltip: a rich-text message with the cart icon and the
 * escaped warning text, a dark decoration, and a 300 ms `showDuration`.
 */
#include "features/sell/presentation/widgets/sell_tooltips.h"

#include "app/theme/app_colors.h"

#include <chrono>

namespace zorv {

namespace {

const QColor& kDark = AppColors::tooltip;

} // namespace

AppCustomTooltip::Params warningTooltipParams(const QString& text)
{
    AppCustomTooltip::Params params;
    params.richMessage
        = QStringLiteral("<img src=\":/assets/icons/yellow_cart.svg\" width=\"18\" height=\"18\"> ")
        + text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    params.decoration = {kDark, 8};
    params.showDuration = std::chrono::milliseconds(300);
    return params;
}

} // namespace zorv
