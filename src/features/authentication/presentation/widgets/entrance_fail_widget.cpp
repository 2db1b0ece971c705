/*
 * Shows a failed sign-in request as centred red text above a retry button. shownText turns the
 * message into what is displayed, both in the constructor and in setMessage, so a later message
 * gets the same mapping as the first. text() reports the displayed words, not the message that was
 * passed in.
 */
#include "features/authentication/presentation/widgets/entrance_fail_widget.h"

#include "app/theme/app_colors.h"
#include "app/theme/app_theme.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zorv {

QString EntranceFailWidget::shownText(const QString& message)
{
    // Only the exact string "net" is swapped for the localized no-internet text; any other
    // message, an empty one included, is shown unchanged.
    if (message == QStringLiteral("net")) {
        return localized(texts::kNoInternet);
    }
    return message;
}

EntranceFailWidget::EntranceFailWidget(
    const QString& message, std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("EntranceFailWidget"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(vPx(20));
    label_ = new PlainTextLabel(shownText(message));
    label_->setObjectName(QStringLiteral("entranceFailText"));
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    QFont font = AppTheme::current().bodyLarge.font();
    font.setWeight(QFont::DemiBold);
    label_->setFont(font);
    label_->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::red.name()));
    column->addWidget(label_);
    const QString retry = localized(texts::kTryAgain);
    retry_ = new AppButton(AppButtonParams {.onTap = std::move(onRetry), .label = retry});
    retry_->setObjectName(QStringLiteral("entranceRetryButton"));
    // The localized label becomes the accessible name of both the button and its inner tap.
    retry_->setAccessibleName(retry);
    retry_->tap()->setAccessibleName(retry);
    column->addWidget(retry_);
}

void EntranceFailWidget::setMessage(const QString& message)
{
    label_->setText(shownText(message));
}

QString EntranceFailWidget::text() const
{
    return label_->text();
}

} // namespace zorv
