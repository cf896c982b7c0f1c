#!/usr/bin/env bash
# Checks that every tracked C and C++ file is laid out as .clang-format says, with clang-format 14
# (the version the layout is written for; CLANG_FORMAT names another). Prints each place that
# differs and fails; `clang-format-14 -i FILE` lays a file out. Exits 77 (skipped) without that
# clang-format or outside a git checkout.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
format=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$format" >/dev/null; then
  echo "check-format: no $format, the layout is not checked"
  exit 77
fi
if ! git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "check-format: not a git checkout, the layout is not checked"
  exit 77
fi
cd "$root"
git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' | xargs -0 -r "$format" --dry-run --Werror
echo "check-format: every tracked C and C++ file is laid out"
