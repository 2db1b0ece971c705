#include "features/common/presentation/widgets/app_dialog_top.h"

#include "app/accessibility/accessible_rules.h"
#include "app/navigation/app_navigation.h"
#include "features/common/presentation/widgets/buttons/cancel_button.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "l10n/texts/common.h"

#include <QHBoxLayout>
#include <QPointer>

namespace zorv {

AppDialogTop::AppDialogTop(const QString& title, QWidget* parent)
    : QWidget(parent)
    , title_(new AppBlackText(title, {.weight = 700, .size = 30}))
{
    // The route that holds the row is the dialog to close, wherever it sits on the stack.
    QPointer<AppDialogTop> self(this);
    close_ = new CancelButton({.onTap = [self] {
        if (self) {
            AppNavigation::popRoute(self);
        }
    }});
    close_->setObjectName(QStringLiteral("dialogCloseButton"));
    // Inside the dialog its title names: the dialog's name says which window it closes.
    setAccessibleRules(close_, {.name = [] { return localized(texts::kCloseWindow); }});
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(title_, 1);
    row->addWidget(close_, 0, Qt::AlignTop);
}

void AppDialogTop::setTitle(const QString& title)
{
    title_->setText(title);
}

} // namespace zorv
