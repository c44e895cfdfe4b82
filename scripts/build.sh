#!/usr/bin/env bash
# Installs what is missing, then configures and builds tunebrook and its tests in build/ (or in the
# directory TUNEBROOK_BUILD_DIR names). Arguments go to cmake, e.g. -DTUNEBROOK_SANITIZE=ON.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${TUNEBROOK_BUILD_DIR:-$top/build}
bash "$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" --parallel "$(nproc)"
