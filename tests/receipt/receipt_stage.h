#pragma once

// The fourteen boxes of the program in a data folder of the test's own, opened as start-up
// opens them; reopen() closes and opens them again on the same files, as a restart would.

#include "storage/nusk/init_nusk.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/nusk.h"
#include "support/temp_dir.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <sys/resource.h>

#include <csignal>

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

} // namespace zorv::test
