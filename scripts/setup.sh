#!/usr/bin/env bash
# Installs what Wagonwise needs on Debian 12, skipping what is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git python3
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  espeak-ng festival festvox-us-slt-hts sox
  libvorbis-dev vorbis-tools
  fonts-sil-andika fonts-noto-color-emoji xvfb xauth strace clang-format
  python3-fonttools python3-booleanoperations
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
