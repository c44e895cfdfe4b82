#!/usr/bin/env bash
# Builds the catalogue fuzzer with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# its own build tree and runs it for a bounded time on the seed catalogues in tests/fuzz/corpus.
# Exits non-zero when an input breaks a rule or crashes; the input is kept under artifacts/.
#   scripts/run-fuzz.sh [seconds, default 60] [extra cmake arguments...]
# TUNEBROOK_FUZZ_BUILD picks the build tree (default build-fuzz/ at the top of the source tree).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build=${TUNEBROOK_FUZZ_BUILD:-$top/build-fuzz}

cmake -S "$top/tests/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"

# The corpus grows in the build tree; the seeds in the source tree are only read.
corpus="$build/corpus"
artifacts="$build/artifacts"
mkdir -p "$corpus" "$artifacts"

# No allocation stacks: they cost more than half the run time and a crash input reproduces anyway.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
"$build/fuzz_catalogue" -max_total_time="$seconds" -timeout=10 -max_len=4096 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "$top/tests/fuzz/corpus" || status=$?
if [ "$status" -ne 0 ]; then
  echo "run-fuzz: the fuzzer failed (exit $status); inputs kept in $artifacts:" >&2
  ls -1 "$artifacts" >&2 || true
  exit "$status"
fi
echo "run-fuzz: no failure in ${seconds} s"
