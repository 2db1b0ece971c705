/*
 * Reads a list reply's paging facts field by field; a missing or null key gives 0 or false, and a
 * wrong JSON kind throws JsonTypeError.
 */
#include "features/common/data/models/pagination_model.h"

namespace zorv {

PaginationModel PaginationModel::fromJson(const Json& object)
{
    PaginationModel p;
    p.currentPage = json::readInt(object, "current_page");
    p.perPage = json::readInt(object, "per_page");
    p.hasMore = json::readBool(object, "has_more");
    p.itemsCount = json::readInt(object, "items_count");
    p.totalItems = json::readInt(object, "total_items");
    p.total = json::readInt(object, "total");
    return p;
}

} // namespace zorv
