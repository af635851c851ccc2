#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need.
# Idempotent: installs only what is missing and says what it installs.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config make
  libsdl2-dev zlib1g-dev libpng-dev
  console-setup-linux
  libgtest-dev libgmock-dev libbenchmark-dev
  libcsv-dev libcli11-dev libsword-dev sword-text-kjv
  xvfb xauth xdotool imagemagick
  clang clang-format clang-tidy libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev file groff-base
  hyperfine time linux-perf
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
