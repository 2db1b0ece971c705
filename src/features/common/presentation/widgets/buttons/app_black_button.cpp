/*
 * Builds the black pill button and the back button that wraps one. AppBlackButton hands AppTap no
 * child and adds its own frame to AppTap's layout: a fixed-size frame whose margins give the outer
 * spacing, around a pill that paints itself and lays its content out 16 in from each side.
 * AppBackButton stays empty with no pill when not visible; otherwise it fills a pill with the back
 * arrow and a label that follows the language.
 */
#include "features/common/presentation/widgets/buttons/app_black_button.h"

#include "app/language_provider.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/app_sized_box.h"
#include "features/common/presentation/widgets/buttons/back_arrow_icon.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "l10n/texts/common.h"

#include <QHBoxLayout>
#include <QPainter>

namespace zorv {

namespace {

class Pill : public QWidget {
public:
    explicit Pill(QWidget* content)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 0, 16, 0);
        layout->setSpacing(0);
        if (content) {
            layout->addWidget(content, 0, Qt::AlignLeft | Qt::AlignVCenter);
        }
        layout->addStretch();
    }
    // The size comes from the design units; the minimum equals it so a layout cannot shrink the
    // pill.
    QSize sizeHint() const override { return {hPx(124), vPx(56)}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Its size is fixed: the wrapping label inside must not make layouts ask for less height.
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(AppBlackButton::kColour));
        // The corner radius is fixed at 28 pixels.
        painter.drawRoundedRect(QRectF(rect()), 28, 28);
    }
};

QWidget* framed(QWidget* pill, QMargins margin)
{
    auto* frame = new QWidget;
    // Fixed, so the frame is the pill's size plus its margins: the default margin adds 50 to both
    // the width and the height.
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(margin);
    layout->addWidget(pill);
    return frame;
}

} // namespace

AppBlackButton::AppBlackButton(Action onTap, QWidget* content, QMargins margin, QWidget* parent)
    : AppTap(nullptr, {.onTap = std::move(onTap)}, parent)
    , pill_(new Pill(content))
{
    layout()->addWidget(framed(pill_, margin));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

AppBackButton::AppBackButton(
    AppScaleTransition::Action onTap, bool visible, QMargins margin, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // With no pill, button_ stays null and sizeHint gives 0 × 0, so the button takes no room.
    if (!visible) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        return;
    }
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new BackArrowIcon(AppColors::white), 0, Qt::AlignVCenter);
    row->addWidget(new HSizedBox(11));
    auto* label = new AppWhiteText({});
    row->addWidget(label, 0, Qt::AlignVCenter);
    // The screens behind it stay open across a change of language: the label follows it.
    followLanguage(label, [label] { label->setText(localized(texts::kBack)); });
    // The content passes to the pill, which takes ownership of it.
    button_ = new AppBlackButton(std::move(onTap), content, margin);
    layout->addWidget(button_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize AppBackButton::sizeHint() const
{
    // The pill button's own hint, which includes its frame and margins.
    return button_ ? button_->sizeHint() : QSize(0, 0);
}

} // namespace zorv
