#include "features/common/presentation/widgets/categories_path_widget.h"

#include "app/language_provider.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "l10n/texts/common.h"
#include "utils/image/to_image_extention.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSvgWidget>

namespace zorv {

namespace {

QLabel* pathLabel(const QString& text, bool active)
{
    auto* label = new PlainTextLabel(text);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 600;")
                             .arg(AppColors::css(active ? AppColors::primary : AppColors::dark)));
    return label;
}

} // namespace

CategoriesPathWidget::CategoriesPathWidget(std::function<void()> onHome,
    std::function<void(const AnyCategoryModel&)> onItem, QWidget* parent)
    : QWidget(parent)
    , onHome_(std::move(onHome))
    , onItem_(std::move(onItem))
    , row_(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("CategoriesPathWidget"));
    setFixedHeight(kHeight);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    auto* homeFace = new QWidget;
    auto* homeRow = new QHBoxLayout(homeFace);
    homeRow->setContentsMargins(0, 0, 0, 0);
    homeRow->setSpacing(6);
    auto* icon = ToImageExtention::toSvgAsset(QStringLiteral("assets/icons/home.svg"));
    icon->setFixedSize(20, 20);
    homeRow->addWidget(icon);
    auto* allLabel = pathLabel({}, true);
    homeRow->addWidget(allLabel);
    QPointer<CategoriesPathWidget> self(this);
    home_ = new AppTap(homeFace, {.onTap = [self] {
        if (self && self->onHome_) {
            const auto action = self->onHome_;
            action();
        }
    }});
    home_->setObjectName(QStringLiteral("pathHome"));
    followLanguage(home_, [allLabel, home = home_] {
        const QString all = localized(texts::kAll);
        allLabel->setText(all);
        home->setAccessibleName(all);
    });
    row_->addWidget(home_);
    row_->addStretch(1);
}

void CategoriesPathWidget::setPath(const std::vector<AnyCategoryModel>& path)
{
    if (path == path_ && items_.size() == path.size()) {
        return;
    }
    path_ = path;
    // The items stay while the path changes: the one a cashier has just tapped becomes the
    // last and is the same object for a screen reader. Items are added or taken off at the end.
    while (items_.size() > path_.size()) {
        AppTap* item = items_.back();
        items_.pop_back();
        labels_.pop_back();
        row_->removeWidget(item);
        item->hide();
        item->deleteLater(); // it may be the one being tapped
    }
    QPointer<CategoriesPathWidget> self(this);
    while (items_.size() < path_.size()) {
        const std::size_t i = items_.size();
        auto* label = pathLabel(QString(), false);
        auto* item = new AppTap(label, {});
        item->setObjectName(QStringLiteral("pathItem%1").arg(i));
        row_->insertWidget(static_cast<int>(1 + i), item);
        item->show();
        items_.push_back(item);
        labels_.push_back(label);
    }
    for (std::size_t i = 0; i < path_.size(); ++i) {
        const bool last = i + 1 == path_.size();
        const QString text
            = QStringLiteral("  »  ") + QString::fromStdString(baseOf(path_[i]).name);
        labels_[i]->setText(text);
        items_[i]->setAccessibleName(text.trimmed());
        // Every item but the last leads back to its category.
        items_[i]->setOnTap(last ? AppTap::Action {} : AppTap::Action {[self, i] {
            if (self && i < self->path_.size() && self->onItem_) {
                const auto action = self->onItem_;
                const AnyCategoryModel entry = self->path_[i];
                action(entry);
            }
        }});
    }
}

QStringList CategoriesPathWidget::itemTexts() const
{
    QStringList texts;
    for (const auto& entry : path_) {
        texts << QString::fromStdString(baseOf(entry).name);
    }
    return texts;
}

} // namespace zorv
