/*
 * Builds a drop-down tile: a bordered header that toggles the open state on tap, and an options
 * block under it that unrolls from its middle. One QVariantAnimation drives controllerValue_
 * between 0 and 1. Each value turns the trailing component through ExpansionTurns and calls
 * buildChildren, which sizes the visible body from the eased value. The open state is read from
 * the page's storage bucket at construction and written back on every toggle, and each toggle
 * sends an accessibility state change for the tap.
 */
#include "features/common/presentation/widgets/app_custom_expansion_tile.h"

#include "app/accessibility/accessible_components.h"
#include "app/theme/app_colors.h"

#include "features/common/presentation/widgets/app_container.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/page_storage.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "l10n/texts/common.h"

#include <QAccessible>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace zorv {

namespace {

const QEasingCurve& tileEaseIn()
{
    // Built once and shared; the icon turn and the body height both use it, so the two stay in
    // step.
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(1.0, 1.0), QPointF(1.0, 1.0));
        return c;
    }();
    return curve;
}

constexpr int kOptionsTopSpacing = 16;

} // namespace

void ExpansionTurns::setValue(double value)
{
    // Repeated values emit nothing, so listeners see only real changes.
    if (value_ == value)
        return;
    value_ = value;
    emit valueChanged(value);
}

AppCustomExpansionTile::AppCustomExpansionTile(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    animationController_ = new QVariantAnimation(this);
    animationController_->setStartValue(0.0);
    animationController_->setEndValue(1.0);
    iconTurns_ = new ExpansionTurns(this);
    connect(animationController_, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) {
            controllerValue_ = value.toDouble();
            // The icon turns half the eased progress: 0 while closed, 0.5 once open.
            iconTurns_->setValue(0.5 * tileEaseIn().valueForProgress(controllerValue_));
            buildChildren();
        });
    connect(animationController_, &QVariantAnimation::finished, this, [this] {
        // The options leave once a close has come to rest.
        if (!isExpanded_ && controllerValue_ <= 0)
            buildChildren();
    });

    // With no bucket, or with a stored value that is not a bool, the tile starts closed.
    if (PageStorageBucket* bucket = PageStorageBucket::of(this)) {
        const QVariant kept = bucket->read(params_.storageKey);
        if (kept.typeId() == QMetaType::Bool)
            isExpanded_ = kept.toBool();
    }
    if (isExpanded_) {
        // An open start skips the animation: the controller value and the icon turn are set
        // straight to their end points.
        controllerValue_ = 1;
        iconTurns_->setValue(0.5);
    }

    // Header: the title at one end, the trailing component at the other.
    auto* headerRow = new QWidget;
    auto* row = new QHBoxLayout(headerRow);
    row->setContentsMargins(0, 0, 0, 0);
    titleText_ = new AppBlackText(params_.title);
    row->addWidget(titleText_, 1);
    if (params_.trailingBuilder)
        if (QWidget* trailing = params_.trailingBuilder(iconTurns_))
            row->addWidget(trailing, 0, Qt::AlignRight | Qt::AlignVCenter);
    header_ = new AppContainer(headerRow,
        {.colour = AppColors::white,
            .padding = QMargins(16, 17, 16, 17),
            .radius = 10,
            .border = AppBorder {AppColors::border, 1}});
    header_->setObjectName(QStringLiteral("expansion tile header"));

    // Body: the options block, clipped to its visible share and centred in
    // it, so the options unroll from their middle.
    body_ = new QWidget;
    // block_ has no layout around it inside body_, so buildChildren places it by hand within the
    // clipped body.
    block_ = new QWidget(body_);
    auto* options = new QVBoxLayout(block_);
    options->setContentsMargins(0, kOptionsTopSpacing, 0, 0);
    options->setSpacing(0);
    for (int i = 0; i < params_.children.size(); ++i) {
        // Each option's index is captured by value; a tap reports it, then toggles, which closes
        // the tile.
        auto* tap = new AppTap(params_.children[i], {.onTap = [this, i] {
            if (params_.onSelected)
                params_.onSelected(i);
            toggleExpansion();
        }});
        setAccessibleRole(tap, QAccessible::ListItem);
        optionTaps_.append(tap);
        options->addWidget(tap);
    }

    auto* columnBox = new QWidget;
    auto* column = new QVBoxLayout(columnBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);
    column->addWidget(body_);
    content_ = new AppContainer(columnBox,
        {.colour = AppColors::white,
            .padding = QMargins(1, 1, 1, 1),
            .radius = 5,
            .border = AppBorder {QColor(Qt::transparent), 1}});
    tap_ = new AppTap(content_, {.onTap = [this] { toggleExpansion(); }});
    // The header's hint, for as long as the tile lives; what a tap does next (tapHint) and
    // the state it is in are asked afresh, so they follow the tile and the language.
    tap_->setAccessibleDescription(QStringLiteral("semanticsHint"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(tap_);
    // Sizes the body for the starting state, open or closed.
    buildChildren();
}

void AppCustomExpansionTile::setTitle(const QString& title)
{
    params_.title = title;
    titleText_->setText(title);
}

bool AppCustomExpansionTile::isClosed() const
{
    // The Running check keeps the block shown through the last frames of a close, even once the
    // value has reached 0.
    return !isExpanded_ && controllerValue_ <= 0
        && animationController_->state() != QAbstractAnimation::Running;
}

double AppCustomExpansionTile::heightFactor() const
{
    return tileEaseIn().valueForProgress(controllerValue_);
}

int AppCustomExpansionTile::blockHeight() const
{
    // Before the first layout the body has no width, so the block's own preferred width is used.
    const int width = body_->width() > 0 ? body_->width() : block_->sizeHint().width();
    QLayout* layout = block_->layout();
    // A height-for-width layout, such as one holding wrapped text, is measured at that width.
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                       : layout->totalSizeHint().height();
}

void AppCustomExpansionTile::buildChildren()
{
    const bool closed = isClosed();
    block_->setVisible(!closed);
    const int full = closed ? 0 : blockHeight();
    // Example: a block 200 high at heightFactor 0.25 shows 50 pixels. The block is placed at y =
    // (50 − 200) / 2 = −75, so its middle 50 pixels show.
    const int shown = static_cast<int>(std::lround(full * heightFactor()));
    body_->setFixedHeight(shown);
    block_->setGeometry(0, (shown - full) / 2, body_->width(), full);
}

void AppCustomExpansionTile::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The block's width follows the body, so the body is laid out again on every resize.
    buildChildren();
}

QSize AppCustomExpansionTile::sizeHint() const
{
    // The total hint includes body_'s fixed height, so the tile's preferred height grows and
    // shrinks with the animation.
    return layout()->totalSizeHint();
}

QString AppCustomExpansionTile::tapHint() const
{
    return isExpanded_ ? localized(texts::kCollapse) : localized(texts::kExpand);
}

void AppCustomExpansionTile::toggleExpansion()
{
    isExpanded_ = !isExpanded_;
    // Stopping first lets a toggle in mid-animation reverse from the current value.
    animationController_->stop();
    const double target = isExpanded_ ? 1.0 : 0.0;
    const int duration
        = static_cast<int>(std::lround(std::abs(target - controllerValue_) * kDurationMs));
    if (duration > 0) {
        animationController_->setStartValue(controllerValue_);
        animationController_->setEndValue(target);
        animationController_->setDuration(duration);
        // Runs before start, so an opening tile shows its block at once; isClosed turned false as
        // soon as isExpanded_ flipped.
        buildChildren();
        animationController_->start();
    } else {
        // Nothing to animate, so the body is rebuilt for the new state now.
        buildChildren();
    }
    if (PageStorageBucket* bucket = PageStorageBucket::of(this))
        bucket->write(params_.storageKey, isExpanded_);
    // The announcement of the new state: Qt 6.4 has no announcement event, and assistive
    // technology speaks an expanded or collapsed state change in its own words.
    QAccessible::State changed;
    // Both flags are set, so the change is reported whichever way the tile went.
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(tap_, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace zorv
