#pragma once

#include "features/client/presentation/bloc/create_client_bloc.h"
#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"

#include <QList>

#include <memory>

class QLineEdit;
class QStackedWidget;

namespace zorv {

class AppBlackText;
class AppButton;
class AppDialogTop;
class AppCustomExpansionTile;
class AppPhoneTextField;
class AppRadioTileBase;
class AppVirtualKeyboard;
class MandatoryTextField;

// "Mijoz qo'shish": the new client's phone, name, surname, patronymic and gender, sent to the
// back office. Closes with the created ClientModel; closed otherwise, with nothing.
class ClientCreateDialog : public AppDialogBgWidget {
    Q_OBJECT
public:
    explicit ClientCreateDialog(QWidget* parent = nullptr);
    ~ClientCreateDialog() override;

    CreateClientBloc& bloc() const { return *bloc_; }
    AppPhoneTextField* phoneField() const { return phone_; }
    QLineEdit* nameField() const;
    QLineEdit* surnameField() const;
    QLineEdit* patronymicField() const;
    AppCustomExpansionTile* genderTile() const { return genderTile_; }
    AppButton* saveButton() const { return save_; }
    AppVirtualKeyboard* keyboard() const { return keyboard_; }
    // The message that replaces the form after a failed save; hidden until then.
    AppBlackText* failureText() const { return failure_; }
    bool showsFailure() const;

private:
    void render(const CreateClientState& state);
    void watchFocus(QLineEdit* field, CreateClientFocus focus);
    // The field's text, its caret put where the on-screen keyboard left it (caret >= 0).
    static void showText(QLineEdit* field, const QString& text, int caret);
    QLineEdit* fieldOf(CreateClientFocus focus) const;

    std::shared_ptr<CreateClientBloc> bloc_;
    AppDialogTop* top_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    AppPhoneTextField* phone_ = nullptr;
    MandatoryTextField* name_ = nullptr;
    MandatoryTextField* surname_ = nullptr;
    MandatoryTextField* patronymic_ = nullptr;
    AppCustomExpansionTile* genderTile_ = nullptr;
    QList<AppRadioTileBase*> genderRows_;
    AppVirtualKeyboard* keyboard_ = nullptr;
    AppButton* save_ = nullptr;
    AppBlackText* failure_ = nullptr;
};

} // namespace zorv
