#pragma once

#include "features/common/data/models/number.h"
#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"
#include "features/sell/presentation/bloc/opd_state.h"
#include "l10n/texts/common.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace zorv {

class AppBlackText;
class AppDialogTop;
class IncrementDecrementButton;
class OpdBloc;
class OpdValueField;
class YesNoButtons;

struct OperationOnProductDialogParams {
    Number quantity; // the line's quantity, 0 for a product without a line
    std::optional<Number> howManyInBox; // units per box, only when above 0
    std::int64_t price = 0; // tiyin per unit
    QString priceText; // shown in the price row as given
    double stock = 0; // units that may be taken
    QString name; // the title
    bool isPcs = false; // counted in whole pieces
    QString unitName;
    TextPair actionLabel = texts::kCancel; // the left button, in the language of the moment
    std::function<void(double)> onSubmit; // Save, or Enter with a total above 0
    std::function<void()> onDelete; // the left button or Delete
    // A code a barcode scanner typed while the dialog was open; the dialog keeps its quantity.
    std::function<void(QString)> onScanned = {};
};

// The quantity dialog of one product. It never closes itself on an answer: the caller's
// callbacks close it. It answers once: after the first call of either callback, further
// presses and keys do nothing until it is gone, so a held Enter cannot move the stock twice.
class OperationOnProductDialog : public AppDialogBgWidget {
    Q_OBJECT
public:
    explicit OperationOnProductDialog(
        OperationOnProductDialogParams params, QWidget* parent = nullptr);
    ~OperationOnProductDialog() override;

    const OpdState& state() const;
    OpdBloc& bloc() const { return *bloc_; }
    bool hasAnswered() const { return answered_; }

    AppDialogTop* top() const { return top_; }
    OpdValueField* totalField() const { return total_; }
    OpdValueField* countField() const { return count_; } // null without a box size
    OpdValueField* boxCountField() const { return boxes_; } // null without a box size
    IncrementDecrementButton* plusOf(OpdFocus field) const;
    IncrementDecrementButton* minusOf(OpdFocus field) const;
    QWidget* hint() const { return hint_; }
    QString hintText() const;
    QString stockLeftText() const;
    QString totalPriceText() const;
    YesNoButtons* buttons() const { return buttons_; }

private:
    void render(const OpdState& s);
    void submit(bool fromEnter);
    void remove();
    void scanned(const QString& code);

    OperationOnProductDialogParams params_;
    std::shared_ptr<OpdBloc> bloc_;
    bool answered_ = false;

    AppDialogTop* top_ = nullptr;
    AppBlackText* stockLeft_ = nullptr;
    OpdValueField* total_ = nullptr;
    OpdValueField* count_ = nullptr;
    OpdValueField* boxes_ = nullptr;
    IncrementDecrementButton* countPlus_ = nullptr;
    IncrementDecrementButton* countMinus_ = nullptr;
    IncrementDecrementButton* boxPlus_ = nullptr;
    IncrementDecrementButton* boxMinus_ = nullptr;
    QWidget* hint_ = nullptr;
    QLabel* hintLabel_ = nullptr;
    AppBlackText* totalPrice_ = nullptr;
    YesNoButtons* buttons_ = nullptr;
};

// One editable field of the dialog: its value in the large heading style, a suffix, and the
// blinking text cursor while it has the focus; white on red while its text is selected.
class OpdValueField : public QWidget {
    Q_OBJECT
public:
    OpdValueField(OpdFocus field, const QString& suffix, QWidget* parent = nullptr);

    void display(const QString& value, bool focused, bool selected);
    void setSuffix(const QString& suffix);
    QString value() const { return value_; }
    bool isFocusedField() const { return focused_; }
    bool isSelectedText() const { return focused_ && selected_; }
    bool isCursorShown() const { return focused_ && cursorOn_; }
    OpdFocus field() const { return field_; }

    std::function<void()> onTap;
    // Given whether the field's text was selected before the double tap's first press (which
    // itself is a tap).
    std::function<void(bool selectedBefore)> onDoubleTap;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    OpdFocus field_;
    QString suffix_;
    QString value_;
    bool focused_ = false;
    bool selected_ = false;
    bool cursorOn_ = true;
    int blinkTimer_ = 0;
    std::optional<quint64> firstPressAt_;
    bool selectedBeforeTap_ = false;
};

} // namespace zorv
