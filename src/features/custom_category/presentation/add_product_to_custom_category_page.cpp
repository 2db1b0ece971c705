/*
 * A page for choosing a custom category's products. The left grid shows the products already in
 * it, and the right grid browses the catalogue under a category path, with three search buttons
 * above. Every tap, search, Enter and the Submit button becomes an event for a CustomCategoryBloc.
 * Each state it emits is rendered into both grids and the path. The bloc's answer pops the page
 * with the category and Escape pops it with none; answered_ lets only the first of these pop it.
 */
#include "features/custom_category/presentation/add_product_to_custom_category_page.h"

#include "app/navigation/app_navigation.h"
#include "features/common/presentation/dialogs/widget_dialogs.h"
#include "features/common/presentation/widgets/app_bar_search_buttons.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/categories_path_widget.h"
#include "features/common/presentation/widgets/grid_view_widget.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/shortcuts/shortcuts.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <unordered_set>

namespace zorv {

namespace {

// The catalogue's products that are still stored, in the box's order.
std::vector<std::int64_t> selectedInBoxOrder(const std::unordered_set<std::int64_t>& ids)
{
    std::vector<std::int64_t> result;
    if (ids.empty()) {
        return result;
    }
    const auto box = NuskBoxes::getProducts();
    // Below an eighth of the box's length, the ids are looked up one by one and sorted. Otherwise
    // every key of the box is walked once. With 1000 products, 100 ids take the first path and 200
    // the second.
    if (ids.size() < box.length() / 8) {
        // Few ids: look each up; integer keys are in ascending order in the box.
        std::vector<std::pair<std::size_t, std::int64_t>> found;
        for (std::int64_t id : ids) {
            if (box.containsKey(store::Key(id))) {
                // The pair's first member is the id itself, so sorting the pairs sorts by id.
                found.emplace_back(static_cast<std::size_t>(id), id);
            }
        }
        std::sort(found.begin(), found.end());
        for (const auto& [order, id] : found) {
            result.push_back(id);
        }
        return result;
    }
    for (const store::Key& key : box.keys()) {
        // Keys that are not integers are skipped. On either path, ids not stored in the box are
        // left out.
        if (key.isInt() && ids.contains(key.asInt())) {
            result.push_back(key.asInt());
        }
    }
    return result;
}

} // namespace

AddProductToCustomCategoryPage::AddProductToCustomCategoryPage(
    const CustomCategoryModel& category, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AddProductToCustomCategoryPage"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    // Every callback captures this QPointer instead of this, so one that fires after the page is
    // destroyed does nothing.
    QPointer<AddProductToCustomCategoryPage> self(this);
    // The dialogs' getter hands back this page, or null once it is destroyed.
    bloc_ = std::make_shared<CustomCategoryBloc>(
        category,
        [self](const CustomCategoryModel& c) {
            // answered_ is shared with the Escape action, so the page is popped once, by whichever
            // answers first.
            if (self && !self->answered_) {
                self->answered_ = true;
                AppNavigation::popRoute(self, c);
            }
        },
        std::make_shared<WidgetDialogs>([self]() -> QWidget* { return self; }));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);

    // The app bar: only the three searches, centred.
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    // This order fixes the indices that searchButton maps back to: 0 product name, 1 barcode, 2
    // SKU.
    const SearchTypeEnum types[]
        = {SearchTypeEnum::byProductName, SearchTypeEnum::byBarcode, SearchTypeEnum::bySKU};
    for (int i = 0; i < 3; ++i) {
        const SearchTypeEnum type = types[i];
        searchButtons_[i] = makeSearchButton(type, [self, type] {
            if (self) {
                self->bloc_->add(CustomCategorySearchEvent {type});
            }
        });
        bar->addWidget(searchButtons_[i]);
    }
    bar->addStretch(1);
    column->addLayout(bar);

    auto* panes = new QHBoxLayout;
    panes->setSpacing(16);
    selected_ = new GridViewWidget;
    selected_->setObjectName(QStringLiteral("selectedGrid"));
    selected_->customCategoryTapsOutOfStock = true;
    // A product tapped in the selected grid sends the same event as one tapped in the catalogue.
    selected_->onProduct = [self](const ProductModel& p) {
        if (self) {
            self->bloc_->add(CustomCategoryProductPressedEvent {p});
        }
    };
    panes->addWidget(selected_, 1);

    auto* right = new QVBoxLayout;
    path_ = new CategoriesPathWidget(
        [self] {
            if (self) {
                self->bloc_->add(CustomCategoryAllPressedEvent {});
            }
        },
        [self](const AnyCategoryModel& c) {
            if (self) {
                self->bloc_->add(CustomCategoryCategoryPressedEvent {c});
            }
        });
    right->addWidget(path_);
    catalogue_ = new GridViewWidget;
    catalogue_->setObjectName(QStringLiteral("catalogueGrid"));
    catalogue_->customCategoryTapsOutOfStock = true;
    catalogue_->onCategory = [self](const AnyCategoryModel& c) {
        if (self) {
            self->bloc_->add(CustomCategoryCategoryPressedEvent {c});
        }
    };
    catalogue_->onProduct = [self](const ProductModel& p) {
        if (self) {
            self->bloc_->add(CustomCategoryProductPressedEvent {p});
        }
    };
    right->addWidget(catalogue_, 1);
    panes->addLayout(right, 1);
    column->addLayout(panes, 1);

    submit_ = new AppButton({.onTap =
                                 [self] {
                                     if (self) {
                                         self->bloc_->add(CustomCategorySubmitEvent {});
                                     }
                                 },
        .label = QStringLiteral("Submit")});
    submit_->setObjectName(QStringLiteral("customCategorySubmit"));
    column->addWidget(submit_);

    ShortcutMap keys;
    // Enter, the keypad's included, submits as the button does; Escape leaves without an answer.
    keys.bindEnter(/*keypad=*/true).bind(KeyCombination(Qt::Key_Escape), IntentEscape {});
    IntentActions actions;
    actions.on<IntentEnter>([self](const IntentEnter&) {
        if (self) {
            self->bloc_->add(CustomCategorySubmitEvent {});
        }
    });
    actions.on<IntentEscape>([self](const IntentEscape&) {
        if (self && !self->answered_) {
            self->answered_ = true;
            // Popped with no value, unlike the bloc's answer, which carries the category.
            AppNavigation::popRoute(self);
        }
    });
    ShortcutScope::install(this, std::move(keys), std::move(actions));

    // The current state is rendered directly; the listener renders the states that follow.
    bloc_->listen(this, [this](const CustomCategoryState& s) { render(s); });
    render(bloc_->state());
}

AddProductToCustomCategoryPage::~AddProductToCustomCategoryPage()
{
    bloc_->close();
}

QWidget* AddProductToCustomCategoryPage::searchButton(SearchTypeEnum type) const
{
    // bySKU, and any value outside the listed ones, fall through to index 2.
    switch (type) {
    case SearchTypeEnum::byProductName:
        return searchButtons_[0];
    case SearchTypeEnum::byBarcode:
        return searchButtons_[1];
    case SearchTypeEnum::bySKU:
        break;
    }
    return searchButtons_[2];
}

void AddProductToCustomCategoryPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The page takes the focus when shown, so the keys bound on it by its shortcut scope reach it.
    setFocus(Qt::OtherFocusReason);
}

void AddProductToCustomCategoryPage::render(const CustomCategoryState& s)
{
    const auto& ids = s.targetCategory.productIds;
    // One shared set serves both grids' highlighting and the left grid's content.
    auto selected
        = std::make_shared<const std::unordered_set<std::int64_t>>(ids.begin(), ids.end());
    // The left grid always shows products: those of the category that are still stored, in box
    // order.
    selected_->setContent(
        {.status = SellStateStatus::product, .productIds = selectedInBoxOrder(*selected)});
    selected_->setSelectedIds(selected);
    // In product status the page shows every product, whatever category was pressed.
    catalogue_->setContent(
        {.status = s.status, .currentCategory = s.currentCategory, .productIds = std::nullopt});
    catalogue_->setSelectedIds(selected);
    path_->setPath(s.categoryPath);
}

} // namespace zorv
