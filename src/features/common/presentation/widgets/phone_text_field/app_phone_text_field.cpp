/*
 * Builds the phone field as a line edit with a prefix row (phone icon, then "+998") laid over its
 * left text margin, so typing starts after the prefix. The formatter's change callback,
 * textChanged, focus changes and setFieldEnabled each call updatePrefixColour, which greys "+998"
 * when the field is disabled, or when it is unfocused and empty. The prefix row lets mouse events
 * through to the line edit beneath it, and resizeEvent keeps the row as tall as the field.
 */
#include "features/common/presentation/widgets/phone_text_field/app_phone_text_field.h"

#include "app/language_provider.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"

#include "app/theme/app_theme.h"
#include "features/common/presentation/widgets/masked_input.h"
#include "l10n/texts/common.h"
#include "utils/format/form_validator.h"
#include "utils/format/size_config.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSvgWidget>

#include <cmath>

namespace zorv {

namespace {

// Rounds getH's value to whole pixels for the prefix row's margins and spacing.
int h(double n)
{
    return static_cast<int>(std::lround(getH(n)));
}

} // namespace

AppPhoneTextField::AppPhoneTextField(Params params, QWidget* parent)
    : QLineEdit(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("phone field"));
    followLanguage(this, [this] { setAccessibleName(localized(texts::kPhoneNumber)); });
    const ThemeData& theme = AppTheme::current();
    setFont(theme.bodyLarge.font());
    setEnabled(params_.enabled.value_or(true));
    // The prefix row stands where the theme's left inset would be.
    setStyleSheet(QStringLiteral("QLineEdit { padding-left: 0px; }"));

    // A child of the line edit rather than a layout item, so resizeEvent has to place it.
    prefix_ = new QWidget(this);
    prefix_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(prefix_);
    row->setContentsMargins(h(10), 0, h(4), 0);
    row->setSpacing(0);
    auto* icon = new QSvgWidget(QStringLiteral(":/assets/icons/phone.svg"), prefix_);
    icon->setFixedSize(20, 20);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addSpacing(h(10));
    prefixText_ = new PlainTextLabel(QStringLiteral("+998"), prefix_);
    prefixText_->setFont(theme.bodyLarge.font());
    row->addWidget(prefixText_, 0, Qt::AlignVCenter);
    // Must come after the icon, spacing and label are in the row, so that the size hint and the
    // margin cover all of them.
    setTextMargins(prefix_->sizeHint().width(), 0, 0, 0);

    // The formatter's callback hands onChanged the text after formatting.
    attachFormatter(this, FormValidator::phoneFormatter(), [this](const QString& text) {
        updatePrefixColour();
        if (params_.onChanged)
            params_.onChanged(text);
    });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (params_.onSubmitted)
            params_.onSubmitted(text());
    });
    // textChanged also fires for text set from code, so the prefix colour stays right however the
    // text changes.
    connect(this, &QLineEdit::textChanged, this, [this] { updatePrefixColour(); });
    focusWhenFirstShown(this);
    // No signal fires during construction, so the first colour is set here.
    updatePrefixColour();
}

void AppPhoneTextField::setFieldEnabled(bool enabled)
{
    // Stored as well as applied, because updatePrefixColour reads params_.enabled rather than
    // isEnabled().
    params_.enabled = enabled;
    setEnabled(enabled);
    updatePrefixColour();
}

void AppPhoneTextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    updatePrefixColour();
}

void AppPhoneTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    updatePrefixColour();
}

void AppPhoneTextField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    // The row takes its hinted width and the field's full height, so the icon and "+998" centre
    // vertically against the typed text.
    prefix_->setGeometry(0, 0, prefix_->sizeHint().width(), height());
}

void AppPhoneTextField::updatePrefixColour()
{
    // An empty optional does not compare equal to false, so an unset enabled counts as enabled.
    // For example, focused and empty gives black, unfocused with "90" gives black, and unfocused
    // and empty gives grey.
    const bool grey = params_.enabled == false || (!hasFocus() && text().isEmpty());
    // A style sheet, not the palette: the theme's style sheet would override a palette.
    prefixText_->setStyleSheet(QStringLiteral("color: %1;")
                                   .arg(AppColors::css(grey ? AppColors::grey : AppColors::black)));
}

} // namespace zorv
