#!/usr/bin/env bash
# The browser build of Wagonwise: the same app compiled to WebAssembly with Debian's emscripten.
#
#   bash scripts/web.sh deps           installs what it needs and builds only the libraries
#   bash scripts/web.sh build          installs what it needs, builds into build/web/ (the page
#                                      and everything it loads end up in build/web/site/)
#   bash scripts/web.sh serve [ARGS]   serves build/web/site/ (web/serve.mjs --help)
#   bash scripts/web.sh test           builds, then runs the browser tests in Debian's chromium
#                                      (tests/web/run.mjs)
#
# The libraries the app stands on (SDL2, SDL2_image, SDL2_ttf, FreeType, libogg, libvorbis) are
# built from Debian's own source packages into build/web/deps/prefix once; later builds reuse them.
# emscripten's own "ports" would download them from the internet, which this build never does.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${WAGON_WEB_BUILD:-$root/build/web}
jobs=${WAGON_JOBS:-4}
deps=$out/deps
prefix=$deps/prefix

# Debian's emscripten runs its JavaScript optimiser with node and needs Debian's acorn for it.
export NODE_PATH=/usr/share/nodejs
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-/work}

# emcmake sets the emulator for try-runs to "node --experimental-wasm-threads", which Node 20
# refuses; plain node runs them.
emcmake_cmake() {
  emcmake cmake "$@" -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE=-O2 -DCMAKE_CXX_FLAGS_RELEASE=-O2 \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
}

# The unpacked source of a Debian source package, fetched once into build/web/deps/src.
source_of() {
  local pkg=$1
  mkdir -p "$deps/src"
  local dir
  dir=$(find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$2-*" | head -n1)
  if [ -z "$dir" ]; then
    (cd "$deps/src" && apt-get source --download-only "$pkg" >/dev/null 2>&1 \
      && dpkg-source --no-check -x "$(ls -t ${pkg}_*.dsc | head -n1)" >/dev/null)
    dir=$(find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$2-*" | head -n1)
  fi
  [ -n "$dir" ] || { echo "web: the source of $pkg could not be fetched (is deb-src set up? bash scripts/setup.sh --web)" >&2; exit 1; }
  echo "$dir"
}

# Builds one library unless its stamp says it is already in the prefix.
built() { [ -f "$deps/stamps/$1" ]; }
stamp() { mkdir -p "$deps/stamps"; touch "$deps/stamps/$1"; }

# Builds one library from its source package with its own CMake build, unless it is built.
cmake_dep() {
  local name=$1 pkg=$2
  shift 2
  built "$name" && return 0
  local src; src=$(source_of "$pkg" "$pkg")
  emcmake_cmake -S "$src" -B "$deps/build/$name" "$@" >/dev/null
  cmake --build "$deps/build/$name" -j"$jobs" >/dev/null
  cmake --install "$deps/build/$name" >/dev/null
  stamp "$name"
}

# The same through the library's autotools build (inside its unpacked source).
autotools_dep() {
  local name=$1 pkg=$2
  shift 2
  built "$name" && return 0
  local src; src=$(source_of "$pkg" "$pkg")
  (cd "$src" && emconfigure ./configure --host=wasm32 --disable-shared --prefix="$prefix" \
    CFLAGS=-O2 "$@" >/dev/null && emmake make -j"$jobs" >/dev/null && emmake make install >/dev/null)
  stamp "$name"
}

build_deps() {
  mkdir -p "$prefix"
  cmake_dep sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON
  cmake_dep freetype freetype -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
  cmake_dep sdl2_ttf libsdl2-ttf -DBUILD_SHARED_LIBS=OFF \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"
  cmake_dep sdl2_image libsdl2-image -DBUILD_SHARED_LIBS=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"
  # libogg's and libvorbis's CMake builds stop at check_type_size under emscripten: their
  # autotools builds work.
  autotools_dep ogg libogg
  autotools_dep vorbis libvorbis --disable-oggtest --disable-docs --disable-examples \
    --with-ogg="$prefix"
}

build_app() {
  # nlohmann-json is header-only: its Debian headers, seen alone (not the rest of /usr/include).
  mkdir -p "$prefix/include/json"
  ln -sfn /usr/include/nlohmann "$prefix/include/json/nlohmann"
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  emcmake_cmake -S "$root" -B "$out/app" -DWAGON_TESTS=OFF -DWAGON_WEB_PREFIX="$prefix" \
    "${launcher[@]}" >/dev/null
  cmake --build "$out/app" -j"$jobs" --target content_audio wagonwise
}

# The site: the page, its module and data package, the offline worker with the list of every
# file, the manifest and icons, and the automation scripts the page can run (?script=NAME).
assemble_site() {
  local site=$out/site
  rm -rf "$site.new"
  mkdir -p "$site.new/scripts"
  cp "$out/app/wagonwise.js" "$out/app/wagonwise.wasm" "$out/app/wagonwise.data" "$site.new/"
  cp web/index.html web/boot.js web/manifest.webmanifest "$site.new/"
  for size in 192 512; do
    local icon=$out/icon-$size.png
    [ "$icon" -nt web/make_icon.py ] || python3 web/make_icon.py "$size" "$icon"
    cp "$icon" "$site.new/"
  done
  cp content/demo.wws tests/e2e/*.wws "$site.new/scripts/"
  python3 - "$site.new" web/sw.js <<'PY'
import hashlib, json, pathlib, sys
site, worker = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*") if p.is_file())
digest = hashlib.sha256()
for f in files:
    digest.update(f.encode() + b"\0" + (site / f).read_bytes())
text = worker.read_text()
text = text.replace("const VERSION = 'unbuilt';", "const VERSION = '%s';" % digest.hexdigest()[:16])
text = text.replace("const FILES = [];", "const FILES = %s;" % json.dumps(files))
(site / "sw.js").write_text(text)
PY
  rm -rf "$site"
  mv "$site.new" "$site"
  echo "web: the site is in $site"
}

case "${1:-build}" in
  deps)
    bash scripts/setup.sh --web
    build_deps
    ;;
  build)
    bash scripts/setup.sh --web
    build_deps
    build_app
    assemble_site
    ;;
  serve)
    shift
    exec node web/serve.mjs --root "$out/site" "$@"
    ;;
  test)
    bash "$0" build
    (cd tests/web && npm ci --no-audit --no-fund --silent)
    node tests/web/run.mjs --site "$out/site" --native "${WAGON_NATIVE:-$root/build/test/wagonwise}"
    ;;
  *)
    echo "usage: bash scripts/web.sh deps|build|serve [--host ADDR] [--port N]|test" >&2
    exit 2
    ;;
esac
