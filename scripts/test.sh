#!/usr/bin/env bash
# Installs what is missing, checks the layout of the sources, starts the PDF printer
# queue, builds everything with the sanitizers and runs every test in parallel.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/check-format.sh
# Where ccache is installed, clones in other folders share its compiled objects.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
bash scripts/start-cups.sh

jobs=$(nproc)
# Batches of a few files each compile in half the time the files take one by one; a warning
# fails the build, so that the build stays clean; each test program's cases run in eight
# processes rather than one each.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZORV_SANITIZE=ON \
    -DZORV_BATCH_BUILD=ON -DZORV_WERROR=ON -DZORV_TEST_SHARDS=8
cmake --build build-test --parallel "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
cd build-test
# Many cases wait on the program's own timers and on the screens' frames more than they work:
# twice as many processes as cores keep the cores busy.
ctest --parallel "$((jobs * 2))" --output-on-failure "$@"
