#pragma once

#include "features/common/data/models/response_model.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <string>

namespace zorv {

// The sync's reads of the back office, each one GET through the gateway. The listed kinds
// carry the stored time of their last sync (ISO 8601; empty for none), cut to the second.
class SyncUseCase {
public:
    SyncUseCase() = delete;

    // The page size of every listed read.
    static constexpr int perPage = 10;

    static QCoro::Task<ResponseModel> getOrganizationById(std::int64_t id);
    static QCoro::Task<ResponseModel> getStore(std::int64_t id);
    static QCoro::Task<ResponseModel> getCashBoxById(std::int64_t id);
    static QCoro::Task<ResponseModel> getEmployees(std::string lastSync, int page);
    static QCoro::Task<ResponseModel> getClients(std::string lastSync, int page);
    static QCoro::Task<ResponseModel> getBrands(std::string lastSync, int page);
    static QCoro::Task<ResponseModel> getCategories(std::string lastSync, int page);
    // Products are always read whole: no last-sync time.
    static QCoro::Task<ResponseModel> getProducts(int page);

    // The path of a listed read: "<base>?page=<page>&per_page=10", then
    // "&last_updated_at=<YYYY-MM-DD HH:MM:SS>" when lastSync is not empty. Throws
    // std::invalid_argument for a last-sync text too short to be a time.
    static std::string listedPath(const std::string& base, const std::string& lastSync, int page);
};

} // namespace zorv
