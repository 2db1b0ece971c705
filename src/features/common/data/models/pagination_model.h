#pragma once

#include "features/common/data/models/json_read.h"

#include <cstdint>
#include <vector>

namespace zorv {

// The paging facts of a list reply. Equality leaves out totalItems.
struct PaginationModel {
    std::int64_t currentPage = 0;
    std::int64_t perPage = 0;
    bool hasMore = false;
    std::int64_t itemsCount = 0;
    std::int64_t totalItems = 0;
    std::int64_t total = 0;

    friend bool operator==(const PaginationModel& a, const PaginationModel& b)
    {
        return a.currentPage == b.currentPage && a.perPage == b.perPage && a.hasMore == b.hasMore
            && a.itemsCount == b.itemsCount && a.total == b.total;
    }

    static PaginationModel fromJson(const Json& object);
};

// A paged list reply: its items (under "orders"), the paging facts and the
// integers under the empty key. No value equality.
template <class T> struct GenericPagination {
    std::vector<T> orders;
    PaginationModel pagination;
    std::vector<std::int64_t> numbers;

    // `itemReader` takes one element of "orders" (any JSON value) and gives
    // one item; its failure fails the whole read.
    template <class Reader>
    static GenericPagination fromJson(const Json& object, Reader&& itemReader)
    {
        GenericPagination out;
        if (const Json* list = json::find(object, "orders")) {
            if (!list->is_array()) {
                throw JsonTypeError("\"orders\" is not a list");
            }
            out.orders.reserve(list->size());
            for (const Json& element : *list) {
                out.orders.push_back(itemReader(element));
            }
        }
        out.pagination
            = json::readObject(object, "pagination", PaginationModel::fromJson, PaginationModel {});
        out.numbers = json::readIntList(object, "");
        return out;
    }
};

} // namespace zorv
