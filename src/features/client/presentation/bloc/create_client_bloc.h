#pragma once

#include "app/bloc/bloc.h"
#include "features/client/data/models/client_model.h"
#include "features/client/domain/client_use_case.h"
#include "features/client/domain/gender_enum.h"
#include "features/common/presentation/widgets/virtual_keyboard/virtual_keyboard_not_char_key_enum.h"
#include "utils/format/shared_enums.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>

namespace zorv {

// The field that the on-screen keyboard types into.
enum class CreateClientFocus { name, lastName, patronymic, phone };

// The text fields of the form are its text controllers: the state refers to them and their
// texts change in place, so every copy flips refreshToggle to differ from the state before.
struct CreateClientState {
    QPointer<QLineEdit> nameController;
    QPointer<QLineEdit> lastNameController;
    QPointer<QLineEdit> patronymicController;
    // The masked form "(##) ###-##-##".
    QPointer<QLineEdit> phoneController;
    SubmissionStatus status = SubmissionStatus::initial;
    std::string message;
    GenderEnum gender = GenderEnum::notSelected;
    CreateClientFocus currentFocus = CreateClientFocus::phone;
    bool refreshToggle = false;

    bool operator==(const CreateClientState&) const = default;

    // The fields a copy replaces; a field left empty keeps its value.
    struct Changes {
        std::optional<SubmissionStatus> status = std::nullopt;
        std::optional<std::string> message = std::nullopt;
        std::optional<GenderEnum> gender = std::nullopt;
        std::optional<CreateClientFocus> currentFocus = std::nullopt;
    };
    // Every copy inverts refreshToggle, so copyWith({}) differs from its origin by that alone.
    CreateClientState copyWith(Changes changes) const;

    // A complete phone, a name and a gender; surname and patronymic are optional.
    bool saveButtonEnabled() const;
    QString getGenderTitle(bool uzbek, std::optional<GenderEnum> gender = std::nullopt) const;
    // The text of a field, empty when the field is gone.
    static std::string textOf(const QPointer<QLineEdit>& field);
};

// A gender chosen, a field focused, or a text typed on the physical keyboard (no values).
struct CreateClientChooseEvent {
    std::optional<GenderEnum> gender = {};
    std::optional<CreateClientFocus> currentFocus = {};
};
// A character key of the on-screen keyboard.
struct CreateClientTypeFromVirtualKeyboardEvent {
    QString text;
};
// The delete and return keys of the on-screen keyboard.
struct CreateClientVirtualKeyboardSpecialKeysEvent {
    VirtualKeyboardNotCharKeyEnum key;
};
// The save button.
struct CreateClientCreateEvent {
    std::function<void(const ClientModel&)> onCreated;
};

// The controller of the client creation form.
//
//   CreateClientChooseEvent                       gender and focus take the given values
//   CreateClientTypeFromVirtualKeyboardEvent      appends to the focused field (phone: masked)
//   CreateClientVirtualKeyboardSpecialKeysEvent   delete takes the focused field's last character
//   CreateClientCreateEvent                       POSTs the client; onCreated with the reply's one
class CreateClientBloc : public Bloc<CreateClientState, CreateClientChooseEvent,
                             CreateClientTypeFromVirtualKeyboardEvent,
                             CreateClientVirtualKeyboardSpecialKeysEvent, CreateClientCreateEvent> {
public:
    // The four fields of the form; the phone field holds the masked text.
    CreateClientBloc(QLineEdit* name, QLineEdit* lastName, QLineEdit* patronymic, QLineEdit* phone);

    // The message of a successful reply that carries no client: nothing can be stored.
    static QString noClientInReplyMessage();

private:
    QCoro::Task<> _choose(const CreateClientChooseEvent& event);
    QCoro::Task<> _typeFromVirtualKeyboard(const CreateClientTypeFromVirtualKeyboardEvent& event);
    QCoro::Task<> _specialKey(const CreateClientVirtualKeyboardSpecialKeysEvent& event);
    QCoro::Task<> _create(const CreateClientCreateEvent& event);

    QLineEdit* focusedField() const;

    ClientUseCase useCase_;
};

} // namespace zorv
