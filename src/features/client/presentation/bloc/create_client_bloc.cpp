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
    return next;
}

std::string CreateClientState::textOf(const QPointer<QLineEdit>& field)
{
    return field ? field->text().toStdString() : std::string();
}

bool CreateClientState::saveButtonEnabled() const
{
    // "(##) ###-##-##" is 14 characters once all nine digits are in.
    const QString phone = phoneController ? phoneController->text() : QString();
    const bool named = nameController && !nameController->text().isEmpty();
    return phone.size() == 14 && named && gender != GenderEnum::notSelected;
}

QString CreateClientState::getGenderTitle(bool uzbek, std::optional<GenderEnum> of) const
{
    return genderTitle(uzbek, of.value_or(gender));
}

QString CreateClientBloc::noClientInReplyMessage()
{
    return localized(texts::kServerReturnedNoClient);
}

namespace {

CreateClientState initialState(
    QLineEdit* name, QLineEdit* lastName, QLineEdit* patronymic, QLineEdit* phone)
{
    CreateClientState state;
    state.nameController = name;
    state.lastNameController = lastName;
    state.patronymicController = patronymic;
    state.phoneController = phone;
    return state;
}

} // namespace

CreateClientBloc::CreateClientBloc(
    QLineEdit* name, QLineEdit* lastName, QLineEdit* patronymic, QLineEdit* phone)
    : Bloc(initialState(name, lastName, patronymic, phone))
{
    on<CreateClientChooseEvent>(&CreateClientBloc::_choose);
    on<CreateClientTypeFromVirtualKeyboardEvent>(&CreateClientBloc::_typeFromVirtualKeyboard);
    on<CreateClientVirtualKeyboardSpecialKeysEvent>(&CreateClientBloc::_specialKey);
    on<CreateClientCreateEvent>(&CreateClientBloc::_create);
}

QLineEdit* CreateClientBloc::focusedField() const
{
    switch (state().currentFocus) {
    case CreateClientFocus::name:
        return state().nameController;
    case CreateClientFocus::lastName:
        return state().lastNameController;
    case CreateClientFocus::patronymic:
        return state().patronymicController;
    case CreateClientFocus::phone:
        return state().phoneController;
    }
    return nullptr;
}

QCoro::Task<> CreateClientBloc::_choose(const CreateClientChooseEvent& event)
{
    emitState(state().copyWith({.gender = event.gender, .currentFocus = event.currentFocus}));
    co_return;
}

QCoro::Task<> CreateClientBloc::_typeFromVirtualKeyboard(
    const CreateClientTypeFromVirtualKeyboardEvent& event)
{
    QLineEdit* field = focusedField();
    if (!field)
        co_return;
    if (state().currentFocus == CreateClientFocus::phone) {
        // The mask takes digits only; whatever else the key gives is dropped.
        const std::string typed = (field->text() + event.text).toStdString();
        field->setText(QString::fromStdString(FormValidator::phoneFormatter().format(typed)));
        field->setCursorPosition(static_cast<int>(field->text().size()));
    } else {
        field->setText(field->text() + event.text);
    }
    emitState(state().copyWith({}));
}

QCoro::Task<> CreateClientBloc::_specialKey(
    const CreateClientVirtualKeyboardSpecialKeysEvent& event)
{
    if (event.key != VirtualKeyboardNotCharKeyEnum::delete_)
        co_return;
    QLineEdit* field = focusedField();
    if (!field || field->text().isEmpty())
        co_return;
    QString text = field->text();
    text.chop(1);
    field->setText(text);
    emitState(state().copyWith({}));
}

QCoro::Task<> CreateClientBloc::_create(const CreateClientCreateEvent& event)
{
    // The request carries the texts as they are now; later edits do not change it.
    const CreateClientState at = state();
    emitState(state().copyWith({.status = SubmissionStatus::inProgress}));
    std::string name = CreateClientState::textOf(at.nameController);
    std::string patronymic = CreateClientState::textOf(at.patronymicController);
    std::string phone = CreateClientState::textOf(at.phoneController);
    std::string surname = CreateClientState::textOf(at.lastNameController);
    const ResponseModel reply = co_await useCase_.createClient(
        at.gender, std::move(name), std::move(patronymic), std::move(phone), std::move(surname));
    if (isClosed())
        co_return;
    if (!reply.success) {
        emitState(state().copyWith(
            {.status = SubmissionStatus::failure, .message = reply.error.message}));
        co_return;
    }
    // A success without the new client's record (this system's gateway answers so) has nothing
    // to store or hand back: it counts as a failure.
    const auto found = reply.data.find("client");
    if (found == reply.data.end() || !found->is_object()) {
        emitState(state().copyWith({.status = SubmissionStatus::failure,
            .message = noClientInReplyMessage().toStdString()}));
        co_return;
    }
    ClientModel client;
    try {
        client = ClientModel::fromJson(*found);
    } catch (const std::exception& e) {
        emitState(state().copyWith({.status = SubmissionStatus::failure, .message = e.what()}));
        co_return;
    }
    emitState(state().copyWith({.status = SubmissionStatus::success}));
    if (event.onCreated)
        event.onCreated(client);
}

} // namespace zorv
