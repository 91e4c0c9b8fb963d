#!/bin/sh
# Installs what is missing, builds the game (release) and starts it. With no display the game
# plays its built-in demo headless and says where the report and screenshots went.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 4)"
exec build/release/gravecare "$@"
