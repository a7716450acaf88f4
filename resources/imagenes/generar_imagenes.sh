#!/usr/bin/env bash
# Draws the toolbar strips (at rest and pressed) and the side-panel icons with ImageMagick.
# Run from anywhere; writes esquema/tools9f.bmp, esquema/tools9o.bmp and browser.bmp here.
set -euo pipefail
cd "$(dirname "$0")"
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT

# Toolbar faces, 28 x 28, drawn on a 28 x 28 canvas.
herramienta() {  # herramienta <n> <draw commands...>
  local n="$1"; shift
  convert -size 28x28 xc:none -strokewidth 1.5 "$@" "$tmp/h$n.png"
}
herramienta 01 -fill white -stroke '#3a4a5c' -draw "polygon 7,4 17,4 22,9 22,24 7,24" \
  -fill '#d0d8e0' -draw "polygon 17,4 17,9 22,9" -stroke '#2e8b57' -strokewidth 2.5 -draw "line 19,15 19,23" -draw "line 15,19 23,19"
herramienta 02 -fill '#f2c14e' -stroke '#8a6410' -draw "polygon 3,9 10,9 12,11 24,11 24,23 3,23" \
  -fill '#f8d77f' -draw "polygon 3,23 7,14 26,14 23,23"
herramienta 03 -fill '#3d6fb6' -stroke '#1f3d66' -draw "roundrectangle 4,4 24,24 2,2" \
  -fill white -stroke none -draw "rectangle 8,5 20,12" -fill '#d9dee5' -draw "rectangle 8,16 20,24" \
  -fill '#1f3d66' -draw "rectangle 16,6 18,11"
herramienta 04 -fill '#c98b4a' -stroke '#6b4218' -draw "polygon 4,10 14,5 24,10 24,21 14,26 4,21" \
  -fill '#e0a865' -draw "polygon 4,10 14,5 24,10 14,15" -draw "line 14,15 14,26"
herramienta 05 -fill '#4f7fc4' -stroke '#27456f' -draw "circle 14,9 14,4" \
  -draw "path 'M 5,25 C 5,16 23,16 23,25 Z'"
herramienta 06 -fill '#6a9f4a' -stroke '#33531f' -draw "rectangle 2,9 17,20" \
  -fill '#8cc063' -draw "polygon 17,12 22,12 26,16 26,20 17,20" \
  -fill '#333333' -stroke none -draw "circle 8,22 8,19.5" -draw "circle 21,22 21,19.5"
herramienta 07 -fill white -stroke '#b03030' -strokewidth 2 -draw "circle 14,14 14,3" \
  -draw "circle 14,14 14,8" -fill '#b03030' -draw "circle 14,14 14,12"
herramienta 08 -fill '#e8eef5' -stroke '#3a4a5c' -draw "rectangle 12,4 24,24" \
  -fill '#2e8b57' -stroke '#1d5c39' -draw "polygon 2,11 10,11 10,7 17,14 10,21 10,17 2,17"
herramienta 09 -fill '#e8eef5' -stroke '#3a4a5c' -draw "rectangle 4,4 16,24" \
  -fill '#c0392b' -stroke '#7d2318' -draw "polygon 11,11 19,11 19,7 26,14 19,21 19,17 11,17"
herramienta 10 -fill '#3d6fb6' -stroke '#1f3d66' -draw "circle 14,14 14,3" \
  -fill white -stroke none -font DejaVu-Sans-Bold -pointsize 17 -gravity center -annotate +0+1 "?"

faces=()
for n in 01 02 03 04 05 06 07 08 09 10; do
  convert -size 28x28 xc:'#ececec' "$tmp/h$n.png" -composite "$tmp/f$n.png"
  convert -size 28x28 xc:'#c9d6ea' \( "$tmp/h$n.png" -geometry +1+1 \) -composite \
    -fill none -stroke '#6d7f99' -draw "rectangle 0,0 27,27" -stroke white -draw "line 27,1 27,27" -draw "line 1,27 27,27" \
    "$tmp/o$n.png"
  faces+=("$n")
done
convert $(for n in "${faces[@]}"; do echo "$tmp/f$n.png"; done) +append -alpha off -type TrueColor BMP3:esquema/tools9f.bmp
convert $(for n in "${faces[@]}"; do echo "$tmp/o$n.png"; done) +append -alpha off -type TrueColor BMP3:esquema/tools9o.bmp

# Side-panel icons, drawn at 48 x 48 on white and kept at 36 x 36 (the panel lays them
# over its own grey).
icono() {  # icono <n> <draw commands...>
  local n="$1"; shift
  convert -size 48x48 xc:white -strokewidth 2 "$@" "$tmp/b$n.png"
}
icono 1 -fill '#f5f0e1' -stroke '#5a4a2a' -draw "roundrectangle 10,6 38,44 3,3" \
  -fill '#8a6a3a' -draw "roundrectangle 18,3 30,10 2,2" -stroke '#5a6a7a' -strokewidth 2 \
  -draw "line 15,18 33,18" -draw "line 15,25 33,25" -draw "line 15,32 28,32"
icono 2 -fill none -stroke '#27456f' -strokewidth 3 -draw "polyline 4,8 11,8 16,30 38,30 42,14 13,14" \
  -fill '#27456f' -stroke none -draw "circle 19,38 19,35" -draw "circle 35,38 35,35"
icono 3 -fill '#c98b4a' -stroke '#6b4218' -draw "rectangle 8,22 40,44" \
  -fill '#2e8b57' -stroke '#1d5c39' -draw "polygon 20,2 28,2 28,14 34,14 24,26 14,14 20,14"
icono 4 -fill '#c98b4a' -stroke '#6b4218' -draw "rectangle 8,22 40,44" \
  -fill '#c0392b' -stroke '#7d2318' -draw "polygon 20,26 28,26 28,14 34,14 24,2 14,14 20,14"
icono 5 -fill '#e8eef5' -stroke '#3a4a5c' -draw "rectangle 6,6 42,42" -strokewidth 1 \
  -draw "line 6,15 42,15" -draw "line 6,24 42,24" -draw "line 6,33 42,33" -draw "line 18,6 18,42" \
  -fill '#3d6fb6' -stroke none -draw "rectangle 21,27 25,31" -draw "rectangle 27,18 31,31" -draw "rectangle 33,9 37,31"
icono 6 -fill white -stroke '#3a4a5c' -draw "polygon 8,4 32,4 40,12 40,44 8,44" -strokewidth 1.5 \
  -draw "line 13,14 30,14" -draw "line 13,20 35,20" -draw "line 13,26 35,26" \
  -fill '#b03030' -stroke '#7d2318' -strokewidth 1 -draw "polygon 22,40 38,26 42,30 26,44 21,45"
icono 7 -fill '#f2c14e' -stroke '#8a6410' -draw "circle 24,24 24,5" \
  -fill '#8a6410' -stroke none -font DejaVu-Sans-Bold -pointsize 24 -gravity center -annotate +0+1 "$"
icono 8 -fill '#f2c14e' -stroke '#8a6410' -draw "path 'M 8,26 C 8,10 40,10 40,26 Z'" -draw "rectangle 5,26 43,30" \
  -fill '#4f7fc4' -stroke '#27456f' -draw "path 'M 12,46 C 12,36 36,36 36,46 Z'" -fill '#e8c39e' -stroke '#8a6a4a' -draw "circle 24,34 24,30"
convert "$tmp"/b1.png "$tmp"/b2.png "$tmp"/b3.png "$tmp"/b4.png "$tmp"/b5.png "$tmp"/b6.png "$tmp"/b7.png "$tmp"/b8.png \
  -resize 36x36 +append -alpha off -type TrueColor BMP3:browser.bmp
