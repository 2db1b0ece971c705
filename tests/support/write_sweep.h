#pragma once

// Every write of a flow failed in turn. A flow runs once to count the writes it makes to the box
// files (each put, putAll, delete, clear and preference set ends in one write or truncation of
// a box file), then again for each write k with that write failed, once as a full disk and
// once as an I/O error. The flow builds its fresh data folder the same way each run and says
// when its own writes begin, so that write k is the same write in every run:
//
//   WriteSweep sweep;
//   const int n = sweep.count([&](WriteSweep::Run& run) {
//       Stage stage;                 // a fresh folder, prepared identically every time
//       run.begin();                 // the flow's own writes count from here
//       pressNext(stage);
//       run.end();                   // and end here (a restart's writes are not the flow's)
//   });
//   for (const WriteSweep::Fault& fault : sweep.faults(n)) {
//       SCOPED_TRACE(fault.name());
//       sweep.failAt(fault, [&](WriteSweep::Run& run) {
//           Stage stage;
//           run.begin();
//           pressNext(stage);
//           ASSERT_TRUE(run.fired());
//           EXPECT_TRUE(screenSettled(stage.window(), run.error(), finished(stage)));
//           stage.restart();          // the same folder, as the failed run left it
//           ...                       // what must hold after a restart
//           pressNext(stage);         // the retry: nothing fails any more
//           EXPECT_TRUE(finished(stage));
//       });
//   }
//
// A fault is of one of two kinds. A passing one fails the k-th write alone (the disk is mended
// at once after it). A lasting one is a disk that fills, or a device that breaks, at the k-th
// write: from there on every write to any file is refused (a full disk still lets a file be cut
// shorter), also after the flow's end(), until
// the test frees the disk (`run.freeDisk()`; a SweepTill frees it between the stop and the start
// of its restart, as a shop frees space and then starts the till again). The boxes opened while
// a run lives use the sweep's files, also after a restart. A flow of more writes than a sample
// holds fails a fixed sample in CI (always the first and the last write, the rest evenly spread;
// a lasting fault's sample is half as large); ZORV_SWEEP_ALL=1 fails every one,
// ZORV_SWEEP_WRITE=k only the k-th. `faults(n)` gives the passing faults, `lastingFaults(n)` the
// lasting ones and `allFaults(n)` both.

#include "app/navigation/app_navigation.h"
#include "app/navigation/app_navigator.h"
#include "features/common/presentation/widgets/buttons/activity_indicator.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/payment/data/models/order_model.h"
#include "features/sell/data/models/product_model.h"
#include "features/sell/data/models/sell_state_nusk_model.h"
#include "features/sell/domain/saved_sell_state.h"
#include "l10n/storage_error_text.h"
#include "storage/nusk/basket_stock.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/binary/format.h"
#include "store/faulty_file_system.h"
#include "store/nusk.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace zorv::test {

class WriteSweep {
public:
    // The two ways a write fails.
    static constexpr std::errc kErrors[] = {std::errc::no_space_on_device, std::errc::io_error};

    struct Fault {
        int write = 0; // from 1
        std::errc error = std::errc::io_error;
        // Every write from this one on is refused until the disk is freed.
        bool lasting = false;
        std::string name() const
        {
            if (lasting) {
                return "every write from " + std::to_string(write)
                    + (error == std::errc::no_space_on_device ? " on (disk full)"
                                                              : " on (I/O error that stays)");
            }
            return "write " + std::to_string(write)
                + (error == std::errc::no_space_on_device ? " (disk full)" : " (I/O error)");
        }
    };

    // One run of the flow: the counting of its writes and, when armed, the failure.
    class Run {
    public:
        // The writes counted so far are the preparation's: the flow's own start here.
        void begin()
        {
            std::lock_guard lock(mutex_);
            counting_ = true;
            writes_ = 0;
            written_.clear();
        }
        // The flow's own writes end here (what follows, such as a restart, is not counted).
        void end()
        {
            std::lock_guard lock(mutex_);
            counting_ = false;
        }
        // Writes made since begin().
        int writes() const
        {
            std::lock_guard lock(mutex_);
            return writes_;
        }
        // Each of them as "write prefs.nusk", in order (for a test's own trace).
        std::vector<std::string> written() const
        {
            std::lock_guard lock(mutex_);
            return written_;
        }
        bool fired() const
        {
            std::lock_guard lock(mutex_);
            return fired_;
        }
        // The failure as the store reported it to the program (a std::system_error).
        const std::system_error& error() const { return error_; }
        // No write fails from here on; the count goes on. For a lasting fault: the disk is freed.
        void mend()
        {
            std::lock_guard lock(mutex_);
            failAt_ = 0;
            full_ = false;
        }
        // A lasting fault's disk is freed; a passing fault not yet due stays armed.
        void freeDisk()
        {
            std::lock_guard lock(mutex_);
            full_ = false;
        }
        // Whether a lasting fault refuses every write now.
        bool diskFull() const
        {
            std::lock_guard lock(mutex_);
            return full_;
        }
        // Writes refused after the first one (a lasting fault's), counted or not.
        int refusedAfter() const
        {
            std::lock_guard lock(mutex_);
            return refusedAfter_;
        }
        bool lasting() const { return lasting_; }
        // The run alive now, if any (a till's restart frees its disk).
        static Run* current() { return current_; }
        const std::shared_ptr<store::test::FaultyFileSystem>& files() const { return files_; }

    private:
        friend class WriteSweep;

        Run(int failAt, std::errc error, bool lasting = false)
            : failAt_(failAt)
            , lasting_(lasting)
            , error_(std::make_error_code(error), "injected write")
        {
            files_->failWith = error;
            files_->onCall = [this](const std::string& call) { observe(call); };
            store::Nusk().setFileSystem(files_);
            current_ = this;
        }
        ~Run()
        {
            current_ = nullptr;
            files_->onCall = {};
            store::Nusk().setFileSystem({});
        }

        // A write or a truncation of a box file (never the compaction's side files, which a
        // worker writes at its own pace) is one write of the flow.
        // A full disk refuses every write of every file, the compaction's too, until freed.
        void observe(const std::string& call)
        {
            const bool truncate = call.rfind("truncate ", 0) == 0;
            const bool write = call.rfind("write ", 0) == 0 || truncate;
            const std::string suffix = store::format::kBoxFileExtension;
            const bool boxFile = call.size() > suffix.size()
                && call.compare(call.size() - suffix.size(), suffix.size(), suffix) == 0;
            if (!write) {
                return;
            }
            std::lock_guard lock(mutex_);
            // A full disk still lets a file shrink; a device that fails refuses that too.
            const bool shrinkOnFullDisk
                = truncate && error_.code() == std::errc::no_space_on_device;
            if (full_ && !shrinkOnFullDisk) {
                ++refusedAfter_;
                throw error_;
            }
            if (!boxFile || !counting_) {
                return;
            }
            ++writes_;
            written_.push_back(call);
            if (writes_ == failAt_) {
                fired_ = true;
                failAt_ = 0;
                full_ = lasting_;
                throw error_;
            }
        }

        static inline Run* current_ = nullptr;

        mutable std::mutex mutex_;
        bool counting_ = false;
        int writes_ = 0;
        std::vector<std::string> written_;
        int failAt_ = 0;
        bool lasting_ = false;
        bool full_ = false;
        int refusedAfter_ = 0;
        bool fired_ = false;
        std::system_error error_;
        std::shared_ptr<store::test::FaultyFileSystem> files_
            = std::make_shared<store::test::FaultyFileSystem>();
    };

    using Flow = std::function<void(Run&)>;

    // How many writes the flow makes after its begin(), with nothing failed.
    int count(const Flow& flow)
    {
        Run run(0, std::errc::io_error);
        flow(run);
        written_ = run.written();
        return run.writes();
    }
    // The writes of the counting run, in order.
    const std::vector<std::string>& written() const { return written_; }

    // Runs the flow with the fault's write failed (and, for a lasting fault, every one after it
    // until the disk is freed).
    void failAt(const Fault& fault, const Flow& flow)
    {
        Run run(fault.write, fault.error, fault.lasting);
        flow(run);
    }

    // "sale: 3 writes: prefs.nusk, products.nusk, sell_state.nusk" for a test's output.
    std::string describe(const std::string& flow) const
    {
        std::string text = flow + ": " + std::to_string(written_.size()) + " writes";
        for (std::size_t i = 0; i < written_.size(); ++i) {
            text += (i == 0 ? ": " : ", ") + written_[i].substr(written_[i].find(' ') + 1);
        }
        return text;
    }

    // The writes to fail for a flow of n writes, each with both errors: every one under
    // ZORV_SWEEP_ALL=1 or when n is at most `sample`, else the first, the last and the rest
    // evenly spread between them.
    static std::vector<Fault> faults(int n, int sample = 12)
    {
        std::vector<Fault> out;
        for (int k : writesToFail(n, sample)) {
            for (std::errc error : kErrors) {
                out.push_back({k, error});
            }
        }
        return out;
    }
    // Every write from the k-th on refused, each k of the sample, as a full disk and as an I/O
    // error that stays.
    static std::vector<Fault> lastingFaults(int n, int sample = 6)
    {
        std::vector<Fault> out;
        for (int k : writesToFail(n, sample)) {
            for (std::errc error : kErrors) {
                out.push_back({k, error, true});
            }
        }
        return out;
    }
    // Both kinds, the passing faults first.
    static std::vector<Fault> allFaults(int n, int sample = 12)
    {
        std::vector<Fault> out = faults(n, sample);
        for (const Fault& fault : lastingFaults(n, sample / 2)) {
            out.push_back(fault);
        }
        return out;
    }
    static std::vector<int> writesToFail(int n, int sample = 12)
    {
        std::set<int> chosen;
        if (const char* only = std::getenv("ZORV_SWEEP_WRITE")) {
            // One write alone, to look into what a failure of it does.
            const int k = std::atoi(only);
            return k >= 1 && k <= n ? std::vector<int> {k} : std::vector<int> {};
        }
        const char* all = std::getenv("ZORV_SWEEP_ALL");
        if (n <= sample || (all != nullptr && std::string(all) == "1")) {
            for (int k = 1; k <= n; ++k) {
                chosen.insert(k);
            }
        } else if (n > 0) {
            chosen.insert(1);
            chosen.insert(n);
            for (int i = 1; i + 1 < sample; ++i) {
                chosen.insert(
                    1 + static_cast<int>(static_cast<std::int64_t>(n - 1) * i / (sample - 1)));
            }
        }
        return {chosen.begin(), chosen.end()};
    }

private:
    std::vector<std::string> written_;
};

// What the screens show --------------------------------------------------------------------

inline bool sweepShown(const QWidget* w)
{
    return w != nullptr && w->isVisible() && !w->visibleRegion().isEmpty();
}

// Every text shown in the application's windows: labels, texts, buttons, fields, and the names
// and descriptions told to a screen reader.
inline QStringList shownTexts()
{
    QStringList texts;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) {
            continue;
        }
        QList<QWidget*> all = top->findChildren<QWidget*>();
        all.prepend(top);
        for (QWidget* w : all) {
            if (!sweepShown(w)) {
                continue;
            }
            if (auto* t = qobject_cast<AppBaseText*>(w)) {
                texts << t->text();
            } else if (auto* l = qobject_cast<QLabel*>(w)) {
                texts << l->text();
            } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                texts << b->text();
            } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
                texts << e->text();
            }
            if (!w->accessibleName().isEmpty()) {
                texts << w->accessibleName();
            }
            if (!w->accessibleDescription().isEmpty()) {
                texts << w->accessibleDescription();
            }
        }
    }
    return texts;
}

// Whether a shown text holds the cause of the failure in the screen's language.
inline bool causeShown(const std::exception& error)
{
    const QString cause = storageErrorText(error);
    for (const QString& text : shownTexts()) {
        if (text.contains(cause)) {
            return true;
        }
    }
    return false;
}

// What keeps a screen busy: a spinner in sight, or a page or dialog that takes no input.
inline QStringList busyWidgets(QWidget* window)
{
    QStringList busy;
    for (auto* spinner : window->findChildren<ActivityIndicator*>()) {
        if (sweepShown(spinner)) {
            QWidget* named = spinner->parentWidget();
            while (named->parentWidget() && named->objectName().isEmpty()) {
                named = named->parentWidget();
            }
            busy << QStringLiteral("a spinner in ") + named->objectName();
        }
    }
    if (AppNavigation::hasNavigator()) {
        for (QWidget* route : AppNavigation::navigator().routeWidgets()) {
            if (sweepShown(route) && !route->isEnabled()) {
                busy << QStringLiteral("a disabled ") + route->objectName();
            }
        }
    }
    return busy;
}

// Once the events have run out: not busy, a way back (as the flow judges it), and the cause
// told unless the flow truly finished.
inline ::testing::AssertionResult screenSettled(
    QWidget* window, const std::exception& error, bool finished, bool wayBack = true)
{
    QCoreApplication::processEvents();
    const QStringList busy = busyWidgets(window);
    if (!busy.isEmpty()) {
        return ::testing::AssertionFailure()
            << "the screen stays busy: " << busy.join(", ").toStdString();
    }
    if (!wayBack) {
        return ::testing::AssertionFailure() << "no way back";
    }
    if (!finished && !causeShown(error)) {
        return ::testing::AssertionFailure()
            << "the flow stopped short and the cashier never read \""
            << storageErrorText(error).toStdString()
            << "\"; shown: " << shownTexts().join(" | ").left(2000).toStdString();
    }
    return ::testing::AssertionSuccess();
}

// What is stored ---------------------------------------------------------------------------

// Per product id: the stock as the next start leaves it (the stock taken for baskets never
// stored goes back), plus the units sold (a refund gives them back), plus the units held in
// the saved baskets as a restart restores them (a tab whose sale is stored is not restored).
// No flow changes it.
inline std::map<std::int64_t, double> unitLedger()
{
    std::map<std::int64_t, double> units;
    for (const ProductModel& product : NuskBoxes::getProducts().values()) {
        units[product.id] += BasketStock::atStart(product.id, product.productStore.stock);
    }
    for (const OrderModel& order : NuskBoxes::getOrders().values()) {
        const double sign = order.type.value == "refund" ? -1.0 : 1.0;
        for (const OrderItemModel& item : order.items) {
            units[item.productId] += sign * item.quantity.toDouble();
        }
    }
    if (const std::optional<SellState> saved = SavedSellState::restored()) {
        std::set<std::int64_t> tabs;
        for (const TabModel& tab : saved->tabs) {
            tabs.insert(tab.id);
            for (const auto& [productId, quantity] : tab.basket) {
                units[productId] += quantity.toDouble();
            }
        }
        if (!tabs.contains(saved->currentTab.id)) {
            for (const auto& [productId, quantity] : saved->currentTab.basket) {
                units[productId] += quantity.toDouble();
            }
        }
    }
    return units;
}

// Receipt numbers held by more than one stored order.
inline std::vector<std::string> repeatedReceiptNumbers()
{
    std::map<std::string, int> seen;
    for (const OrderModel& order : NuskBoxes::getOrders().values()) {
        if (!order.externalId.empty()) {
            ++seen[order.externalId];
        }
    }
    std::vector<std::string> repeated;
    for (const auto& [number, times] : seen) {
        if (times > 1) {
            repeated.push_back(number);
        }
    }
    return repeated;
}

// The receipt numbers of the stored orders, in key order.
inline std::vector<std::string> storedReceiptNumbers()
{
    std::vector<std::string> numbers;
    for (const OrderModel& order : NuskBoxes::getOrders().values()) {
        numbers.push_back(order.externalId);
    }
    return numbers;
}

// Whether the receipt numbers ("ZV-" and digits) are each given once and, sorted, follow one
// another with no number skipped.
inline ::testing::AssertionResult uniqueAndContiguous(const std::vector<std::string>& numbers)
{
    std::vector<long long> values;
    for (const std::string& number : numbers) {
        const std::string digits = number.rfind("ZV-", 0) == 0 ? number.substr(3) : std::string();
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) {
                return c >= '0' && c <= '9';
            })) {
            return ::testing::AssertionFailure() << "\"" << number << "\" is no receipt number";
        }
        values.push_back(std::stoll(digits));
    }
    std::sort(values.begin(), values.end());
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (values[i] == values[i - 1]) {
            return ::testing::AssertionFailure() << "number " << values[i] << " given twice";
        }
        if (values[i] != values[i - 1] + 1) {
            return ::testing::AssertionFailure()
                << "numbers " << values[i - 1] + 1 << " to " << values[i] - 1 << " skipped";
        }
    }
    return ::testing::AssertionSuccess();
}

// How many stored orders carry the receipt number.
inline int storedTimes(const std::string& receiptNumber)
{
    int times = 0;
    for (const OrderModel& order : NuskBoxes::getOrders().values()) {
        times += order.externalId == receiptNumber ? 1 : 0;
    }
    return times;
}

} // namespace zorv::test
