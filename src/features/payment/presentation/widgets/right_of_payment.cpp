/*
 * Builds the right half of the payment screen: the display of the typed amount, a keypad, a
 * three-column grid of payment-type buttons read from the payment-types box, and the completion
 * row. Key presses, type taps and the close button go out through the Actions callbacks, and
 * render only shows the state. The type grid is rebuilt when the box notifies, through a
 * Coalescer, and rebuildPaymentTypes does nothing when the list equals the one shown. The
 * destructor removes the box listener that the constructor added.
 */
#include "features/payment/presentation/widgets/right_of_payment.h"

#include "app/accessibility/accessible_rules.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/network_image/network_image_view.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/common/presentation/widgets/texts/in_language.h"
#include "features/payment/presentation/bloc/payment_bloc.h"
#include "features/payment/presentation/widgets/payment_widgets_common.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common.h"
#include "l10n/texts/payment.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/box/box_listenable.h"
#include "utils/format/num_extensions.h"
#include "utils/image/to_image_extention.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QSvgWidget>
#include <QVBoxLayout>

#include <charconv>

namespace zorv {

using namespace payment_ui;

namespace {

// Button i goes to row i / 3 and column i % 3. For example, the fifth type (i = 4) lands in row 1,
// column 1.
constexpr int kTypeColumns = 3;

// The keypad keys and the two icon boxes of the completion row share this face. It has no side
// padding, so its width comes from the layout alone.
AppContainer* keyFace(QWidget* content)
{
    return new AppContainer(content,
        {.colour = AppColors::subtleFill,
            .padding = QMargins(0, vPx(14), 0, vPx(14)),
            .radius = 8,
            .alignment = Qt::AlignCenter});
}

// KeyboardOfPaymentPage: light grey keys, the cap in semibold, the erase key as its icon.
KeypadLook keypadLook()
{
    // The erase key gets the backspace icon at 32 by 32; every other key shows its cap as text.
    return {.face = [](const KeypadKey& key) -> QWidget* {
                if (key.kind == KeypadKey::Kind::erase) {
                    auto* icon = ToImageExtention::toSvgAsset(
                        QStringLiteral("assets/icons/backspace_payment.svg"));
                    icon->setFixedSize(32, 32);
                    return icon;
                }
                return new AppBlackText(
                    key.cap(), {.alignment = Qt::AlignCenter, .weight = 600, .size = 24});
            },
        .box = [](QWidget* face) -> QWidget* { return keyFace(face); },
        .horizontalGap = hPx(8),
        .verticalGap = hPx(8),
        .objectName =
            [](const KeypadKey& key) {
                // The erase key is named by its icon's asset path and every other key by its cap,
                // so each key gets a name to be found by.
                return key.kind == KeypadKey::Kind::erase
                    ? QStringLiteral("assets/icons/backspace_payment.svg")
                    : key.cap();
            }};
}

} // namespace

// The completion row's button is created disabled and loading-free; the first render sets both
// from the state.
RightOfPayment::RightOfPayment(Actions actions, QWidget* parent)
    : QWidget(parent)
    , actions_(std::move(actions))
{
    setObjectName(QStringLiteral("RightOfPayment"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(vPx(14));

    // PaymentDisplay
    auto* display = new AppContainer(new QWidget,
        {.colour = AppColors::subtleFill,
            .padding = QMargins(hPx(16), vPx(12), hPx(16), vPx(12)),
            .radius = 8});
    auto* displayRow = new QHBoxLayout(display->child());
    displayRow->setContentsMargins(0, 0, 0, 0);
    auto* caption = inLanguage(new AppText636C79({}, {.size = 18}), texts::kCalculate);
    displayRow->addWidget(caption);
    displayRow->addStretch(1);
    display_ = new AppBlackText(
        QStringLiteral("0"), {.alignment = Qt::AlignRight, .weight = 700, .size = 28});
    display_->setObjectName(QStringLiteral("PaymentDisplay"));
    // The caption labels the field, and the text is read from the display when it is asked for, so
    // it always matches the screen.
    setAccessibleField(
        display_, {.caption = caption, .text = [d = display_] { return d->text(); }});
    displayRow->addWidget(display_);
    column->addWidget(display);

    // Each pressed key goes whole to onKey; neither the keypad nor this widget keeps the typed
    // amount.
    keypad_ = new Keypad(telephoneKeys(kClearKey), keypadLook(),
        [this](const KeypadKey& key) { actions_.onKey(key); });
    column->addWidget(keypad_);

    column->addWidget(
        new AppBlackText(QStringLiteral("To'lov turlari"), {.weight = 600, .size = 18}));

    // PaymentTypes
    auto* typesBox = new QWidget;
    types_ = new QGridLayout(typesBox);
    types_->setContentsMargins(0, 0, 0, 0);
    types_->setSpacing(hPx(8));
    column->addWidget(typesBox);
    column->addStretch(1);

    // CompleteButtons: 101, 101 and 223 parts
    auto* completeRow = new QWidget;
    auto* row = new QHBoxLayout(completeRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(hPx(8));
    // The two icon boxes take 101 parts each and the close button 223, out of 425. The Ignored
    // horizontal policy makes the widths follow these parts, not the content.
    for (const char* asset : {"assets/icons/truck.svg", "assets/icons/shopping_cart.svg"}) {
        auto* icon = ToImageExtention::toSvgAsset(QString::fromLatin1(asset));
        icon->setFixedSize(28, 28);
        auto* box = keyFace(icon);
        box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(box, 101);
    }
    complete_ = new AppButton({.onTap = [this] { actions_.onComplete(); },
        .label = localized(texts::kClose),
        .colour = AppColors::red,
        .disabled = true});
    complete_->setObjectName(QStringLiteral("CompleteButtonWidget"));
    inLanguageLabel(complete_, texts::kClose);
    complete_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    row->addWidget(complete_, 223);
    column->addWidget(completeRow);

    // The grid follows the box; notices of one turn of the event loop make one rebuild.
    typesListenable_ = NuskBoxes::getPaymentTypes().listenable();
    // The QPointer turns a notice that arrives after this widget is destroyed into nothing.
    typesListener_ = typesListenable_->addListener([self = QPointer<RightOfPayment>(this)] {
        if (self)
            self->rebuildLater_.schedule();
    });
    // The first grid is built at once, without waiting for a notice from the box.
    rebuildPaymentTypes();
}

// The listener is removed so that the box stops calling into this widget. This happens only when a
// listenable was obtained.
RightOfPayment::~RightOfPayment()
{
    if (typesListenable_)
        typesListenable_->removeListener(typesListener_);
}

QString RightOfPayment::displayValue() const
{
    return display_->text();
}

AppTap* RightOfPayment::key(const QString& cap) const
{
    return keypad_->key(cap);
}

AppTap* RightOfPayment::key(const KeypadKey& key) const
{
    return keypad_->key(key);
}

// Searches the buttons by object name, which namedTap set to the type's name. With duplicate names
// the first one wins, and an unknown name gives nullptr.
AppTap* RightOfPayment::paymentTypeButton(const QString& name) const
{
    for (AppTap* button : typeButtons_) {
        if (button->objectName() == name)
            return button;
    }
    return nullptr;
}

void RightOfPayment::rebuildPaymentTypes()
{
    // The whole list is compared with the one shown. A notice that left the types equal changes
    // nothing, so the existing buttons and any press on them stay.
    std::vector<PaymentTypeModel> types = NuskBoxes::getPaymentTypes().values().toList();
    if (types == shownTypes_)
        return;
    // The old buttons are deleted later, not at once, and the new ones fill the grid again from
    // position 0.
    for (AppTap* button : typeButtons_)
        button->deleteLater();
    typeButtons_.clear();
    for (std::size_t i = 0; i < types.size(); ++i) {
        // The type is copied because the lambda captures it, so the callback gets the type as it
        // was when this button was built.
        const PaymentTypeModel type = types[i];
        const QString name = QString::fromStdString(type.name);
        // PaymentTypeButton: the type's icon for the current theme, when it has one, as a
        // network picture above the name.
        auto* content = new QWidget;
        auto* stack = new QVBoxLayout(content);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(vPx(6));
        // Only a type whose getIcon returns a value gets a picture; the others show the name
        // alone.
        if (const std::optional<std::string> icon = type.getIcon()) {
            auto* picture = new NetworkImageView;
            picture->setObjectName(QStringLiteral("PaymentTypeIcon"));
            picture->setFixedSize(vPx(32), vPx(32));
            picture->setAddress(QString::fromStdString(*icon));
            stack->addWidget(picture, 0, Qt::AlignHCenter);
        }
        stack->addWidget(new AppBlackText(name, {.alignment = Qt::AlignCenter, .weight = 600}));
        auto* face = new AppContainer(content,
            {.colour = AppColors::white,
                .padding = QMargins(hPx(8), vPx(14), hPx(8), vPx(14)),
                .radius = 8,
                .alignment = Qt::AlignCenter,
                .border = AppBorder {AppColors::outline, 1}});
        AppTap* button = namedTap(face, name, [this, type] { actions_.onPaymentType(type); });
        const int at = static_cast<int>(i);
        types_->addWidget(button, at / kTypeColumns, at % kTypeColumns);
        typeButtons_ << button;
    }
    // The list is moved only after the buttons are built from it, and it becomes the basis of the
    // next comparison.
    shownTypes_ = std::move(types);
}

void RightOfPayment::render(const PaymentState& state)
{
    std::int64_t whole = 0;
    const std::string& text = state.displayText;
    // The display text must be all digits to show. An empty text, a trailing character ("12a") or
    // a number too large for int64 all give 0, while "1500" gives 1500 before the grouping.
    const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
    if (error != std::errc() || at != text.data() + text.size())
        whole = 0;
    display_->setText(QString::fromStdString(thousandsSeparated(whole)));
    // Assistive tools are told on every render, because the field's text is read on demand and
    // does not announce its own changes.
    notifyAccessibleFieldChanged(display_);
    // The button is disabled whenever the state does not allow completion, and it shows loading
    // while state.completing is set.
    complete_->setButtonDisabled(!state.getEnabledToComplete());
    complete_->setLoading(state.completing);
}

} // namespace zorv
