#include "features/settings/presentation/settings_widgets.h"

#include "app/accessibility/accessible_rules.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"

#include "app/navigation/app_navigation.h"
#include "features/common/presentation/widgets/app_sized_box.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/buttons/back_arrow_icon.h"
#include "features/common/presentation/widgets/focus_after_showing.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "l10n/texts/common.h"
#include "l10n/texts/settings.h"
#include "utils/image/to_image_extention.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QSvgWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zorv {

namespace {

QLabel* label(const QString& text, const QColor& colour, int size, bool bold)
{
    auto* l = new PlainTextLabel(text);
    QFont f = l->font();
    f.setPixelSize(size);
    f.setWeight(bold ? QFont::Bold : QFont::Medium);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

} // namespace

QWidget* settingsTypeEntry(SettingsType type, bool selected)
{
    auto* entry = new QWidget;
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* icon = ToImageExtention::toSvgAsset(
        selected ? settingsTypeSelectedIcon(type) : settingsTypeIcon(type));
    icon->setFixedSize(24, 24);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addWidget(label(settingsTypeTitle(type),
                       selected ? AppColors::primary : AppColors::panelText, 18, false),
        1, Qt::AlignVCenter);
    return entry;
}

HeaderOfSettingsContent::HeaderOfSettingsContent(SettingsType type, QWidget* trailing,
    std::optional<SettingsSubContent> subContent, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HeaderOfSettingsContent"));
    setFixedHeight(56);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->addWidget(settingsTypeEntry(type, false), 0, Qt::AlignVCenter);
    row->addStretch(1);
    if (trailing) {
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    } else if (subContent && *subContent != SettingsSubContent::other) {
        back_ = new AppTap(new BackArrowIcon(AppColors::panelText), {.onTap = std::move(onBack)});
        back_->setObjectName(QStringLiteral("settingsSubContentBack"));
        back_->setAccessibleName(localized(texts::kGoBack));
        row->addWidget(back_, 0, Qt::AlignVCenter);
        row->addWidget(new HSizedBox(8));
        row->addWidget(label(localized(texts::kLanguage), AppColors::panelText, 18, true), 0,
            Qt::AlignVCenter);
    }
}

SettingSwitch::SettingSwitch(bool on, QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setChecked(on);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    // A press only asks; the row stores the opposite and rebuilds with the stored value.
    connect(this, &QAbstractButton::toggled, this, [this](bool) {
        const QSignalBlocker block(this);
        setChecked(!isChecked());
    });
}

void SettingSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? AppColors::primary : AppColors::switchTrackOff);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const double d = track.height() - 4;
    const double x = isChecked() ? track.right() - 2 - d : track.left() + 2;
    painter.setBrush(AppColors::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, d, d));
}

SettingsRow::SettingsRow(Params params, QWidget* parent)
    : QWidget(parent)
    , title_(params.title)
{
    auto* face = new QWidget;
    face->setMinimumHeight(56);
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(16, 8, 16, 8);
    row->addWidget(label(params.title, AppColors::panelText, 18, false), 1, Qt::AlignVCenter);
    if (params.trailingText) {
        row->addWidget(
            label(*params.trailingText, AppColors::grey, 16, false), 0, Qt::AlignVCenter);
    }
    if (params.switchValue) {
        switch_ = new SettingSwitch(*params.switchValue);
        switch_->setAccessibleName(params.title);
        row->addWidget(switch_, 0, Qt::AlignVCenter);
    }
    auto onTap = std::move(params.onTap);
    tap_ = new AppTap(face, {.onTap = onTap});
    tap_->setAccessibleName(params.title);
    if (params.trailingText) {
        // The grey text on the right is the row's current value (the language's name).
        setAccessibleRules(tap_, {.value = [value = *params.trailingText] { return value; }});
    }
    if (switch_) {
        // The action may rebuild the list and so delete this row: run it after the press.
        connect(switch_, &QAbstractButton::clicked, this, [onTap, self = QPointer(this)] {
            QTimer::singleShot(0, [onTap, self] {
                if (self && onTap) {
                    onTap();
                }
            });
        });
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tap_);
}

TaroziPrefixDialog::TaroziPrefixDialog(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TaroziPrefixDialog"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, AppColors::white);
    setPalette(p);
    setFixedWidth(420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto* prompt = label(localized(texts::kEnterScalePrefix), AppColors::panelText, 18, true);
    prompt->setWordWrap(true);
    prompt->setAlignment(Qt::AlignCenter);
    column->addWidget(prompt);

    field_ = new QLineEdit(QString::number(prefix_));
    field_->setObjectName(QStringLiteral("taroziPrefixField"));
    field_->setAlignment(Qt::AlignCenter);
    field_->setMaxLength(2);
    field_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field_));
    field_->setFixedHeight(52);
    connect(field_, &QLineEdit::textChanged, this, &TaroziPrefixDialog::textChanged);
    column->addWidget(field_);

    save_ = new AppButton({.onTap = [this] { AppNavigation::popRoute(this); },
        .label = localized(texts::kSave).toUpper()});
    save_->setObjectName(QStringLiteral("taroziPrefixSave"));
    column->addWidget(save_);
    focusAfterShowing(field_);
}

void TaroziPrefixDialog::textChanged(const QString& text)
{
    isValid_ = text.size() == 2;
    if (isValid_) {
        prefix_ = text.toInt();
    }
    save_->setButtonDisabled(!isValid_);
}

} // namespace zorv
