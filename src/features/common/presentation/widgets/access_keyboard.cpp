/*
 * Builds the look of the access keypad and the two backgrounds its views stand in. accessLook
 * gives the shared Keypad per-key callbacks for the face, the box and the object name, plus the
 * gaps, so AccessKeyboard only forwards its keys and action to Keypad. AccessButtonBg and
 * LevelBgWidget each lay out one child and paint a borderless rounded fill behind it.
 */
#include "features/common/presentation/widgets/access_keyboard.h"

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "utils/image/to_image_extention.h"

#include <QPainter>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace zorv {

namespace {

constexpr int kKeyRadius = 10;

// The erase and card keys become square SVG icons of hPx(32). Clear gets grey text and each digit
// gets black text, both centred, weight 700 and size 28.
QWidget* keyFace(const KeypadKey& key)
{
    const auto icon = [](const QString& asset) {
        auto* svg = ToImageExtention::toSvgAsset(asset);
        svg->setFixedSize(hPx(32), hPx(32));
        return svg;
    };
    const TextParams bold {.alignment = Qt::AlignCenter, .weight = 700, .size = 28};
    switch (key.kind) {
    case KeypadKey::Kind::erase:
        return icon(QStringLiteral("assets/icons/backspace.svg"));
    case KeypadKey::Kind::card:
        return icon(QStringLiteral("assets/icons/credit_card.svg"));
    case KeypadKey::Kind::clear:
        return new AppText99A0A8(key.cap(), bold);
    case KeypadKey::Kind::digit:
        break;
    }
    return new AppBlackText(key.cap(), bold);
}

// The icon keys have fixed names. Digit and clear keys are named from their cap, so a cap "7"
// gives "key_7".
QString keypadKeyName(const KeypadKey& key)
{
    switch (key.kind) {
    case KeypadKey::Kind::erase:
        return QStringLiteral("key_backspace");
    case KeypadKey::Kind::card:
        return QStringLiteral("key_credit_card");
    case KeypadKey::Kind::digit:
    case KeypadKey::Kind::clear:
        break;
    }
    return QStringLiteral("key_") + key.cap();
}

KeypadLook accessLook()
{
    // Every box is vPx(64) high with corner radius 10, so all key rows keep one height whatever
    // the face.
    return {.face = keyFace,
        .box
        = [](QWidget* face) -> QWidget* { return new AccessButtonBg(face, vPx(64), kKeyRadius); },
        .horizontalGap = hPx(12),
        .verticalGap = vPx(12),
        .equalColumns = true,
        .objectName = keypadKeyName};
}

} // namespace

// Without a radius the corners are 4. Without a height the box keeps the height its layout gives
// it.
AccessButtonBg::AccessButtonBg(
    QWidget* child, std::optional<int> height, std::optional<double> radius, QWidget* parent)
    : QWidget(parent)
    , child_(child)
    , radius_(radius.value_or(4))
{
    auto* layout = new QVBoxLayout(this);
    // The child stays centred inside margins of 12 horizontal and 8 vertical units.
    layout->setContentsMargins(hPx(12), vPx(8), hPx(12), vPx(8));
    layout->addWidget(child_, 0, Qt::AlignCenter);
    if (height) {
        setFixedHeight(*height);
    }
}

void AccessButtonBg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::white);
    // Only the white fill over the whole rect is painted. The child draws itself on top.
    painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
}

AccessKeyboard::AccessKeyboard(const std::vector<KeypadKey>& keys, OnKey onKey, QWidget* parent)
    : Keypad(keys, accessLook(), std::move(onKey), parent)
{
    // The object name lets the keypad be found as "AccessKeyboard".
    setObjectName(QStringLiteral("AccessKeyboard"));
}

LevelBgWidget::LevelBgWidget(
    QWidget* child, std::optional<QMargins> insets, std::optional<int> height, QWidget* parent)
    : QWidget(parent)
    , child_(child)
{
    // The panel is always hPx(440) wide. Its height is fixed only when a height is given.
    setFixedWidth(hPx(440));
    if (height) {
        setFixedHeight(*height);
    }
    auto* layout = new QVBoxLayout(this);
    // The default insets are 24 units on every side.
    layout->setContentsMargins(insets.value_or(QMargins(hPx(24), vPx(24), hPx(24), vPx(24))));
    layout->addWidget(child_);
}

void LevelBgWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::accessKey);
    // The corner radius is fixed at 16 and the fill is the accessKey colour.
    painter.drawRoundedRect(QRectF(rect()), 16, 16);
}

} // namespace zorv
