#!/usr/bin/env bash
# Installs what is missing, builds the till and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_BUILD_TESTS=OFF -DZORV_BUILD_BENCH=OFF
cmake --build build --target zorv-pos --parallel "$(nproc)"
exec ./build/zorv-pos "$@"
