/*
 * Builds the payment screen around a PaymentBloc and turns clicks, shortcut intents and dialog
 * results into bloc events. The app bar holds the logo, the network indicator and the client
 * search and comment buttons. Below it sit the back bar, the left list panel, the right keypad
 * panel and the client status bar. Every emitted state and every language change re-renders both
 * panels and the status bar. Completion pops the page with true after starting the upload, and
 * leaving is refused while a sale is being stored.
 */
#include "features/payment/presentation/payment_page.h"

#include "app/accessibility/accessible_rules.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/dialogs/widget_dialogs.h"
#include "features/common/presentation/widgets/app_bar_icon_button.h"
#include "features/common/presentation/widgets/bottom_layer_of_sell_page.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/buttons/app_sub_page_back_button.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/keyboard_walk.h"
#include "features/common/presentation/widgets/logo_widget.h"
#include "features/orders/domain/orders_use_case.h"
#include "features/payment/presentation/widgets/comment_dialog.h"
#include "features/payment/presentation/widgets/left_of_payment.h"
#include "features/payment/presentation/widgets/payment_widgets_common.h"
#include "features/payment/presentation/widgets/right_of_payment.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common.h"
#include "l10n/texts/payment.h"
#include "utils/network/network_indicator.h"
#include "utils/shortcuts/scanner_keys.h"
#include "utils/shortcuts/shortcuts.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>

namespace zorv {

using namespace payment_ui;

namespace {

// Main-row and keypad digits, Enter, Backspace, Delete, the arrows and Escape become intents, and
// the actions installed in the constructor handle them.
ShortcutMap paymentKeys()
{
    ShortcutMap map;
    map.bindMainRowDigits().bindKeypadDigits().bindEnter(true);
    map.bind(KeyCombination(Qt::Key_Backspace), BackSpaceIntent {});
    map.bind(KeyCombination(Qt::Key_Delete), IntentDelete {});
    map.bind(KeyCombination(Qt::Key_Up), IntentArrow {ArrowTo::up});
    map.bind(KeyCombination(Qt::Key_Down), IntentArrow {ArrowTo::down});
    map.bind(KeyCombination(Qt::Key_Escape), IntentEscape {});
    return map;
}

} // namespace

// Delegates with default Options: the program's sale steps and upload.
PaymentPage::PaymentPage(PaymentPageArgs args, QWidget* parent)
    : PaymentPage(std::move(args), Options {}, parent)
{ }

PaymentPage::PaymentPage(PaymentPageArgs args, Options options, QWidget* parent)
    : QWidget(parent)
    , startUpload_(std::move(options.startUpload))
{
    setObjectName(QStringLiteral("PaymentPage"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppColors::pageBackground);
    setPalette(palette);

    // The dialogs reach the page through a QPointer, so they get null rather than a dangling
    // pointer once the page is destroyed.
    QPointer<PaymentPage> self(this);
    bloc_ = std::make_shared<PaymentBloc>(args.client,
        std::make_shared<WidgetDialogs>([self]() -> QWidget* { return self.data(); }),
        QDateTime::fromMSecsSinceEpoch(args.startedAtMs), std::move(args.products),
        std::move(options.steps));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // PaymentPageAppBar
    auto* appBar = new QWidget;
    appBar->setObjectName(QStringLiteral("PaymentPageAppBar"));
    appBar->setAutoFillBackground(true);
    QPalette barPalette = appBar->palette();
    barPalette.setColor(QPalette::Window, AppColors::white);
    appBar->setPalette(barPalette);
    auto* barRow = new QHBoxLayout(appBar);
    barRow->setContentsMargins(hPx(24), vPx(12), hPx(24), vPx(12));
    barRow->setSpacing(hPx(16));
    barRow->addWidget(new LogoWidget(getH(120)));
    barRow->addWidget(new NetworkIndicator);
    barRow->addStretch(1);
    clientSearch_ = new AppBarIconButton(QStringLiteral("assets/icons/client_search.svg"),
        [this] { bloc_->add(PaymentClientSearchEvent {}); });
    clientSearch_->setObjectName(QStringLiteral("client search"));
    setAccessibleNames(clientSearch_, texts::kSearchClient);
    comment_ = new AppBarIconButton(
        QStringLiteral("assets/icons/comment.svg"), [self] { spawn(editComment(self)); });
    comment_->setObjectName(QStringLiteral("comment"));
    setAccessibleNames(comment_, texts::kComment);
    barRow->addWidget(clientSearch_);
    barRow->addWidget(comment_);
    column->addWidget(appBar);

    back_ = new AppSubPageBackButton;
    // Tapping the back bar goes through leave(), so it is refused while a sale is being stored.
    back_->row()->setOnTap([this] { leave(); });
    column->addWidget(back_);

    // The two halves, 732 and 501 parts wide.
    auto* halves = new QWidget;
    auto* halvesRow = new QHBoxLayout(halves);
    halvesRow->setContentsMargins(hPx(16), vPx(16), hPx(16), vPx(16));
    halvesRow->setSpacing(hPx(16));
    left_
        = new LeftOfPayment({.onChoose = [this](int row) { bloc_->add(PaymentChooseEvent {row}); },
            .onListButton =
                [this](PaymentListButtonType type) {
                    bloc_->add(PaymentListButtonPressedEvent {type});
                }});
    right_ = new RightOfPayment(
        {.onKey = [this](const KeypadKey& key) { bloc_->add(PaymentNumPressedEvent {key}); },
            .onPaymentType
            = [this](const PaymentTypeModel& type) { bloc_->add(PaymentTypePressedEvent {type}); },
            .onComplete = [this] { complete(); }});
    auto* leftPanel = panel(left_);
    auto* rightPanel = panel(right_);
    // With an Ignored horizontal policy, the panels' size hints do not count, and the stretch
    // factors 732:501 alone split the width.
    leftPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rightPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    halvesRow->addWidget(leftPanel, 732);
    halvesRow->addWidget(rightPanel, 501);
    column->addWidget(halves, 1);

    // The status bar starts with the client the bloc was built with; render keeps it up to date.
    statusBar_ = new BottomLayerOfSellPage(bloc_->state().client);
    column->addWidget(statusBar_);

    IntentActions actions;
    // A typed digit becomes the same KeypadKey the on-screen keypad sends, so both paths go
    // through _numPressed.
    actions.on<IntentNumber>(
        [this](const IntentNumber& i) { bloc_->add(PaymentNumPressedEvent {digitKey(i.number)}); });
    actions.on<BackSpaceIntent>(
        [this](const BackSpaceIntent&) { bloc_->add(PaymentBackSpacePressedEvent {}); });
    // Only up and down map to list buttons; any other arrow is ignored.
    actions.on<IntentArrow>([this](const IntentArrow& a) {
        if (a.arrowTo == ArrowTo::up)
            bloc_->add(PaymentListButtonPressedEvent {PaymentListButtonType::up});
        else if (a.arrowTo == ArrowTo::down)
            bloc_->add(PaymentListButtonPressedEvent {PaymentListButtonType::down});
    });
    actions.on<IntentDelete>([this](const IntentDelete&) {
        bloc_->add(PaymentListButtonPressedEvent {PaymentListButtonType::delete_});
    });
    actions.on<IntentEnter>([this](const IntentEnter&) { complete(); });
    actions.on<IntentEscape>([this](const IntentEscape&) { leave(); });
    ShortcutScope::install(this, paymentKeys(), std::move(actions), false);
    // The basket being paid is the one the sell screen handed over: a scan adds nothing here.
    ScanScope::install(
        this, [this](const QString&) { refuseScan(this, localized(texts::kScanNotOnPayment)); });

    walk_ = new KeyboardWalk(this);
    // listen covers later states; the explicit render draws the current one without waiting for an
    // emit.
    bloc_->listen(this, [this](const PaymentState& state) { render(state); });
    render(bloc_->state());
    if (auto* language = LanguageProvider::instance()) {
        // The words the state decides (the remainder or the change) follow the language.
        connect(language, &LanguageProvider::changed, this, [this] { render(bloc_->state()); });
    }
}

PaymentPage::~PaymentPage()
{
    // Closing the bloc here lets _paySimple see isClosed() after its print await, so it skips the
    // snack bar and the callback.
    bloc_->close();
}

std::function<void()> PaymentPage::programUpload()
{
    // Only starts the upload; nothing waits for it.
    return [] { OrdersUseCase::startUpload(); };
}

void PaymentPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Focus is taken only on the first show; later shows leave it where it is.
    if (!focusedOnce_) {
        focusedOnce_ = true;
        setFocus(Qt::OtherFocusReason);
    }
}

bool PaymentPage::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab move through KeyboardWalk instead of Qt's focus chain.
    return walk_->move(next);
}

void PaymentPage::render(const PaymentState& state)
{
    left_->render(state);
    right_->render(state);
    // A client chosen here shows in the status bar at once.
    if (statusBar_->client() != state.client)
        statusBar_->setClient(state.client);
}

void PaymentPage::complete()
{
    // Mirrors the guard in _paySimple, so no event is queued when completion would be refused
    // anyway.
    if (!bloc_->state().getEnabledToComplete() || bloc_->state().completing)
        return;
    QPointer<PaymentPage> self(this);
    // The callback holds its own copy of the upload function and a QPointer, so it needs no live
    // page to start the upload.
    auto upload = startUpload_;
    bloc_->add(PaymentCompleteEvent {[self, upload] {
        if (upload)
            upload();
        // This page, wherever it sits: a dialog shown over it meanwhile stays.
        if (self)
            AppNavigation::popRoute(self, RouteResult(true));
    }});
}

void PaymentPage::leave()
{
    // A sale being stored cannot be left: its result would be lost.
    if (bloc_->state().completing)
        return;
    // Popped with no result, unlike a completion, which pops with true.
    AppNavigation::popRoute(this);
}

QCoro::Task<> PaymentPage::editComment(QPointer<PaymentPage> self)
{
    // A comment cannot be edited while a sale is being stored.
    if (!self || self->bloc_->state().completing)
        co_return;
    auto* dialog = new CommentDialog(QString::fromStdString(self->bloc_->state().comment));
    QWidget* over = self.data();
    // The page may be destroyed while the dialog is open, so self is checked again after the
    // await.
    const RouteResult result = co_await appShowDialog(dialog, over);
    if (!self)
        co_return;
    // Only a QString result, as CommentDialog's save gives, changes the comment; any other result
    // leaves it.
    if (auto text = resultAs<QString>(result))
        self->bloc_->add(PaymentAddCommentEvent {*text});
}

} // namespace zorv
