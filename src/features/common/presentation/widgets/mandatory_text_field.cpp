/*
 * Stacks a caption, marked as required or not, above either a given input widget or a new line
 * edit; setLabel later renames the caption and, for the built-in line edit, its accessible name.
 */
#include "features/common/presentation/widgets/mandatory_text_field.h"

#include "app/theme/app_theme.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/masked_input.h"
#include "features/common/presentation/widgets/texts/mandatory_text.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace zorv {

MandatoryTextField::MandatoryTextField(Params params, QWidget* parent)
    : QWidget(parent)
    , label_(params.label)
    , required_(params.required)
{
    if (params.customField) {
        input_ = params.customField;
        // field_ is null when the given input is no QLineEdit; setLabel then renames only the
        // caption.
        field_ = qobject_cast<QLineEdit*>(input_);
    } else {
        field_ = new QLineEdit;
        field_->setFont(AppTheme::current().bodyLarge.font());
        field_->setAccessibleName(params.label);
        // textEdited fires only for the user's edits, not for text set in code.
        if (params.onChanged)
            connect(field_, &QLineEdit::textEdited, this, params.onChanged);
        if (params.autofocus)
            focusWhenFirstShown(field_);
        input_ = field_;
    }
    // The object name is the label first given; setLabel leaves it as it is.
    input_->setObjectName(params.label);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    caption_ = new MandatoryText(params.label, params.required);
    column->addWidget(caption_, 0, Qt::AlignLeft);
    column->addSpacing(vPx(6));
    column->addWidget(input_);
}

void MandatoryTextField::setLabel(const QString& label)
{
    label_ = label;
    caption_->setText(label);
    // A given field's accessible name is left as its owner set it, even when it is a line edit.
    if (field_ && input_ == field_ && field_->accessibleName() != label) {
        field_->setAccessibleName(label);
    }
}

} // namespace zorv
