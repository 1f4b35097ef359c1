#!/usr/bin/env bash
# Installs the Debian packages that the build needs; does nothing when they are there.
set -euo pipefail
# poppler-utils: the tests read printed and written PDF files back with its tools.
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libopencv-dev
          libboost-dev libgtest-dev libbenchmark-dev poppler-utils fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
