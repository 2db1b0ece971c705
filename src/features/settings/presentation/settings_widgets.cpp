/*
 * Provides the pieces of the settings window: a section entry with icon and title, a section
 * header, a hand-drawn switch, a row of the settings list and the scale prefix dialog.
 * SettingSwitch reverts its own toggles, so a press only reaches its SettingsRow as a click. The
 * row's action then decides the value, and setSwitchValue() shows it silently and tells
 * accessibility. Texts are set from followLanguage callbacks, and settingsLabel() gives every
 * label its pixel size, weight and colour.
 */
#include "features/settings/presentation/settings_widgets.h"

#include "app/accessibility/accessible_rules.h"
#include "app/language_provider.h"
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

#include <QAccessible>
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

// The label has no parent; the layout it is added to takes it.
QLabel* settingsLabel(const QString& text, const QColor& colour, int size, bool bold)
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

SettingsTypeEntry::SettingsTypeEntry(SettingsType type, bool selected, QWidget* parent)
    : QWidget(parent)
    , type_(type)
    , selected_(!selected)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    icon_ = new QSvgWidget;
    icon_->setFixedSize(24, 24);
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    title_ = settingsLabel(QString(), AppColors::panelText, 18, false);
    row->addWidget(title_, 1, Qt::AlignVCenter);
    followLanguage(title_, [this] { title_->setText(settingsTypeTitle(type_)); });
    setSelected(selected);
}

void SettingsTypeEntry::setSelected(bool selected)
{
    // Skips reloading the icon and style when nothing changed, as on every render() of the window.
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    const QString asset = selected ? settingsTypeSelectedIcon(type_) : settingsTypeIcon(type_);
    icon_->load(ToImageExtention::resourcePath(asset));
    // A style sheet, not the palette: a palette set once the label is shown is overridden.
    title_->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg(AppColors::css(selected ? AppColors::primary : AppColors::panelText)));
}

HeaderOfSettingsContent::HeaderOfSettingsContent(SettingsType type, QWidget* trailing,
    std::optional<SettingsSubContent> subContent, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HeaderOfSettingsContent"));
    setFixedHeight(56);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    // The entry in a header never shows as selected.
    row->addWidget(new SettingsTypeEntry(type, false), 0, Qt::AlignVCenter);
    row->addStretch(1);
    // A trailing control wins over a sub-page. The printers pass one, and the general settings
    // pass none but a sub-page. With neither, back_ stays null.
    if (trailing) {
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    } else if (subContent) {
        back_ = new AppTap(new BackArrowIcon(AppColors::panelText), {.onTap = std::move(onBack)});
        back_->setObjectName(QStringLiteral("settingsSubContentBack"));
        row->addWidget(back_, 0, Qt::AlignVCenter);
        gap_ = new HSizedBox(8);
        row->addWidget(gap_);
        subTitle_ = settingsLabel(QString(), AppColors::panelText, 18, true);
        row->addWidget(subTitle_, 0, Qt::AlignVCenter);
        followLanguage(this, [this] {
            back_->setAccessibleName(localized(texts::kGoBack));
            subTitle_->setText(localized(texts::kLanguage));
        });
        setSubContent(*subContent);
    }
}

AppTap* HeaderOfSettingsContent::backButton() const
{
    return back_ && !back_->isHidden() ? back_ : nullptr;
}

void HeaderOfSettingsContent::setSubContent(SettingsSubContent subContent)
{
    // Headers without the arrow ignore the call.
    if (!back_) {
        return;
    }
    // Only the language sub-page differs from other, so it alone shows the arrow and title.
    const bool shown = subContent != SettingsSubContent::other;
    back_->setVisible(shown);
    gap_->setVisible(shown);
    subTitle_->setVisible(shown);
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
    // The half-pixel inset puts the antialiased edge on pixel centres. On 44x24 the track is 43x23
    // and the knob 19 wide, at x 2.5 off or 22.5 on (43.5 - 2 - 19).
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
    , trailingText_(params.trailingText.value_or(QString()))
{
    auto* face = new QWidget;
    face->setMinimumHeight(56);
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(16, 8, 16, 8);
    titleLabel_ = settingsLabel(params.title, AppColors::panelText, 18, false);
    row->addWidget(titleLabel_, 1, Qt::AlignVCenter);
    if (params.trailingText) {
        trailing_ = settingsLabel(*params.trailingText, AppColors::grey, 16, false);
        row->addWidget(trailing_, 0, Qt::AlignVCenter);
    }
    if (params.switchValue) {
        switch_ = new SettingSwitch(*params.switchValue);
        switch_->setAccessibleName(params.title);
        row->addWidget(switch_, 0, Qt::AlignVCenter);
    }
    // run() reads onTap_ at tap time, so an action given later through setOnTap() is the one used.
    // The local copy stays valid even if onTap_ is reassigned while it runs.
    onTap_ = std::move(params.onTap);
    QPointer<SettingsRow> self(this);
    const auto run = [self] {
        if (self && self->onTap_) {
            const auto onTap = self->onTap_; // it may open a dialog over the row
            onTap();
        }
    };
    tap_ = new AppTap(face, {.onTap = run});
    tap_->setAccessibleName(params.title);
    if (params.trailingText) {
        // The grey text on the right is the row's current value (the language's name).
        setAccessibleRules(tap_, {.value = [this] { return trailingText_; }});
    }
    // The switch and the row run the same action; a click on the switch runs it from the event
    // loop.
    if (switch_) {
        // The action runs after the press has returned.
        connect(switch_, &QAbstractButton::clicked, this, [run] { QTimer::singleShot(0, run); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tap_);
}

void SettingsRow::setOnTap(std::function<void()> onTap)
{
    onTap_ = std::move(onTap);
}

// Keeps title_, the label and both accessible names equal, since SettingsContent::row() finds rows
// by title_.
void SettingsRow::setTitle(const QString& title)
{
    title_ = title;
    titleLabel_->setText(title);
    tap_->setAccessibleName(title);
    if (switch_) {
        switch_->setAccessibleName(title);
    }
}

void SettingsRow::setTrailingText(const QString& text)
{
    trailingText_ = text;
    if (trailing_) {
        trailing_->setText(text);
    }
}

void SettingsRow::setSwitchValue(bool on)
{
    // The blocker stops the switch's own toggled handler from reverting this set. The
    // checked-state event tells screen readers the value changed.
    if (switch_ && switch_->isChecked() != on) {
        const QSignalBlocker block(switch_);
        switch_->setChecked(on);
        switch_->update();
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(switch_, changed);
        QAccessible::updateAccessibility(&event);
    }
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
    auto* prompt
        = settingsLabel(localized(texts::kEnterScalePrefix), AppColors::panelText, 18, true);
    prompt->setWordWrap(true);
    prompt->setAlignment(Qt::AlignCenter);
    column->addWidget(prompt);

    // The field starts as "28" from prefix_, which is why isValid_ starts true.
    field_ = new QLineEdit(QString::number(prefix_));
    field_->setObjectName(QStringLiteral("taroziPrefixField"));
    field_->setAlignment(Qt::AlignCenter);
    // At most two characters, digits only; the pattern also allows an empty field.
    field_->setMaxLength(2);
    field_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field_));
    field_->setFixedHeight(52);
    connect(field_, &QLineEdit::textChanged, this, &TaroziPrefixDialog::textChanged);
    column->addWidget(field_);

    // Save only closes the dialog through popRoute().
    save_ = new AppButton({.onTap = [this] { AppNavigation::popRoute(this); },
        .label = localized(texts::kSave).toUpper()});
    save_->setObjectName(QStringLiteral("taroziPrefixSave"));
    column->addWidget(save_);
    focusAfterShowing(field_);
}

void TaroziPrefixDialog::textChanged(const QString& text)
{
    // Only exactly two digits count. "5" disables Save and leaves prefix_ at its last valid value,
    // and "07" gives 7.
    isValid_ = text.size() == 2;
    if (isValid_) {
        prefix_ = text.toInt();
    }
    save_->setButtonDisabled(!isValid_);
}

} // namespace zorv
