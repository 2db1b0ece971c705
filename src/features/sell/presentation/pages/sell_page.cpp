/*
 * Builds the sell screen and wires it to a SellBloc: widget callbacks and key shortcuts become
 * bloc events, and each state the bloc emits is drawn by render. The constructor makes the bloc
 * first, because the app bar, list, grid and category callbacks all post into it, and it ends by
 * subscribing render and drawing the current state once. Callbacks hold the page through a
 * QPointer so that events arriving after it is destroyed can be dropped. The destructor detaches
 * the socket-message listener and then closes the bloc.
 */
#include "features/sell/presentation/pages/sell_page.h"

#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/dialogs/cache_clearing.h"
#include "features/common/presentation/widgets/app_divider.h"
#include "features/common/presentation/widgets/bottom_layer_of_sell_page.h"
#include "features/common/presentation/widgets/categories_path_widget.h"
#include "features/common/presentation/widgets/confirmation_dialog/confirmation_dialog.h"
#include "features/common/presentation/widgets/grid_view_widget.h"
#include "features/common/presentation/widgets/horizontal_frame_widget.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/keyboard_walk.h"
#include "features/custom_category/domain/custom_categories_strip_args.h"
#include "features/sell/data/models/sell_warnings.h"
#include "features/sell/domain/basket_reader.h"
#include "features/sell/domain/saved_sell_state.h"
#include "features/sell/presentation/bloc/sell_bloc.h"
#include "features/sell/presentation/pages/sell_app_bar_widget.h"
#include "features/sell/presentation/pages/sell_page_dialogs.h"
#include "features/sell/presentation/widgets/calculation_part.h"
#include "features/sell/presentation/widgets/control_side.h"
#include "features/sell/presentation/widgets/order_list_scroll_controller.h"
#include "features/sell/presentation/widgets/order_list_view.h"
#include "features/sell/presentation/widgets/sell_page_drawer.h"
#include "features/shift/domain/shift_records.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/shortcuts/scanner_keys.h"
#include "utils/shortcuts/shortcuts.h"

#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zorv {

namespace {

// Length of the linear scroll to a newly shown basket line.
constexpr auto kScrollDuration = std::chrono::milliseconds(300);
// Rows beyond this many make the list scroll to the line just set.
constexpr std::size_t kRowsWithoutScroll = 4;

} // namespace

SellPage::SellPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SellPage"));
    // Lets the page take keyboard focus itself; showEvent gives it that focus each time the page
    // is shown.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppColors::pageBackground);
    setPalette(palette);
    control_ = new ControlSide(this);
    QPointer<SellPage> self(this);

    orderList_ = new OrderListView;
    scroll_ = new OrderListScrollController(this);
    // The controller drives the order list's inner list, which render later scrolls to the line
    // just set.
    scroll_->attach(orderList_->list());
    SellBlocParams params;
    // A code scanned on the screen, or over one of its messages or its product search, is
    // rung up whole.
    const auto scanned = [self](const QString& code) {
        if (self) {
            self->bloc_->add(SellCodeScannedEvent {code});
        }
    };
    // The dialogs reach the page through a getter that yields null once the page is destroyed.
    params.dialogs = std::make_shared<SellPageDialogs>(
        SellPageDialogs::pageWidgets([self]() -> QWidget* { return self; }, scanned));
    params.texts = [] { return AppLocalizations::of(); };
    params.restored = SavedSellState::restored();
    bloc_ = std::make_shared<SellBloc>(std::move(params));

    SellAppBarWidget::Actions bar;
    // The app bar wraps each of these actions in a guard on the bar widget, which the column
    // layout below makes a child of this page.
    bar.onLogo = [self] { self->bloc_->add(SellSyncEvent {SyncType::partially}); };
    bar.onClearData = [self] { self->clearData(); };
    bar.onClientSearch = [self] { self->bloc_->add(SellSearchClientEvent {}); };
    bar.onProductSearch
        = [self](SearchTypeEnum type) { self->bloc_->add(SellProductSearchEvent {type}); };
    bar.onAccessLevel = [self] { self->bloc_->add(SellGoToAccessLevelEvent {}); };
    bar.onMenu = [self] { self->openDrawer(); };
    // Tab strip callbacks check the page themselves before posting.
    bar.tabs.onChoose = [self](const TabModel& tab) {
        if (self) {
            self->bloc_->add(SellChooseTabEvent {tab});
        }
    };
    bar.tabs.onCancel = [self](const TabModel& tab) {
        if (self) {
            self->bloc_->add(SellTabCancelEvent {tab});
        }
    };
    bar.tabs.onSwitch = [self](bool forward) {
        if (self) {
            self->bloc_->add(SellSwitchTabsEvent {
                .direction = forward ? TabDirection::forward : TabDirection::backward});
        }
    };
    bar.tabs.onAdd = [self] {
        if (self) {
            self->bloc_->add(SellAddTabEvent {});
        }
    };
    appBar_ = new SellAppBarWidget(bar);

    orderList_->onRowTapped = [self](int row) {
        if (!self) {
            return;
        }
        // The product at that position, read again at the tap.
        const auto products = BasketReader::getTabProducts(self->bloc_->state());
        // A row index outside the current product list, for example after the basket shrank, is
        // ignored.
        if (row >= 0 && row < static_cast<int>(products.size())) {
            self->bloc_->add(
                SellOrderedProductPressedEvent {products[static_cast<std::size_t>(row)].first});
        }
    };
    orderList_->onHighlightEnd = [self] {
        if (self) {
            // Sent when the list's highlight ends: stops the bucket animation and sets
            // lastAddedProductId to -1.
            self->bloc_->add(SellChooseEvent {.toAnimateBucket = false, .lastAddedProductId = -1});
        }
    };
    calculation_ = new CalculationPart([self] {
        if (self) {
            self->bloc_->add(SellGoToPaymentPageEvent {});
        }
    });

    path_ = new CategoriesPathWidget(
        [self] {
            if (self) {
                self->bloc_->add(SellAllPressedEvent {});
            }
        },
        [self](const AnyCategoryModel& c) {
            if (self) {
                self->bloc_->add(SellCategoryPressedEvent {c});
            }
        });
    grid_ = new GridViewWidget;
    grid_->customCategoryTapsOutOfStock = true;
    grid_->onCategory = [self](const AnyCategoryModel& c) {
        if (self) {
            self->bloc_->add(SellCategoryPressedEvent {c});
        }
    };
    grid_->onProduct = [self](const ProductModel& p) {
        if (self) {
            self->bloc_->add(SellProductPressedEvent {p});
        }
    };
    grid_->onAddLongPress = [self] {
        if (!self) {
            return;
        }
        // Only a custom category being shown can take more products; for any other category the
        // long press does nothing.
        const auto* shown = std::get_if<CustomCategoryModel>(&self->bloc_->state().currentCategory);
        if (!shown) {
            return;
        }
        auto* picker = PageRegistry::create(AppPage::addProductToCustomCategory, *shown);
        // The coroutine waits until the picker page is popped; the page may be destroyed
        // meanwhile, so it is held by QPointer and checked after the await, and only a returned
        // custom category is then opened.
        spawn([](QPointer<SellPage> page, QCoro::Task<RouteResult> pushed) -> QCoro::Task<> {
            const RouteResult result = co_await pushed;
            if (!page) {
                co_return;
            }
            if (const auto chosen = resultAs<CustomCategoryModel>(result)) {
                page->bloc_->add(SellCategoryPressedEvent {*chosen});
            }
        }(self, AppNavigation::push(picker)));
    };
    // The strip hands back its own setter through onMade; render calls it on each state so the
    // strip follows the current category.
    customCategories_ = PageRegistry::create(AppPage::customCategoriesStrip,
        CustomCategoriesStripArgs {.onAll =
                                       [self] {
                                           if (self) {
                                               self->bloc_->add(SellAllPressedEvent {});
                                           }
                                       },
            .onChoose =
                [self](const CustomCategoryModel& c) {
                    if (self) {
                        self->bloc_->add(SellCategoryPressedEvent {c});
                    }
                },
            .onMade =
                [this](std::function<void(const AnyCategoryModel&)> setCurrentCategory) {
                    showCategoryInStrip_ = std::move(setCurrentCategory);
                }});

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(appBar_);
    // The basket takes 18 parts of the width and the catalogue 16, whatever either shows.
    body_ = new HorizontalFrameWidget(18, 16, 16);
    body_->setContentsMargins(16, 12, 16, 8);
    auto* left = new QVBoxLayout(body_->left());
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(16);
    left->addWidget(orderList_, 1);
    left->addWidget(calculation_);
    auto* right = new QVBoxLayout(body_->right());
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(16);
    right->addWidget(path_);
    right->addWidget(new AppDivider);
    right->addWidget(grid_, 1);
    right->addWidget(customCategories_);
    column->addWidget(body_, 1);
    // An empty slot for the status bar, which render creates on the first state and adds here.
    statusSlot_ = new QWidget;
    new QVBoxLayout(statusSlot_);
    statusSlot_->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(statusSlot_);

    // The socket messages' count follows their box while the controller lives.
    auto listenable = NuskBoxes::getSocketMessages().listenable();
    // Each change of the box re-reads its length and posts it; once the bloc is closed, nothing is
    // posted.
    socketListener_ = listenable->addListener([self] {
        if (self && !self->bloc_->isClosed()) {
            self->bloc_->add(SellChooseEvent {.socketMessageCount
                = static_cast<std::int64_t>(NuskBoxes::getSocketMessages().length())});
        }
    });
    // Kept together with the listener's handle so the destructor can remove it from the same
    // listenable.
    socketListenable_ = listenable;

    installKeys();
    walk_ = new KeyboardWalk(this);
    // render runs for each new state while the page lives; the direct call draws the bloc's
    // initial state right away.
    bloc_->listen(this, [this](const SellState& s) { render(s); });
    render(bloc_->state());
}

SellPage::~SellPage()
{
    // The listener is removed before the bloc closes, so later box changes post nothing into it;
    // the listener also checks isClosed.
    if (socketListenable_ && socketListener_) {
        socketListenable_->removeListener(*socketListener_);
    }
    bloc_->close();
}

void SellPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Focus is taken on every show so that keys go to the page again after it was hidden.
    setFocus(Qt::OtherFocusReason);
}

bool SellPage::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab move through the KeyboardWalk instead of Qt's focus chain; its return
    // value tells Qt whether the focus moved.
    return walk_->move(next);
}

void SellPage::installKeys()
{
    ShortcutMap keys;
    // Ctrl+Shift+R and Ctrl+R are separate combinations, handled below as a full and a partial
    // sync.
    keys.bind(KeyCombination(Qt::Key_Tab, Qt::ControlModifier), IntentCtrlTab {})
        .bindCtrlDigits()
        .bind(KeyCombination(Qt::Key_T, Qt::ControlModifier), IntentCtrlT {})
        .bind(KeyCombination(Qt::Key_F, Qt::ControlModifier), IntentCtrlF {})
        .bind(
            KeyCombination(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier), IntentCtrlShiftR {})
        .bind(KeyCombination(Qt::Key_R, Qt::ControlModifier), IntentCtrlR {})
        .bind(KeyCombination(Qt::Key_S, Qt::ControlModifier), IntentCtrlS {})
        .bind(KeyCombination(Qt::Key_F5), IntendF5 {})
        .bindEnter(/*keypad=*/false)
        .bindMainRowDigits();
    QPointer<SellPage> self(this);
    // Ctrl is the left Control key: with the right one alone the Control keys do nothing.
    const auto left = [self] { return self && !self->control_->onlyRightHeld(); };
    IntentActions actions;
    actions.on<IntentCtrlTab>([self, left](const IntentCtrlTab&) {
        if (left()) {
            self->bloc_->add(SellSwitchTabsEvent {.direction = TabDirection::forward});
        }
    });
    actions.on<IntentCtrlNumber>([self, left](const IntentCtrlNumber& n) {
        if (left()) {
            self->bloc_->add(SellSwitchTabsEvent {.index = n.index});
        }
    });
    actions.on<IntentCtrlT>([self, left](const IntentCtrlT&) {
        if (left()) {
            self->bloc_->add(SellAddTabEvent {});
        }
    });
    actions.on<IntentCtrlF>([self, left](const IntentCtrlF&) {
        if (left()) {
            self->bloc_->add(SellSearchClientEvent {});
        }
    });
    actions.on<IntentCtrlShiftR>([self, left](const IntentCtrlShiftR&) {
        if (left()) {
            self->bloc_->add(SellSyncEvent {SyncType::full});
        }
    });
    actions.on<IntentCtrlR>([self, left](const IntentCtrlR&) {
        if (left()) {
            self->bloc_->add(SellSyncEvent {SyncType::partially});
        }
    });
    actions.on<IntentCtrlS>([self, left](const IntentCtrlS&) {
        if (left()) {
            self->bloc_->add(SellProductSearchEvent {SearchTypeEnum::byProductName});
        }
    });
    // F5, Enter and the plain digits need no Control key, so the left-Control check does not apply
    // to them.
    actions.on<IntendF5>([self](const IntendF5&) {
        if (self) {
            self->bloc_->add(SellGoToPaymentPageEvent {});
        }
    });
    actions.on<IntentEnter>([self](const IntentEnter&) {
        if (self) {
            // Enter and each digit go to the bloc as barcode input: Enter as the text "enter", a
            // digit as its decimal text, so 7 arrives as "7".
            self->bloc_->add(SellBarCodeScannedEvent {QStringLiteral("enter")});
        }
    });
    actions.on<IntentNumber>([self](const IntentNumber& n) {
        if (self) {
            self->bloc_->add(SellBarCodeScannedEvent {QString::number(n.number)});
        }
    });
    ShortcutScope::install(this, std::move(keys), std::move(actions));
    QPointer<SellPage> page(this);
    // Codes from the scanner scope post the same event as codes scanned over the page's dialogs.
    ScanScope::install(this, [page](const QString& code) {
        if (page) {
            page->bloc_->add(SellCodeScannedEvent {code});
        }
    });
}

void SellPage::render(const SellState& s)
{
    // Counts every render call, the initial one included.
    ++renders_;
    appBar_->tabs()->setTabs(s.tabs, s.currentTab, s.isAddTabEnabled());

    std::vector<OrderListRow> rows;
    // Each warning becomes one numbered line of its row; a row without warnings gets an empty
    // list.
    for (const SellRow& row : s.rows.lines) {
        QStringList warnings;
        for (const auto& w : row.warnings) {
            warnings << QString::fromStdString(warningText(w));
        }
        rows.push_back({row.item,
            warnings.isEmpty() ? QStringList() : numberedLines(warnings).split(QLatin1Char('\n'))});
    }
    const std::size_t rowCount = rows.size();
    std::optional<std::size_t> shownRow;
    // There is no break: if several rows share the product id, the last one is taken.
    for (std::size_t i = 0; i < rowCount; ++i) {
        if (rows[i].data.productId == s.lineToShow.productId) {
            shownRow = i;
        }
    }
    orderList_->setRows(std::move(rows), s.toAnimateBucket);
    // Scrolling happens once per new lineToShow serial, not on every render, so later states do
    // not pull the list back. With more than four rows, a line at index 5 scrolls to five times
    // kOrderRowExtent; with four rows or fewer, the list does not move.
    if (s.lineToShow.serial != shownLineSerial_) {
        shownLineSerial_ = s.lineToShow.serial;
        if (shownRow && rowCount > kRowsWithoutScroll) {
            scroll_->animateTo(static_cast<int>(*shownRow) * kOrderRowExtent, kScrollDuration,
                QEasingCurve::Linear);
        }
    }

    QStringList reasons;
    for (const auto& reason : s.rows.paymentRefusals) {
        reasons << QString::fromStdString(warningText(reason));
    }
    // "Jami" is the basket's total to the hundredth, as "Summa" is: the two never differ.
    calculation_->setTotals(s.rows.total, s.rows.total, reasons);

    path_->setPath(s.categoryPath);
    GridContent content {.status = s.status, .currentCategory = s.currentCategory};
    // Product ids go to the grid only when the status is customCategory and the current category
    // is a custom one; otherwise the grid gets none.
    if (const auto* custom = std::get_if<CustomCategoryModel>(&s.currentCategory);
        custom && s.status == SellStateStatus::customCategory) {
        content.productIds = custom->productIds;
    }
    grid_->setContent(content);
    // Empty until the strip's onMade has run.
    if (showCategoryInStrip_) {
        showCategoryInStrip_(s.currentCategory);
    }

    // The status bar follows the current tab's client.
    const std::optional<std::int64_t> clientId
        = s.currentTab.client ? std::optional(s.currentTab.client->id) : std::nullopt;
    // The bar is made on the first render with that client; after that it is told only when the
    // client id changes, with no client counting as a value of its own, so states with the same
    // client leave it alone.
    if (!statusBar_) {
        statusBar_ = new BottomLayerOfSellPage(s.currentTab.client);
        statusSlot_->layout()->addWidget(statusBar_);
        statusClientId_ = clientId;
    } else if (clientId != statusClientId_) {
        statusClientId_ = clientId;
        statusBar_->setClient(s.currentTab.client);
    }
}

void SellPage::openDrawer()
{
    QPointer<SellPage> self(this);
    (void)AppNavigation::openEndDrawer(new SellPageDrawer([self](DrawerItemEnum item) {
        if (self) {
            self->bloc_->add(SellDrawerItemPressedEvent {item});
        }
    }));
}

void SellPage::clearData()
{
    // The prompt gets the value of ShiftRecords::openOrOpenedAtBackOffice() read at the moment of
    // the tap.
    askToClearCache(this, ShiftRecords::openOrOpenedAtBackOffice());
}

} // namespace zorv
