/*
 * Builds a full-width white header. Its left part is a row of a 16-unit gap, a greyBlue back
 * circle, another gap and a bold title, all wrapped in one AppTap that pops the navigation. The
 * circle has no tap action of its own, so presses on it reach the row's AppTap.
 */
#include "features/common/presentation/widgets/buttons/app_sub_page_back_button.h"

#include "app/navigation/app_navigation.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/app_sized_box.h"
#include "features/common/presentation/widgets/buttons/app_dialog_back_button.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_texts.h"

#include <QHBoxLayout>
#include <QPainter>

namespace zorv {

AppSubPageBackButton::AppSubPageBackButton(QWidget* parent)
    : QWidget(parent)
    , circle_(new AppDialogBackButton(
          {.size = getV(36), .background = AppColors::greyBlue, .arrow = AppColors::white}))
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new HSizedBox(16));
    row->addWidget(circle_, 0, Qt::AlignVCenter);
    row->addWidget(new HSizedBox(16));
    // The same text in both languages.
    row->addWidget(new AppBlackText(QStringLiteral("Ortga qaytish"), {.weight = 700, .size = 24}),
        0, Qt::AlignVCenter);
    row_ = new AppTap(content, {.onTap = [] { AppNavigation::pop(); }});
    row_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The row keeps its natural width at the left and the stretch takes the rest, so the tappable
    // area ends at the title.
    layout->addWidget(row_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addStretch();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize AppSubPageBackButton::sizeHint() const
{
    // The height is vPx(64) whatever the row would need.
    return {row_->sizeHint().width(), vPx(64)};
}

QSize AppSubPageBackButton::minimumSizeHint() const
{
    return {0, vPx(64)};
}

void AppSubPageBackButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    circle_->setDiameter(getV(36)); // follows the window's scaling
}

void AppSubPageBackButton::paintEvent(QPaintEvent*)
{
    // Fills the whole header, stretch included, with white.
    QPainter(this).fillRect(rect(), AppColors::white);
}

} // namespace zorv
