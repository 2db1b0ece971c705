#pragma once

#include "app/bloc/bloc.h"
#include "features/client/data/models/client_model.h"
#include "features/client/domain/client_use_case.h"
#include "features/client/domain/gender_enum.h"
#include "features/common/presentation/widgets/virtual_keyboard/keyboard_edit.h"
#include "features/common/presentation/widgets/virtual_keyboard/virtual_keyboard_not_char_key_enum.h"
#include "utils/format/shared_enums.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace zorv {

// The field that the on-screen keyboard types into.
enum class CreateClientFocus { name, lastName, patronymic, phone };

// The texts of the form's fields as the fields last sent them, or as the on-screen keyboard
// made them (the form then puts them into its fields). Every copy flips refreshToggle, so each
// handled key repaints the form even when it leaves every text as it was.
struct CreateClientState {
    QString name;
    QString lastName;
    QString patronymic;
    // The masked form "(##) ###-##-##".
    QString phone;
    SubmissionStatus status = SubmissionStatus::initial;
    std::string message;
    GenderEnum gender = GenderEnum::notSelected;
    CreateClientFocus currentFocus = CreateClientFocus::phone;
    bool refreshToggle = false;
    // Where the on-screen keyboard left the caret of the focused field; -1 when the change was
    // not the keyboard's (every copy starts with -1).
    int keyboardCaret = -1;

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
    // The text of the given field.
    const QString& textOf(CreateClientFocus field) const;
    QString& textOf(CreateClientFocus field);
};

// A gender chosen or a field focused.
struct CreateClientChooseEvent {
    std::optional<GenderEnum> gender = {};
    std::optional<CreateClientFocus> currentFocus = {};
};
// An edit in one of the fields: the field sends its whole text (the phone: as masked).
struct CreateClientTextEditedEvent {
    CreateClientFocus field;
    QString text;
};
// A character key of the on-screen keyboard, typed where the focused field's caret or
// selection is (spot; none: at the end of its text).
struct CreateClientTypeFromVirtualKeyboardEvent {
    QString text;
    std::optional<FieldSpot> spot = std::nullopt;
};
// The delete and return keys of the on-screen keyboard; delete acts on the spot as a character
// key does.
struct CreateClientVirtualKeyboardSpecialKeysEvent {
    VirtualKeyboardNotCharKeyEnum key;
    std::optional<FieldSpot> spot = std::nullopt;
};
// The save button.
struct CreateClientCreateEvent {
    std::function<void(const ClientModel&)> onCreated;
};

// The controller of the client creation form.
//
//   CreateClientChooseEvent                       gender and focus take the given values
//   CreateClientTextEditedEvent                   keeps the field's text
//   CreateClientTypeFromVirtualKeyboardEvent      types into the focused field at its caret, over
//                                                 its selection (phone: masked)
//   CreateClientVirtualKeyboardSpecialKeysEvent   delete takes the selection, or the character
//                                                 before the caret (phone: the digit)
//   CreateClientCreateEvent                       POSTs the client; onCreated with the reply's one
class CreateClientBloc : public Bloc<CreateClientState, CreateClientChooseEvent,
                             CreateClientTextEditedEvent, CreateClientTypeFromVirtualKeyboardEvent,
                             CreateClientVirtualKeyboardSpecialKeysEvent, CreateClientCreateEvent> {
public:
    // An empty form, the phone focused.
    CreateClientBloc();

    // The message of a successful reply that carries no client: nothing can be stored.
    static QString noClientInReplyMessage();

private:
    QCoro::Task<> _choose(const CreateClientChooseEvent& event);
    QCoro::Task<> _textEdited(const CreateClientTextEditedEvent& event);
    QCoro::Task<> _typeFromVirtualKeyboard(const CreateClientTypeFromVirtualKeyboardEvent& event);
    QCoro::Task<> _specialKey(const CreateClientVirtualKeyboardSpecialKeysEvent& event);
    QCoro::Task<> _create(const CreateClientCreateEvent& event);

    // The state with the given field's text replaced, repainting.
    CreateClientState withText(CreateClientFocus field, QString text) const;
    // The focused field after an on-screen key; the phone's text is masked again.
    void emitKeyboardEdit(FieldEdit edit);

    ClientUseCase useCase_;
};

} // namespace zorv
