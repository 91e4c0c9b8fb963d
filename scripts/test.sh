#!/bin/sh
# Installs what is missing, builds the debug and the AddressSanitizer/UBSan builds (warnings are
# errors in both) and runs the whole test suite on each, printing ctest's summary of each build and
# last one line for both: "tests: N passed, N failed" (exit code 1 when any failed).
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 4)
for preset in ci-debug ci-asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
log=$(mktemp)
trap 'rm -f "$log" "$log.failed"' EXIT
status=0
passed=0
failed=0
for preset in ci-debug ci-asan; do
  echo "== tests: $preset"
  # Shown as it runs and kept for the summary; a failing ctest leaves its mark in $log.failed.
  { ctest --preset "$preset" -j "$jobs" 2>&1 || : >"$log.failed"; } | tee "$log"
  [ ! -e "$log.failed" ] || { status=1; rm -f "$log.failed"; }
  # ctest's own summary: "100% tests passed, 0 tests failed out of 485".
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1 || true)
  if [ -z "$summary" ]; then
    echo "test.sh: ctest gave no summary for $preset" >&2
    status=1
    continue
  fi
  bad=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
  all=$(echo "$summary" | sed -E 's/.* failed out of ([0-9]+).*/\1/')
  passed=$((passed + all - bad))
  failed=$((failed + bad))
done
[ "$failed" -eq 0 ] || status=1
echo "tests: $passed passed, $failed failed"
exit $status
