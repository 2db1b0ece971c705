#pragma once

#include <cstdint>

// Every key of the box "prefs", with its kind and the default each reader
// uses when the key is absent. One key is always written with one kind.
// A key that nothing writes always reads as its reader's default.
namespace zorv::PrefKeys {

// Kind b (boolean), i (integer) or t (text) after each key.

inline constexpr const char* appVersion = "appVersion"; // i
inline constexpr const char* askForCount = "askForCount"; // b
inline constexpr const char* authentication_bool = "authentication_bool"; // b
// The till asked the back office to close the open shift and has not stored its answer: the
// close may have been made, so the till asks no more and takes the shift as closed.
inline constexpr const char* back_office_asked_to_close_shift
    = "back_office_asked_to_close_shift"; // b
// What the back office did to the shift while the till could not yet record it, so that the
// till finishes it without asking again: it closed the open shift; it opened one with this
// starting cash (hundredths; -1 when none).
inline constexpr const char* back_office_closed_shift = "back_office_closed_shift"; // b
inline constexpr const char* back_office_opened_shift_with = "back_office_opened_shift_with"; // i
inline constexpr const char* cashBoxId = "cashBoxId"; // i
inline constexpr const char* cashBoxName = "cashBoxName"; // t
inline constexpr const char* check_no = "check_no"; // i
inline constexpr const char* computerName = "computerName"; // t
inline constexpr const char* curents_shift_key = "curents_shift_key"; // i
inline constexpr const char* currentShiftOpenedByWhom = "currentShiftOpenedByWhom"; // t
inline constexpr const char* currentShiftStartedAmount = "currentShiftStartedAmount"; // i
inline constexpr const char* currentUrl = "currentUrl"; // t
inline constexpr const char* currentWorkingMode = "currentWorkingMode"; // t
inline constexpr const char* current_cashier_id = "current_cashier_id"; // i
inline constexpr const char* current_cashier_name = "current_cashier_name"; // t
inline constexpr const char* current_organization_id = "current_organization_id"; // i
inline constexpr const char* current_store_id = "current_store_id"; // i
inline constexpr const char* current_store_name = "current_store_name"; // t
inline constexpr const char* current_token_for_headers = "current_token_for_headers"; // t
inline constexpr const char* device_id = "device_id"; // t
inline constexpr const char* device_info = "device_info"; // t
inline constexpr const char* device_name = "device_name"; // t
inline constexpr const char* get_last_update = "get_last-update"; // t
inline constexpr const char* invoicePrefix = "invoicePrefix"; // t
inline constexpr const char* isNegativeSold = "isNegativeSold"; // b
inline constexpr const char* isSendOrdersInProgress = "isSendOrdersInProgress"; // b
inline constexpr const char* is_dark_mode = "is_dark_mode"; // b
inline constexpr const char* language_key = "language_key"; // i
inline constexpr const char* lastSyncTimeOfBrands = "lastSyncTimeOfBrands"; // t
inline constexpr const char* lastSyncTimeOfCategories = "lastSyncTimeOfCategories"; // t
inline constexpr const char* lastSyncTimeOfClients = "lastSyncTimeOfClients"; // t
inline constexpr const char* lastSyncTimeOfProducts = "lastSyncTimeOfProducts"; // t
inline constexpr const char* lastSyncTimeOfUsers = "lastSyncTimeOfUsers"; // t
// The last receipt number given out, written with check_no but in a frame of its own: damage
// to check_no's latest frame cannot bring back a number already used, also after a shift
// close emptied the sales.
inline constexpr const char* last_given_check_no = "last_given_check_no"; // i
inline constexpr const char* ofd_token = "ofd_token"; // t
inline constexpr const char* orderNoLimit = "orderNoLimit"; // i
// The sales of the post under way, or of one whose answer the till could not store (a JSON array
// of {"key", "external_id"}): written before the post, so that a sale the back office may
// already have is looked up by its receipt number, never posted blind, after a restart too.
inline constexpr const char* orders_being_posted = "orders_being_posted"; // t
inline constexpr const char* organizationLegalName = "organizationLegalName"; // t
inline constexpr const char* pickersAvailable = "pickersAvailable"; // b
// The access screen's wrong PINs since the last accepted one, and when its lock-out ends
// (milliseconds since 1970 in UTC, 0 when none runs): a restart buys no fresh guesses.
inline constexpr const char* pin_locked_until = "pin_locked_until"; // i
inline constexpr const char* printer_required = "printer_required"; // b
inline constexpr const char* shift_opened = "shift_opened"; // b
inline constexpr const char* storeAddress = "storeAddress"; // t
inline constexpr const char* thanks = "thanks"; // t
// Sales the back office accepted whose "uploaded" mark the orders box refused: a JSON array of
// {"key", "external_id"}, so that they are marked, never sent, after a restart too.
inline constexpr const char* uploaded_orders_not_marked = "uploaded_orders_not_marked"; // t
inline constexpr const char* virtual_keyboard = "virtual_keyboard"; // b
inline constexpr const char* wrong_pin_count = "wrong_pin_count"; // i

} // namespace zorv::PrefKeys

// Reader defaults, named after the key and, where readers differ, the reader.
// Boolean keys all read false when absent (Pref::getBool).
namespace zorv::PrefDefaults {

inline constexpr std::int64_t appVersion = 1; // drawer footer

inline constexpr std::int64_t back_office_opened_shift_with = -1; // none
inline constexpr std::int64_t cashBoxId = -1; // shift, orders' cash box, sync
inline constexpr const char* cashBoxNameInExceptionReport = "cash box def name";
inline constexpr const char* cashBoxNameInReceipt = "cashBoxName";
inline constexpr const char* cashBoxNameInOrder = "default cash box name";
inline constexpr const char* cashBoxNameInDrawer = "not initialized cashBoxName";

inline constexpr std::int64_t check_no = 0; // order numbering
inline constexpr std::int64_t curents_shift_key = -1; // closing a shift
inline constexpr const char* currentShiftOpenedByWhom = "currentShiftOpenedByWhom"; // reports
inline constexpr std::int64_t currentShiftStartedAmount = 0; // reports
inline constexpr const char* currentWorkingMode = "dev"; // working-mode switch

inline constexpr std::int64_t current_cashier_id = -1; // orders' cashier, closing a shift
inline constexpr const char* current_cashier_nameInExceptionReport = "cashier box def name";
inline constexpr const char* current_cashier_nameInReceipt = "current_cashier_name";
inline constexpr const char* current_cashier_nameInOrder = "default cashier";
inline constexpr const char* current_cashier_nameInDrawer = "not initialized current_cashier_name";
inline constexpr const char* current_cashier_nameInSellBar = "not initialized";

inline constexpr std::int64_t current_organization_id = -1; // sync
inline constexpr std::int64_t current_store_id = -1; // building an order, upload, sync
inline constexpr const char* current_store_nameInExceptionReport = "store def name";
inline constexpr const char* current_store_nameInReceipt = "current_store_name";
inline constexpr const char* current_store_nameInOrder = "";
// Written for a store that has no name.
inline constexpr const char* current_store_nameUnnamed = "not initialized";

inline constexpr const char* get_last_update = ""; // sell screen's bottom bar
inline constexpr std::int64_t language_keyAtStart = 1; // language supplier
inline constexpr std::int64_t language_keyInStockWarning = 0; // quantity dialog
inline constexpr const char* lastSyncTime = ""; // every lastSyncTimeOf… key, sync
inline constexpr std::int64_t orderNoLimit = 1; // order numbering

inline constexpr const char* organizationLegalNameInExceptionReport = "org default name";
inline constexpr const char* organizationLegalNameInReceipt = "org legal name";
inline constexpr const char* organizationLegalNameInDrawer
    = "not initialized organizationLegalName";

inline constexpr const char* storeAddress = "storeAddress"; // receipt address
inline constexpr const char* thanks = "Xaridingiz uchun rahmat!"; // receipt's closing line

} // namespace zorv::PrefDefaults
