#!/bin/sh
# The robustness checks that need clang: the whole `fuzz` preset built (its libFuzzer targets and
# the rest of the game under clang's AddressSanitizer and UndefinedBehaviorSanitizer), then every
# fuzz target run on its seed corpus (tests/fuzz/corpus/<name>). The example scripts are played by
# the test suite, which the ci-asan build runs under the same checks.
#
#   scripts/robustness.sh         what CI runs: each target tries a fixed number of inputs from a
#                                 fixed seed, so every run on every machine makes the same inputs
#                                 and gives the same answer (about 20 s a target on 2 cores).
#                                 Fails on the first finding.
#   scripts/robustness.sh --long  a campaign for developers: each target for FUZZ_SECONDS
#                                 (default 600) from a random seed, its new inputs kept in
#                                 out/fuzz-long/<name>/new for the next campaign (and its
#                                 findings until you remove them); every target runs, and the
#                                 exit code is 1 when any found something.
#   FUZZ_JOBS  build jobs (default 2)
#
# A finding is a file under out/fuzz*/<name>/findings/; build/fuzz/fuzz_<name> FILE plays it again.
set -eu
cd "$(dirname "$0")/.."
jobs=${FUZZ_JOBS:-2}
long=false
case "${1:-}" in
  "") ;;
  --long) long=true ;;
  *) echo "usage: scripts/robustness.sh [--long]" >&2; exit 2 ;;
esac

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

# Inputs per target in CI, each about 20 s on one core of a busy machine.
runs_for() {
  case "$1" in
    record) echo 2000000 ;;
    catalog) echo 6000 ;;
    level) echo 650000 ;;
    model) echo 320000 ;;
    script) echo 650000 ;;
  esac
}

# In CI each run lays memory out alike (a reader's coverage can turn on where things are), where
# the system lets a process ask for that, and puts a target's scratch files under /tmp, so their
# paths are as long on every machine.
fixed=""
if $long; then
  seconds=${FUZZ_SECONDS:-600}
  work=out/fuzz-long
else
  work=out/fuzz
  rm -rf "$work"
  export TMPDIR=/tmp
  if setarch -R true 2>/dev/null; then fixed="setarch -R"; else echo "fuzz: memory is laid out at random here (setarch -R refused)"; fi
fi
found=""
for t in record catalog level model script; do
  mkdir -p "$work/$t/new" "$work/$t/findings"
  if $long; then
    echo "== fuzz: $t for ${seconds} s from a random seed"
    # The seed libFuzzer draws is in the log ("INFO: Seed: N").
    set -- -max_total_time="$seconds"
  else
    echo "== fuzz: $t, $(runs_for "$t") inputs from seed 1"
    # Tracing comparisons would steer the mutations by addresses, which differ from run to run.
    set -- -seed=1 -runs="$(runs_for "$t")" -use_cmp=0 -reload=0
  fi
  started=$(date +%s)
  # New inputs go to the work folder; the committed seeds are only read.
  # shellcheck disable=SC2086
  if $fixed build/fuzz/fuzz_"$t" "$@" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/$t/findings/" "$work/$t/new" "tests/fuzz/corpus/$t" >"$work/$t/log.txt" 2>&1; then
    if $long; then grep -E "^INFO: Seed:" "$work/$t/log.txt"; fi
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|cov: " "$work/$t/log.txt" | tail -3
    echo "fuzz: $t took $(($(date +%s) - started)) s"
    continue
  fi
  tail -40 "$work/$t/log.txt"
  if $long; then grep -E "^INFO: Seed:" "$work/$t/log.txt"; fi
  echo "fuzz: $t found a crash, leak or hang; the input is in $work/$t/findings/" \
    "(build/fuzz/fuzz_$t FILE plays it again)" >&2
  $long || exit 1
  found="$found $t"
done
if [ -n "$found" ]; then
  echo "fuzz: findings from$found" >&2
  exit 1
fi
