#!/bin/sh
# A harness's temporary folder goes with the harness however it ends: a normal end, libFuzzer's
# out-of-memory exit, a crash (SIGSEGV, SIGABRT) and SIGKILL.
#
# usage: LeavesNothing.sh HARNESS CORPUS
set -u
harness=$1
corpus=$2
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
mkdir "$base/work" "$base/folders"
cp "$corpus"/* "$base/work/" 2>/dev/null
export OV_FUZZ_TEMP_BASE="$base/folders"
failed=0

# Waits up to 10 s until the harness's folders are gone.
expect_nothing_left() {
  for _ in $(seq 100); do
    [ -z "$(ls -A "$base/folders")" ] && return 0
    sleep 0.1
  done
  echo "FAIL: after $1 the harness left: $(ls -A "$base/folders")"
  failed=1
  rm -rf "${base:?}/folders/"*
}

# Fuzzes in the background until killed; returns once the harness's folder exists.
start_fuzzing() {
  "$harness" -max_total_time=120 -artifact_prefix="$base/" "$base/work" >"$base/log" 2>&1 &
  pid=$!
  for _ in $(seq 200); do
    [ -n "$(ls -A "$base/folders")" ] && return 0
    sleep 0.05
  done
  echo "FAIL: the harness made no folder"
  failed=1
}

"$harness" "$base"/work/* >"$base/log" 2>&1 || { echo "FAIL: a normal run failed"; cat "$base/log"; failed=1; }
expect_nothing_left "a normal end"

"$harness" -rss_limit_mb=1 -max_total_time=60 -artifact_prefix="$base/" "$base/work" >"$base/log" 2>&1
grep -q "out-of-memory" "$base/log" || { echo "FAIL: no out-of-memory ending"; tail -5 "$base/log"; failed=1; }
expect_nothing_left "libFuzzer's out-of-memory exit"

for signal in SEGV ABRT KILL; do
  start_fuzzing
  kill -s "$signal" "$pid"
  wait "$pid" 2>/dev/null
  expect_nothing_left "SIG$signal"
done

[ "$failed" = 0 ] && echo "the harness left nothing behind"
exit "$failed"
