#pragma once

// The boxes that the records' own operations write ("products",
// "local_categories", "payment_types" and "prefs") on the process-wide engine
// root, opened empty in a folder of the test's own and closed after it; and
// a way to make the next box file writes fail.
#include "features/common/data/models/reference_adapters.h"
#include "features/custom_category/data/models/custom_category_adapter.h"
#include "features/payment/data/models/payment_type_adapters.h"
#include "features/sell/data/models/product_adapters.h"
#include "storage/nusk/box_names.h"
#include "storage/nusk/init_nusk.h"
#include "storage/nusk/type_ids.h"
#include "store/nusk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <memory>
#include <string>

namespace zorv::test {

class StoredBoxesFixture : public ::testing::Test {
protected:
    StoredBoxesFixture()
    {
        nusk::nuskRegisterAdapters(store::Nusk());
        auto& root = store::Nusk();
        root.openBox<store::Value>("prefs", dir_ / "prefs");
        root.openBox<ProductModel>(name(nusk::BoxNames::products), dir_ / "products");
        root.openBox<CustomCategoryModel>(
            name(nusk::BoxNames::localCategories), dir_ / "local_category");
        root.openBox<PaymentTypeModel>(name(nusk::BoxNames::paymentTypes), dir_ / "payment_types");
    }
    ~StoredBoxesFixture() override
    {
        allowFileGrowth();
        store::Nusk().close();
    }

    static std::string name(std::string_view box) { return std::string(box); }
    store::Box<ProductModel> products()
    {
        return store::Nusk().box<ProductModel>(name(nusk::BoxNames::products));
    }
    store::Box<CustomCategoryModel> customCategories()
    {
        return store::Nusk().box<CustomCategoryModel>(name(nusk::BoxNames::localCategories));
    }
    store::Box<PaymentTypeModel> paymentTypes()
    {
        return store::Nusk().box<PaymentTypeModel>(name(nusk::BoxNames::paymentTypes));
    }
    store::Box<store::Value> prefs() { return store::Nusk().box<store::Value>("prefs"); }

    // From now on no file of this process may grow: every box write fails.
    void failFileWrites()
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
        limited_ = true;
    }
    void allowFileGrowth()
    {
        if (limited_)
            setrlimit(RLIMIT_FSIZE, &saved_);
        limited_ = false;
    }

    TempDir dir_;

private:
    rlimit saved_ {};
    bool limited_ = false;
};

} // namespace zorv::test
