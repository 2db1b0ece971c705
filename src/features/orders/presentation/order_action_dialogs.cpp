/*
 * Builds the dialogs opened from an order's pane: a table of the order's lines for a refund, the
 * payment-kind and amount form its button opens, a form for a cancel comment, and a success
 * notice. Each is an AppDialogBgWidget whose frame comes from framed(), which sets the width and,
 * when asked, makes Ctrl+Enter close the dialog. Words that follow the language are set in a
 * followLanguage callback or through inLanguageLabel, so they are set again on each language
 * change; the other literal texts stay as written. The widgets are created with new and placed in
 * layouts, so Qt's parent ownership frees them.
 */
#include "features/orders/presentation/order_action_dialogs.h"

#include "app/async/spawn.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/app_dialog_top.h"
#include "features/common/presentation/widgets/app_summa_text_field/app_summa_text_field.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/back_arrow_icon.h"
#include "features/common/presentation/widgets/buttons/cancel_button.h"
#include "features/common/presentation/widgets/choose_box.h"
#include "features/common/presentation/widgets/texts/in_language.h"
#include "features/common/presentation/widgets/texts/mandatory_text.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "utils/format/size_config.h"

#include "features/common/presentation/widgets/focus_after_showing.h"
#include "features/orders/presentation/widgets/order_texts.h"
#include "features/orders/presentation/widgets/ruled_grid.h"
#include "l10n/texts/common.h"
#include "l10n/texts/orders.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>

namespace zorv {

namespace {

// A label in the dialogs' font: the size is in pixels, and the weight is Bold or Medium.
PlainTextLabel* actionText(const QString& value, int size = 15, bool bold = false)
{
    auto* l = new PlainTextLabel(value);
    QFont f = l->font();
    f.setPixelSize(size);
    f.setWeight(bold ? QFont::Bold : QFont::Medium);
    l->setFont(f);
    return l;
}

// A table cell: 14 px text with an 8 px margin on every side, so the grid's ruled lines stay clear
// of the text.
PlainTextLabel* cell(const QString& value, bool bold)
{
    auto* l = actionText(value, 14, bold);
    l->setContentsMargins(8, 8, 8, 8);
    return l;
}

// The width is h() times the share, so framed(80, …) gives 80 times h(). Only the Ctrl+Enter
// dialogs get a binding: one for the main Return key and one for the keypad Enter, which also
// carries the keypad modifier. The lambda keeps the raw self pointer and runs only when the
// shortcut fires on the finished dialog.
AppDialogBgParams framed(double widthShare, bool ctrlEnterCloses, QWidget* self)
{
    AppDialogBgParams p;
    p.width = SizeConfig::instance().h() * widthShare;
    p.padding = QMargins(24, 24, 24, 24);
    p.crossAlignment = CrossAlignment::stretch;
    if (ctrlEnterCloses) {
        p.shortcuts.bind(KeyCombination(Qt::Key_Return, Qt::ControlModifier), IntentCtrlEnter {});
        p.shortcuts.bind(KeyCombination(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier),
            IntentCtrlEnter {});
        p.actions.on<IntentCtrlEnter>(
            [self](const IntentCtrlEnter&) { AppNavigation::popRoute(self); });
    }
    return p;
}

// A green disc with a white check mark.
class CheckDisc : public QWidget {
public:
    // The fixed 96 × 96 size is what the check mark's fixed coordinates below are drawn for.
    CheckDisc() { setFixedSize(96, 96); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::success);
        // The disc is inset by 2 px on each side so its antialiased edge stays inside the widget.
        painter.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
        painter.setPen(QPen(AppColors::white, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Three points in widget pixels draw one stroke: down to the bottom of the mark, then up
        // to the right. With round caps and joins the 8 px line has soft ends.
        const QPointF mark[] = {{28, 50}, {43, 64}, {70, 34}};
        painter.drawPolyline(mark, 3);
    }
};

} // namespace

// Lays out a top row (back, title, close), a six-column grid with a header row and one row per
// item of the order, and the save button. Back and close both only pop the route.
RefundDialog::RefundDialog(OrderModel order, QWidget* parent)
    : AppDialogBgWidget({}, framed(80, false, this), parent)
    , order_(std::move(order))
{
    setObjectName(QStringLiteral("RefundDialog"));
    auto* top = new QHBoxLayout;
    back_ = new AppTap(new BackArrowIcon(AppColors::panelText),
        {.onTap = [this] { AppNavigation::popRoute(this); }});
    back_->setObjectName(QStringLiteral("refundBack"));
    top->addWidget(back_);
    top->addSpacing(12);
    auto* title = actionText(QString(), 24, true);
    top->addWidget(title, 1);
    close_ = new CancelButton({.onTap = [this] { AppNavigation::popRoute(this); }});
    close_->setObjectName(QStringLiteral("refundClose"));
    top->addWidget(close_);
    column()->addLayout(top);
    column()->addSpacing(16);

    auto* table = new RuledGrid;
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    std::vector<QLabel*> heads;
    // The headers start empty: the language callback below fills all six in column order.
    for (int c = 0; c < 6; ++c) {
        auto* h = cell(QString(), true);
        h->setWordWrap(true);
        grid->addWidget(h, 0, c);
        heads.push_back(h);
    }
    // Row 0 holds the headers, so the first item goes in row 1. rows_ gets one vector of six
    // labels per item, in item order.
    int r = 1;
    for (const OrderItemModel& item : order_.items) {
        // To the hundredth, as the orders dialog behind it and the receipt show the line. The two
        // return cells have no figure behind them: nothing returned is entered here.
        const QString values[] = {QString::fromStdString(item.productName),
            order_texts::money(item.price), order_texts::quantity(item.quantity), QString(),
            QString(), order_texts::money(item.totalPrice)};
        std::vector<QLabel*> cells;
        for (int c = 0; c < 6; ++c) {
            auto* l = cell(values[c], false);
            if (c == 0) {
                // The product's name takes the column's share and is cut there.
                l->setElided(true);
                l->setToolTip(plainToolTip(values[0]));
            }
            // The property marks the return-count cell for styling. Its own fill and 8 px margin
            // draw the grey box inside the cell.
            if (c == 4) {
                // The return count's grey box, inside the cell's lines.
                l->setProperty("returnBox", true);
                l->setAutoFillBackground(true);
                QPalette grey = l->palette();
                grey.setColor(QPalette::Window, AppColors::mutedFill);
                l->setPalette(grey);
                l->setContentsMargins(8, 8, 8, 8);
            }
            grid->addWidget(l, r, c);
            cells.push_back(l);
        }
        rows_.push_back(std::move(cells));
        ++r;
    }
    // With stretches 3, 2, 2, 2, 2, 2 (13 parts), the name column gets 3/13 of the free width and
    // each other column 2/13.
    grid->setColumnStretch(0, 3);
    for (int c = 1; c < 6; ++c) {
        grid->setColumnStretch(c, 2);
    }
    column()->addWidget(table);
    column()->addSpacing(16);
    save_ = new AppButton(
        {.onTap =
                [this] {
                    // Opens the payments-save dialog over this one and leaves the refund dialog
                    // open.
                    spawn(appShowDialog(new PaymentsSaveDialog(QStringLiteral("Kiriting")), this));
                },
            .label = localized(texts::kSave)});
    save_->setObjectName(QStringLiteral("refundSave"));
    column()->addWidget(save_);
    // heads is copied into the callback. words has exactly six entries, one for each header
    // created above, so the loop stays in range. The first header joins two texts with a space.
    followLanguage(this, [this, title, heads] {
        back_->setAccessibleName(localized(texts::kGoBack));
        title->setText(localized(texts::kReturnReceipt));
        close_->setAccessibleName(localized(texts::kClose));
        const QString words[]
            = {localized(texts::kProduct) + QStringLiteral(" ") + localized(texts::kName),
                localized(texts::kPrice), localized(texts::kQuantity),
                localized(texts::kTotalReturnedValue), localized(texts::kReturnedCount),
                localized(texts::kTotalReturnSum)};
        for (std::size_t c = 0; c < heads.size(); ++c) {
            heads[c]->setText(words[c]);
        }
        save_->setLabel(localized(texts::kSave));
    });
}

// A title bar, a required payment-kind choice, a required amount field and a save button. The
// amount field gets the focus once the dialog is shown.
PaymentsSaveDialog::PaymentsSaveDialog(const QString& title, QWidget* parent)
    : AppDialogBgWidget({}, framed(36, false, this), parent)
{
    setObjectName(QStringLiteral("PaymentsSaveDialog"));
    auto* top = new AppDialogTop(title);
    column()->addWidget(top);
    column()->addSpacing(16);
    // The choice's callback ignores the value, so nothing here keeps which kind was picked.
    column()->addWidget(new ChooseBox<PaymentTypeEnum>({.label = QStringLiteral("To`lov turi"),
        .shownText = QStringLiteral("Tanlash"),
        .choices = {{QStringLiteral("Naqt"), PaymentTypeEnum::men},
            {QStringLiteral("Karta"), PaymentTypeEnum::woman}},
        .onChanged = [](const PaymentTypeEnum&) {},
        .mandatory = true}));
    column()->addSpacing(16);
    auto* amountLabel = new MandatoryText(QString(), true);
    column()->addWidget(amountLabel, 0, Qt::AlignLeft);
    amount_ = new AppSummaTextField;
    amount_->setObjectName(QStringLiteral("paymentsSaveAmount"));
    column()->addWidget(amount_);
    column()->addSpacing(16);
    // The choice and the amount are used by nothing yet: the button keeps the dialog open.
    save_ = new AppButton({.onTap = [] {}});
    save_->setObjectName(QStringLiteral("paymentsSave"));
    column()->addWidget(save_);
    followLanguage(this, [this, amountLabel] {
        amountLabel->setText(localized(texts::kAmount));
        save_->setLabel(localized(texts::kSave));
    });
    focusAfterShowing(amount_);
}

// The comment field is six lines high plus 16 px, and Tab moves the focus out of it instead of
// typing a tab. Ctrl+Enter, from framed(40, true, …), closes the dialog without calling onSave_.
OrderCancelDialog::OrderCancelDialog(std::function<void(const QString&)> onSave, QWidget* parent)
    : AppDialogBgWidget({}, framed(40, true, this), parent)
    , onSave_(std::move(onSave))
{
    setObjectName(QStringLiteral("OrderCancelDialog"));
    column()->addWidget(new AppDialogTop(QStringLiteral("Buyurtmani bekor qilish")));
    column()->addSpacing(16);
    column()->addWidget(new MandatoryText(QStringLiteral("Izoh"), true), 0, Qt::AlignLeft);
    comment_ = new QPlainTextEdit;
    comment_->setObjectName(QStringLiteral("orderCancelComment"));
    comment_->setPlaceholderText(QStringLiteral("Izohni kiriting"));
    comment_->setTabChangesFocus(true);
    comment_->setFixedHeight(comment_->fontMetrics().lineSpacing() * 6 + 16);
    column()->addWidget(comment_);
    column()->addSpacing(16);
    save_ = new AppButton({
        .onTap =
            [this] {
                // answered_ makes a second tap do nothing, so onSave_ runs at most once and the
                // route is popped once.
                if (answered_) {
                    return;
                }
                answered_ = true;
                // Leading and trailing whitespace is dropped, so a comment of only spaces reaches
                // onSave_ as an empty string.
                const QString comment = comment_->toPlainText().trimmed();
                // An empty onSave_ is skipped, and the dialog still closes.
                if (onSave_) {
                    onSave_(comment);
                }
                AppNavigation::popRoute(this);
            },
    });
    save_->setObjectName(QStringLiteral("orderCancelSave"));
    column()->addWidget(save_);
    inLanguageLabel(save_, texts::kSave);
    focusAfterShowing(comment_);
}

// The check disc, the message and a close button; the close button and Ctrl+Enter both pop the
// route.
OrderSuccessDialog::OrderSuccessDialog(QWidget* parent)
    : AppDialogBgWidget({}, framed(32, true, this), parent)
{
    setObjectName(QStringLiteral("OrderSuccessDialog"));
    column()->addWidget(new CheckDisc, 0, Qt::AlignHCenter);
    column()->addSpacing(16);
    auto* message = actionText(QStringLiteral("Buyurtma yig`ishga berildi"), 22, true);
    message->setAlignment(Qt::AlignCenter);
    column()->addWidget(message);
    column()->addSpacing(24);
    close_ = new AppButton({.onTap = [this] { AppNavigation::popRoute(this); }});
    close_->setObjectName(QStringLiteral("orderSuccessClose"));
    inLanguageLabel(close_, texts::kClose);
    column()->addWidget(close_);
}

} // namespace zorv
