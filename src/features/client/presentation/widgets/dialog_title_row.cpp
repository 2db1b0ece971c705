/*
 * Builds a row with a bold size-20 title that takes all spare width and a close button at the
 * right. The button calls onClose when tapped, and its object name and accessible name are both
 * "close".
 */
#include "features/client/presentation/widgets/dialog_title_row.h"

#include "features/common/presentation/widgets/buttons/cancel_button.h"
#include "features/common/presentation/widgets/texts/app_texts.h"

#include <QHBoxLayout>

namespace zorv {

QWidget* dialogTitleRow(const QString& title, std::function<void()> onClose)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppBlackText(title, {.weight = 600, .size = 20}), 1);
    auto* close = new CancelButton({.onTap = std::move(onClose)});
    close->setObjectName(QStringLiteral("close"));
    close->setAccessibleName(QStringLiteral("close"));
    layout->addWidget(close, 0, Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

} // namespace zorv
