#!/usr/bin/env bash
# Builds the save-file reader's libFuzzer target with clang and runs it for a bounded time.
#   tools/fuzz-nrbf.sh [SECONDS]      (default 60)
# New interesting inputs collect in build-fuzz/nrbf-corpus/. An input that makes the target fail is written to
# tests/engine/nrbf/corpus/ as crash-<hash>: commit it with the fix, and engine_nrbf_tests replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build=build-fuzz
if [ ! -f "$build/CMakeCache.txt" ]; then
  gen=()
  command -v ninja >/dev/null && gen=(-G Ninja)
  cmake -S . -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVAULTER_FUZZ=ON
fi
cmake --build "$build" --target nrbf_reader_fuzz -j "$(nproc)"
mkdir -p "$build/nrbf-corpus"
"$build/bin/nrbf_reader_fuzz" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix=tests/engine/nrbf/corpus/ "$build/nrbf-corpus" tests/engine/nrbf/corpus
