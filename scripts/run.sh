#!/usr/bin/env bash
# Installs what is missing, builds the till and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
# Where ccache is installed, clones in other folders share its compiled objects.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_BUILD_TESTS=OFF -DZORV_BUILD_BENCH=OFF
cmake --build build --target zorv-pos --parallel "$(nproc)"
exec ./build/zorv-pos "$@"
