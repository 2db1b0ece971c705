/*
 * Builds the amount field: a QLineEdit whose text goes through a formatter, with a "UZS" label as
 * a child kept at its right end. A right text margin reserves the label's room so typed digits
 * never run under it. Text changes, focus in and focus out all call updateColours(), which reads
 * hintColour() and applies it to both placeholder and suffix.
 */
#include "features/common/presentation/widgets/app_summa_text_field/app_summa_text_field.h"

#include "app/language_provider.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"

#include "app/theme/app_theme.h"
#include "features/common/presentation/widgets/masked_input.h"
#include "l10n/texts/common.h"
#include "utils/format/form_validator.h"
#include "utils/format/size_config.h"

#include <QLabel>

#include <cmath>

namespace zorv {

AppSummaTextField::AppSummaTextField(Params params, QWidget* parent)
    : QLineEdit(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("amount field"));
    // The accessible name is set again whenever the language changes, not only now.
    followLanguage(this, [this] { setAccessibleName(localized(texts::kAmount)); });
    const ThemeData& theme = AppTheme::current();
    setFont(theme.bodyLarge.font());
    setPlaceholderText(QStringLiteral("Kiriting"));
    suffix_ = new PlainTextLabel(QStringLiteral("UZS"), this);
    suffix_->setFont(theme.bodyLarge.font());
    suffix_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The right margin is the suffix width plus H(8), so text stops short of "UZS".
    setTextMargins(0, 0, suffix_->sizeHint().width() + static_cast<int>(std::lround(getH(8))), 0);

    // keepsWhatIsNoAmount picks the formatter that leaves non-amount text as typed; otherwise
    // digits are grouped in thousands.
    const TextInputFormatter& formatter = params_.keepsWhatIsNoAmount
        ? static_cast<const TextInputFormatter&>(FormValidator::amountOrAsTyped())
        : FormValidator::thousands();
    // onChanged is called from the formatter's callback and is optional.
    attachFormatter(this, formatter, [this](const QString& text) {
        if (params_.onChanged)
            params_.onChanged(text);
    });
    // Colour depends on whether the field is empty, so every text change recolours.
    connect(this, &QLineEdit::textChanged, this, [this] { updateColours(); });
    if (params_.autofocus)
        focusWhenFirstShown(this);
    // Sets the initial colours, before any text or focus event arrives.
    updateColours();
}

QColor AppSummaTextField::hintColour() const
{
    // Focus counts only when focusNode is set; otherwise an empty field stays grey even while
    // focused.
    const bool dark = !text().isEmpty() || (params_.focusNode && hasFocus());
    return dark ? AppColors::black : AppColors::grey;
}

void AppSummaTextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    updateColours();
}

void AppSummaTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    updateColours();
}

void AppSummaTextField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    const QSize size = suffix_->sizeHint();
    // The suffix sits H(16) from the field's right edge and is centred vertically, re-placed on
    // each resize.
    const int right = static_cast<int>(std::lround(getH(16)));
    suffix_->setGeometry(width() - right - size.width(), (height() - size.height()) / 2,
        size.width(), size.height());
}

void AppSummaTextField::updateColours()
{
    const QColor colour = hintColour();
    QPalette palette = this->palette();
    palette.setColor(QPalette::PlaceholderText, colour);
    setPalette(palette);
    // A style sheet, not the palette: the theme's style sheet would override a palette.
    suffix_->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

} // namespace zorv
