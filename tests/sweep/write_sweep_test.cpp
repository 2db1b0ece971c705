// The sweep's own faults: a passing one refuses one write, a lasting one refuses every write
// from its own on, counted or not, until the disk is freed.
#include "support/temp_dir.h"
#include "support/write_sweep.h"

#include <gtest/gtest.h>

namespace zorv::test {
namespace {

// Puts into a probe box and tells which of the puts were refused.
std::vector<bool> refusedPuts(WriteSweep::Run& run, const TempDir& dir, int puts, int counted)
{
    // A fresh box in the test's own temporary folder, so each case starts with no files from an
    // earlier case; every put below is one write the sweep counts.
    auto box = store::Nusk().openBox<store::Value>("probe", dir / "probe");
    std::vector<bool> refused;
    run.begin();
    for (int i = 0; i < puts; ++i) {
        // With puts 5 and counted 3, end() comes just before the fourth put, so the fourth and
        // fifth puts fall outside the counted run, and a lasting fault must still refuse them.
        if (i == counted) {
            run.end();
        }
        // A refused write shows up as an exception from put. Any std::exception counts as refused,
        // and the loop goes on, so the vector always holds one entry per put.
        try {
            box.put(i, "value");
            refused.push_back(false);
        } catch (const std::exception&) {
            refused.push_back(true);
        }
    }
    store::Nusk().closeBox("probe");
    return refused;
}

TEST(WriteSweepFaults, APassingFaultRefusesOneWriteAndALastingOneEveryLaterOneUntilFreed)
{
    struct Case {
        WriteSweep::Fault fault;
        std::vector<bool> refused; // five puts, the last two after the flow's end()
    };
    // Each fault is {write, error, lasting}, with writes counted from 1. For example, write 2
    // passing refuses only the second put, while write 2 lasting refuses the second through the
    // fifth.
    const Case cases[] = {
        {{2, std::errc::no_space_on_device, false}, {false, true, false, false, false}},
        {{2, std::errc::no_space_on_device, true}, {false, true, true, true, true}},
        {{3, std::errc::io_error, true}, {false, false, true, true, true}},
        {{1, std::errc::io_error, false}, {true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault.name());
        WriteSweep sweep;
        sweep.failAt(c.fault, [&](WriteSweep::Run& run) {
            TempDir dir;
            EXPECT_EQ(refusedPuts(run, dir, 5, 3), c.refused);
            EXPECT_EQ(run.diskFull(), c.fault.lasting);
            if (c.fault.lasting) {
                EXPECT_GE(run.refusedAfter(), 1);
                // After freeDisk the same box must take a put again. This shows that freeing the
                // disk, not the end of the run, lifts a lasting fault.
                run.freeDisk();
                auto box = store::Nusk().openBox<store::Value>("probe", dir / "probe");
                EXPECT_NO_THROW(box.put(9, "after"));
                store::Nusk().closeBox("probe");
            }
        });
    }
}

TEST(WriteSweepFaults, ALastingSampleKeepsTheFirstAndTheLastWriteAndBothErrors)
{
    // Either variable widens the sweep beyond the sample, so the counts asserted below hold only
    // without them.
    if (std::getenv("ZORV_SWEEP_ALL") != nullptr || std::getenv("ZORV_SWEEP_WRITE") != nullptr) {
        GTEST_SKIP() << "the sample is set aside by ZORV_SWEEP_ALL or ZORV_SWEEP_WRITE";
    }
    const std::vector<WriteSweep::Fault> all = WriteSweep::allFaults(40);
    int passing = 0;
    std::set<int> lasting;
    for (const WriteSweep::Fault& fault : all) {
        if (fault.lasting) {
            lasting.insert(fault.write);
        } else {
            ++passing;
        }
    }
    // For 40 writes: 24 passing faults. The lasting ones fall on 6 distinct writes, including the
    // first and the last, and there are 12 of them, so each sampled write is tried twice.
    EXPECT_EQ(passing, 12 * 2);
    EXPECT_EQ(lasting.size(), 6U);
    EXPECT_TRUE(lasting.contains(1));
    EXPECT_TRUE(lasting.contains(40));
    EXPECT_EQ(
        std::count_if(all.begin(), all.end(), [](const WriteSweep::Fault& f) { return f.lasting; }),
        6 * 2);
}

} // namespace
} // namespace zorv::test
