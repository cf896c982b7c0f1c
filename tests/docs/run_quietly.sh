#!/bin/sh
# Runs a command as a build started by root or by a service runs it: without XDG_RUNTIME_DIR, and
# with a temporary folder (TMPDIR) of its own. Fails when the command fails, writes anything on
# standard error (a warning), or leaves anything in the temporary folder.
#
# usage: run_quietly.sh FOLDER COMMAND [ARGUMENT ...]
# FOLDER is made afresh; it holds the temporary folder (tmp) and the command's standard error
# (stderr.txt), and may hold the command's output files.
set -u
folder=$1
shift
rm -rf "$folder" && mkdir -p "$folder/tmp" || exit 1
env -u XDG_RUNTIME_DIR TMPDIR="$folder/tmp" "$@" 2>"$folder/stderr.txt"
status=$?
failed=0
if [ "$status" -ne 0 ]; then
  echo "run_quietly: the command ended with $status"
  failed=1
fi
if [ -s "$folder/stderr.txt" ]; then
  echo "run_quietly: the command wrote on standard error:"
  cat "$folder/stderr.txt"
  failed=1
fi
left=$(ls -A "$folder/tmp")
if [ -n "$left" ]; then
  echo "run_quietly: the command left in its temporary folder:"
  echo "$left"
  failed=1
fi
rm -rf "$folder/tmp"
exit "$failed"
