/*
 * Gives store tests a fixture that opens a NuskImpl root over a temporary folder, with file access
 * going through a shared FaultyFileSystem. Console lines and compaction errors are collected into
 * vectors that tests can inspect. makeRoot builds the root and registers the IdName and Printer
 * adapters. reopenRoot closes the root and builds a new one over the same folder and file system,
 * so fs and the collected lines carry over.
 */
#pragma once

#include "faulty_file_system.h"
#include "store/nusk.h"
#include "support/temp_dir.h"
#include "test_records.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zorv::store::test {

// Polls the condition until it holds or a generous bound has passed; true when it held.
inline bool waitFor(
    const std::function<bool()>& condition, std::chrono::seconds bound = std::chrono::seconds(60))
{
    // The deadline is fixed before the first check, so a condition that never holds returns false
    // once the bound passes; yield lets other threads run between checks.
    const auto giveUp = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

inline std::vector<std::uint8_t> readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, because the stream reads nothing.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeAll(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(
        reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A root over a temporary folder with the faulty file system, the console
// captured and events delivered only when runEvents() is called.
class StoreFixture : public ::testing::Test {
protected:
    StoreFixture() { makeRoot(); }
    ~StoreFixture() override
    {
        if (root) {
            // Any exception from close is swallowed, since one escaping a destructor would end the
            // program.
            try {
                root->close();
            } catch (...) { // NOLINT(bugprone-empty-catch)
            }
        }
    }

    void makeRoot()
    {
        NuskOptions options;
        options.fileSystem = fs;
        options.console = [this](const std::string& line) { console.push_back(line); };
        // Only exceptions derived from std::exception are recorded, as "box: message"; any other
        // kind escapes this handler.
        options.onCompactionError = [this](const std::string& box, std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                compactionErrors.push_back(box + ": " + ex.what());
            }
        };
        root = std::make_unique<NuskImpl>(options);
        root->registerAdapter<IdName>(std::make_shared<IdNameAdapter>());
        root->registerAdapter<Printer>(std::make_shared<PrinterAdapter>());
    }

    // Closes every box and starts a new root over the same folder.
    void reopenRoot()
    {
        root->close();
        makeRoot();
    }

    std::filesystem::path folder(const std::string& name = "box") const { return dir / name; }
    std::filesystem::path boxFile(const std::string& name = "box") const
    {
        return dir / name / (name + ".nusk");
    }

    Box<Value> openUntyped(const std::string& name = "box")
    {
        return root->openBox<Value>(name, folder(name));
    }

    std::size_t runEvents() { return root->runPendingEvents(); }

    zorv::test::TempDir dir;
    std::shared_ptr<FaultyFileSystem> fs = std::make_shared<FaultyFileSystem>();
    std::vector<std::string> console;
    std::vector<std::string> compactionErrors;
    std::unique_ptr<NuskImpl> root;
};

} // namespace zorv::store::test
