/*
 * Draws the primary button as a rounded box holding a spinner or a label, optionally with a tinted
 * icon, and wraps that box in an AppTap for press feedback. Each setter writes into params_ and
 * calls rebuild. Rebuild makes fresh content from the current state and gives it to the face with
 * the matching background. It passes the tap action on only while the button is neither loading
 * nor disabled. Label, loading and disabled changes notify the accessibility layer after the
 * rebuild, so it reads the new state.
 */
#include "features/common/presentation/widgets/buttons/app_button.h"

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/buttons/activity_indicator.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "utils/image/to_image_extention.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zorv {

// The button's box: its background and the centred content.
class AppButtonFace : public QWidget {
public:
    explicit AppButtonFace(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(16, 0, 16, 0);
    }

    // The space left and right of the content.
    void setSideMargin(int margin)
    {
        side_ = margin;
        layout_->setContentsMargins(margin, 0, margin, 0);
    }

    void setContent(QWidget* content, QColor background)
    {
        // Deleting the previous content also frees any icon and label a row owned; Qt removes a
        // deleted widget from its layout, so only the new content remains centred.
        delete content_;
        content_ = content;
        background_ = background;
        layout_->addWidget(content_, 0, Qt::AlignCenter);
        update();
    }

    QSize sizeHint() const override
    {
        // Content width plus both sides: a 100-pixel label with sides of 16 asks for 132, and the
        // height is always vPx(52).
        const int w = (content_ ? content_->sizeHint().width() : 0) + 2 * side_;
        return {w, vPx(52)};
    }
    QSize minimumSizeHint() const override { return {0, vPx(52)}; }
    // The height is the design height, whatever the label would need.
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(background_);
        painter.drawRoundedRect(QRectF(rect()), 5, 5);
    }

private:
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    QColor background_;
    int side_ = 16;
};

AppButton::AppButton(AppButtonParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , face_(new AppButtonFace)
{
    tap_ = new AppTap(face_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tap_);
    // A given width pins the button to that width; without one it stretches across whatever the
    // parent offers.
    if (params_.width) {
        setFixedWidth(*params_.width);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    rebuild();
}

QColor AppButton::background() const
{
    // Loading wins over disabled: a button that is both keeps its own colour behind the white
    // spinner.
    return params_.disabled && !params_.loading ? QColor(kDisabledColour) : params_.colour;
}

void AppButton::rebuild()
{
    QWidget* content = nullptr;
    // The first matching state decides the content in the order loading, disabled, normal, so a
    // loading disabled button shows the spinner.
    if (params_.loading) {
        content = new ActivityIndicator(AppColors::white, 10);
    } else if (params_.disabled) {
        content = new AppText99A0A8(params_.label);
    } else {
        TextParams text;
        text.colour = params_.labelColour;
        content = new AppWhiteText(params_.label, text);
    }
    if (!params_.loading && !params_.iconAsset.isEmpty()) {
        // The content here is one of the two text labels built above; its colour tints the icon so
        // icon and words match.
        auto* label = static_cast<AppBaseText*>(content);
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        auto* icon = new PlainTextLabel;
        icon->setObjectName(QStringLiteral("AppButtonIcon"));
        const int side = vPx(18);
        icon->setPixmap(
            ToImageExtention::toTintedSvg(params_.iconAsset, QSize(side, side), label->colour()));
        icon->setFixedSize(side, side);
        layout->addWidget(icon, 0, Qt::AlignVCenter);
        layout->addWidget(label, 0, Qt::AlignVCenter);
        content = row;
    }
    // A mark takes room: the sides give some of it back, so the words keep their line.
    face_->setSideMargin(params_.iconAsset.isEmpty() || params_.loading ? 16 : 12);
    face_->setContent(content, background());
    const bool live = !params_.loading && !params_.disabled;
    // An empty action makes taps do nothing while the AppTap still shrinks under a press.
    tap_->setOnTap(live ? params_.onTap : AppScaleTransition::Action {});
    updateGeometry();
}

void AppButton::setOnTap(AppScaleTransition::Action onTap)
{
    params_.onTap = std::move(onTap);
    rebuild();
}

void AppButton::setLabel(const QString& label)
{
    // An unchanged label skips both the rebuild and the name-changed notification.
    if (label == params_.label) {
        return;
    }
    params_.label = label;
    rebuild();
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void AppButton::setLoading(bool loading)
{
    if (loading == params_.loading) {
        return;
    }
    params_.loading = loading;
    rebuild();
    announceState();
}

void AppButton::setButtonDisabled(bool disabled)
{
    if (disabled == params_.disabled) {
        return;
    }
    params_.disabled = disabled;
    rebuild();
    announceState();
}

void AppButton::announceState()
{
    QAccessible::State changed;
    // Both flags are reported as changed because the accessible disabled state counts loading too,
    // so either setter can flip both.
    changed.disabled = true;
    changed.busy = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void AppButton::setColour(QColor colour)
{
    params_.colour = colour;
    rebuild();
}

} // namespace zorv
