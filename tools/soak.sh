#!/usr/bin/env bash
# Random play through the scripted-run steps for HOURS simulated hours (clicks on whatever button is live, keys, host
# answers good and broken, clock jumps, the built-in driver), then a check that every file the game left reads and
# holds sane values (coins >= 0, stamina in range, stars 0-3). Prints the memory of every simulated hour and the peak;
# fails when a file is not sane or the memory grew more than 5 % after the first hour.
#   tools/soak.sh HOURS [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
hours="$1"
seed="${2:-1}"
tools/install-deps.sh play
tools/configure.sh >/dev/null
data="$(mktemp -d -t vaulter-soak-XXXXXX)"
echo "soak: ${hours} simulated hours, seed ${seed}, data folder ${data}"
export SDL_AUDIODRIVER=dummy
build/bin/vaulter-soak --hours "$hours" --seed "$seed" --data-dir "$data"
