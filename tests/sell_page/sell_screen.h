#pragma once

// The sell screen in the real window of one screen size and language, reached through start-up
// with a data folder of the test's own, every other page removed as the access screen does.

#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "app/navigation/app_navigator.h"
#include "app/page_registry.h"
#include "app/startup/startup.h"
#include "features/screens/presentation/feature_screens.h"
#include "features/sell/presentation/bloc/opd_bloc.h"
#include "features/sell/presentation/pages/sell_page.h"
#include "l10n/app_localizations.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/time/clock.h"

#include "key_input.h"
#include "shell/gallery.h"
#include "shell/shell_test_support.h"
#include "shell/wait_until.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace zorv::test {

class SellScreenDevice final : public DeviceInfoSource {
public:
    DeviceData read() override { return DeviceData {"TILL-01", 8, 16384, "Linux", "{0}"}; }
};

// Product i (from 1) is named "Olma " followed by i letters x: typing k letters x finds the
// products from k on.
inline ProductModel olma(int i)
{
    ProductModel p = ProductModel().getMock(i);
    p.id = i;
    p.name = "Olma " + std::string(static_cast<std::size_t>(i), 'x');
    p.barcode = "47" + std::to_string(1000 + i);
    ProductStoreModel s = p.productStore;
    s.price = 100000 + i;
    s.stock = 20;
    p.productStore = s;
    return p;
}

// The sell screen in a till's window of one screen size and language, over a catalogue of the
// products 1 to `products` in one category.
class SellScreen {
public:
    SellScreen(test::ScreenSize screen, int products, const QString& language)
    {
        registerFeatureScreens();
        window = startApplication(StartupOptions {home.path() / "data", &device});
        test::drainEvents();
        LanguageProvider::instance()->changeLanguage(
            language == QLatin1String("ru") ? LanguageProvider::russian : LanguageProvider::uzbek);
        Pref::setBool(PrefKeys::authentication_bool, true);
        Pref::setBool(PrefKeys::askForCount, false);
        Pref::setBool(PrefKeys::isNegativeSold, false);
        for (int i = 1; i <= products; ++i) {
            NuskBoxes::getProducts().put(store::Key(i), olma(i));
        }
        NuskBoxes::getCategories().put(
            store::Key(1), CategoryModel(1, "Mevalar", nullptr, products, {}));
        test::drainEvents();
        // The start-up routes to its first screen 500 ms after the first frame, replacing every
        // page: the sell screen opens after that.
        EXPECT_TRUE(test::waitUntil(
            [] {
                return AppNavigation::hasNavigator()
                    && AppNavigation::navigator().topRoute() != nullptr
                    && (AppNavigation::navigator().topRoute()->objectName()
                            == QLatin1String("AccessLevelPage")
                        || AppNavigation::navigator().topRoute()->objectName()
                            == QLatin1String("AuthPage"));
            },
            20000));
        window->setFixedSize(screen.width, screen.height);
        (void)AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::sell));
        EXPECT_TRUE(test::waitUntil(
            [&] {
                page = qobject_cast<SellPage*>(AppNavigation::navigator().topRoute());
                return page && page->hasFocus();
            },
            20000));
        if (!page) {
            throw std::runtime_error("the sell screen did not open");
        }
    }
    ~SellScreen()
    {
        window.reset();
        test::drainEvents();
        // The barcode buffer's waits and a quantity dialog's stock hint run out on the clock
        // before the next screen starts.
        bool runOut = false;
        Clock::current().schedule(
            OpdBloc::kHintDuration + std::chrono::milliseconds(100), [&] { runOut = true; });
        EXPECT_TRUE(test::waitUntil([&] { return runOut; }, 20000));
        setCurrentLocalizations(nullptr);
    }
    SellScreen(const SellScreen&) = delete;
    SellScreen& operator=(const SellScreen&) = delete;

    QWidget* keys() const { return test::focusTarget(page); }

    test::TempDir home;
    SellScreenDevice device;
    std::unique_ptr<MainWindow> window;
    SellPage* page = nullptr;
};

} // namespace zorv::test
