#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the tests and the guest
# programs need and is not there yet. Safe to run again: it only asks apt for
# packages that dpkg does not already report as installed.
set -eu

packages=(
  build-essential cmake pkg-config
  libsdl1.2-dev libsdl-gfx1.2-dev libiniparser-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  gcc-mipsel-linux-gnu binutils-mipsel-linux-gnu
  xvfb xdotool imagemagick x11-utils libx11-dev
  zlib1g-dev xfonts-base
  clang libclang-rt-14-dev
  libxbyak-dev
  gdb-multiarch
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
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
