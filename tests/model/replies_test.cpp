// Back-office replies: the fixed success reply, paging and its JSON rules.
#include "features/common/data/models/pagination_model.h"
#include "features/common/data/models/response_model.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

// successReply() hands out a reference to one shared object, since both calls give the same
// address. Its data is an empty JSON object, not null, and its error is an empty message with code
// -1.
TEST(ResponseModel, FixedSuccessReplyIsOneSharedEmptySuccess)
{
    const ResponseModel& a = ResponseModel::successReply();
    const ResponseModel& b = ResponseModel::successReply();
    EXPECT_EQ(&a, &b);
    EXPECT_TRUE(a.success);
    EXPECT_TRUE(a.data.is_object());
    EXPECT_TRUE(a.data.empty());
    EXPECT_EQ(a.error, (ErrorModel {"", -1}));
}

// Equality takes in every member. Each unequal case changes just one thing while keeping the rest
// as in base: the success flag, a value nested inside data, the error code or the error message.
TEST(ResponseModel, ComparesFlagDataEntriesAndError)
{
    const ResponseModel base {true, Json {{"client", {{"id", 1}}}}, {"", -1}};
    EXPECT_EQ(base, (ResponseModel {true, Json {{"client", {{"id", 1}}}}, {"", -1}}));
    EXPECT_NE(base, (ResponseModel {false, base.data, base.error}));
    EXPECT_NE(base, (ResponseModel {true, Json {{"client", {{"id", 2}}}}, base.error}));
    EXPECT_NE(base, (ResponseModel {true, base.data, {"", 500}}));
    EXPECT_NE(base, (ResponseModel {true, base.data, {"down", -1}}));
}

// fromJson treats a missing key and a key holding null alike. Both the empty object and an object
// whose six keys are all null read to a default PaginationModel.
TEST(PaginationModel, EmptyObjectAndNullsGiveTheEmptyPagination)
{
    EXPECT_EQ(PaginationModel::fromJson(Json::object()), PaginationModel {});
    const Json nulls = Json::parse(R"({"current_page": null, "per_page": null,
        "has_more": null, "items_count": null, "total_items": null, "total": null})");
    EXPECT_EQ(PaginationModel::fromJson(nulls), PaginationModel {});
}

// All six keys are read, and then equality is shown to ignore totalItems. A copy with totalItems
// changed from 35 to 0 still compares equal, while changing any one of the other five fields makes
// it unequal.
TEST(PaginationModel, ReadsEveryKeyAndComparesAllButTotalItems)
{
    const PaginationModel p = PaginationModel::fromJson(Json::parse(
        R"({"current_page": 2, "per_page": 10, "has_more": true, "items_count": 10,
            "total_items": 35, "total": 4})"));
    EXPECT_EQ(p.currentPage, 2);
    EXPECT_EQ(p.perPage, 10);
    EXPECT_TRUE(p.hasMore);
    EXPECT_EQ(p.itemsCount, 10);
    EXPECT_EQ(p.totalItems, 35);
    EXPECT_EQ(p.total, 4);

    PaginationModel other = p;
    other.totalItems = 0;
    EXPECT_EQ(p, other);
    // Unary plus turns each captureless lambda into a plain function pointer, so the braced list
    // has one element type and the loop can deduce it.
    for (auto change :
        {+[](PaginationModel& x) { x.currentPage = 3; }, +[](PaginationModel& x) { x.perPage = 3; },
            +[](PaginationModel& x) { x.hasMore = false; },
            +[](PaginationModel& x) { x.itemsCount = 3; },
            +[](PaginationModel& x) { x.total = 3; }}) {
        PaginationModel changed = p;
        change(changed);
        EXPECT_NE(p, changed);
    }
}

// A present key whose JSON kind differs from the field's throws JsonTypeError rather than falling
// back to a default. The cases are a string for an int, the real 1.5 for an int, a number for a
// bool, a bool for total, and an array for total_items.
TEST(PaginationModel, ValueOfAnotherKindFailsTheRead)
{
    for (const char* text : {R"({"current_page": "1"})", R"({"per_page": 1.5})",
             R"({"has_more": 1})", R"({"total": true})", R"({"total_items": [1]})"}) {
        EXPECT_THROW(PaginationModel::fromJson(Json::parse(text)), JsonTypeError) << text;
    }
}

// With none of the keys present the item reader is never called, as calls staying 0 shows. All
// three parts come out empty or default.
TEST(GenericPagination, EmptyMapGivesNothingWithoutCallingTheReader)
{
    int calls = 0;
    const auto page = GenericPagination<int>::fromJson(Json::object(), [&](const Json&) {
        ++calls;
        return 0;
    });
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(page.orders.empty());
    EXPECT_EQ(page.pagination, PaginationModel {});
    EXPECT_TRUE(page.numbers.empty());
}

// Items go through the given reader in the array's own order, 3 then 1, with no sorting. The array
// under the empty-string key fills numbers. The second reply shows that null at each of the three
// keys gives empty results, just as a missing key does.
TEST(GenericPagination, ReadsItemsInOrderPagingAndTheNumbersUnderTheEmptyKey)
{
    const Json reply = Json::parse(R"({"orders": [{"v": 3}, {"v": 1}],
        "pagination": {"current_page": 1, "has_more": true}, "": [1, 2]})");
    const auto page = GenericPagination<std::int64_t>::fromJson(
        reply, [](const Json& item) { return json::readInt(item, "v"); });
    EXPECT_EQ(page.orders, (std::vector<std::int64_t> {3, 1}));
    EXPECT_EQ(page.pagination.currentPage, 1);
    EXPECT_TRUE(page.pagination.hasMore);
    EXPECT_EQ(page.numbers, (std::vector<std::int64_t> {1, 2}));

    const Json nulls = Json::parse(R"({"orders": null, "pagination": null, "": null})");
    const auto empty = GenericPagination<int>::fromJson(nulls, [](const Json&) { return 0; });
    EXPECT_TRUE(empty.orders.empty());
    EXPECT_TRUE(empty.numbers.empty());
}

// One bad value anywhere fails the whole read: non-integer entries or a non-array under the empty
// key, orders as an object, pagination as an array or a string, or a reader that throws on the
// second item.
TEST(GenericPagination, ValueOfAnotherKindFailsTheWholeRead)
{
    const auto reader = [](const Json& item) { return json::readInt(item, "v"); };
    for (const char* text : {R"({"": ["1"]})", R"({"": [1.5]})", R"({"": 1})",
             R"({"orders": {"v": 1}})", R"({"pagination": [1]})", R"({"pagination": "x"})",
             R"({"orders": [{"v": 1}, {"v": "bad"}]})"}) {
        EXPECT_THROW(
            GenericPagination<std::int64_t>::fromJson(Json::parse(text), reader), JsonTypeError)
            << text;
    }
}

} // namespace
} // namespace zorv
