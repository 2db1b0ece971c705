/*
 * Shows the product search dialog: a title, a search field, column headings, a list of matching
 * products, a "No items" label and an on-screen keyboard, all driven by one ProductSearchBloc.
 * Field edits, arrows, keyboard keys and Enter become bloc events; each new state comes back
 * through render, which syncs the field's text and caret, the list model, visibility and the
 * animated scroll. Callbacks hold a QPointer to the dialog and check answered_, so nothing reaches
 * a destroyed dialog or acts after an answer. A click on a row, or the bloc's answer on Return,
 * ends in answer(), which pops the route once, with or without a product.
 */
#include "features/product_search/presentation/product_search_dialog.h"

#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "app/theme/app_theme.h"
#include "features/common/presentation/widgets/app_dialog_top.h"
#include "features/common/presentation/widgets/app_sized_box.h"
#include "features/common/presentation/widgets/focus_after_showing.h"
#include "features/common/presentation/widgets/search_field_of_search_dialog.h"
#include "features/common/presentation/widgets/texts/in_language.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "features/common/presentation/widgets/virtual_keyboard/app_virtual_keyboard.h"
#include "l10n/texts/common.h"
#include "l10n/texts/product_search.h"
#include "utils/format/num_extensions.h"
#include "utils/format/size_config.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>

namespace zorv {

namespace {

// The frame turns off its own autofocus and binds Enter, keypad Enter included, to onIntent; the
// dialog uses that to ask the bloc for its answer.
AppDialogBgParams productSearchDialogFrame(const std::function<void(const Intent&)>& onIntent)
{
    AppDialogBgParams p;
    p.width = SizeConfig::instance().h() * 60;
    p.height = SizeConfig::instance().v() * 82;
    p.padding = QMargins(24, 24, 24, 16);
    p.crossAlignment = CrossAlignment::stretch;
    p.autofocus = false; // the search field takes the focus
    p.shortcuts.bindEnter(/*keypad=*/true);
    p.actions.on<IntentEnter>([onIntent](const IntentEnter& i) { onIntent(i); });
    return p;
}

} // namespace

ProductSearchDialog::ProductSearchDialog(SearchTypeEnum searchType, QWidget* parent)
    : AppDialogBgWidget({}, productSearchDialogFrame([this](const Intent&) {
        // After an answer, Enter sends nothing more to the bloc.
        if (!answered_) {
            bloc_->add(SDreturnEvent {});
        }
    }),
        parent)
{
    setObjectName(QStringLiteral("ProductSearchDialog"));
    // The bloc's answer callback and the later callbacks hold this guarded pointer and do nothing
    // once the dialog is gone.
    QPointer<ProductSearchDialog> self(this);
    bloc_ = std::make_shared<ProductSearchBloc>(SearchCatalogue::fromBox(searchType), searchType,
        [self](std::optional<ProductModel> product) {
            if (self) {
                self->answer(std::move(product));
            }
        });

    top_ = new AppDialogTop(getHeader(searchType));
    column()->addWidget(top_);
    column()->addWidget(new VSizedBox(16));

    search_ = new SearchFieldOfSearchDialog({.onChanged = {}, .onSearch = [] {}});
    // Only the cashier's own edits search: text put in by the on-screen keyboard or by the
    // dialog itself does not light the first row again.
    search_->field()->setMaxLength(ProductSearchBloc::kMaxTextLength);
    // The answered_ check stops edits made after the answer, while the route is closing, from
    // searching.
    connect(search_->field(), &QLineEdit::textEdited, this, [self](const QString& text) {
        if (self && !self->answered_) {
            self->bloc_->add(ProductsSearchTypeEvent {text});
        }
    });
    // The arrows belong to the dialog, before the field sees them: Left and Right move the
    // on-screen caret only.
    ShortcutMap arrows;
    arrows.bindArrows();
    IntentActions arrowActions;
    arrowActions.on<IntentArrow>([self](const IntentArrow& a) {
        if (!self || self->answered_) {
            return;
        }
        // After the event, the field's caret is moved to the controller's insert position, so Left
        // and Right show where the next on-screen key will land.
        self->bloc_->add(SDarrowEvent {a.arrowTo});
        self->showOnScreenCaret();
    });
    ShortcutScope::install(search_->field(), std::move(arrows), std::move(arrowActions),
        /*textFieldsFirst=*/false);
    column()->addWidget(search_);
    column()->addWidget(new VSizedBox(16));

    header_ = new QWidget;
    header_->setFixedHeight(32);
    {
        auto* layout = new QHBoxLayout(header_);
        // The headings use the tile delegate's side padding and column shares, so each heading
        // sits over its column in the rows.
        layout->setContentsMargins(SearchedProductTileDelegate::kSidePadding, 0,
            SearchedProductTileDelegate::kSidePadding, 0);
        const auto heading = [](const QString& text, Qt::Alignment align) {
            auto* l = new PlainTextLabel(text);
            l->setAlignment(align | Qt::AlignVCenter);
            QFont f = AppTheme::current().headlineMedium.font();
            f.setPixelSize(16);
            f.setWeight(QFont::Bold);
            l->setFont(f);
            return l;
        };
        const struct {
            TextPair text;
            Qt::Alignment align;
            int share;
        } columns[] = {{texts::kName, Qt::AlignLeft, SearchedProductTileDelegate::kNameShare},
            {texts::kStockLeft, Qt::AlignLeft, SearchedProductTileDelegate::kStockShare},
            {texts::kPrice, Qt::AlignRight, SearchedProductTileDelegate::kPriceShare}};
        // Each heading starts with no text; inLanguage attaches the column's text pair to it.
        for (const auto& c : columns) {
            layout->addWidget(inLanguage(heading(QString(), c.align), c.text), c.share);
        }
    }
    column()->addWidget(header_);
    // On a language change the title is worked out again for the same search type.
    followLanguage(top_, [this, searchType] { top_->setTitle(getHeader(searchType)); });

    model_ = new SearchedProductsModel(*bloc_, this);
    list_ = new SearchedProductsView;
    list_->setObjectName(QStringLiteral("productSearchList"));
    list_->setModel(model_);
    list_->setItemDelegate(new SearchedProductTileDelegate(list_));
    list_->setUniformItemSizes(true);
    // The list neither selects nor takes focus: the highlight comes from the model's selected
    // index, and keys stay with the search field.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    connect(list_, &QListView::clicked, this, [self](const QModelIndex& index) {
        if (self && !self->answered_ && index.isValid()) {
            // A click answers the clicked row at once, whatever is highlighted.
            self->answer(self->bloc_->productAt(index.row()));
        }
    });
    column()->addWidget(list_, 1);

    empty_ = new PlainTextLabel(QStringLiteral("No items"));
    empty_->setObjectName(QStringLiteral("productSearchEmpty"));
    empty_->setAlignment(Qt::AlignCenter);
    column()->addWidget(empty_, 1);

    keyboard_ = new AppVirtualKeyboard(
        [self](const QString& character) {
            if (self && !self->answered_) {
                // The key carries the field's current caret or selection, so it types where the
                // field shows, not at an older position.
                self->bloc_->add(ProductSearchTypeFromVirtualKeyboardEvent {
                    character, FieldSpot::of(*self->search_->field())});
                self->showOnScreenCaret();
            }
        },
        [self](VirtualKeyboardNotCharKeyEnum key) {
            if (!self || self->answered_) {
                return;
            }
            if (key == VirtualKeyboardNotCharKeyEnum::delete_) {
                self->bloc_->add(PSBackSpacePressedEvent {FieldSpot::of(*self->search_->field())});
                self->showOnScreenCaret();
            } else {
                // Every key other than delete acts as Return.
                self->bloc_->add(SDreturnEvent {});
            }
        });
    column()->addWidget(keyboard_);

    scroll_ = new QVariantAnimation(this);
    // The scroll glides over 200 ms, and each animated value is written straight to the list's
    // scroll bar.
    scroll_->setDuration(200);
    scroll_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(scroll_, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& v) { list_->verticalScrollBar()->setValue(v.toInt()); });

    bloc_->listen(this, [this](const ProductSearchState& s) { render(s); });
    // The current state is drawn at once, so the dialog opens with every product listed before any
    // event arrives.
    render(bloc_->state());
    focusAfterShowing(search_->field());
}

ProductSearchDialog::~ProductSearchDialog()
{
    // Closing the bloc on destruction stops it from emitting into the destroyed dialog's render.
    bloc_->close();
}

QString ProductSearchDialog::getHeader(SearchTypeEnum type)
{
    switch (type) {
    case SearchTypeEnum::byBarcode:
        return localized(texts::kSearchByBarcodeHint);
    case SearchTypeEnum::bySKU:
        return localized(texts::kSearchByArticleHint);
    case SearchTypeEnum::byProductName:
        break;
    }
    // A name search, and any other type, uses the plain search title.
    return localized(texts::kSearch);
}

QLineEdit* ProductSearchDialog::field() const
{
    return search_->field();
}

void ProductSearchDialog::showOnScreenCaret()
{
    if (answered_) {
        return;
    }
    // The caret goes to the text's length minus cursorFromEnd, never below 0: "hello" with 2 from
    // the end puts it at 3.
    search_->field()->setCursorPosition(
        std::max(0, static_cast<int>(bloc_->state().text.size()) - bloc_->cursorFromEnd()));
}

void ProductSearchDialog::render(const ProductSearchState& s)
{
    // The field is written only when its text differs, so a state from the cashier's own edit
    // leaves the caret where it is.
    if (search_->field()->text() != s.text) {
        search_->field()->setText(s.text); // setText is not an edit: no search runs
        showOnScreenCaret();
    }
    model_->setRows(s.products, s.selectedIndex);
    const bool rows = s.count() > 0;
    header_->setVisible(rows);
    list_->setVisible(rows);
    empty_->setVisible(!rows);
    // The list scrolls only when the highlight changes, not on every state.
    if (s.selectedIndex != shownSelected_) {
        shownSelected_ = s.selectedIndex;
        scrollToSelected(s.selectedIndex);
    }
}

void ProductSearchDialog::scrollToSelected(int selected)
{
    // A cleared highlight or a hidden list leaves the scroll where it is.
    if (selected < 0 || !list_->isVisible()) {
        return;
    }
    // One row above the highlighted one stays visible.
    QScrollBar* bar = list_->verticalScrollBar();
    // With selection 5 and a pitch of 40 the target is 160; selection 0 gives -40, clamped to the
    // bar's minimum.
    const int target = std::clamp(
        (selected - 1) * SearchedProductTileDelegate::kPitch, bar->minimum(), bar->maximum());
    // A running glide is stopped and the new one starts from the bar's current value, so quick
    // arrow presses don't jump.
    scroll_->stop();
    scroll_->setStartValue(bar->value());
    scroll_->setEndValue(target);
    scroll_->start();
}

void ProductSearchDialog::answer(std::optional<ProductModel> product)
{
    // A second answer, such as a click after Enter, is ignored, so the route is popped only once.
    if (answered_) {
        return;
    }
    answered_ = true;
    if (product) {
        // A found product is handed back as the route's result; no product closes the dialog with
        // no result.
        AppNavigation::popRoute(this, std::move(*product));
    } else {
        AppNavigation::popRoute(this);
    }
}

void registerProductSearchScreens()
{
    PageRegistry::set(AppPage::productSearchDialog, [](const std::any& args) -> QWidget* {
        const auto* type = std::any_cast<SearchTypeEnum>(&args);
        // Arguments that are not a SearchTypeEnum, or no arguments at all, open a name search.
        return new ProductSearchDialog(type ? *type : SearchTypeEnum::byProductName);
    });
}

} // namespace zorv
