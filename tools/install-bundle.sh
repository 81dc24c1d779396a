#!/usr/bin/env bash
# Copies the bundles the build made (build/bundles/*.zip) into the game's data folder, where the desktop host
# names them to the game: $XDG_DATA_HOME/vaulter/bundles/ (~/.local/share/vaulter/bundles/), or DIR/bundles/ with
# --data-dir DIR. A bundle already there with the same content is left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
data="${XDG_DATA_HOME:-$HOME/.local/share}/vaulter"
if [ "${1:-}" = "--data-dir" ] && [ -n "${2:-}" ]; then data="$2"; fi
shopt -s nullglob
bundles=(build/bundles/*.zip)
if [ ${#bundles[@]} -eq 0 ]; then
  echo "install-bundle: no bundles in build/bundles (build first: tools/configure.sh)" >&2
  exit 1
fi
mkdir -p "$data/bundles"
for b in "${bundles[@]}"; do
  target="$data/bundles/$(basename "$b")"
  if [ -f "$target" ] && cmp -s "$b" "$target"; then continue; fi
  cp "$b" "$target.part" && mv "$target.part" "$target"
  echo "install-bundle: $(basename "$b") -> $data/bundles/"
done
