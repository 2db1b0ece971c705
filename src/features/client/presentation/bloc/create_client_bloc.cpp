#include "features/client/presentation/bloc/create_client_bloc.h"

#include "l10n/texts/client.h"
#include "utils/format/form_validator.h"

#include <exception>

namespace zorv {

CreateClientState CreateClientState::copyWith(Changes changes) const
{
    CreateClientState next = *this;
    if (changes.status)
        next.status = *changes.status;
    if (changes.message)
        next.message = std::move(*changes.message);
    if (changes.gender)
        next.gender = *changes.gender;
    if (changes.currentFocus)
        next.currentFocus = *changes.currentFocus;
    next.refreshToggle = !refreshToggle;
    next.keyboardCaret = -1;
    return next;
}

const QString& CreateClientState::textOf(CreateClientFocus field) const
{
    return const_cast<CreateClientState*>(this)->textOf(field);
}

QString& CreateClientState::textOf(CreateClientFocus field)
{
    switch (field) {
    case CreateClientFocus::name:
        return name;
    case CreateClientFocus::lastName:
        return lastName;
    case CreateClientFocus::patronymic:
        return patronymic;
    case CreateClientFocus::phone:
        break;
    }
    return phone;
}

bool CreateClientState::saveButtonEnabled() const
{
    // "(##) ###-##-##" is 14 characters once all nine digits are in.
    return phone.size() == 14 && !name.isEmpty() && gender != GenderEnum::notSelected;
}

QString CreateClientState::getGenderTitle(bool uzbek, std::optional<GenderEnum> of) const
{
    return genderTitle(uzbek, of.value_or(gender));
}

QString CreateClientBloc::noClientInReplyMessage()
{
    return localized(texts::kServerReturnedNoClient);
}

CreateClientBloc::CreateClientBloc()
    : Bloc(CreateClientState {})
{
    on<CreateClientChooseEvent>(&CreateClientBloc::_choose);
    on<CreateClientTextEditedEvent>(&CreateClientBloc::_textEdited);
    on<CreateClientTypeFromVirtualKeyboardEvent>(&CreateClientBloc::_typeFromVirtualKeyboard);
    on<CreateClientVirtualKeyboardSpecialKeysEvent>(&CreateClientBloc::_specialKey);
    on<CreateClientCreateEvent>(&CreateClientBloc::_create);
}

CreateClientState CreateClientBloc::withText(CreateClientFocus field, QString text) const
{
    CreateClientState next = state().copyWith({});
    next.textOf(field) = std::move(text);
    return next;
}

QCoro::Task<> CreateClientBloc::_choose(const CreateClientChooseEvent& event)
{
    emitState(state().copyWith({.gender = event.gender, .currentFocus = event.currentFocus}));
    co_return;
}

QCoro::Task<> CreateClientBloc::_textEdited(const CreateClientTextEditedEvent& event)
{
    emitState(withText(event.field, event.text));
    co_return;
}

namespace {
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

void CreateClientBloc::emitKeyboardEdit(FieldEdit edit)
{
    const CreateClientFocus focus = state().currentFocus;
    if (focus == CreateClientFocus::phone) {
        // The mask takes digits only; whatever else the key gives is dropped.
        const QString masked = QString::fromStdString(
            FormValidator::phoneFormatter().format(edit.text.toStdString()));
        edit = remasked(edit, masked, &isDigit);
    }
    CreateClientState next = withText(focus, std::move(edit.text));
    next.keyboardCaret = edit.caret;
    emitState(std::move(next));
}

QCoro::Task<> CreateClientBloc::_typeFromVirtualKeyboard(
    const CreateClientTypeFromVirtualKeyboardEvent& event)
{
    const QString& text = state().textOf(state().currentFocus);
    emitKeyboardEdit(typedAt(text, event.spot.value_or(FieldSpot::end(text)), event.text));
    co_return;
}

QCoro::Task<> CreateClientBloc::_specialKey(
    const CreateClientVirtualKeyboardSpecialKeysEvent& event)
{
    if (event.key != VirtualKeyboardNotCharKeyEnum::delete_)
        co_return;
    const CreateClientFocus focus = state().currentFocus;
    const QString& text = state().textOf(focus);
    FieldSpot spot = event.spot.value_or(FieldSpot::end(text));
    if (text.isEmpty() || (spot.length == 0 && spot.start <= 0))
        co_return;
    if (focus == CreateClientFocus::phone && spot.length == 0) {
        // What stands between the caret and the digit before it the mask puts back: the key
        // takes that digit, as Backspace does in the field.
        while (spot.start > 1 && spot.start <= text.size() && !isDigit(text[spot.start - 1]))
            --spot.start;
    }
    emitKeyboardEdit(deletedAt(text, spot));
}

QCoro::Task<> CreateClientBloc::_create(const CreateClientCreateEvent& event)
{
    // The request carries the texts as they are now; later edits do not change it.
    const CreateClientState at = state();
    std::string phone = at.phone.toStdString();
    if (const auto created = ClientUseCase::createdNotStored(phone)) {
        // The back office created this client before and the till could not store it then:
        // it is handed on again, not created a second time.
        emitState(state().copyWith({.status = SubmissionStatus::success}));
        if (event.onCreated)
            event.onCreated(*created);
        co_return;
    }
    emitState(state().copyWith({.status = SubmissionStatus::inProgress}));
    std::string name = at.name.toStdString();
    std::string patronymic = at.patronymic.toStdString();
    std::string surname = at.lastName.toStdString();
    const ResponseModel reply = co_await useCase_.createClient(
        at.gender, std::move(name), std::move(patronymic), phone, std::move(surname));
    // A success without the new client's record (this system's gateway answers so) has nothing
    // to store or hand back: it counts as a failure.
    std::optional<ClientModel> client;
    std::string failure = reply.error.message;
    if (reply.success) {
        const auto found = reply.data.find("client");
        if (found == reply.data.end() || !found->is_object()) {
            failure = noClientInReplyMessage().toStdString();
        } else {
            try {
                client = ClientModel::fromJson(*found);
                // Kept until it is stored, also when the form is closed meanwhile.
                ClientUseCase::createdAtBackOffice(phone, *client);
            } catch (const std::exception& e) {
                failure = e.what();
            }
        }
    }
    if (isClosed())
        co_return;
    if (!client) {
        emitState(state().copyWith({.status = SubmissionStatus::failure, .message = failure}));
        co_return;
    }
    emitState(state().copyWith({.status = SubmissionStatus::success}));
    if (event.onCreated)
        event.onCreated(*client);
}

} // namespace zorv
