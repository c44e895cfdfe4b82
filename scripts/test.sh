#!/usr/bin/env bash
# Installs, builds and runs the whole test suite (unit, window, real GStreamer and Qt WebEngine,
# loopback servers, a bounded fuzzing run and the benchmarks' limits); then builds the tests again with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ (or TUNEBROOK_ASAN_BUILD) and runs
# them there, leaks included. Fails when either run fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
asan=${TUNEBROOK_ASAN_BUILD:-$top/build-asan}
status=0

bash "$top/scripts/build.sh"
ctest --test-dir "$top/build" --output-on-failure --parallel "$jobs" --timeout 600 || status=1

# The sanitizers' options for each test are set where the tests are registered (tests/CMakeLists.txt).
TUNEBROOK_BUILD_DIR=$asan bash "$top/scripts/build.sh" -DTUNEBROOK_SANITIZE=ON
ctest --test-dir "$asan" --output-on-failure --parallel "$jobs" --timeout 600 || status=1

exit "$status"
