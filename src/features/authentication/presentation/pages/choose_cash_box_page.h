#pragma once

#include "features/authentication/presentation/bloc/choose_cash_box_bloc.h"
#include "features/authentication/presentation/widgets/app_choose_field.h"
#include "features/authentication/presentation/widgets/entrance_fail_widget.h"
#include "features/common/presentation/widgets/buttons/app_button.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;

namespace zorv {

class AuthBackgroundWidget;

// The cash box's chooser: its name, or "Kassa tanlang" / "Выберите кассу".
class ChooseCashBoxField : public AppChooseField<CashBoxModel> {
public:
    ChooseCashBoxField(std::vector<CashBoxModel> cashBoxes, std::optional<CashBoxModel> chosen,
        std::function<void(const CashBoxModel&)> onChanged, QWidget* parent = nullptr);
    static QString label(const CashBoxModel* cashBox);
};

// The cash-box choice, pushed by the organization choice. It asks for the store's cash boxes
// when it opens; "Keyingisi" logs the chosen one in, keeps it and its payment types on the
// till and opens the first download above this page. Back returns to the organization
// choice. A failed request shows its message with a retry that sends the same request again.
class ChooseCashBoxPage : public QWidget {
    Q_OBJECT

public:
    explicit ChooseCashBoxPage(QWidget* parent = nullptr);
    ~ChooseCashBoxPage() override;

    ChooseCashBoxBloc& bloc() const { return *bloc_; }
    AuthBackgroundWidget* frame() const { return frame_; }
    // Of the content shown now; null when not shown. Each is made once, with the page.
    ChooseCashBoxField* cashBoxField() const { return shownOrNull(field_); }
    AppButton* nextButton() const { return shownOrNull(nextButton_); }
    AppButton* refreshButton() const { return shownOrNull(refreshButton_); }
    EntranceFailWidget* failView() const { return shownOrNull(fail_); }
    QWidget* busyIndicator() const { return shownOrNull(busy_); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render(const ChooseCashBoxState& state);
    void logIn();
    void retry();

    template <class W> static W* shownOrNull(W* piece)
    {
        return piece->isHidden() ? nullptr : piece;
    }

    std::shared_ptr<ChooseCashBoxBloc> bloc_;
    AuthBackgroundWidget* frame_;
    QWidget* body_;
    QWidget* busy_;
    EntranceFailWidget* fail_;
    QLabel* none_;
    AppButton* refreshButton_;
    ChooseCashBoxField* field_;
    AppButton* nextButton_;
};

} // namespace zorv
