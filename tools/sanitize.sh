#!/usr/bin/env bash
# Builds everything under AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/ (clang) and runs the whole
# test suite there. Any memory error, undefined behaviour or leak fails the run; leaks inside system libraries that
# the game cannot free are listed, each by name, in tools/sanitize.supp.
#   tools/sanitize.sh [ctest arguments...]
# JOBS (default: every core) sets how many compilers and tests run at once, for a machine shared with others.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh test
build=build-sanitize
if [ ! -f "$build/CMakeCache.txt" ]; then
  gen=()
  command -v ninja >/dev/null && gen=(-G Ninja)
  cmake -S . -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVAULTER_SANITIZE=ON >/dev/null
fi
jobs="${JOBS:-$(nproc)}"
cmake --build "$build" -j "$jobs"
export SDL_AUDIODRIVER=dummy
# Every report also lands in a file of its own, so a finding in a child process whose status a test does not look at
# (a game the test starts, a helper) still fails the run.
reports="$PWD/$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:log_path=$reports/asan"
export LSAN_OPTIONS="suppressions=$PWD/tools/sanitize.supp:print_suppressions=0"
# Mesa's software driver (llvmpipe, swrast_dri.so) is unloaded when a GL display closes; what it keeps for the life of
# the process then has no library name the suppressions could match. Loaded from the start it stays to the end and
# holds its own memory, so the window tests report only what is the game's.
swrast=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
[ -n "$swrast" ] && export LD_PRELOAD="$swrast${LD_PRELOAD:+:$LD_PRELOAD}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"
cd "$build"
# Sanitized tests run a few times slower: give each more time than the plain suite needs.
status=0
ctest --output-on-failure -j "$jobs" --timeout 1800 "$@" || status=$?
shopt -s nullglob
found=("$reports"/*)
if [ ${#found[@]} -gt 0 ]; then
  echo "sanitize.sh: ${#found[@]} sanitizer report(s) in $reports:" >&2
  for f in "${found[@]}"; do
    echo "--- $f" >&2
    head -n 40 "$f" >&2
  done
  status=1
fi
[ "$status" -eq 0 ] && echo "sanitize.sh: every test passed with no sanitizer report"
exit "$status"
