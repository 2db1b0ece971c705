/*
 * The orders dialog: a bar with one filter button per OrderSortType, a band for notices, a left
 * column with the search field and four list views, and a right side that shows the "not found"
 * view or the pane of the selected order. Every user action goes to the OrdersBloc as an event.
 * Each new state comes back through render, which updates the buttons, picks one of the four list
 * views and calls renderDetail, and renderDetail builds the pane again only when the order or the
 * filter changed. Changes to the order and remote-order boxes schedule reloads. Printing and
 * uploading run as coroutines that check the shared alive_ flag after each await, and answered_
 * makes the dialog answer only once.
 */
#include "features/orders/presentation/orders_dialog.h"

#include "app/async/spawn.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/app_divider.h"
#include "features/common/presentation/widgets/badge_circle_widget.h"
#include "features/common/presentation/widgets/buttons/activity_indicator.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "features/orders/domain/orders_use_case.h"
#include "features/orders/presentation/order_action_dialogs.h"
#include "features/orders/presentation/widgets/order_texts.h"
#include "features/orders/presentation/widgets/remote_orders_list.h"
#include "features/orders/presentation/widgets/ruled_grid.h"
#include "features/printing/domain/printing_methods.h"
#include "l10n/print_error_text.h"
#include "l10n/texts/common.h"
#include "l10n/texts/orders.h"
#include "l10n/texts/printing.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/box/box_listenable.h"
#include "utils/format/num_extensions.h"
#include "utils/format/size_config.h"
#include "utils/format/time_string.h"
#include "utils/image/to_image_extention.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace zorv {

namespace {

// Messages of this category at info level and above are shown by default.
Q_LOGGING_CATEGORY(lcOrdersDialog, "zorv.orders", QtInfoMsg)

PlainTextLabel* ordersText(const QString& value, int size = 16, bool bold = false,
    const QColor& colour = AppColors::panelText)
{
    auto* l = new PlainTextLabel(value);
    QFont f = l->font();
    f.setPixelSize(size);
    f.setWeight(bold ? QFont::Bold : QFont::Medium);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

using order_texts::dateTime;
using order_texts::money;

// The arrow keys are bound on the dialog's frame and passed to onArrow. The width is h() times 92
// and the height v() times 90.
AppDialogBgParams ordersDialogFrame(std::function<void(ArrowTo)> onArrow)
{
    AppDialogBgParams p;
    p.shortcuts.bindArrows();
    p.actions.on<IntentArrow>([onArrow](const IntentArrow& a) { onArrow(a.arrowTo); });
    p.width = SizeConfig::instance().h() * 92;
    p.height = SizeConfig::instance().v() * 90;
    p.padding = QMargins(24, 16, 24, 16);
    p.crossAlignment = CrossAlignment::stretch;
    p.autofocus = true;
    return p;
}

} // namespace

// The arrow callback keeps the raw this pointer. It runs only on key presses, after construction,
// and stops sending events once the dialog has answered.
OrdersDialog::OrdersDialog(QWidget* parent)
    : AppDialogBgWidget({}, ordersDialogFrame([this](ArrowTo to) {
        if (!answered_) {
            bloc_->add(OrdersArrowEvent {to});
        }
    }),
        parent)
    , bloc_(std::make_shared<OrdersBloc>(OrdersBloc::readStoredOrders()))
{
    setObjectName(QStringLiteral("OrdersDialog"));
    // Every callback that can outlive a stage of the dialog checks this guarded pointer first.
    QPointer<OrdersDialog> self(this);

    // App bar: title, the sort buttons with their badges, sync and close.
    auto* bar = new QWidget;
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(10);
    auto* title = ordersText(QString(), 26, true);
    barRow->addWidget(title);
    barRow->addStretch(1);
    // sortButtons_, badges_ and sortLabels_ are filled in the order of kOrderSortTypes. render and
    // the language callback index them by the enum's value, which works because that array lists
    // the enum in its declared order (all = 0 … finished = 4).
    for (OrderSortType type : kOrderSortTypes) {
        auto* face = new QFrame;
        face->setObjectName(QStringLiteral("sortFace"));
        auto* row = new QHBoxLayout(face);
        row->setContentsMargins(14, 8, 14, 8);
        row->setSpacing(8);
        auto* label = ordersText(QString(), 15, true);
        row->addWidget(label);
        auto* badge = new BadgeCircleWidget(0);
        row->addWidget(badge);
        auto* tap = new AppTap(face, {.onTap = [self, type] {
            if (self) {
                self->bloc_->add(OrdersChooseEvent {type, std::nullopt});
            }
        }});
        // The name carries the enum's value, so the newOrders button is named ordersSort2.
        tap->setObjectName(QStringLiteral("ordersSort%1").arg(static_cast<int>(type)));
        sortButtons_.push_back(tap);
        badges_.push_back(badge);
        sortLabels_.push_back(label);
        barRow->addWidget(tap);
    }
    auto* syncFace = new QWidget;
    syncFace->setFixedSize(44, 44);
    auto* syncIcon = new QSvgWidget(QStringLiteral(":/assets/icons/sync.svg"), syncFace);
    syncIcon->setGeometry(10, 10, 24, 24);
    sync_ = new AppTap(syncFace, {.onTap = [self] {
        if (self && !self->answered_) {
            spawn(self->uploadOnRequest());
        }
    }});
    sync_->setObjectName(QStringLiteral("ordersSync"));
    barRow->addWidget(sync_);
    auto* closeFace = ordersText(QStringLiteral("✕"), 22, true);
    closeFace->setContentsMargins(8, 4, 8, 4);
    close_ = new AppTap(closeFace, {.onTap = [self] {
        if (self) {
            // Closing answers with no order: the route is popped without a result.
            self->answer(std::nullopt);
        }
    }});
    close_->setObjectName(QStringLiteral("ordersClose"));
    barRow->addWidget(close_);
    column()->addWidget(bar);
    column()->addSpacing(12);

    // Under the bar, the width of the dialog: what the back office made of the last request.
    noticeBand_ = new QWidget;
    noticeBand_->setObjectName(QStringLiteral("ordersNoticeBand"));
    noticeBand_->setAutoFillBackground(true);
    auto* noticeRow = new QHBoxLayout(noticeBand_);
    noticeRow->setContentsMargins(12, 8, 12, 8);
    notice_ = ordersText(QString(), 16);
    notice_->setObjectName(QStringLiteral("ordersNotice"));
    notice_->setWordWrap(true);
    // The back office's words can be any length: at most three lines of them take room from
    // the lists (a screen reader hears the whole text).
    notice_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With a height of three line spacings, a longer notice is cut at the third line.
    notice_->setMaximumHeight(notice_->fontMetrics().lineSpacing() * 3);
    noticeRow->addWidget(notice_, 1);
    // The band stays hidden until showNotice has some text for it.
    noticeBand_->hide();
    column()->addWidget(noticeBand_);
    column()->addSpacing(8);

    auto* body = new QWidget;
    auto* bodyRow = new QHBoxLayout(body);
    bodyRow->setContentsMargins(0, 0, 0, 0);
    bodyRow->setSpacing(16);

    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("ordersSearch"));
    search_->setFixedHeight(48);
    search_->setClearButtonEnabled(false);
    // Every edit sends a local search event. Return and the trailing search icon both send the
    // same back-office search event.
    connect(search_, &QLineEdit::textChanged, this, [self](const QString& t) {
        if (self && !self->answered_) {
            self->bloc_->add(OrdersSearchOnChangedEvent {t});
        }
    });
    const auto searchGlobal = [self] {
        if (self && !self->answered_) {
            self->bloc_->add(OrdersSearchGlobalEvent {});
        }
    };
    connect(search_, &QLineEdit::returnPressed, this, searchGlobal);
    searchIcon_ = search_->addAction(
        QIcon(QStringLiteral(":/assets/icons/search_grey.svg")), QLineEdit::TrailingPosition);
    connect(searchIcon_, &QAction::triggered, this, searchGlobal);
    leftColumn->addWidget(search_);
    model_ = new OrdersListModel;
    // The model is a child of the dialog, so it lives as long as the dialog and not only as long
    // as the view.
    model_->setParent(this);
    list_ = new QListView;
    list_->setObjectName(QStringLiteral("ordersList"));
    list_->setModel(model_);
    list_->setItemDelegate(new OrderTileDelegate(list_));
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setFrameShape(QFrame::NoFrame);
    // The event carries the row's parentRowRole value, not its position in the view.
    connect(list_, &QListView::clicked, this, [self](const QModelIndex& index) {
        if (self && index.isValid()) {
            self->bloc_->add(
                OrdersOrderPressedEvent {index.data(OrdersListModel::parentRowRole).toInt()});
        }
    });
    leftColumn->addWidget(list_, 1);
    remoteList_ = new RemoteOrdersList([self](const OrderFromSocketModel& entry, int position) {
        if (self && !self->answered_) {
            self->bloc_->add(OrdersRemoteOrderPressedEvent {entry, position});
        }
    });
    leftColumn->addWidget(remoteList_, 1);
    // list_, remoteList_, listMessage_ and listBusy_ share one place in the column; render keeps
    // exactly one of them visible.
    listMessage_
        = ordersText(QStringLiteral("No Checks yet!"), 16, false, AppColors::panelSecondaryText);
    listMessage_->setObjectName(QStringLiteral("ordersListMessage"));
    listMessage_->setAlignment(Qt::AlignCenter);
    leftColumn->addWidget(listMessage_, 1);
    listBusy_ = new QWidget;
    listBusy_->setObjectName(QStringLiteral("ordersListBusy"));
    auto* busyColumn = new QVBoxLayout(listBusy_);
    busyColumn->addStretch(1);
    busyColumn->addWidget(new ActivityIndicator(AppColors::primary, 14), 0, Qt::AlignHCenter);
    busyColumn->addSpacing(12);
    listBusyText_ = ordersText(QString(), 16, false, AppColors::panelSecondaryText);
    listBusyText_->setObjectName(QStringLiteral("ordersListBusyText"));
    listBusyText_->setAlignment(Qt::AlignCenter);
    busyColumn->addWidget(listBusyText_);
    busyColumn->addStretch(1);
    leftColumn->addWidget(listBusy_, 1);
    // Stretches 3 and 9 give the left column a quarter of the body's width.
    bodyRow->addWidget(left, 3);

    // Page 0 is notFoundView_ and page 1 is the holder of the order's pane; renderDetail switches
    // to the pane by index 1, so this order of adding matters.
    right_ = new QStackedWidget;
    // The "not found" view: our picture above the words.
    notFoundView_ = new QWidget;
    notFoundView_->setObjectName(QStringLiteral("ordersNotFoundView"));
    auto* notFoundColumn = new QVBoxLayout(notFoundView_);
    notFoundColumn->addStretch(1);
    notFoundPicture_
        = ToImageExtention::toSvgAsset(QStringLiteral("assets/images/receipt_not_found.svg"));
    notFoundPicture_->setObjectName(QStringLiteral("ordersNotFoundPicture"));
    notFoundColumn->addWidget(notFoundPicture_, 0, Qt::AlignHCenter);
    notFoundColumn->addSpacing(16);
    notFound_ = ordersText(QString(), 20, true, AppColors::panelSecondaryText);
    notFound_->setObjectName(QStringLiteral("ordersNotFound"));
    notFound_->setAlignment(Qt::AlignCenter);
    notFoundColumn->addWidget(notFound_);
    notFoundColumn->addStretch(1);
    right_->addWidget(notFoundView_);
    auto* holder = new QWidget;
    detailHolder_ = new QVBoxLayout(holder);
    detailHolder_->setContentsMargins(0, 0, 0, 0);
    right_->addWidget(holder);
    bodyRow->addWidget(right_, 9);
    column()->addWidget(body, 1);

    // Up and Down move the selection, also while the search field has the focus (the
    // dialog's frame takes them everywhere else).
    ShortcutMap arrows;
    arrows.bindArrows();
    IntentActions arrowActions;
    arrowActions.on<IntentArrow>([self](const IntentArrow& a) {
        if (self && !self->answered_) {
            self->bloc_->add(OrdersArrowEvent {a.arrowTo});
        }
    });
    // textFieldsFirst is false, so the search field does not consume Up and Down as editing keys.
    ShortcutScope::install(
        search_, std::move(arrows), std::move(arrowActions), /*textFieldsFirst=*/false);

    // Change notices of the box come in bursts (an upload marks ten orders per write): the
    // list is read again once per turn of the event loop, and never after the dialog went.
    listenable_ = NuskBoxes::getOrders().listenable();
    listener_ = listenable_->addListener([self] {
        if (self) {
            self->reload_.schedule();
        }
    });

    // The remote list is read again on every change of its box, once per turn of the loop.
    remoteListenable_ = NuskBoxes::getRemoteOrders().listenable();
    remoteListener_ = remoteListenable_->addListener([self] {
        if (self) {
            self->remoteReload_.schedule();
        }
    });

    // Later states come through the listener. The direct call makes the widgets match the state
    // the bloc starts with.
    bloc_->listen(this, [this](const OrdersState& s) { render(s); });
    render(bloc_->state());
    // The dialog stays while the language changes: its words follow, and the order's pane is
    // drawn again in the new language.
    followLanguage(this, [this, title] {
        title->setText(localized(texts::kReceipts));
        for (std::size_t i = 0; i < sortButtons_.size(); ++i) {
            const QString label = orderSortLabel(kOrderSortTypes[i]);
            sortLabels_[i]->setText(label);
            sortButtons_[i]->setAccessibleName(label);
        }
        sync_->setAccessibleName(localized(texts::kSendOrder));
        close_->setAccessibleName(localized(texts::kClose));
        search_->setPlaceholderText(localized(texts::kSearch) + QStringLiteral("..."));
        searchIcon_->setText(localized(texts::kSearch));
        listBusyText_->setText(localized(texts::kSearchingReceipt));
        notFound_->setText(localized(texts::kReceiptNotFound) + QStringLiteral(" :("));
        showNotice();
        // Clearing shownFor_ makes renderDetail build the pane again, so its labels and buttons
        // are made in the new language.
        if (detail_) {
            shownFor_.reset();
            renderDetail(bloc_->state());
        }
    });
}

// Counts each reload in reloads_ and gives the bloc a fresh read of the stored orders, marked as
// local data.
void OrdersDialog::reloadStored()
{
    ++reloads_;
    bloc_->add(OrdersDataChangedEvent {OrdersBloc::readStoredOrders(), OrderSortType::local});
}

void OrdersDialog::reloadRemote()
{
    remoteList_->rebuild();
}

// alive_ is cleared first, so a print or upload that resumes later returns before it touches the
// dialog. The two listeners are removed so no box notice reaches the dialog after this, and the
// bloc is closed last.
OrdersDialog::~OrdersDialog()
{
    *alive_ = false;
    listenable_->removeListener(listener_);
    remoteListenable_->removeListener(remoteListener_);
    bloc_->close();
}

void OrdersDialog::render(const OrdersState& s)
{
    // On a change of filter, but not on the first render (lastSort_ is still empty then), the
    // first row of the new filter is chosen, or -1 when it keeps no order; for example, moving to
    // finished with three finished orders picks index 0. lastSort_ is updated before the state is
    // rendered again, so that inner render does not come back here, and s itself is not drawn.
    if (lastSort_ && *lastSort_ != s.sortType) {
        lastSort_ = s.sortType;
        bloc_->add(OrdersChooseEvent {std::nullopt, s.getOrderRows().empty() ? -1 : 0});
        render(bloc_->state()); // the new filter's selection, whether or not it changed
        return;
    }
    lastSort_ = s.sortType;
    followFailure(s);
    for (OrderSortType type : kOrderSortTypes) {
        // Button i belongs to the type whose enum value is i; see how the buttons were filled in
        // the constructor.
        const auto i = static_cast<std::size_t>(type);
        const bool on = type == s.sortType;
        sortButtons_[i]->child()->setStyleSheet(
            QStringLiteral("#sortFace { border-radius: 8px; background: %1; }")
                .arg(AppColors::css(on ? AppColors::chosenChip : AppColors::mutedFill)));
        QPalette p = sortLabels_[i]->palette();
        p.setColor(QPalette::WindowText, on ? AppColors::white : AppColors::panelSecondaryText);
        sortLabels_[i]->setPalette(p);
        const int count = s.countOf(type);
        badges_[i]->setNumber(count);
        // A badge with a count of zero is hidden.
        badges_[i]->setVisible(count > 0);
    }
    model_->setState(s);
    // The newOrders filter shows the remote list and hands it the marks: the checked order's id,
    // the busy flag and the highlighted row.
    const bool remote = s.sortType == OrderSortType::newOrders;
    if (remote) {
        RemoteOrdersList::Marks marks;
        if (s.currentRemoteOrder) {
            marks.checkedOrderId = s.currentRemoteOrder->id;
        }
        marks.busy = s.status == SubmissionStatus::inProgress;
        marks.highlighted = s.selectedOrderIndex;
        remoteList_->setMarks(marks);
    }
    // The remote list shows its busy state through its marks, so listBusy_ is only for the stored
    // list. The four conditions below leave exactly one view visible: remote, busy, empty or the
    // list.
    const bool busy = s.status == SubmissionStatus::inProgress && !remote;
    const bool empty = model_->rowCount() == 0;
    remoteList_->setVisible(remote);
    list_->setVisible(!remote && !busy && !empty);
    listBusy_->setVisible(!remote && busy);
    // While a failure is told, nothing says the receipt is not there: the back office did
    // not say so. The empty list's place stays, blank.
    listMessage_->setText(s.failed() ? QString() : QStringLiteral("No Checks yet!"));
    listMessage_->setVisible(!remote && !busy && empty);
    // The list is scrolled only when it is visible and something is selected, and only to the
    // first row the model marks as selected.
    if (!list_->isHidden() && s.selectedOrderIndex >= 0) {
        for (int r = 0; r < model_->rowCount(); ++r) {
            if (model_->index(r).data(OrdersListModel::selectedRole).toBool()) {
                list_->scrollTo(model_->index(r));
                break;
            }
        }
    }
    renderDetail(s);
}

// Shows the pane of the selected order, or the "not found" page when no row is selected. While a
// failure is told, the picture and its words are hidden, so that page stays blank.
void OrdersDialog::renderDetail(const OrdersState& s)
{
    const std::optional<int> selected = s.selectedSourceRow();
    notFound_->setVisible(!s.failed());
    notFoundPicture_->setVisible(!s.failed());
    if (!selected) {
        right_->setCurrentWidget(notFoundView_);
        shownFor_.reset();
        shown_.reset();
        return;
    }
    // The pane is kept while the list (compared by pointer), the row and the filter stay the same.
    // A reload brings a new list, so it rebuilds the pane even for the same order. The filter is
    // part of the key because it decides the action buttons.
    const ShownFor wanted {s.source, *selected, s.sortType};
    if (shownFor_ == wanted && detail_) {
        right_->setCurrentIndex(1);
        return;
    }
    shownFor_ = wanted;
    // order points into shown_, not into the bloc's list. The pane's callbacks read shown_ when
    // they run, not the order from the time the pane was built.
    shown_ = (*s.source)[static_cast<std::size_t>(*selected)];
    const OrderModel* order = &*shown_;
    // The old pane and its buttons are deleted, so every pointer into it is cleared here.
    // printShown checks print_ against this null.
    delete detail_;
    actions_.clear();
    lineCells_.clear();
    print_ = refund_ = nullptr;
    detail_ = new QWidget;
    auto* row = new QHBoxLayout(detail_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    QPointer<OrdersDialog> self(this);

    // The detail pane.
    auto* facts = new QFrame;
    facts->setObjectName(QStringLiteral("orderFacts"));
    facts->setStyleSheet(
        QStringLiteral("#orderFacts { border: 1px solid %1; border-radius: 10px; }")
            .arg(AppColors::css(AppColors::panelBorder)));
    auto* factsColumn = new QVBoxLayout(facts);
    factsColumn->setContentsMargins(16, 16, 16, 16);
    factsColumn->setSpacing(8);
    auto* buttons = new QHBoxLayout;
    // Only an order with a parentId gets the refund button.
    if (order->parentId) {
        refund_ = new AppButton(
            {.onTap =
                    [self] {
                        if (self && self->shown_) {
                            spawn(appShowDialog(new RefundDialog(*self->shown_), self));
                        }
                    },
                .label = localized(texts::kReturn),
                .colour = AppColors::danger});
        refund_->setObjectName(QStringLiteral("orderRefund"));
        buttons->addWidget(refund_);
    }
    // The button starts from printing_, so a pane that is built again while a print runs still
    // shows it as busy.
    print_ = new AppButton({.onTap =
                                [self] {
                                    if (self) {
                                        spawn(self->printShown());
                                    }
                                },
        .label = localized(texts::kPrint),
        .loading = printing_});
    print_->setObjectName(QStringLiteral("orderPrint"));
    buttons->addWidget(print_);
    factsColumn->addLayout(buttons);
    number_ = ordersText(QString::fromStdString(order->externalId), 20, true);
    number_->setObjectName(QStringLiteral("orderNumber"));
    factsColumn->addWidget(number_);
    // A text from outside (a store, a cashier, a client: the value; a payment type: the
    // label) takes the room the other leaves and is cut there, so the column keeps its width.
    const auto fact = [&](const QString& label, const QString& value, bool outsideLabel = false) {
        auto* line = new QHBoxLayout;
        auto* l = ordersText(label + QStringLiteral(":"), 15, false, AppColors::panelSecondaryText);
        auto* v = ordersText(value, 15, true);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        PlainTextLabel* outside = outsideLabel ? l : v;
        outside->setElided(true);
        outside->setToolTip(plainToolTip(outsideLabel ? label : value));
        // The side that is cut gets the stretch, so the other side keeps its full width.
        line->addWidget(l, outsideLabel ? 1 : 0);
        line->addWidget(v, outsideLabel ? 0 : 1);
        factsColumn->addLayout(line);
    };
    fact(localized(texts::kCashBox), QString::fromStdString(order->cashBox.name));
    fact(localized(texts::kBranch), QString::fromStdString(order->store.name));
    fact(localized(texts::kCashier), QString::fromStdString(order->cashier.name));
    // The client line is left out when the name is empty, and the change line when the change is
    // not positive.
    if (!order->clientFullName.empty()) {
        fact(localized(texts::kClient), QString::fromStdString(order->clientFullName));
    }
    fact(localized(texts::kTimeColumn), dateTime(order->createdAt, false));
    fact(localized(texts::kStatus), QString::fromStdString(order->status.value));
    factsColumn->addWidget(new AppDivider);
    fact(localized(texts::kTotal), money(order->totalPrice));
    for (const OrderPaymentTypeModel& payment : order->payments) {
        fact(QString::fromStdString(payment.name), money(payment.amount), true);
    }
    if (order->changeAmount > 0) {
        fact(localized(texts::kChange), money(order->changeAmount));
    }
    factsColumn->addStretch(1);
    auto* comment = ordersText(order->comment && !order->comment->empty()
            ? QString::fromStdString(*order->comment)
            : QStringLiteral("Bu qandaydir izoh bo’lishi mumkin edi!"),
        14, false, AppColors::panelSecondaryText);
    comment->setWordWrap(true);
    factsColumn->addWidget(comment);
    row->addWidget(facts, 4);

    // The lines pane.
    auto* lines = new QFrame;
    lines->setObjectName(QStringLiteral("orderLines"));
    lines->setStyleSheet(
        QStringLiteral("#orderLines { border: 1px solid %1; border-radius: 10px; }")
            .arg(AppColors::css(AppColors::panelBorder)));
    // Only the margin is set; the flag passed for the total column is ignored.
    const auto asCell = [](QLabel* cell, bool) { cell->setContentsMargins(6, 6, 6, 6); };
    auto* linesColumn = new QVBoxLayout(lines);
    linesColumn->setContentsMargins(8, 8, 8, 8);
    auto* table = new RuledGrid;
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    const QString heads[] = {localized(texts::kProduct), localized(texts::kPrice),
        localized(texts::kQuantity), localized(texts::kDiscount), localized(texts::kTotal)};
    for (int c = 0; c < 5; ++c) {
        auto* h = ordersText(heads[c], 14, true);
        asCell(h, c == 4);
        grid->addWidget(h, 0, c);
    }
    int r = 1;
    for (const OrderItemModel& item : order->items) {
        const QString cells[] = {QString::fromStdString(item.productName), money(item.price),
            order_texts::quantity(item.quantity), money(item.totalDiscount),
            money(item.totalPrice)};
        std::vector<QLabel*> rowCells;
        for (int c = 0; c < 5; ++c) {
            auto* cell = ordersText(cells[c], 14);
            asCell(cell, c == 4);
            if (c == 0) {
                // The product's name takes the column's share and is cut there.
                cell->setElided(true);
                cell->setToolTip(plainToolTip(cells[0]));
            }
            grid->addWidget(cell, r, c);
            rowCells.push_back(cell);
        }
        lineCells_.push_back(std::move(rowCells));
        ++r;
    }
    // Stretches 3, 1, 1, 1, 1 give the product name 3/7 of the free width.
    grid->setColumnStretch(0, 3);
    for (int c = 1; c < 5; ++c) {
        grid->setColumnStretch(c, 1);
    }
    linesColumn->addWidget(table);
    linesColumn->addStretch(1);

    auto* actionRow = new QHBoxLayout;
    const auto action
        = [&](OrderActionType type, const QString& label, QColor colour, QColor labelColour,
              std::function<void()> onTap, const char* icon = nullptr) {
              auto* b = new AppButton({.onTap = std::move(onTap),
                  .label = label,
                  .colour = colour,
                  .labelColour = labelColour,
                  .iconAsset = icon ? QString::fromLatin1(icon) : QString()});
              // The name carries the type's value, so the submit button is named orderAction1.
              b->setObjectName(QStringLiteral("orderAction%1").arg(static_cast<int>(type)));
              actions_.push_back(b);
              actionRow->addWidget(b);
          };
    // The action buttons depend on the filter: all gets edit, confirm and cancel; finished gets
    // one button; the other filters get none. Edit answers the dialog with the shown order.
    if (s.sortType == OrderSortType::all) {
        action(
            OrderActionType::edit, localized(texts::kEdit), AppColors::white, AppColors::panelText,
            [self] {
                if (self) {
                    self->answer(self->shown_);
                }
            },
            "assets/icons/pencil.svg");
        action(
            OrderActionType::submit, localized(texts::kConfirm), AppColors::success,
            AppColors::white,
            [self] {
                if (self) {
                    spawn(appShowDialog(new OrderSuccessDialog, self));
                }
            },
            "assets/icons/check.svg");
        action(
            OrderActionType::cancel, localized(texts::kCancel), AppColors::danger, AppColors::white,
            [self] {
                if (self) {
                    spawn(appShowDialog(new OrderCancelDialog([](const QString&) {}), self));
                }
            },
            "assets/icons/cross.svg");
    } else if (s.sortType == OrderSortType::finished) {
        action(OrderActionType::receiveMoney, QStringLiteral("Pulni qabul qilish"),
            AppColors::primary, AppColors::white, [] {});
    }
    linesColumn->addLayout(actionRow);
    row->addWidget(lines, 6);

    detailHolder_->addWidget(detail_);
    right_->setCurrentIndex(1);
}

QCoro::Task<> OrdersDialog::printShown()
{
    // The order is read before the first await, so a change of selection during the print does not
    // change what is printed. A tap during a running print does nothing.
    const std::optional<OrderModel> order = shown_;
    if (!order || printing_) {
        co_return;
    }
    if (NuskBoxes::getPrinters().isEmpty()) {
        spawn(appShowDialog(new AppInfoDialog(localized(texts::kNoPrinterChosen)), this));
        co_return;
    }
    // Busy until the printer has printed or the print service's limits have passed.
    printing_ = true;
    if (print_) {
        print_->setLoading(true);
    }
    // The shared flag is copied so it can still be read if the dialog is destroyed during the
    // await.
    const auto alive = alive_;
    QString failure;
    try {
        // Named: GCC 12 destroys temporaries of a co_await expression twice.
        QCoro::Task<> print = PrintingMethods::printSellReceipt(*order);
        co_await std::move(print);
    } catch (const std::exception& e) {
        // Any std::exception from the print becomes the text shown to the cashier.
        failure = texts::receiptNotPrinted(printErrorText(e));
    }
    // The dialog is gone: its members and buttons can no longer be touched.
    if (!*alive) {
        co_return;
    }
    printing_ = false;
    if (print_) {
        print_->setLoading(false);
    }
    // A printer that refuses is told to the cashier; it never ends the program.
    if (!failure.isEmpty()) {
        spawn(appShowDialog(new AppInfoDialog(failure), this));
    }
}

namespace {

// The bloc's failure in the screen's language; the back office's own words as it sent them.
QString ordersFailureText(const OrdersState& s)
{
    // A search that was too short gets only its own text. Every other failure is put into the
    // search or the remote-order sentence, chosen by failedRequest.
    if (s.failure == OrdersFailure::searchTooShort) {
        return localized(texts::kSearchTooShort);
    }
    QString reason;
    switch (s.failure) {
    case OrdersFailure::refused:
        reason = QString::fromStdString(s.message);
        break;
    case OrdersFailure::noOrder:
        reason = localized(texts::kOfficeSentNoOrder);
        break;
    case OrdersFailure::unreadable:
        reason = localized(texts::kOfficeAnswerUnreadable);
        break;
    // none and noAnswer both end up as "did not answer"; the searchTooShort case here is never
    // reached because of the early return above.
    case OrdersFailure::none:
    case OrdersFailure::searchTooShort:
    case OrdersFailure::noAnswer:
        reason = localized(texts::kOfficeDidNotAnswer);
        break;
    }
    return s.failedRequest == OrdersRequest::search ? texts::receiptSearchFailed(reason)
                                                    : texts::remoteOrderNotOpened(reason);
}

} // namespace

// Decides where the band's notice comes from. A new or changed failure takes the band for the
// request. When the failure ends, the band is cleared only if the request held it, so an upload's
// notice stays.
void OrdersDialog::followFailure(const OrdersState& s)
{
    std::optional<ToldFailure> now;
    if (s.failed()) {
        now = ToldFailure {s.failedRequest, s.failure, s.message};
    }
    const NoticeFrom before = noticeFrom_;
    if (now != toldFailure_) {
        toldFailure_ = now;
        if (now) {
            noticeFrom_ = NoticeFrom::request;
        } else if (noticeFrom_ == NoticeFrom::request) {
            noticeFrom_ = NoticeFrom::none;
        }
    }
    // A new search or order read ends the telling of the last upload.
    if (noticeFrom_ == NoticeFrom::upload && s.status == SubmissionStatus::inProgress) {
        noticeFrom_ = NoticeFrom::none;
    }
    // The notice is shown again when its source changed, and on every state while a request
    // failure is told.
    if (noticeFrom_ != before || noticeFrom_ == NoticeFrom::request) {
        showNotice();
    }
}

void OrdersDialog::showNotice()
{
    QString text;
    bool refusal = false;
    // A request notice is shown only while the bloc's current state still reports the failure.
    if (noticeFrom_ == NoticeFrom::request && bloc_->state().failed()) {
        text = ordersFailureText(bloc_->state());
        refusal = true;
    } else if (noticeFrom_ == NoticeFrom::upload && upload_) {
        const UploadOutcome& u = *upload_;
        if (u.running) {
            text = localized(texts::kOrdersSending);
        } else if (u.report.alreadyRunning) {
            text = localized(texts::kOrdersAlreadySending);
        } else if (!u.answered || u.report.refused) {
            // Without an answer there is no refusal to read its message from, so the reason falls
            // back to "did not answer".
            const std::string said = u.answered ? u.report.refused->error.message : std::string();
            const QString reason = said.empty() ? localized(texts::kOfficeDidNotAnswer)
                                                : QString::fromStdString(said);
            text = u.report.sent > 0
                ? texts::ordersPartlySent(
                    static_cast<qsizetype>(u.report.sent), static_cast<qsizetype>(u.left), reason)
                : texts::ordersNotSent(reason);
            refusal = true;
        } else if (u.report.sent == 0) {
            text = localized(texts::kNoOrdersToSend);
        } else {
            text = texts::ordersSent(static_cast<qsizetype>(u.report.sent));
        }
    }
    QPalette band = noticeBand_->palette();
    band.setColor(QPalette::Window, refusal ? AppColors::dangerFill : AppColors::mutedFill);
    noticeBand_->setPalette(band);
    QPalette words = notice_->palette();
    words.setColor(QPalette::WindowText, refusal ? AppColors::dangerText : AppColors::panelText);
    notice_->setPalette(words);
    notice_->setText(text);
    // An empty text hides the band; a refusal turns it red.
    noticeBand_->setVisible(!text.isEmpty());
}

// Sends the unsent orders and tells the outcome in the band. The notice is taken for the upload at
// once and the outcome is told after the await.
QCoro::Task<> OrdersDialog::uploadOnRequest()
{
    if (upload_ && upload_->running) {
        co_return; // this dialog's upload still runs: its outcome will be told
    }
    const auto alive = alive_;
    upload_ = UploadOutcome {};
    noticeFrom_ = NoticeFrom::upload;
    showNotice();
    UploadReport report;
    bool answered = true;
    std::optional<QString> notStored;
    try {
        // Named: GCC 12 destroys temporaries of a co_await expression twice.
        QCoro::Task<> upload = OrdersUseCase::sendUnsentOrders(&report);
        co_await std::move(upload);
    } catch (const OrderUploadNotStored& e) {
        notStored = e.told;
    } catch (const std::exception& e) {
        qCWarning(lcOrdersDialog, "The upload did not get an answer: %s", e.what());
        answered = false;
    }
    if (!*alive) {
        co_return;
    }
    // left is read again after the upload, so the notice tells what is still unsent.
    upload_ = UploadOutcome {.running = false,
        .report = report,
        .answered = answered,
        .left = OrdersUseCase::unsentCount()};
    if (notStored) {
        // A write of the till failed: told as every upload tells it, to be acknowledged.
        upload_.reset();
        if (noticeFrom_ == NoticeFrom::upload) {
            noticeFrom_ = NoticeFrom::none;
        }
        showNotice();
        spawn(appShowDialog(new AppInfoDialog(*notStored), this));
        co_return;
    }
    // If a request failure took the band during the upload, the outcome is kept but not shown.
    if (noticeFrom_ == NoticeFrom::upload) {
        showNotice();
    }
}

// answered_ makes only the first answer count: it pops the route once, with or without an order,
// and it also stops the callbacks that check answered_ from sending events.
void OrdersDialog::answer(std::optional<OrderModel> order)
{
    if (answered_) {
        return;
    }
    answered_ = true;
    if (order) {
        AppNavigation::popRoute(this, std::move(*order));
    } else {
        AppNavigation::popRoute(this);
    }
}

void registerOrdersScreens()
{
    // Each request for the page creates a new dialog.
    PageRegistry::set(AppPage::ordersDialog, [] { return new OrdersDialog; });
}

} // namespace zorv
