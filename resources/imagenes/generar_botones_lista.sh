#!/usr/bin/env bash
# Draws the button strips of the pick lists (at rest and pressed) with ImageMagick: five
# cells of 72 x 24, "Buscar", "Marcar", "Ordenar", "Explorar" and "Ayuda", each a small
# picture and its word. Run from anywhere; writes esquema/toolsvf.bmp and esquema/toolsvo.bmp.
set -euo pipefail
cd "$(dirname "$0")"
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT

icono() {  # icono <n> <draw commands...>: an 18 x 18 picture
  local n="$1"; shift
  convert -size 18x18 xc:none -strokewidth 1.5 "$@" "$tmp/i$n.png"
}
# Magnifying glass, check mark on a list, sorted bars, open folder, question mark.
icono 1 -fill '#d8e8f8' -stroke '#27456f' -draw "circle 7,7 7,2" -strokewidth 2.5 -draw "line 11,11 16,16"
icono 2 -fill white -stroke '#3a4a5c' -strokewidth 1 -draw "rectangle 1,2 16,16" \
  -stroke '#2e8b57' -strokewidth 2.5 -fill none -draw "polyline 4,9 7,13 13,5"
icono 3 -fill '#3d6fb6' -stroke none -draw "rectangle 2,3 15,5" -draw "rectangle 2,8 11,10" -draw "rectangle 2,13 7,15"
icono 4 -fill '#f2c14e' -stroke '#8a6410' -strokewidth 1 -draw "polygon 1,4 6,4 8,6 16,6 16,16 1,16" \
  -fill '#f8d77f' -draw "polygon 1,16 4,9 17,9 15,16"
icono 5 -fill '#3d6fb6' -stroke '#1f3d66' -strokewidth 1 -draw "circle 9,9 9,1" \
  -fill white -stroke none -font DejaVu-Sans-Bold -pointsize 12 -gravity center -annotate +0+0 "?"

palabras=(Buscar Marcar Ordenar Explorar Ayuda)
for k in 1 2 3 4 5; do
  palabra="${palabras[$((k - 1))]}"
  # At rest: a light face with a thin border; pressed: a darker face shifted by one pixel.
  convert -size 72x24 xc:'#ececec' -fill none -stroke '#a8b0ba' -draw "rectangle 0,0 71,23" \
    "$tmp/i$k.png" -geometry +3+3 -composite \
    -fill '#1f2d3d' -stroke none -font Liberation-Sans -pointsize 11 -annotate +24+16 "$palabra" "$tmp/f$k.png"
  convert -size 72x24 xc:'#c9d6ea' -fill none -stroke '#6d7f99' -draw "rectangle 0,0 71,23" \
    -stroke white -draw "line 71,1 71,23" -draw "line 1,23 71,23" \
    "$tmp/i$k.png" -geometry +4+4 -composite \
    -fill '#1f2d3d' -stroke none -font Liberation-Sans -pointsize 11 -annotate +25+17 "$palabra" "$tmp/o$k.png"
done
convert "$tmp"/f{1,2,3,4,5}.png +append -alpha off -type TrueColor BMP3:esquema/toolsvf.bmp
convert "$tmp"/o{1,2,3,4,5}.png +append -alpha off -type TrueColor BMP3:esquema/toolsvo.bmp
