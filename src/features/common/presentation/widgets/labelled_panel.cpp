/*
 * Builds the captioned panel: a column with the caption label first and the panel's own content
 * added below it, all wrapped in an access button background.
 */
#include "features/common/presentation/widgets/labelled_panel.h"

#include "app/language_provider.h"
#include "features/common/presentation/widgets/access_keyboard.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_texts.h"

#include <QVBoxLayout>

namespace zorv {

LabelledPanel::LabelledPanel(const TextPair& caption, int gap, QWidget* parent)
    : QWidget(parent)
    , captionText_(caption)
{
    auto* content = new QWidget;
    body_ = new QVBoxLayout(content);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(gap);
    auto* label = new AppText99A0A8(QString(), {.alignment = Qt::AlignCenter});
    caption_ = label;
    // The caption is set through followLanguage from captionText_, so after setCaption the new
    // pair is the one used on later changes of language.
    followLanguage(label, [this] { caption_->setText(localized(captionText_)); });
    body_->addWidget(label);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AccessButtonBg(content, vPx(110), 10));
}

void LabelledPanel::setCaption(const TextPair& caption)
{
    captionText_ = caption;
    caption_->setText(localized(captionText_));
}

} // namespace zorv
