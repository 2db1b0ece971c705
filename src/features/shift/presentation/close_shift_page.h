#pragma once

#include "features/shift/presentation/bloc/close_shift_bloc.h"

#include <QWidget>

#include <memory>

class QStackedLayout;

namespace zorv {

class AppBackButton;
class AppBaseText;
class AppButton;
class AppTap;
class ShiftKeyboardWidget;

// The title of the close-shift card.
class ShiftTopText : public QWidget {
    Q_OBJECT

public:
    explicit ShiftTopText(const QString& title, QWidget* parent = nullptr);
    void setTitle(const QString& title);

private:
    AppBaseText* text_;
};

// The counted cash, grouped; a tap gives the keyboard focus back to the keypad.
class ShiftCashDisplay : public QWidget {
    Q_OBJECT

public:
    ShiftCashDisplay(const QString& amount, std::function<void()> onTap, QWidget* parent = nullptr);
    void setAmount(const QString& amount);
    QString shownAmount() const;
    AppTap* tap() const { return tap_; }

private:
    AppBaseText* amount_;
    AppTap* tap_;
};

// The close-shift page: a white card with the counted-cash keypad and the close button, or the
// failure's message with "Ok"; the back button returns to the report page.
class CloseShiftPage : public QWidget {
    Q_OBJECT

public:
    explicit CloseShiftPage(QWidget* parent = nullptr);
    ~CloseShiftPage() override;

    CloseShiftBloc& bloc() const { return *bloc_; }
    ShiftKeyboardWidget* keyboard() const { return keyboard_; }
    ShiftCashDisplay* display() const { return display_; }
    AppButton* closeButton() const { return closeButton_; }
    AppButton* okButton() const { return okButton_; }
    AppBaseText* failureMessage() const { return message_; }
    AppBackButton* backButton() const { return back_; }
    bool showsFailure() const;
    bool showsBusyLayer() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render(const CloseShiftState& state);

    std::shared_ptr<CloseShiftBloc> bloc_;
    QWidget* card_;
    QStackedLayout* views_;
    QWidget* keypadView_;
    QWidget* failureView_;
    QWidget* busyLayer_;
    ShiftCashDisplay* display_;
    ShiftKeyboardWidget* keyboard_;
    AppButton* closeButton_;
    AppButton* okButton_;
    AppBaseText* message_;
    AppBackButton* back_;
};

} // namespace zorv
