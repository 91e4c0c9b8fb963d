#!/bin/sh
# Installs the Debian packages Gravecare builds and runs with, when any is missing.
# Runs apt-get as root, or through sudo for a normal user. Safe to run again: it installs
# only what dpkg does not already know as installed.
set -eu

PACKAGES="g++ cmake ninja-build pkg-config \
libsqlite3-dev libpugixml-dev nlohmann-json3-dev libglm-dev libcli11-dev libspdlog-dev \
libgtest-dev libgmock-dev libbenchmark-dev \
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
fonts-dejavu-core xvfb xauth \
clang libclang-rt-14-dev"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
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
