/*
 * Keeps one process-wide map from AppPage to a factory. set registers or replaces a factory, and
 * create calls it with the caller's arguments. Without a usable factory, create returns a
 * PlaceholderPage labelled with name(page).
 */
#include "app/page_registry.h"

#include "features/common/presentation/widgets/texts/plain_text_label.h"

#include <QLabel>
#include <QVBoxLayout>

#include <map>

namespace zorv {

namespace {

std::map<AppPage, PageRegistry::Factory>& factories()
{
    // Built on the first call, so registering works whenever it happens, even before other statics
    // are ready.
    static std::map<AppPage, PageRegistry::Factory> registered;
    return registered;
}

} // namespace

void PageRegistry::set(AppPage page, Factory factory)
{
    // An existing entry is replaced. An empty Factory is stored as it is, and isRegistered and
    // create treat it as absent.
    factories()[page] = std::move(factory);
}

void PageRegistry::set(AppPage page, std::function<QWidget*()> factory)
{
    // An empty argument-less factory removes the page's entry instead.
    if (!factory) {
        factories().erase(page);
        return;
    }
    // The page's arguments are ignored by the wrapper.
    factories()[page] = [factory = std::move(factory)](const std::any&) { return factory(); };
}

bool PageRegistry::isRegistered(AppPage page)
{
    const auto found = factories().find(page);
    // An entry holding an empty function counts as not registered.
    return found != factories().end() && found->second;
}

QWidget* PageRegistry::create(AppPage page, const std::any& args)
{
    const auto found = factories().find(page);
    if (found != factories().end() && found->second) {
        // Whatever the factory returns, null included, goes to the caller, who owns it.
        return found->second(args);
    }
    return new PlaceholderPage(name(page));
}

QString PageRegistry::name(AppPage page)
{
    // Some names differ from the enumerators: firstDownload gives "GetDataPage" and
    // openShiftKeypad gives "OpenShiftLevel".
    switch (page) {
    case AppPage::accessLevel:
        return QStringLiteral("AccessLevelPage");
    case AppPage::auth:
        return QStringLiteral("AuthPage");
    case AppPage::firstDownload:
        return QStringLiteral("GetDataPage");
    case AppPage::sell:
        return QStringLiteral("SellPage");
    case AppPage::payment:
        return QStringLiteral("PaymentPage");
    case AppPage::report:
        return QStringLiteral("ReportPage");
    case AppPage::closeShift:
        return QStringLiteral("CloseShiftPage");
    case AppPage::finance:
        return QStringLiteral("FinancePage");
    case AppPage::settingsDialog:
        return QStringLiteral("SettingsDialog");
    case AppPage::syncDialog:
        return QStringLiteral("SyncDialog");
    case AppPage::ordersDialog:
        return QStringLiteral("OrdersDialog");
    case AppPage::clientSearchDialog:
        return QStringLiteral("ClientSearchDialog");
    case AppPage::productSearchDialog:
        return QStringLiteral("ProductSearchDialog");
    case AppPage::printerSelectDialog:
        return QStringLiteral("PrinterSelectDialog");
    case AppPage::addProductToCustomCategory:
        return QStringLiteral("AddProductToCustomCategoryPage");
    case AppPage::printersSection:
        return QStringLiteral("PrintersContent");
    case AppPage::openShiftKeypad:
        return QStringLiteral("OpenShiftLevel");
    case AppPage::customCategoriesStrip:
        return QStringLiteral("CustomCategoriesPart");
    }
    // A value outside the listed enumerators gives an empty name.
    return {};
}

PlaceholderPage::PlaceholderPage(const QString& pageName, QWidget* parent)
    : QWidget(parent)
{
    // Because the object name equals the page's name, the placeholder can be found by it.
    setObjectName(pageName);
    auto* layout = new QVBoxLayout(this);
    auto* label = new PlainTextLabel(pageName);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

} // namespace zorv
