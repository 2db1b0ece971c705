/*
 * Lays out the search row as a line edit with a magnifier drawn inside its right edge, followed by
 * an AppButton. Both widgets ignore their horizontal hints, so the 4:1 stretch alone splits the
 * width left after the gap. One language callback keeps the field's accessible name, its
 * placeholder and the button label in step.
 */
#include "features/common/presentation/widgets/search_field_of_search_dialog.h"

#include "app/language_provider.h"
#include "app/theme/app_theme.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/masked_input.h"
#include "l10n/texts/common.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSvgWidget>

namespace zorv {

namespace {

constexpr int kIconSize = 20;

// A line edit with the grey magnifier at its end, V(16) clear on every side.
class SearchLineEdit : public QLineEdit {
public:
    SearchLineEdit()
    {
        icon_ = new QSvgWidget(QStringLiteral(":/assets/icons/search_grey.svg"), this);
        icon_->setFixedSize(kIconSize, kIconSize);
        icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Keeps text clear of the icon. For example, with vPx(16) = 16 and hPx(16) = 16, the right
        // margin is 20 + 32 − 16 = 36 px.
        setTextMargins(0, 0, kIconSize + 2 * vPx(16) - hPx(16), 0);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLineEdit::resizeEvent(event);
        // For a 300×48 field, the icon lands at x = 300 − 16 − 20 = 264 and y = 14.
        icon_->move(width() - vPx(16) - kIconSize, (height() - kIconSize) / 2);
    }

private:
    QSvgWidget* icon_;
};

} // namespace

SearchFieldOfSearchDialog::SearchFieldOfSearchDialog(Params params, QWidget* parent)
    : QWidget(parent)
{
    field_ = new SearchLineEdit;
    field_->setObjectName(QStringLiteral("search field"));
    field_->setFont(AppTheme::current().bodyLarge.font());
    // textEdited fires only on user edits, so setting the text from code does not run onChanged.
    if (params.onChanged)
        connect(field_, &QLineEdit::textEdited, this, params.onChanged);
    focusWhenFirstShown(field_);

    button_ = new AppButton({.onTap = std::move(params.onSearch)});
    followLanguage(this, [this] {
        const QString search = localized(texts::kSearch);
        field_->setAccessibleName(search);
        field_->setPlaceholderText(search + QStringLiteral("..."));
        button_->setLabel(search);
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->setAlignment(Qt::AlignTop);
    // With Ignored widths, a long placeholder or label cannot widen its side of the row.
    field_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    row->addWidget(field_, 4, Qt::AlignTop);
    row->addSpacing(hPx(20));
    row->addWidget(button_, 1, Qt::AlignTop);
}

} // namespace zorv
