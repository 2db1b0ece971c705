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

#include <algorithm>

namespace zorv {

namespace {

PlainTextLabel* pathLabel(const QString& text, bool active)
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
{
    setObjectName(QStringLiteral("CategoriesPathWidget"));
    setFixedHeight(kHeight);
    // The names have no say in the width: the path takes what its pane gives and cuts them.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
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
    home_->setParent(this);
    followLanguage(home_, [self, allLabel, home = home_] {
        const QString all = localized(texts::kAll);
        allLabel->setText(all);
        home->setAccessibleName(all);
        if (self) {
            self->updateGeometry();
            self->placeItems();
        }
    });
}

QSize CategoriesPathWidget::sizeHint() const
{
    return {home_->sizeHint().width(), kHeight};
}

QSize CategoriesPathWidget::minimumSizeHint() const
{
    return sizeHint();
}

void CategoriesPathWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeItems();
}

void CategoriesPathWidget::placeItems()
{
    // "Barchasi" stays whole; the entries share the rest. Those that fit keep their width, and
    // the longest are cut to one common width, so a short name beside a long one stays whole.
    const int homeWidth = home_->sizeHint().width();
    home_->setGeometry(0, 0, homeWidth, height());
    std::vector<int> widths;
    for (PlainTextLabel* label : labels_) {
        label->ensurePolished();
        widths.push_back(label->fontMetrics().horizontalAdvance(label->text()) + 1);
    }
    std::vector<int> sorted = widths;
    std::sort(sorted.begin(), sorted.end());
    int room = std::max(0, width() - homeWidth);
    int cap = room;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const int share = room / static_cast<int>(sorted.size() - i);
        if (sorted[i] > share) {
            cap = share;
            break;
        }
        room -= sorted[i];
    }
    int x = homeWidth;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const int w = std::min(widths[i], cap);
        items_[i]->setGeometry(x, 0, w, height());
        x += w;
    }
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
        item->hide();
        item->deleteLater(); // it may be the one being tapped
    }
    QPointer<CategoriesPathWidget> self(this);
    while (items_.size() < path_.size()) {
        const std::size_t i = items_.size();
        auto* label = pathLabel(QString(), false);
        label->setElided(true);
        auto* item = new AppTap(label, {});
        item->setObjectName(QStringLiteral("pathItem%1").arg(i));
        item->setParent(this);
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
    placeItems();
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
