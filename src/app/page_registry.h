#pragma once

#include <QString>
#include <QWidget>

#include <any>
#include <functional>
#include <stdexcept>

namespace zorv {

// The screens that one feature opens and another builds, and the parts of a screen that one
// feature owns and another's screen embeds. Each feature registers the factories of its own
// screens at start (registerFeatureScreens); a caller asks the registry by page and hands over
// the page's arguments, so features never include each other's screens. Until a screen is
// registered, the registry gives a placeholder page that only shows its name.
enum class AppPage {
    accessLevel, // AccessLevelPage: the access screen (no arguments)
    auth, // AuthPage: the sign-in page (no arguments)
    firstDownload, // GetDataPage: the first download after the cash-box choice (no arguments)
    sell, // SellPage (no arguments)
    payment, // PaymentPage (PaymentPageArgs); pops true once the sale is stored
    report, // ReportPage (ReportType)
    closeShift, // CloseShiftPage (no arguments)
    finance, // FinancePage (no arguments)
    settingsDialog, // SettingsDialog (no arguments)
    syncDialog, // SyncDialog (SyncType); pops nothing when the sync finished
    ordersDialog, // OrdersDialog (no arguments); pops the OrderModel to reopen, or nothing
    clientSearchDialog, // ClientSearchDialog (ClientSearchArgs)
    productSearchDialog, // ProductSearchDialog (SearchTypeEnum); pops a ProductModel, or nothing
    printerSelectDialog, // PrinterSelectDialog: adds a system printer (no arguments)
    // AddProductToCustomCategoryPage (CustomCategoryModel); pops the CustomCategoryModel to show
    addProductToCustomCategory,
    // Parts embedded in another feature's screen:
    printersSection, // PrintersContent: the settings' printers (PrintersSectionArgs)
    openShiftKeypad, // OpenShiftLevel: the access screen's starting cash (OpenShiftKeypadArgs)
    customCategoriesStrip, // CustomCategoriesPart: the sell screen's local catalogues
                           // (CustomCategoriesStripArgs)
};

class PageRegistry {
public:
    // Makes the page from the arguments the caller handed over (empty when the page takes none).
    using Factory = std::function<QWidget*(const std::any& args)>;

    static void set(AppPage page, Factory factory);
    // Takes a factory of a page without arguments.
    static void set(AppPage page, std::function<QWidget*()> factory);
    // Whether a real screen is registered for the page.
    static bool isRegistered(AppPage page);
    // A new page, owned by the caller (the navigator, once pushed).
    static QWidget* create(AppPage page, const std::any& args = {});
    // The name of the page's screen: "AccessLevelPage", "AuthPage", "SellPage", ...
    static QString name(AppPage page);

    // What a factory was handed, as the kind of arguments its page takes. Another kind is the
    // caller's mistake: it throws std::invalid_argument naming the page.
    template <class T> static const T& argumentsOf(AppPage page, const std::any& args)
    {
        if (const T* value = std::any_cast<T>(&args)) {
            return *value;
        }
        throw std::invalid_argument(
            name(page).toStdString() + " is made with arguments of another kind");
    }
};

// A page that only shows its name: what the registry gives for a page not registered yet.
// Its object name is the page's name.
class PlaceholderPage : public QWidget {
    Q_OBJECT

public:
    explicit PlaceholderPage(const QString& pageName, QWidget* parent = nullptr);
};

} // namespace zorv
