#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, only those that are missing.
#   tools/install-deps.sh play   - what building and playing needs
#   tools/install-deps.sh test   - that, plus what the tests need (mono, Xvfb, Mesa, clang)
set -euo pipefail
want=(build-essential cmake ninja-build pkg-config ccache
      libsdl2-dev libepoxy-dev libbullet-dev librecast-dev nlohmann-json3-dev
      libfreetype-dev fonts-wqy-microhei fonts-dejavu-core libstb-dev
      libcurl4-openssl-dev libzip-dev libtinygltf-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev)
if [ "${1:-play}" = test ]; then
  want+=(mono-mcs mono-runtime xvfb xauth libgl1-mesa-dri libegl-mesa0 clang)
fi
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
