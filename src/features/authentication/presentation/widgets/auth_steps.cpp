/*
 * Builds the parts of the sign-in form: the phone, SMS-code and password steps, a red error line
 * and a loading card with a spinning arc. Each step passes typing and Enter to callbacks that may
 * be empty; every callback is checked before it is called. The password eye and the error line
 * follow the language through followLanguage. The spinner animates only while it is shown.
 */
#include "features/authentication/presentation/widgets/auth_steps.h"

#include "app/accessibility/accessible_rules.h"
#include "app/language_provider.h"
#include "app/theme/app_colors.h"
#include "app/theme/app_theme.h"
#include "features/authentication/presentation/bloc/auth_state.h"
#include "features/authentication/presentation/widgets/resend_code_button.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/masked_input.h"
#include "features/common/presentation/widgets/phone_text_field/app_phone_text_field.h"
#include "features/common/presentation/widgets/texts/mandatory_text.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common.h"
#include "l10n/texts/sign_in.h"
#include "utils/format/form_validator.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace zorv {

namespace {

// Built once on first use for kSmsCodeLength and shared by every SMS step.
const MaskTextInputFormatter& smsCodeFormatter()
{
    static const MaskTextInputFormatter formatter
        = FormValidator::codeFormatterMethod(kSmsCodeLength);
    return formatter;
}

QLabel* stepTitle(const QString& text)
{
    auto* label = new PlainTextLabel(text);
    QFont font = AppTheme::current().bodyLarge.font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::black.name()));
    return label;
}

// A vertical layout with no margins and 12-unit spacing, shared by every step.
QVBoxLayout* column(QWidget* owner)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(vPx(12));
    return layout;
}

// A field with its picture in front, named for a screen reader by what it stands for.
QLineEdit* textField(const QString& objectName, const QString& iconPath, const TextPair& iconName)
{
    auto* field = new QLineEdit;
    field->setObjectName(objectName);
    field->setFont(AppTheme::current().bodyLarge.font());
    field->setPlaceholderText(QStringLiteral("Kiriting"));
    const QAction* icon = field->addAction(QIcon(iconPath), QLineEdit::LeadingPosition);
    // The leading icon appears as a QToolButton child whose default action is the icon, so
    // matching the action finds the button that needs a name.
    for (QToolButton* shown : field->findChildren<QToolButton*>()) {
        if (shown->defaultAction() == icon) {
            setAccessibleNames(shown, iconName);
        }
    }
    // Reached by the page's focus moves and by clicks, never by Tab.
    field->setFocusPolicy(Qt::ClickFocus);
    // This makes the field take the focus the first time it appears.
    focusWhenFirstShown(field);
    return field;
}

} // namespace

PhoneStep::PhoneStep(const QString& text, bool enabled, StepTextAction onChanged,
    StepAction onSubmitted, QWidget* parent)
    : QWidget(parent)
    , mandatory_(enabled)
{
    setObjectName(QStringLiteral("PhoneStep"));
    auto* layout = column(this);
    label_ = new MandatoryText(QStringLiteral("Telefon raqamingizni kiriting"), mandatory_);
    label_->setObjectName(QStringLiteral("phoneLabel"));
    layout->addWidget(label_);
    // The field's submitted text is dropped, because the step's submit action takes no arguments.
    field_ = new AppPhoneTextField(AppPhoneTextField::Params {.enabled = enabled,
        .onChanged =
            [onChanged](const QString& typed) {
                if (onChanged) {
                    onChanged(typed);
                }
            },
        .onSubmitted =
            [onSubmitted](const QString&) {
                if (onSubmitted) {
                    onSubmitted();
                }
            }});
    field_->setObjectName(QStringLiteral("phoneField"));
    field_->setAccessibleName(QStringLiteral("Telefon raqamingizni kiriting"));
    // Fills the field with the text the step was made with.
    field_->setText(text);
    layout->addWidget(field_);
}

// Switches the mandatory marker and whether the field can be edited together.
void PhoneStep::setActive(bool active)
{
    mandatory_ = active;
    label_->setMandatory(active);
    field_->setFieldEnabled(active);
}

SmsCodeStep::SmsCodeStep(const QString& text, StepTextAction onChanged, StepAction onSubmitted,
    StepAction onResend, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SmsCodeStep"));
    auto* layout = column(this);
    layout->addWidget(stepTitle(QStringLiteral("Tasdiqlash kodi")));
    field_ = textField(QStringLiteral("smsCodeField"),
        QStringLiteral(":/assets/icons/sms_message.svg"), texts::kCodeFromSms);
    field_->setAccessibleName(QStringLiteral("Tasdiqlash kodi"));
    field_->setText(text);
    // Typing goes through the SMS-code mask, and the mask is given the change callback.
    attachFormatter(field_, smsCodeFormatter(), [onChanged](const QString& typed) {
        if (onChanged) {
            onChanged(typed);
        }
    });
    connect(field_, &QLineEdit::returnPressed, this, [onSubmitted] {
        if (onSubmitted) {
            onSubmitted();
        }
    });
    layout->addWidget(field_);
    // The resend button takes the resend action; a null action is passed to it as is.
    resend_ = new ResendCodeButton(std::move(onResend));
    layout->addWidget(resend_);
}

PasswordStep::PasswordStep(
    const QString& text, StepTextAction onChanged, StepAction onSubmitted, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PasswordStep"));
    auto* layout = column(this);
    layout->addWidget(stepTitle(QStringLiteral("Maxfiy so‘zni kiriting")));
    field_ = textField(QStringLiteral("passwordField"),
        QStringLiteral(":/assets/icons/password_lock.svg"), texts::kPassword);
    field_->setAccessibleName(QStringLiteral("Maxfiy so‘zni kiriting"));
    field_->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    field_->setText(text);
    // The eye starts with an empty icon; render gives it its icon and its words.
    eye_ = field_->addAction(QIcon(), QLineEdit::TrailingPosition);
    eye_->setObjectName(QStringLiteral("passwordEye"));
    connect(eye_, &QAction::triggered, this, [this] {
        // Each press flips between hidden and shown text and redraws.
        obscured_ = !obscured_;
        render();
    });
    // textEdited fires only on the user's edits, so setting the starting text above does not call
    // onChanged.
    connect(field_, &QLineEdit::textEdited, this, [onChanged](const QString& typed) {
        if (onChanged) {
            onChanged(typed);
        }
    });
    connect(field_, &QLineEdit::returnPressed, this, [onSubmitted] {
        if (onSubmitted) {
            onSubmitted();
        }
    });
    layout->addWidget(field_);
    // The eye's words follow the language.
    followLanguage(this, [this] { render(); });
}

// Forces the text back to hidden, whichever way the eye was set.
void PasswordStep::obscure()
{
    obscured_ = true;
    render();
}

void PasswordStep::render()
{
    field_->setEchoMode(obscured_ ? QLineEdit::Password : QLineEdit::Normal);
    // The open eye while the text is hidden, the crossed-out eye while it is shown.
    eye_->setIcon(QIcon(obscured_ ? QStringLiteral(":/assets/icons/eye_open.svg")
                                  : QStringLiteral(":/assets/icons/eye_closed.svg")));
    eye_->setText(obscured_ ? localized(texts::kShowPassword) : localized(texts::kHidePassword));
}

// An empty message becomes the no-internet text, and the word "empty" becomes the no-organisation
// text; any other message is shown as it is. For example, "Server error" shows unchanged.
QString AuthErrorWidget::shownText(const QString& message)
{
    if (message.isEmpty()) {
        return localized(texts::kNoInternet);
    }
    if (message == QStringLiteral("empty")) {
        return localized(texts::kNoOrganisationForEmployee);
    }
    return message;
}

AuthErrorWidget::AuthErrorWidget(const QString& message, QWidget* parent)
    : QWidget(parent)
    , message_(message)
{
    setObjectName(QStringLiteral("AuthErrorWidget"));
    auto* layout = column(this);
    label_ = new PlainTextLabel;
    label_->setObjectName(QStringLiteral("authErrorText"));
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    QFont font = AppTheme::current().bodyLarge.font();
    font.setWeight(QFont::DemiBold);
    label_->setFont(font);
    label_->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::red.name()));
    layout->addWidget(label_);
    // The fixed texts that stand for an empty message follow the language.
    followLanguage(this, [this] { label_->setText(shownText(message_)); });
}

void AuthErrorWidget::setMessage(const QString& message)
{
    // The raw message is kept so that a language change can map it again.
    message_ = message;
    label_->setText(shownText(message_));
}

QString AuthErrorWidget::text() const
{
    return label_->text();
}

AuthLoadingCard::AuthLoadingCard(const QString& message, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AuthLoadingCard"));
    auto* layout = column(this);
    layout->setContentsMargins(hPx(16), vPx(20), hPx(16), vPx(20));
    // A 50 px spinner centred above the message.
    layout->addWidget(new RotatingCircle(50), 0, Qt::AlignHCenter);
    label_ = new PlainTextLabel(message);
    label_->setObjectName(QStringLiteral("authLoadingText"));
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    label_->setFont(AppTheme::current().bodyLarge.font());
    label_->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::dark.name()));
    layout->addWidget(label_);
}

void AuthLoadingCard::setMessage(const QString& message)
{
    label_->setText(message);
}

QString AuthLoadingCard::text() const
{
    return label_->text();
}

void AuthLoadingCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the anti-aliased edge inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(path, AppColors::pageBackground);
}

// The turn goes from 0 to 1 every 1200 ms, and a loop count of -1 repeats it until stopped.
RotatingCircle::RotatingCircle(int size, QWidget* parent)
    : QWidget(parent)
    , animation_(new QVariantAnimation(this))
{
    setFixedSize(size, size);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(1200);
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        turn_ = value.toDouble();
        update();
    });
}

void RotatingCircle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is a twelfth of the width, about 4.2 px for a 50 px circle, and the circle is inset
    // by the pen so the stroke is not clipped.
    const double pen = width() / 12.0;
    painter.setPen(QPen(AppColors::primary, pen, Qt::SolidLine, Qt::RoundCap));
    const QRectF circle = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    // Qt arc angles are in sixteenths of a degree, and negative angles run clockwise. The start
    // angle moves clockwise with the turn, and 270 degrees are drawn. At turn 0.25 the start is
    // -1440, which is 90 degrees clockwise from three o'clock.
    painter.drawArc(circle, static_cast<int>(-turn_ * 360 * 16), 270 * 16);
}

void RotatingCircle::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The animation runs only while the spinner is shown; hideEvent stops it.
    animation_->start();
}

void RotatingCircle::hideEvent(QHideEvent* event)
{
    animation_->stop();
    QWidget::hideEvent(event);
}

} // namespace zorv
