#pragma once

#include "features/common/presentation/widgets/labelled_panel.h"
#include "features/shift/presentation/bloc/open_shift_bloc.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class QStackedLayout;

namespace zorv {

class AccessKeyboard;
class AppBaseText;
class AppButton;

// The starting cash: a white box with the grey caption and the grouped amount followed by
// " uzs".
class ShiftDisplay : public LabelledPanel {
    Q_OBJECT

public:
    explicit ShiftDisplay(const QString& startingCash, QWidget* parent = nullptr);
    void setStartingCash(const QString& startingCash);
    // The starting cash of a shift the back office opened (hundredths), to the hundredth, under
    // a caption that says the shift is open with it; a screen reader finds it read-only.
    void setOpenedWith(std::int64_t hundredths);
    bool isFixed() const { return fixed_; }
    // The amount as shown: "1 500 uzs".
    QString shownAmount() const;

private:
    AppBaseText* amount_;
    AppBaseText* unit_;
    bool fixed_ = false;
};

// The starting-cash keypad of the access screen: a new OpenShiftBloc each time it is made,
// the keyboard focus while shown, hardware digits and Backspace. On failure it shows, in red,
// the reply's message or why the opened shift could not be recorded. For a shift the back
// office opened before (the till could not record it) it shows that starting cash, fixed,
// without keys, and its button records the shift.
class OpenShiftLevel : public QWidget {
    Q_OBJECT

public:
    explicit OpenShiftLevel(QWidget* parent = nullptr);
    ~OpenShiftLevel() override;

    OpenShiftBloc& bloc() const { return *bloc_; }
    ShiftDisplay* display() const { return display_; }
    AccessKeyboard* keyboard() const { return keyboard_; }
    AppButton* openButton() const { return openButton_; }
    AppBaseText* failureMessage() const { return message_; }
    bool showsKeys() const;
    bool showsBusy() const;
    // While the open request runs (and once it succeeded): the screen must offer no way back.
    bool isOpening() const { return bloc_->state().opening; }

    static const std::vector<KeypadKey>& keys();

signals:
    void openingChanged(bool opening);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render(const OpenShiftState& state);
    void labelOpenButton();

    std::shared_ptr<OpenShiftBloc> bloc_;
    QStackedLayout* views_;
    QWidget* typing_;
    QWidget* busy_;
    QWidget* failure_;
    ShiftDisplay* display_;
    AccessKeyboard* keyboard_;
    AppButton* openButton_;
    AppBaseText* message_;
    bool shownOpening_ = false;
};

} // namespace zorv
