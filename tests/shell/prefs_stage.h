#pragma once

// The box "prefs" of the process-wide engine root, opened empty in a folder of the test's
// own and closed when the stage goes.

#include "store/nusk.h"
#include "support/temp_dir.h"

namespace zorv::test {

class PrefsStage {
public:
    PrefsStage() { store::Nusk().openBox<store::Value>("prefs", dir_ / "prefs"); }
    ~PrefsStage() { store::Nusk().close(); }
    PrefsStage(const PrefsStage&) = delete;
    PrefsStage& operator=(const PrefsStage&) = delete;

private:
    TempDir dir_;
};

} // namespace zorv::test
