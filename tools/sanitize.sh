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
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/sanitize.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
# Sanitized tests run a few times slower: give each more time than the plain suite needs.
ctest --output-on-failure -j "$jobs" --timeout 1800 "$@"
