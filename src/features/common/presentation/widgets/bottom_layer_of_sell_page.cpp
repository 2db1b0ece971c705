/*
 * Builds the bottom bar as a row of six label-value pairs with thin dividers between them, and
 * keeps their texts current. The constructor reads the last-sync preference once, builds the
 * widgets and reads the orders count, then listens to the orders box. Each notice schedules a
 * coalesced refreshCount, which rewrites only the sales value and only when the box's length
 * changed. refreshTexts rewrites every label and value from label() and value(). It runs at
 * construction, on each language change and on each new client. The destructor removes the
 * listener from the box the bar still holds.
 */
#include "features/common/presentation/widgets/bottom_layer_of_sell_page.h"

#include "app/language_provider.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "l10n/texts/common.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/box/box_listenable.h"
#include "utils/format/num_extensions.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

namespace zorv {

namespace {

// Design widths of a pair: only the sync pair gets the wide one (see the constructor); the bar's
// height is fixed.
constexpr int kPairWidth = 203;
constexpr int kWidePairWidth = 330;
constexpr int kBottomBarHeight = 40;

// The thin light line between two pairs.
class PairDivider : public QWidget {
public:
    PairDivider() { setFixedSize(1, 20); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor line = AppColors::white;
        line.setAlphaF(0.3);
        painter.fillRect(rect(), line);
    }
};

// Gap between a pair's label and its value; minimumSizeHint counts it too, so both must agree.
constexpr int kPairSpacing = 6;

// One label-value pair, as wide as the design gives it where the bar has the room. In a
// narrower bar the pairs give up first the room their texts do not need, so a value is cut
// (ending in an ellipsis) only when the bar cannot hold every text.
class PairBox : public QWidget {
public:
    PairBox(int designWidth, AppBaseText* label, AppBaseText* value)
        : designWidth_(designWidth)
        , label_(label)
        , value_(value)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(kPairSpacing);
        row->addWidget(label, 0, Qt::AlignVCenter);
        // Only the value has a stretch, so it takes whatever width the pair has beyond the label's
        // text.
        row->addWidget(value, 1, Qt::AlignVCenter);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

    QSize sizeHint() const override { return {designWidth_, QWidget::sizeHint().height()}; }
    // The least a pair asks for is the smaller of its design width and its texts' own width: a
    // label of 60 and a value of 80 give 60 + 6 + 80 = 146, so the layout may shrink that pair
    // from 203 to 146 before the value has to be cut.
    QSize minimumSizeHint() const override
    {
        const int texts = label_->sizeHint().width() + kPairSpacing + value_->sizeHint().width();
        return {std::min(designWidth_, texts), QWidget::minimumSizeHint().height()};
    }

private:
    int designWidth_;
    AppBaseText* label_;
    AppBaseText* value_;
};

// The localized name of each pair, without the colon; the empty fallback only follows a value
// outside the enum.
QString labelText(BottomLayerOfSellPage::Pair pair)
{
    using P = BottomLayerOfSellPage::Pair;
    switch (pair) {
    case P::cashier:
        return localized(texts::kEmployee);
    case P::sales:
        return localized(texts::kSale);
    case P::sync:
        return localized(texts::kSynchronisation);
    case P::client:
        return localized(texts::kClient);
    case P::balance:
        return localized(texts::kBalance);
    case P::group:
        return localized(texts::kType);
    }
    return {};
}

} // namespace

BottomLayerOfSellPage::BottomLayerOfSellPage(std::optional<ClientModel> client, QWidget* parent)
    : QWidget(parent)
    , client_(std::move(client))
{
    setObjectName(QStringLiteral("BottomLayerOfSellPage"));
    // The fill colour is the palette's Window colour, so the auto-filled background paints the bar
    // dark.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppColors::dark);
    setPalette(palette);
    setFixedHeight(kBottomBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    const std::string update
        = Pref::getString(PrefKeys::get_last_update, PrefDefaults::get_last_update);
    // Date and time to the minute; a shorter text says nothing usable.
    lastUpdate_ = update.size() < 16 ? QString() : QString::fromStdString(update.substr(0, 16));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 0, 24, 0);
    row->setSpacing(12);
    for (int i = 0; i < kPairCount; ++i) {
        // A divider before every pair but the first: five dividers between six pairs.
        if (i > 0) {
            row->addWidget(new PairDivider, 0, Qt::AlignVCenter);
        }
        const TextHonours honours {.maxLinesAndOverflow = true, .colour = true};
        const auto white = AppColors::white;
        labels_[i]
            = new AppBaseText({}, {.weight = 400, .size = 14, .maxLines = 1, .colour = white},
                text_slots::bodySmall(), honours);
        values_[i] = new AppBaseText({},
            {.weight = 600,
                .size = 14,
                .maxLines = 1,
                .overflow = TextOverflow::ellipsis,
                .colour = white},
            text_slots::bodySmall(), honours);
        // The label keeps its whole text, while Ignored lets the layout give the value less than
        // its text, which is where its ellipsis shows.
        labels_[i]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        values_[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The array index is compared with Pair::sync, so the arrays' order must stay the enum's
        // order.
        pairs_[i] = new PairBox(i == static_cast<int>(Pair::sync) ? kWidePairWidth : kPairWidth,
            labels_[i], values_[i]);
        row->addWidget(pairs_[i]);
    }
    // The trailing stretch takes the room left over, so pairs keep their design widths on the left
    // and do not spread out.
    row->addStretch(1);

    orders_ = NuskBoxes::getOrders().listenable();
    // The QPointer makes a notice that arrives after the bar is gone do nothing; a live bar only
    // schedules the count, so a burst of notices reads the length once.
    listener_ = orders_->addListener([self = QPointer(this)] {
        if (self) {
            self->countLater_.schedule();
        }
    });
    // Read now so the sales value is right at the first refreshTexts, before any notice.
    ordersCount_ = static_cast<std::int64_t>(NuskBoxes::getOrders().length());

    if (auto* language = LanguageProvider::instance()) {
        // With this as the context, the connection ends with the bar.
        connect(language, &LanguageProvider::changed, this, [this] { refreshTexts(); });
    }
    refreshTexts();
}

BottomLayerOfSellPage::~BottomLayerOfSellPage()
{
    // The listener is removed only when a box was obtained.
    if (orders_) {
        orders_->removeListener(listener_);
    }
}

void BottomLayerOfSellPage::setClient(std::optional<ClientModel> client)
{
    // An equal client changes no text, so nothing is rewritten.
    if (client == client_) {
        return;
    }
    client_ = std::move(client);
    refreshTexts();
}

void BottomLayerOfSellPage::refreshCount()
{
    // The box's length only: its values are never read here.
    const auto count = static_cast<std::int64_t>(NuskBoxes::getOrders().length());
    // Only a changed length touches the sales value; updateGeometry follows because the pair's
    // least width depends on that text.
    if (count != ordersCount_) {
        ordersCount_ = count;
        values_[static_cast<int>(Pair::sales)]->setText(value(Pair::sales));
        pairs_[static_cast<int>(Pair::sales)]->updateGeometry();
    }
}

QString BottomLayerOfSellPage::label(Pair pair) const
{
    // Every label is the localized name followed by a colon.
    return labelText(pair) + QLatin1Char(':');
}

QString BottomLayerOfSellPage::value(Pair pair) const
{
    // With no client, the client value is empty, the balance is "0" and the group is the localized
    // not-available text.
    switch (pair) {
    case Pair::cashier:
        return QString::fromStdString(Pref::getString(
            PrefKeys::current_cashier_name, PrefDefaults::current_cashier_nameInSellBar));
    case Pair::sales:
        return QString::number(ordersCount_);
    case Pair::sync:
        return lastUpdate_;
    case Pair::client:
        return client_ ? QString::fromStdString(client_->name) : QString();
    case Pair::balance:
        if (!client_) {
            return QStringLiteral("0");
        }
        // To the hundredth, as every amount of the screens.
        return QString::fromStdString(client_->balance.isInteger()
                ? toSumWithHundredths(client_->balance.asInteger())
                : toSumWithHundredths(client_->balance.toDouble()));
    case Pair::group:
        return client_ ? QString::fromStdString(client_->clientGroup.name)
                       : localized(texts::kNotAvailable);
    }
    return {};
}

void BottomLayerOfSellPage::refreshTexts()
{
    // Casts each index to Pair, which holds only while the enum has exactly kPairCount members in
    // array order.
    for (int i = 0; i < kPairCount; ++i) {
        labels_[i]->setText(label(static_cast<Pair>(i)));
        values_[i]->setText(value(static_cast<Pair>(i)));
        // The tooltip carries the value's text, so a value cut short by its ellipsis can still be
        // read.
        values_[i]->setToolTip(plainToolTip(values_[i]->text()));
        pairs_[i]->updateGeometry(); // the room its texts need has changed
    }
}

} // namespace zorv
