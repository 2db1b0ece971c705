#pragma once

#include "features/common/presentation/widgets/app_attached_overlay_widget.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/mandatory_text.h"

#include <QVBoxLayout>

namespace zorv {

// A labelled choice: the label with its mandatory mark, a gap of V(5), then
// the choice field that opens its list of choices below itself.
template <typename T> class ChooseBox : public QWidget {
public:
    struct Params {
        QString label;
        QString shownText; // a hint such as "tanlang", or the current choice
        std::vector<std::pair<QString, T>> choices;
        std::function<void(const T&)> onChanged;
        bool mandatory = false;
        bool flag = true; // handed to the field; no visible effect
    };

    explicit ChooseBox(Params params, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new MandatoryText(params.label, params.mandatory), 0, Qt::AlignLeft);
        column->addSpacing(vPx(5));
        field_ = new AppAttachedOverlayWidget<T>({.shownText = params.shownText,
            .choices = std::move(params.choices),
            .onChanged = std::move(params.onChanged),
            .flag = params.flag});
        column->addWidget(field_);
    }

    AppAttachedOverlayWidget<T>* field() const { return field_; }

private:
    AppAttachedOverlayWidget<T>* field_;
};

} // namespace zorv
