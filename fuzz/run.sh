#!/bin/sh
# Runs every fuzz harness built in BUILD_DIR for SECONDS each (libFuzzer's -max_total_time),
# starting from the seeds under fuzz/corpus/<harness>/. What the fuzzer learns is kept in
# BUILD_DIR/corpus/<harness>/, so a later run picks up where this one stopped; the seeds are only
# read. An input that crashes, leaks, runs out of memory or takes too long is saved under
# BUILD_DIR/artifacts/<harness>/ and the run ends with status 1 once every harness has had its
# turn. Reproduce one with: BUILD_DIR/fuzz-<harness> ARTIFACT
#
#   fuzz/run.sh BUILD_DIR [SECONDS] [HARNESS...]
set -u

build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS] [HARNESS...]}
seconds=${2:-60}
[ $# -ge 2 ] && shift 2 || shift $#
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")

# Bounds every input must keep: seconds of work and megabytes of memory.
timeout_s=10
memory_mb=2048

if [ $# -gt 0 ]; then
  harnesses="$*"
else
  harnesses=$(cd "$build" && ls fuzz-* 2>/dev/null | sed 's/^fuzz-//')
fi
[ -n "$harnesses" ] || { echo "no fuzz harnesses in $build"; exit 2; }

mkdir -p "$build/logs"
failed=""
for name in $harnesses; do
  exe="$build/fuzz-$name"
  [ -x "$exe" ] || { echo "$name: no harness $exe"; failed="$failed $name"; continue; }
  work="$build/corpus/$name"
  artifacts="$build/artifacts/$name"
  mkdir -p "$work" "$artifacts"
  # The game's own short sounds are made by the build, not committed: seed the clip reader with
  # them when they are there.
  if [ "$name" = audio-clip ] && [ -d "$root/assets/sounds" ]; then
    find "$root/assets/sounds" -name '*.wav' -size -16k -exec cp {} "$work/" \;
  fi
  log="$build/logs/$name.log"
  echo "$name: fuzzing for ${seconds} s (log: $log)"
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
    LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp} \
    "$exe" -max_total_time="$seconds" -timeout="$timeout_s" -rss_limit_mb="$memory_mb" \
    -malloc_limit_mb="$memory_mb" -artifact_prefix="$artifacts/" -print_final_stats=1 \
    "$work" "$here/corpus/$name" >"$log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    echo "$name: no finding in ${runs:-?} runs"
  else
    failed="$failed $name"
    echo "$name: FOUND A FAULT (status $status); the report is in $log:"
    grep -m 3 -E '^==[0-9]+==ERROR|runtime error|broken promise|out-of-memory|timeout' "$log" | sed 's/^/    /'
    ls "$artifacts" | sed "s|^|    $artifacts/|"
  fi
done

if [ -n "$failed" ]; then
  echo "fuzzing found faults in:$failed"
  exit 1
fi
echo "fuzzing found no fault"
