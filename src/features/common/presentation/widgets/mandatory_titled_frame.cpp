/*
 * Stacks the title with its mandatory mark, left-aligned, a V(6) gap and the child in one column
 * with no margins or spacing; a tap action wraps the child in an AppTap.
 */
#include "features/common/presentation/widgets/mandatory_titled_frame.h"

#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/mandatory_text.h"

#include <QVBoxLayout>

namespace zorv {

MandatoryTitledFrame::MandatoryTitledFrame(const QString& title, bool mandatory, QWidget* child,
    std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , title_(title)
    , child_(child)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new MandatoryText(title, mandatory), 0, Qt::AlignLeft);
    column->addSpacing(vPx(6));
    // With an empty action tap_ stays null and the child itself goes into the column, so tap()
    // returns null.
    if (onTap) {
        tap_ = new AppTap(child_, {.onTap = std::move(onTap)});
        column->addWidget(tap_);
    } else {
        column->addWidget(child_);
    }
}

} // namespace zorv
