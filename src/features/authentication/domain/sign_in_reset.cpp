/*
 * Clears the previous sign-in's preferences in one Pref::setAll call. The organization and store
 * ids go to -1, the models' id for no choice, and the token and the five sync times become empty
 * strings.
 */
#include "features/authentication/domain/sign_in_reset.h"

#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <string>

namespace zorv::SignInReset {

void write()
{
    const std::string none;
    Pref::setAll({
        {PrefKeys::current_organization_id, std::int64_t {-1}},
        {PrefKeys::current_store_id, std::int64_t {-1}},
        {PrefKeys::current_token_for_headers, none},
        {PrefKeys::get_last_update, none},
        {PrefKeys::lastSyncTimeOfBrands, none},
        {PrefKeys::lastSyncTimeOfCategories, none},
        {PrefKeys::lastSyncTimeOfClients, none},
        {PrefKeys::lastSyncTimeOfUsers, none},
        {PrefKeys::lastSyncTimeOfProducts, none},
    });
}

} // namespace zorv::SignInReset
