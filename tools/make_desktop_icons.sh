#!/usr/bin/env bash
# Renders icons/icon.svg into the hicolor icon theme's files under packaging/icons/: a square
# scalable SVG and PNGs of the usual sizes. The picture is 256 x 244, so it is centred on a
# square transparent canvas. Needs rsvg-convert (librsvg2-bin). The results are committed.
set -euo pipefail
cd "$(dirname "$0")/.."
out=packaging/icons
rm -rf "$out"
mkdir -p "$out/scalable/apps"
# The same drawing with a square view box six units taller above and below.
sed '1s|width="256" height="244" viewBox="0 0 256 244"|width="256" height="256" viewBox="0 -6 256 256"|' \
  icons/icon.svg >"$out/scalable/apps/com.orvexa.app.svg"
grep -q 'viewBox="0 -6 256 256"' "$out/scalable/apps/com.orvexa.app.svg"
for size in 16 24 32 48 64 128 256; do
  mkdir -p "$out/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" "$out/scalable/apps/com.orvexa.app.svg" \
    -o "$out/${size}x${size}/apps/com.orvexa.app.png"
done
