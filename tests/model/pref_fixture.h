#pragma once

#include "store/nusk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace zorv {

// The untyped box "prefs" of the process-wide engine root, opened empty in a
// folder of the test's own and closed after it.
class PrefFixture : public ::testing::Test {
protected:
    PrefFixture() { open(); }
    ~PrefFixture() override { store::Nusk().close(); }

    store::Box<store::Value> open()
    {
        return store::Nusk().openBox<store::Value>("prefs", dir_ / "prefs");
    }
    store::Box<store::Value> box() { return store::Nusk().box<store::Value>("prefs"); }
    void reopen()
    {
        box().close();
        open();
    }

    test::TempDir dir_;
};

} // namespace zorv
