#!/usr/bin/env bash
# Runs a libFuzzer target over one reader of outside input, for a bounded time.
#   tools/fuzz.sh TARGET SECONDS      (TARGET "all" runs every target in turn, SECONDS each)
# Targets: save_record nrbf_reader json_input level_file scene_file preferences host_answer script_line picture sound
# (the "_fuzz" suffix may be given or left out). Builds with clang in build-fuzz/ (sanitizers and coverage in every
# library; clang comes with tools/install-deps.sh test). Each target starts from its committed seed corpus in
# tests/fuzz/corpus/<target>/ and collects new inputs in build-fuzz/corpus/<target>/. An input that makes a target fail
# is written to tests/fuzz/corpus/<target>/crash-<hash> (commit it with the fix) and the script exits non-zero.
# JOBS (default: every core) sets how many compilers run at once, for a machine shared with others.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
target="${1%_fuzz}"
seconds="$2"
all=(save_record nrbf_reader json_input level_file scene_file preferences host_answer script_line picture sound)
tools/install-deps.sh test
build=build-fuzz
if [ ! -f "$build/CMakeCache.txt" ]; then
  gen=()
  command -v ninja >/dev/null && gen=(-G Ninja)
  cmake -S . -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVAULTER_FUZZ=ON >/dev/null
fi
if [ "$target" = all ]; then
  targets=("${all[@]}")
else
  case " ${all[*]} " in *" $target "*) targets=("$target") ;; *) echo "fuzz.sh: no target \"$1\" (${all[*]})" >&2; exit 2 ;; esac
fi
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${targets[@]/%/_fuzz}"
# Leaks at exit are not findings here (the targets keep one world alive across inputs); tools/sanitize.sh looks for leaks.
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
export SDL_AUDIODRIVER=dummy VAULTER_ASSET_DIR="$PWD/assets"
status=0
for t in "${targets[@]}"; do
  seeds=tests/fuzz/corpus/${t}_fuzz
  [ "$t" = nrbf_reader ] && seeds=tests/engine/nrbf/corpus
  work="$build/corpus/${t}_fuzz"
  mkdir -p "$work" "$seeds"
  echo "== ${t}_fuzz for ${seconds} s"
  if ! "$build/bin/${t}_fuzz" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$seeds/" "$work" "$seeds"; then
    echo "fuzz.sh: ${t}_fuzz found a failing input (see $seeds/crash-* or leak-*/timeout-*/oom-*)" >&2
    status=1
  fi
done
exit $status
