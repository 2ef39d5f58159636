#!/usr/bin/env bash
# Installs what Wagonwise needs on Debian 12, skipping what is already there. With --web, also what
# the browser build and its tests need: emscripten (with acorn for its optimiser), Debian's chromium,
# and a deb-src entry so that the libraries can be built from Debian's own source packages.
set -euo pipefail
web=false
[ "${1:-}" = "--web" ] && web=true
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

packages=(
  build-essential cmake pkg-config git python3
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  espeak-ng festival festvox-us-slt-hts sox
  libvorbis-dev vorbis-tools
  fonts-sil-andika python3-fonttools python3-booleanoperations fonts-noto-color-emoji xvfb xauth strace clang-format
  desktop-file-utils
)
if $web; then
  packages+=(emscripten node-acorn nodejs chromium dpkg-dev)
  # npm fetches the browser tests' driver; some Node.js builds bring their own npm.
  command -v npm >/dev/null || packages+=(npm)
  sources=/etc/apt/sources.list.d/wagonwise-src.sources
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    echo "Adding Debian's source packages (deb-src) to apt's sources: $sources"
    printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' \
      'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
      $sudo tee "$sources" >/dev/null
    $sudo apt-get update -qq
  fi
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
