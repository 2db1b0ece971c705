#pragma once

// The fourteen boxes of the program in a data folder of the test's own, opened as start-up
// opens them; reopen() closes and opens them again on the same files, as a restart would.

#include "storage/nusk/init_nusk.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/nusk.h"
#include "support/temp_dir.h"

#include "app/async/spawn.h"
#include "shell/wait_until.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <sys/resource.h>

#include <csignal>
#include <exception>
#include <memory>
#include <stdexcept>

namespace zorv::test {

class ReceiptStage : public ::testing::Test {
protected:
    ReceiptStage() { open(); }
    ~ReceiptStage() override
    {
        allowFileGrowth();
        store::Nusk().close();
    }

    void open() { nusk::initNusk(dir_ / "data"); }
    void reopen()
    {
        store::Nusk().close();
        open();
    }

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
        if (limited_) {
            setrlimit(RLIMIT_FSIZE, &saved_);
        }
        limited_ = false;
    }

    TempDir dir_;

private:
    rlimit saved_ {};
    bool limited_ = false;
};

// Runs a task to its end on the event loop (waiting at most the bound) and passes on its
// exception. Unlike a nested wait, it also returns for a task that never suspends.
inline void runToEnd(QCoro::Task<> task, int timeoutMs = 120000)
{
    struct Outcome {
        bool done = false;
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    spawn([](QCoro::Task<> task, std::shared_ptr<Outcome> outcome) -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
            outcome->error = std::current_exception();
        }
        outcome->done = true;
    }(std::move(task), outcome));
    if (!waitUntil([&] { return outcome->done; }, timeoutMs)) {
        throw std::runtime_error("the task did not finish in time");
    }
    if (outcome->error) {
        std::rethrow_exception(outcome->error);
    }
}

// Runs a program to its end and gives its standard output; fails the test when it cannot run
// or ends with an error.
inline QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Awaits the task, then sets the flag: a test spawns it and waits for the flag.
inline QCoro::Task<> markWhenDone(QCoro::Task<> task, bool* done)
{
    co_await std::move(task);
    *done = true;
}

} // namespace zorv::test
