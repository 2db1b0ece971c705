/*
 * Turns each enumeration into its "Type.value" text by indexing a table of value names with the
 * value's underlying number.
 */
#include "utils/format/shared_enums.h"

#include <array>

namespace zorv {

namespace {
template <std::size_t N>
std::string named(const char* type, const std::array<const char*, N>& names, int position)
{
    // at throws std::out_of_range for a number outside the table, as for a value cast from an int
    // beyond the last enumerator.
    return std::string(type) + "." + names.at(static_cast<std::size_t>(position));
}
} // namespace

std::string toString(SubmissionStatus value)
{
    // The names must stay in the enumeration's declaration order, since the value's number is the
    // index.
    static constexpr std::array<const char*, 4> names {
        "initial", "inProgress", "success", "failure"};
    return named("SubmissionStatus", names, static_cast<int>(value));
}

std::string toString(StateStatus value)
{
    static constexpr std::array<const char*, 5> names {
        "initial", "loading", "completed", "fail", "someFailSomeSuccess"};
    return named("StateStatus", names, static_cast<int>(value));
}

std::string toString(ArrowTo value)
{
    static constexpr std::array<const char*, 4> names {"up", "down", "left", "right"};
    return named("ArrowTo", names, static_cast<int>(value));
}

std::string toString(DrawerItemEnum value)
{
    static constexpr std::array<const char*, 7> names {
        "notifications", "settings", "update", "finance", "checks", "feedback", "about"};
    return named("DrawerItemEnum", names, static_cast<int>(value));
}

} // namespace zorv
