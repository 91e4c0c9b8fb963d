#!/bin/sh
# The game in the browser: builds it to WebAssembly into out/web/ (index.html, gravecare.js,
# gravecare.wasm, the content package gravecare.data with the first levels' graves, and later/,
# the other graves, which the page fetches once the first level shows; beside each file worth it,
# its brotli and gzip forms FILE.br and FILE.gz for the server) and serves it on
# http://localhost:8080. The page's pictures and sounds are lighter copies of the game's (gc_webassets).
#   scripts/web.sh            build, then serve (Ctrl-C stops)
#   scripts/web.sh --build    build only
#   scripts/web.sh --serve    serve what out/web/ holds
# GC_WEB_PORT and GC_WEB_HOST change where it serves (default 8080 on 127.0.0.1; 0.0.0.0 lets a
# phone on the same network open it). The libraries come from scripts/web-deps.sh's cache.
set -eu
cd "$(dirname "$0")/.."
mode=${1:-all}
case "$mode" in
  all|--build|--serve) ;;
  *) echo "usage: scripts/web.sh [--build|--serve]" >&2; exit 2 ;;
esac

if [ "$mode" != "--serve" ]; then
  scripts/setup.sh web
  # Debian's emscripten runs its JavaScript tools with the node modules Debian ships.
  export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
  prefix=$(scripts/web-deps.sh | tail -1)
  jobs=$(nproc 2>/dev/null || echo 2)
  [ "$jobs" -gt 5 ] && jobs=5
  # The levels' graves are drawn at build time by the native content tool, not committed; the
  # page's pictures and sounds (content and graves) are the asset tool's lighter copies.
  cmake -S . -B build/web-host -G Ninja -DCMAKE_BUILD_TYPE=Release -DGC_BUILD_TESTS=OFF -DGC_BUILD_BENCH=OFF >/dev/null
  cmake --build build/web-host -j "$jobs" --target gc_generated_content gc_webassets
  node scripts/web-graves.mjs content build/web-host/generated build/web-host/page-generated build/web-host/page-later \
    build/web-host/page-content build/web-host/tools/gc_webassets
  # A build made against other libraries keeps their paths in its cache: start it again.
  if [ -f build/web/CMakeCache.txt ] && [ "$(cat build/web/.gc-prefix 2>/dev/null)" != "$prefix" ]; then
    rm -rf build/web
  fi
  mkdir -p build/web
  echo "$prefix" > build/web/.gc-prefix
  emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DGC_BUILD_TESTS=OFF \
    -DGC_BUILD_BENCH=OFF -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DGC_WEB_GENERATED="$PWD/build/web-host/page-generated" -DGC_WEB_CONTENT="$PWD/build/web-host/page-content" >/dev/null
  # The content package is made when the game is linked, and the build does not see the content
  # folders change: a content file or grave newer than the page links it again.
  if [ -f build/web/gravecare.js ] &&
     [ -n "$(find build/web-host/page-content build/web-host/page-generated -newer build/web/gravecare.js -print -quit)" ]; then
    rm -f build/web/gravecare.js
  fi
  cmake --build build/web -j "$jobs"
  rm -rf out/web
  mkdir -p out/web
  for f in index.html gravecare.js gravecare.wasm gravecare.data; do cp "build/web/$f" out/web/; done
  cp -R build/web-host/page-later out/web/later
  # The loading screen's bar weighs the engine and the content package by their bytes on the wire
  # (near enough their gzip form) and counts the engine's bytes as they stream in.
  wire() { gzip -9c "$1" | wc -c; }
  sed -i "s/WASM_BYTES: 0, WASM_WIRE: 0, DATA_WIRE: 0/WASM_BYTES: $(stat -c %s out/web/gravecare.wasm), WASM_WIRE: $(wire out/web/gravecare.wasm), DATA_WIRE: $(wire out/web/gravecare.data)/" out/web/index.html
  # Installable and offline: the home-screen icons, the manifest and the service worker.
  build/web-host/tools/gc_assetgen --icons --out out/web >/dev/null
  node scripts/web-offline.mjs app/web out/web
  node scripts/web-compress.mjs out/web
  echo "web: built out/web/ ($(du -sh out/web | cut -f1))"
fi
if [ "$mode" = "--build" ]; then exit 0; fi
exec node tests/web/serve.mjs out/web "${GC_WEB_PORT:-8080}" "${GC_WEB_HOST:-127.0.0.1}"
