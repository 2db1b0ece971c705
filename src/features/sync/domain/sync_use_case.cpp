/*
 * Builds the back-office GET paths of a sync and passes each to ApiProvider::getResponse. Single
 * records are fetched by id. Listed kinds go through listedPath, which adds the page and the page
 * size, plus a last_updated_at filter only when a last-sync text is given.
 */
#include "features/sync/domain/sync_use_case.h"

#include "app/api/api_provider.h"
#include "utils/format/time_string.h"

namespace zorv {

std::string SyncUseCase::listedPath(const std::string& base, const std::string& lastSync, int page)
{
    // Example: base "/cash-boxes/brands" with page 2 gives "/cash-boxes/brands?page=2&per_page=10"
    // before any filter.
    std::string path
        = base + "?page=" + std::to_string(page) + "&per_page=" + std::to_string(perPage);
    if (!lastSync.empty()) {
        // The time is inserted exactly as the formatter returns it.
        path += "&last_updated_at=" + AppFunctions::getFormattedDateTimeWithHours(lastSync);
    }
    return path;
}

QCoro::Task<ResponseModel> SyncUseCase::getOrganizationById(std::int64_t id)
{
    return ApiProvider::getResponse("/organizations/" + std::to_string(id));
}

QCoro::Task<ResponseModel> SyncUseCase::getStore(std::int64_t id)
{
    return ApiProvider::getResponse("/stores/" + std::to_string(id));
}

QCoro::Task<ResponseModel> SyncUseCase::getCashBoxById(std::int64_t id)
{
    return ApiProvider::getResponse("/cash-boxes/" + std::to_string(id));
}

QCoro::Task<ResponseModel> SyncUseCase::getEmployees(std::string lastSync, int page)
{
    return ApiProvider::getResponse(listedPath("/cash-boxes/users", lastSync, page));
}

QCoro::Task<ResponseModel> SyncUseCase::getClients(std::string lastSync, int page)
{
    return ApiProvider::getResponse(listedPath("/cash-boxes/clients", lastSync, page));
}

QCoro::Task<ResponseModel> SyncUseCase::getBrands(std::string lastSync, int page)
{
    return ApiProvider::getResponse(listedPath("/cash-boxes/brands", lastSync, page));
}

QCoro::Task<ResponseModel> SyncUseCase::getCategories(std::string lastSync, int page)
{
    return ApiProvider::getResponse(listedPath("/cash-boxes/categories", lastSync, page));
}

QCoro::Task<ResponseModel> SyncUseCase::getProducts(int page)
{
    // Products pass an empty last-sync text, so their path never carries the last_updated_at
    // filter.
    return ApiProvider::getResponse(listedPath("/cash-boxes/products", "", page));
}

} // namespace zorv
