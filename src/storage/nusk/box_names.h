#pragma once

#include <array>
#include <string_view>

namespace zorv::nusk {

// The names of the fourteen boxes.
namespace BoxNames {
inline constexpr std::string_view financeOperations = "finance_operations";
inline constexpr std::string_view sellState = "sell_state";
inline constexpr std::string_view remoteOrders = "remote_orders";
inline constexpr std::string_view socketMessages = "socket_message_models";
inline constexpr std::string_view paymentTypes = "payment_types";
inline constexpr std::string_view clients = "clients";
inline constexpr std::string_view orders = "orders";
inline constexpr std::string_view products = "products";
inline constexpr std::string_view categories = "categories";
inline constexpr std::string_view brands = "brands";
inline constexpr std::string_view employees = "employees";
inline constexpr std::string_view printers = "printers";
inline constexpr std::string_view localCategories = "local_categories";
inline constexpr std::string_view prefs = "prefs";
} // namespace BoxNames

struct BoxPlace {
    std::string_view name;
    // The box's subfolder of the data folder; its files are named after the
    // box name, not after the folder.
    std::string_view folder;
};

// In the order they are opened. Stored files depend on the folder names.
inline constexpr std::array<BoxPlace, 14> kBoxPlaces = {{
    {BoxNames::financeOperations, "finance_operations"},
    {BoxNames::sellState, "sell_state"},
    {BoxNames::remoteOrders, "remote_orders"},
    {BoxNames::socketMessages, "socket_message_models"},
    {BoxNames::paymentTypes, "payment_types"},
    {BoxNames::clients, "clients"},
    {BoxNames::orders, "orders"},
    {BoxNames::products, "products"},
    {BoxNames::categories, "categories"},
    {BoxNames::brands, "brands"},
    {BoxNames::employees, "employee"},
    {BoxNames::printers, "printers"},
    {BoxNames::localCategories, "local_category"},
    {BoxNames::prefs, "prefs"},
}};

} // namespace zorv::nusk
