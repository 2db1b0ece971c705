#pragma once

#include "features/client/data/models/client_model.h"
#include "features/client/domain/gender_enum.h"
#include "features/common/data/models/response_model.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <string>

namespace zorv {

// The client requests of the back office; each hands back the gateway's reply.
class ClientUseCase {
public:
    // The path of the creation request (the back office names it; nothing else depends on it).
    static constexpr const char* kCreatePath = "/clients";

    // GET "/clients/<id>".
    QCoro::Task<ResponseModel> getClientById(std::int64_t id) const;

    // POST of a new client. `phone` is the phone field's masked text; it is sent as "998"
    // followed by its digits.
    QCoro::Task<ResponseModel> createClient(GenderEnum gender, std::string name,
        std::string patronymic, std::string phone, std::string surname) const;

    // The body of the creation request, keys in the back office's order.
    static Json createClientBody(GenderEnum gender, const std::string& name,
        const std::string& patronymic, const std::string& phone, const std::string& surname);

    // A client the back office created for the phone field's text, until the till has stored
    // it: a new try for that phone takes it instead of asking the back office for a second
    // client. Kept in memory, for this opening of the clients' box.
    static void createdAtBackOffice(const std::string& phone, const ClientModel& client);
    static std::optional<ClientModel> createdNotStored(const std::string& phone);
    // The client is stored: a later creation for its phone asks the back office again.
    static void stored(std::int64_t clientId);
};

} // namespace zorv
