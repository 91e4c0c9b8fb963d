#!/bin/sh
# The robustness checks of CI that need clang: every fuzz target for a bounded time on its seed
# corpus (tests/fuzz/corpus/<name>), built under clang's AddressSanitizer and
# UndefinedBehaviorSanitizer. Only the fuzz targets are built here: the example scripts are played
# by the test suite, which the ci-asan build runs under the same checks. Fails on the first finding.
#   FUZZ_SECONDS  seconds per fuzz target (default 20); FUZZ_JOBS  build jobs (default 2)
set -eu
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
jobs=${FUZZ_JOBS:-2}
targets="record catalog level model script"

cmake --preset fuzz >/dev/null
# shellcheck disable=SC2046
cmake --build --preset fuzz -j "$jobs" --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)

work=out/fuzz
rm -rf "$work" && mkdir -p "$work"
for t in $targets; do
  echo "== fuzz: $t for ${seconds} s"
  mkdir -p "$work/$t/new" "$work/$t/findings"
  # New inputs go to the work folder; the committed seeds are only read.
  build/fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/$t/findings/" "$work/$t/new" "tests/fuzz/corpus/$t" >"$work/$t/log.txt" 2>&1 || {
    tail -40 "$work/$t/log.txt"
    echo "fuzz: $t found a crash, leak or hang; the input is in $work/$t/findings/" >&2
    exit 1
  }
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|cov: " "$work/$t/log.txt" | tail -3
done

