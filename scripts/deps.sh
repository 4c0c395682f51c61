#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed.
# As root it installs what is missing; otherwise it prints one command line that installs
# all of it (package lists refreshed first; through sudo where sudo is installed, else
# through su with the root password) and stops, so nothing is found missing half-way.
#   scripts/deps.sh        the desktop and headless build and its tests
#   scripts/deps.sh web    also the web build and its browser test (emscripten, Chromium, npm)
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev libbullet-dev
  libsqlite3-dev libcurl4-openssl-dev libglm-dev nlohmann-json3-dev libstb-dev
  libopenal-dev libglfw3-dev libegl-dev libgles-dev libgl1-mesa-dri
  fonts-dejavu-core xvfb xauth
  clang libclang-rt-14-dev ccache
)
if [ "${1:-}" = "web" ]; then
  PACKAGES+=(emscripten node-acorn nodejs chromium python3 fonttools)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# npm comes with some nodejs builds (NodeSource's, which conflict with Debian's npm package).
if [ "${1:-}" = "web" ] && ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
else
  install="apt-get update && apt-get install -y ${missing[*]}"
  if command -v sudo >/dev/null 2>&1; then
    line="sudo sh -c '$install'"
  else
    # A Debian installed with a root password has no sudo: su asks for that password.
    line="su -c '$install'"
  fi
  echo "These Debian packages are missing. Install them with:" >&2
  echo "  $line" >&2
  exit 1
fi
