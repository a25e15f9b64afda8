#!/usr/bin/env bash
# Renders icons/icon.svg into icons/icon.ico: one 256 x 244 image, 32 bits per pixel with alpha,
# stored as an uncompressed bitmap (every reader decodes that form, gdk-pixbuf included).
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rsvg-convert -w 256 -h 244 icons/icon.svg -o "$work/rendered.png"
convert "$work/rendered.png" -depth 8 RGBA:"$work/icon.rgba"
python3 - "$work/icon.rgba" icons/icon.ico <<'PY'
import struct, sys
width, height = 256, 244
rgba = open(sys.argv[1], 'rb').read()
assert len(rgba) == width * height * 4
# Bitmap rows run bottom to top, pixels as BGRA; the AND mask is all zero (alpha decides).
rows = [rgba[y * width * 4:(y + 1) * width * 4] for y in range(height)]
pixels = bytearray()
for row in reversed(rows):
    for x in range(width):
        r, g, b, a = row[x * 4:x * 4 + 4]
        pixels += bytes((b, g, r, a))
mask = bytes(((width + 31) // 32) * 4 * height)
info = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
image = info + pixels + mask
# ICONDIR, then one ICONDIRENTRY; a width or height of 256 is written as 0.
header = struct.pack('<HHH', 0, 1, 1)
entry = struct.pack('<BBBBHHII', width % 256, height % 256, 0, 0, 1, 32, len(image), 6 + 16)
open(sys.argv[2], 'wb').write(header + entry + image)
PY
