/*
 * Lays out a centred message above a fixed-width button, with equal stretches above and below. The
 * message follows the current language: it is set once at construction and again on each locale
 * change.
 */
#include "features/common/presentation/widgets/no_employee_widget.h"

#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "l10n/texts/access.h"

#include <QEvent>
#include <QVBoxLayout>

namespace zorv {

NoEmployeeWidget::NoEmployeeWidget(std::function<void()> onGetThem, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NoEmployeeWidget"));
    // Created with empty text; retranslate at the end of the constructor fills it in.
    message_ = new AppBlackText({}, {.alignment = Qt::AlignCenter, .weight = 600, .size = 32});
    message_->setObjectName(QStringLiteral("noEmployeeMessage"));
    button_ = new AppButton(
        {.onTap = std::move(onGetThem), .label = QStringLiteral("Get them"), .width = hPx(240)});
    button_->setObjectName(QStringLiteral("getEmployeesButton"));
    // The button's label and accessible name are literals that retranslate never touches.
    button_->setAccessibleName(QStringLiteral("Get them"));

    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(message_);
    column->addSpacing(vPx(24));
    column->addWidget(button_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    retranslate();
}

void NoEmployeeWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The base class handles the event first; only a locale change re-reads the message.
    if (event->type() == QEvent::LocaleChange) {
        retranslate();
    }
}

void NoEmployeeWidget::retranslate()
{
    message_->setText(localized(texts::kNoEmployees));
}

} // namespace zorv
