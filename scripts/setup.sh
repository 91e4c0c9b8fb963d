#!/bin/sh
# Installs the Debian packages Gravecare builds and runs with, when any is missing.
# Runs apt-get as root, or through sudo for a normal user. Safe to run again: it installs
# only what dpkg does not already know as installed.
#   scripts/setup.sh web   also what the browser build and its test need: emscripten, the tools
#                          that build the libraries from Debian's sources, fonttools (the page's
#                          fonts are cut to the game's characters), webp (the test reads the
#                          page's pictures back), chromium, the test's npm driver (in
#                          tests/web/node_modules), and the build's own npm tools (the offline
#                          copy's Workbox, in scripts/node_modules)
set -eu

PACKAGES="g++ cmake ninja-build pkg-config \
libsqlite3-dev libpugixml-dev nlohmann-json3-dev libglm-dev libcli11-dev libspdlog-dev \
libgtest-dev libgmock-dev libbenchmark-dev libzstd-dev \
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libwebp-dev libvorbis-dev \
fonts-dejavu-core xvfb xauth \
clang libclang-rt-14-dev"
if [ "${1:-}" = "web" ]; then
  PACKAGES="$PACKAGES emscripten chromium dpkg-dev tcl fonttools webp"
  # A node that came with its own npm (another repository's build) is kept as it is.
  command -v npm >/dev/null 2>&1 || PACKAGES="$PACKAGES nodejs npm"
fi

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

web_driver() {
  [ "${1:-}" = "web" ] || return 0
  if [ ! -d "$(dirname "$0")/../tests/web/node_modules/puppeteer-core" ]; then
    (cd "$(dirname "$0")/../tests/web" && npm ci --no-audit --no-fund --loglevel=error)
  fi
  if [ ! -d "$(dirname "$0")/node_modules/workbox-build" ]; then
    (cd "$(dirname "$0")" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

if [ -z "$missing" ]; then
  web_driver "${1:-}"
  exit 0
fi

echo "setup: installing$missing"
if [ "$(id -u)" = "0" ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "setup: these packages are missing and neither root nor sudo is available:$missing" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
web_driver "${1:-}"
