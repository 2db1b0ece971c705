/*
 * Gathers the screen registrations of fourteen features into the one call
 * registerFeatureScreens(), which runs each feature's own registration function in turn. It keeps
 * no state and decides nothing itself; what each screen is and how it is routed lives in that
 * feature's screens file.
 */
#include "features/screens/presentation/feature_screens.h"

#include "features/access_level/presentation/access_screens.h"
#include "features/authentication/presentation/authentication_screens.h"
#include "features/client/presentation/client_screens.h"
#include "features/custom_category/presentation/custom_category_screens.h"
#include "features/finance/presentation/finance_page.h"
#include "features/orders/presentation/orders_dialog.h"
#include "features/payment/presentation/payment_screens.h"
#include "features/printing/presentation/printing_screens.h"
#include "features/product_search/presentation/product_search_dialog.h"
#include "features/report/presentation/report_screens.h"
#include "features/sell/presentation/sell_screens.h"
#include "features/settings/presentation/settings_dialog.h"
#include "features/shift/presentation/shift_screens.h"
#include "features/sync/presentation/sync_screens.h"

namespace zorv {

// Checks no result and catches nothing, so an exception thrown by one feature's call stops every
// call after it.
void registerFeatureScreens()
{
    // One line per feature that owns a screen of the registry, in the order of the sale's road.
    registerAuthenticationScreens();
    registerAccessScreens();
    registerShiftScreens();
    registerReportScreens();
    registerSellScreens();
    registerCustomCategoryScreens();
    registerProductSearchScreens();
    registerPaymentScreens();
    registerClientScreens();
    registerOrdersScreens();
    registerSettingsScreens();
    registerPrintingScreens();
    registerFinanceScreens();
    registerSyncScreens();
}

} // namespace zorv
