#!/usr/bin/env bash
# Installs, builds and runs the whole test suite (unit, window, real GStreamer and Qt WebEngine,
# loopback servers, a bounded fuzzing run and the benchmarks' limits).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/build.sh"
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
ctest --test-dir "$top/build" --output-on-failure --parallel "$(( $(nproc) > 8 ? 8 : $(nproc) ))" --timeout 600
