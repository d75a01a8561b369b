#!/usr/bin/env bash
# Installs QEMU's user-mode emulators (Debian's qemu-user), the peer of
# bench_qemu. Not a build dependency: only this benchmark needs it.
set -eu
if command -v qemu-mipsel > /dev/null; then exit 0; fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends qemu-user
