#pragma once

// The palette texts: each draws in one text slot of the light theme and is
// named after that slot's colour.

#include "features/common/presentation/widgets/texts/app_base_text.h"

#include "app/theme/app_theme.h"

namespace zorv {

namespace text_slots {
// The slots of the theme in use (every one of the light theme is its font at
// size 16, weight 500).
inline TextSlot headlineMedium()
{
    return textSlot(AppTheme::current().headlineMedium);
}
inline TextSlot displaySmall()
{
    return textSlot(AppTheme::current().displaySmall);
}
inline TextSlot displayMedium()
{
    return textSlot(AppTheme::current().displayMedium);
}
inline TextSlot displayLarge()
{
    return textSlot(AppTheme::current().displayLarge);
}
inline TextSlot bodyMedium()
{
    return textSlot(AppTheme::current().bodyMedium);
}
inline TextSlot bodySmall()
{
    return textSlot(AppTheme::current().bodySmall);
}
} // namespace text_slots

// Black; honours alignment, weight, size, max lines, overflow.
class AppBlackText : public AppBaseText {
    Q_OBJECT
public:
    explicit AppBlackText(
        const QString& text, const TextParams& params = {}, QWidget* parent = nullptr)
        : AppBaseText(
            text, params, text_slots::headlineMedium(), {.maxLinesAndOverflow = true}, parent)
    { }
};

// AppColors::primary; honours alignment, weight, size, max lines, overflow.
class AppPrimaryText : public AppBaseText {
    Q_OBJECT
public:
    explicit AppPrimaryText(
        const QString& text, const TextParams& params = {}, QWidget* parent = nullptr)
        : AppBaseText(
            text, params, text_slots::displaySmall(), {.maxLinesAndOverflow = true}, parent)
    { }
};

// AppColors::dark; honours alignment, weight, size.
class AppText2F3641 : public AppBaseText {
    Q_OBJECT
public:
    explicit AppText2F3641(
        const QString& text, const TextParams& params = {}, QWidget* parent = nullptr)
        : AppBaseText(text, params, text_slots::displayMedium(), {}, parent)
    { }
};

// AppColors::greyBlue; honours alignment, weight, size, max lines, overflow.
class AppText636C79 : public AppBaseText {
    Q_OBJECT
public:
    explicit AppText636C79(
        const QString& text, const TextParams& params = {}, QWidget* parent = nullptr)
        : AppBaseText(
            text, params, text_slots::displayLarge(), {.maxLinesAndOverflow = true}, parent)
    { }
};

// AppColors::grey; honours alignment, weight, size (every line is shown).
class AppText99A0A8 : public AppBaseText {
    Q_OBJECT
public:
    explicit AppText99A0A8(
        const QString& text, const TextParams& params = {}, QWidget* parent = nullptr)
        : AppBaseText(text, params, text_slots::bodyMedium(), {}, parent)
    { }
};

// White; honours alignment, weight, size, colour.
class AppWhiteText : public AppBaseText {
    Q_OBJECT
public:
    explicit AppWhiteText(
        const QString& text, const TextParams& params = {}, QWidget* parent = nullptr)
        : AppBaseText(text, params, text_slots::bodySmall(), {.colour = true}, parent)
    { }
};

} // namespace zorv
