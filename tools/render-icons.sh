#!/usr/bin/env bash
# Renders the editor's built-in images: every SVG in editor/resources/src/ becomes a PNG of the
# size its width and height attributes give, in editor/resources/. The PNGs are committed; the
# build embeds them as they are, so run this after changing an SVG.
# Needs rsvg-convert (Debian package librsvg2-bin, installed by scripts/install-deps.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
src=$root/editor/resources/src
out=$root/editor/resources
for svg in "$src"/*.svg; do
  name=$(basename "$svg" .svg)
  w=$(grep -o -m1 '<svg[^>]*' "$svg" | grep -o ' width="[0-9]*"' | grep -o '[0-9]*')
  h=$(grep -o -m1 '<svg[^>]*' "$svg" | grep -o ' height="[0-9]*"' | grep -o '[0-9]*')
  rsvg-convert -w "$w" -h "$h" -f png -o "$out/$name.png" "$svg"
  echo "$name.png ${w}x${h} $(stat -c %s "$out/$name.png") bytes"
done
