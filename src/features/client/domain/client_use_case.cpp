#include "features/client/domain/client_use_case.h"

#include "app/api/api_provider.h"
#include "storage/nusk/box_names.h"
#include "store/nusk.h"
#include "utils/format/text_extensions.h"

#include <map>
#include <memory>

namespace zorv {

namespace {

// The clients the back office created that the till has not stored, by the phone they were
// created for; they belong to one opening of the clients' box.
struct UnstoredClients {
    std::weak_ptr<store::BoxBase> box;
    std::map<std::string, ClientModel> byPhone;
};

UnstoredClients& unstoredClients()
{
    static UnstoredClients clients;
    const auto box = store::Nusk().getBoxWithoutCheckInternal(std::string(nusk::BoxNames::clients));
    if (!box || clients.box.lock() != box) {
        clients = UnstoredClients {box, {}};
    }
    return clients;
}

} // namespace

void ClientUseCase::createdAtBackOffice(const std::string& phone, const ClientModel& client)
{
    unstoredClients().byPhone[getClearedPhoneNumber(phone)] = client;
}

std::optional<ClientModel> ClientUseCase::createdNotStored(const std::string& phone)
{
    const auto& byPhone = unstoredClients().byPhone;
    const auto found = byPhone.find(getClearedPhoneNumber(phone));
    return found == byPhone.end() ? std::nullopt : std::optional<ClientModel>(found->second);
}

void ClientUseCase::stored(std::int64_t clientId)
{
    auto& byPhone = unstoredClients().byPhone;
    std::erase_if(byPhone, [&](const auto& entry) { return entry.second.id == clientId; });
}

QCoro::Task<ResponseModel> ClientUseCase::getClientById(std::int64_t id) const
{
    std::string path = "/clients/" + std::to_string(id);
    ResponseModel reply = co_await ApiProvider::getResponse(std::move(path));
    co_return reply;
}

QCoro::Task<ResponseModel> ClientUseCase::createClient(GenderEnum gender, std::string name,
    std::string patronymic, std::string phone, std::string surname) const
{
    Json body = createClientBody(gender, name, patronymic, phone, surname);
    std::string path = kCreatePath;
    ResponseModel reply = co_await ApiProvider::postResponse(std::move(path), std::move(body));
    co_return reply;
}

Json ClientUseCase::createClientBody(GenderEnum gender, const std::string& name,
    const std::string& patronymic, const std::string& phone, const std::string& surname)
{
    // The form has no fields for the birthday, address, note, place, status and group: the
    // back office is sent fixed values for them.
    Json body = Json::object();
    body["name"] = name;
    body["surname"] = surname;
    body["patronymic"] = patronymic;
    body["birthday"] = "2000-01-01";
    body["gender"] = genderValue(gender);
    body["address"] = "Toshkent";
    body["note"] = "test";
    body["coordinates"] = Json {{"longitude", 1.1}, {"latitude", 1.1}};
    body["status"] = "active";
    body["phone"] = getClearedPhoneNumber(phone);
    body["client_group_id"] = 5;
    return body;
}

} // namespace zorv
