#!/bin/sh
# Installs what is missing, builds the debug and the AddressSanitizer/UBSan builds (warnings are
# errors in both) and runs the whole test suite on each, printing ctest's summary.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 4)
for preset in ci-debug ci-asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
status=0
for preset in ci-debug ci-asan; do
  echo "== tests: $preset"
  ctest --preset "$preset" -j "$jobs" || status=1
done
exit $status
