#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QVariantAnimation;

namespace zorv {

class AppPhoneTextField;
class MandatoryText;
class ResendCodeButton;

// The pieces of the sign-in card, one per step. Each field starts with the given text and sends
// its whole text to the change action with every edit. Enter runs the submit action.

using StepAction = std::function<void()>;
using StepTextAction = std::function<void(const QString& text)>;

// "Telefon raqamingizni kiriting" (with a red "*" while mandatory) over the phone field.
class PhoneStep : public QWidget {
    Q_OBJECT
public:
    PhoneStep(const QString& text, bool enabled, StepTextAction onChanged, StepAction onSubmitted,
        QWidget* parent = nullptr);
    AppPhoneTextField* field() const { return field_; }
    bool isMandatory() const { return mandatory_; }
    // The phone step's own status: the field enabled and the red "*" shown; on the code step
    // the same field stays, filled and disabled.
    void setActive(bool active);

private:
    MandatoryText* label_;
    AppPhoneTextField* field_;
    bool mandatory_;
};

// "Tasdiqlash kodi" over the six-digit code field and the resend link.
class SmsCodeStep : public QWidget {
    Q_OBJECT
public:
    SmsCodeStep(const QString& text, StepTextAction onChanged, StepAction onSubmitted,
        StepAction onResend, QWidget* parent = nullptr);
    QLineEdit* field() const { return field_; }
    ResendCodeButton* resendButton() const { return resend_; }

private:
    QLineEdit* field_;
    ResendCodeButton* resend_;
};

// "Maxfiy so‘zni kiriting" over the password field, obscured with "*" until its eye is
// pressed.
class PasswordStep : public QWidget {
    Q_OBJECT
public:
    PasswordStep(const QString& text, StepTextAction onChanged, StepAction onSubmitted,
        QWidget* parent = nullptr);
    QLineEdit* field() const { return field_; }
    QAction* eyeAction() const { return eye_; }
    bool isObscured() const { return obscured_; }
    // Obscures the text again, as when the step is first shown.
    void obscure();

private:
    void render();

    QLineEdit* field_;
    QAction* eye_;
    bool obscured_ = true;
};

// The failure step: the message, or the no-internet text for an empty one and the
// no-organization text for "empty", in the language of the moment.
class AuthErrorWidget : public QWidget {
    Q_OBJECT
public:
    explicit AuthErrorWidget(const QString& message, QWidget* parent = nullptr);
    static QString shownText(const QString& message);
    void setMessage(const QString& message);
    QString text() const;

private:
    QString message_;
    QLabel* label_;
};

// The loading step: a rotating circle over the message, in a rounded card.
class AuthLoadingCard : public QWidget {
    Q_OBJECT
public:
    explicit AuthLoadingCard(const QString& message, QWidget* parent = nullptr);
    void setMessage(const QString& message);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
};

// A circle arc in the theme's primary colour turning once per 1200 ms.
class RotatingCircle : public QWidget {
    Q_OBJECT
public:
    explicit RotatingCircle(int size = 50, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* animation_;
    double turn_ = 0;
};

} // namespace zorv
