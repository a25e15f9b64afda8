#!/usr/bin/env bash
# Renders icons/icon.svg into icons/icon.ico: one 256 x 244 image, 32-bit RGBA, stored as PNG
# inside the icon container. Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rsvg-convert -w 256 -h 244 icons/icon.svg -o "$work/rendered.png"
convert "$work/rendered.png" -strip PNG32:"$work/icon.png"
python3 - "$work/icon.png" icons/icon.ico <<'PY'
import struct, sys
png = open(sys.argv[1], 'rb').read()
width, height = struct.unpack('>II', png[16:24])
# ICONDIR, then one ICONDIRENTRY; a width or height of 256 is written as 0.
header = struct.pack('<HHH', 0, 1, 1)
entry = struct.pack('<BBBBHHII', width % 256, height % 256, 0, 0, 1, 32, len(png), 6 + 16)
open(sys.argv[2], 'wb').write(header + entry + png)
PY
