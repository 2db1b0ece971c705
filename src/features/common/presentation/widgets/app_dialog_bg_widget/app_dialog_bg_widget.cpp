/*
 * Builds the white card that holds a modal dialog. The constructor fixes the card width: the given
 * one, or else SizeConfig's h() times 40, rounded. It lays the children out in a column aligned by
 * CrossAlignment, and installs a shortcut scope in which Escape pops the dialog's route unless the
 * caller already bound or handled it. sizeHint reports the fixed size or the column's height at
 * the card width. showEvent takes the focus on the first show, and paintEvent draws the rounded
 * card.
 */
#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"

#include "app/navigation/app_navigation.h"
#include "app/theme/app_colors.h"
#include "utils/format/size_config.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace zorv {

namespace {

// An empty alignment lets the layout give the child the column's full width; Expanding and
// MinimumExpanding policies carry ExpandFlag.
Qt::Alignment alignmentFor(CrossAlignment cross, const QWidget* child)
{
    switch (cross) {
    case CrossAlignment::start:
        return Qt::AlignLeft;
    case CrossAlignment::end:
        return Qt::AlignRight;
    case CrossAlignment::stretch:
        return {};
    case CrossAlignment::center:
        break;
    }
    // A child that asks for all the width it is offered gets it.
    if (child->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag) {
        return {};
    }
    return Qt::AlignHCenter;
}

} // namespace

AppDialogBgWidget::AppDialogBgWidget(
    std::vector<QWidget*> children, AppDialogBgParams params, QWidget* parent)
    : QWidget(parent)
    , width_(static_cast<int>(std::lround(params.width.value_or(SizeConfig::instance().h() * 40))))
    , autofocus_(params.autofocus)
    , column_(new QVBoxLayout(this))
{
    // The height is rounded like the width; without one, height_ stays empty and sizeHint follows
    // the children.
    if (params.height) {
        height_ = static_cast<int>(std::lround(*params.height));
    }
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    column_->setContentsMargins(params.padding);
    column_->setSpacing(0);
    for (QWidget* child : children) {
        column_->addWidget(child, 0, alignmentFor(params.crossAlignment, child));
    }
    if (height_) {
        column_->addStretch(); // the column keeps to its children's height
    }

    // Escape is bound only when the caller left it unbound, so a caller's own Escape binding wins.
    if (!params.shortcuts.intentFor(KeyCombination(Qt::Key_Escape))) {
        params.shortcuts.bind(KeyCombination(Qt::Key_Escape), IntentEscape {});
    }
    // The default handler pops whichever route holds this card; a caller that handles IntentEscape
    // itself keeps its own handler.
    if (!params.actions.handles(IntentEscape {})) {
        params.actions.on<IntentEscape>(
            [this](const IntentEscape&) { AppNavigation::popRoute(this); });
    }
    // The params are moved in only after the defaults were added, so the scope sees them.
    scope_ = ShortcutScope::install(this, std::move(params.shortcuts), std::move(params.actions));
}

QSize AppDialogBgWidget::sizeHint() const
{
    if (height_) {
        return {width_, *height_};
    }
    // Asking for the height at the fixed width lets wrapping children grow the card downward
    // instead of widening it.
    const int h = column_->hasHeightForWidth() ? column_->heightForWidth(width_)
                                               : column_->sizeHint().height();
    return {width_, h};
}

void AppDialogBgWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show takes the focus; a later show keeps whatever focus there is.
    if (shownOnce_) {
        return;
    }
    shownOnce_ = true;
    if (autofocus_) {
        setFocus(Qt::OtherFocusReason);
        // Whoever shows the dialog may move the focus while showing it; the
        // frame takes it once the dialog is on screen.
        QTimer::singleShot(0, this, [self = QPointer<AppDialogBgWidget>(this)] {
            // The QPointer turns the queued call into a no-op if the dialog was destroyed or
            // hidden before it ran.
            if (!self || !self->isVisible()) {
                return;
            }
            QWidget* focused = QApplication::focusWidget();
            // Focus is taken back only when it sits outside the card, so a child that already
            // holds it keeps it.
            if (!focused || (focused != self && !self->isAncestorOf(focused))) {
                self->setFocus(Qt::OtherFocusReason);
            }
        });
    }
}

void AppDialogBgWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::white);
    painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
}

} // namespace zorv
