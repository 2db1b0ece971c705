#include "features/common/presentation/widgets/access_keyboard.h"

#include "app/accessibility/accessible_rules.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "l10n/texts/common.h"
#include "utils/image/to_image_extention.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace zorv {

namespace {

constexpr int kKeyRadius = 10;

QWidget* keyFace(const QString& label)
{
    if (label.endsWith(QStringLiteral(".svg"))) {
        auto* icon = ToImageExtention::toSvgAsset(label);
        icon->setFixedSize(hPx(32), hPx(32));
        return icon;
    }
    if (label.endsWith(QStringLiteral(".png"))) {
        return ToImageExtention::toImageAsset(label);
    }
    const TextParams bold{.alignment = Qt::AlignCenter, .weight = 700, .size = 28};
    if (label == QStringLiteral("C")) {
        return new AppText99A0A8(label, bold);
    }
    return new AppBlackText(label, bold);
}

// An icon key by what it does, in the current language; a text key by its text.
void nameKey(LockNumberButton* key, const QString& label)
{
    if (label.endsWith(QStringLiteral("backspace.svg"))) {
        nameEraseKey(key);
    } else if (label.endsWith(QStringLiteral("credit_card.svg"))) {
        setAccessibleNames(key, texts::kCard);
    } else {
        key->setAccessibleName(label);
    }
}

} // namespace

AccessButtonBg::AccessButtonBg(QWidget* child, std::optional<int> height,
                               std::optional<double> radius, QWidget* parent)
    : QWidget(parent), child_(child), radius_(radius.value_or(4))
{
    auto* layout = new QVBoxLayout(this);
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
    painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
}

LockNumberButton::LockNumberButton(const QString& label,
                                   std::function<void(const QString&)> onTap, QWidget* parent)
    : AppTap(new AccessButtonBg(keyFace(label), vPx(64), kKeyRadius), {}, parent), label_(label)
{
    setObjectName(nameFor(label));
    nameKey(this, label);
    setOnTap([label, onTap = std::move(onTap)] { onTap(label); });
    setFocusPolicy(Qt::NoFocus);
}

QString LockNumberButton::nameFor(const QString& label)
{
    const bool picture = label.endsWith(QStringLiteral(".svg")) || label.endsWith(QStringLiteral(".png"));
    return QStringLiteral("key_") + (picture ? QFileInfo(label).completeBaseName() : label);
}

AccessKeyboard::AccessKeyboard(const QStringList& labels,
                               std::function<void(const QString&)> onKey, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AccessKeyboard"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(hPx(12));
    grid->setVerticalSpacing(vPx(12));
    for (int i = 0; i < labels.size(); ++i) {
        grid->addWidget(new LockNumberButton(labels[i], onKey), i / 3, i % 3);
    }
    for (int column = 0; column < 3; ++column) {
        grid->setColumnStretch(column, 1);
    }
}

LockNumberButton* AccessKeyboard::key(const QString& label) const
{
    return findChild<LockNumberButton*>(LockNumberButton::nameFor(label));
}

LevelBgWidget::LevelBgWidget(QWidget* child, std::optional<QMargins> insets,
                             std::optional<int> height, QWidget* parent)
    : QWidget(parent), child_(child)
{
    setFixedWidth(hPx(440));
    if (height) {
        setFixedHeight(*height);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(insets.value_or(QMargins(hPx(24), vPx(24), hPx(24), vPx(24))));
    layout->addWidget(child_);
}

void LevelBgWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::accessKey);
    painter.drawRoundedRect(QRectF(rect()), 16, 16);
}

} // namespace zorv
