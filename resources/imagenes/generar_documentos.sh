#!/usr/bin/env bash
# Draws the pictures of the document window with ImageMagick, for each colour scheme of
# the program folder (../programa/Skin01, Skin02):
#   tools2f.bmp, tools2o.bmp   the toolbar strip at rest and pressed: 10 x 2 cells of
#                              72 x 25, one per toolbar entry in entry order;
#   sol01.bmp .. tra01.bmp     each kind's table background (1015 x 745): the toolbar's
#                              band, the kind's name, the frame the editor draws the table
#                              in from the kind's origin (x 343, 160 or 180; y 79);
#   sol02.bmp .. tra02.bmp     each kind's card (1015 x 745): the band, the frame of the
#   sol02b.bmp .. tra02b.bmp   header and of the 29 lines with their headings at the
#   sol04.bmp                  lines' places, the totals' and observations' frames
#                              (02b: the same for the special edition; sol04: directed
#                              requisitions, whose lines carry a cost centre).
# The editor writes the header's captions beside their fields; the card's line headings
# are the picture's. Run from anywhere; writes into ../programa/SkinNN/ here.
set -euo pipefail
cd "$(dirname "$0")"
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
W=72; H=25
F=DejaVu-Sans-Condensed
FB=DejaVu-Sans-Condensed-Bold

# Pictures, 16 x 16, drawn in the scheme's ink colour.
dibujos() {  # dibujos <ink> <accent>
  local t="$1" a="$2"
  d() { local n="$1"; shift; convert -size 16x16 xc:none -strokewidth 1.2 "$@" "$tmp/d_$n.png"; }
  d tabla -fill white -stroke "$t" -draw "rectangle 1,2 14,13" -draw "line 1,6 14,6" -draw "line 1,10 14,10" -draw "line 6,2 6,13"
  d ficha -fill white -stroke "$t" -draw "rectangle 2,1 13,14" -fill "$a" -stroke none -draw "rectangle 4,4 11,5" \
    -fill "$t" -draw "rectangle 4,8 11,8" -draw "rectangle 4,11 9,11"
  d nuevo -fill white -stroke "$t" -draw "rectangle 2,1 12,14" -stroke "$a" -strokewidth 2.4 -draw "line 11,6 11,14" -draw "line 7,10 15,10"
  d grabar -fill "$t" -stroke "$t" -draw "rectangle 1,1 14,14" -fill white -stroke none -draw "rectangle 4,2 11,6" -fill "$a" -draw "rectangle 4,9 11,14"
  d buscar -fill '#e6eef8' -stroke "$t" -strokewidth 2 -draw "circle 6,6 6,2" -strokewidth 3 -draw "line 9,9 14,14"
  d ventana -fill white -stroke "$t" -draw "rectangle 1,1 14,14" -fill "$a" -stroke none -draw "rectangle 1,1 14,4" -fill "$t" -draw "rectangle 3,7 12,7" -draw "rectangle 3,10 12,10"
  d imprimir -fill '#e8eef5' -stroke "$t" -draw "rectangle 4,1 11,5" -fill '#9aa7b5' -draw "rectangle 1,5 14,11" -fill white -draw "rectangle 4,9 11,14"
  d listados -fill white -stroke "$t" -draw "rectangle 2,1 13,14" -stroke "$a" -draw "line 4,4 11,4" -draw "line 4,7 11,7" -draw "line 4,10 11,10" -draw "line 4,13 8,13"
  d ayuda -fill "$a" -stroke "$t" -draw "circle 8,8 8,1" -fill white -stroke none -font "$FB" -pointsize 11 -gravity center -annotate +0+0 "?"
  d ordenar -fill "$a" -stroke none -draw "polygon 3,1 7,6 5,6 5,15 1,15 1,6 -1,6" -fill "$t" -font "$FB" -pointsize 7 -annotate +8+7 "A" -annotate +8+15 "Z"
  d marcar -fill white -stroke "$t" -draw "rectangle 1,1 14,14" -stroke '#2e8b57' -strokewidth 2.4 -fill none -draw "polyline 3,8 6,12 13,3"
  d eliminar -stroke '#c0392b' -strokewidth 3 -draw "line 3,3 13,13" -draw "line 13,3 3,13"
  d mayus -fill "$t" -stroke none -font "$FB" -pointsize 11 -gravity center -annotate +0+0 "Aa"
  d factor -fill "$t" -stroke none -font "$FB" -pointsize 13 -gravity center -annotate +0+0 "×"
  d varios -fill "$t" -stroke none -draw "circle 3,8 3,6" -draw "circle 8,8 8,6" -draw "circle 13,8 13,6"
  d recodificar -fill "$t" -stroke none -font "$FB" -pointsize 9 -gravity center -annotate +0-3 "123" -stroke "$a" -strokewidth 1.6 -draw "line 2,13 14,13" -draw "line 11,10 14,13"
  d crear -fill white -stroke "$t" -draw "circle 6,5 6,2" -draw "ellipse 6,14 5,4 180,360" -stroke "$a" -strokewidth 2.4 -draw "line 13,5 13,13" -draw "line 9,9 16,9"
  d vacio
}

# A cell: celda <out> <picture> <caption> <face> <ink> <frame> <pressed>
celda() {
  local out="$1" pic="$2" texto="$3" fondo="$4" tinta="$5" borde="$6" pulsado="$7"
  convert -size ${W}x${H} xc:"$fondo" "$tmp/d_$pic.png" -geometry +4+4 -composite \
    -fill "$tinta" -font "$F" -pointsize 9 -annotate +23+16 "$texto" \
    -fill none -stroke "$borde" -draw "rectangle 0,0 $((W-1)),$((H-1))" \
    -stroke white -draw "line 1,1 $((W-2)),1" -draw "line 1,1 1,$((H-2))" "$tmp/f_$out.png"
  convert -size ${W}x${H} xc:"$pulsado" \( "$tmp/f_$out.png" -fuzz 3% -transparent "$fondo" \) -geometry +1+1 -composite \
    -fill none -stroke "$borde" -draw "rectangle 0,0 $((W-1)),$((H-1))" \
    -stroke white -draw "line $((W-1)),1 $((W-1)),$((H-1))" -draw "line 1,$((H-1)) $((W-1)),$((H-1))" "$tmp/o_$out.png"
}

tiras() {  # tiras <folder> <face> <ink> <frame> <pressed>
  local dir="$1" fondo="$2" tinta="$3" borde="$4" pulsado="$5"
  local -a nombres=(tabla ficha nuevo grabar buscar ventana imprimir listados ayuda ordenar
                    marcar eliminar mayus factor varios recodificar crear vacio vacio varios)
  local -a textos=("Tabla" "1 x 1" "Creación" "Grabar" "Buscar" "Ventana" "Imprimir" "Listados" "Ayuda" "Ordenar"
                   "Marcar" "Eliminar" "Mayúsc." "Factor" "Varios" "Recodificar" "Crear" "" "" "Varios")
  for i in $(seq 0 19); do celda "c$i" "${nombres[$i]}" "${textos[$i]}" "$fondo" "$tinta" "$borde" "$pulsado"; done
  for s in f o; do
    convert $(for i in $(seq 0 9); do echo "$tmp/${s}_c$i.png"; done) +append "$tmp/${s}_1.png"
    convert $(for i in $(seq 10 19); do echo "$tmp/${s}_c$i.png"; done) +append "$tmp/${s}_2.png"
    convert "$tmp/${s}_1.png" "$tmp/${s}_2.png" -append -alpha off -type TrueColor "BMP3:$dir/tools2$s.bmp"
  done
}

AN=1015; AL=745

# tabla <out> <panel> <band> <ink> <accent> <name> <origin x>
tabla() {
  local out="$1" panel="$2" bnd="$3" tinta="$4" acento="$5" nombre="$6" x0="$7"
  convert -size ${AN}x${AL} xc:"$panel" \
    -fill "$bnd" -stroke none -draw "rectangle 0,0 $((AN-1)),60" -draw "rectangle 0,60 $((x0-12)),$((AL-1))" \
    -stroke "$acento" -strokewidth 2 -draw "line 0,60 $((AN-1)),60" -draw "line $((x0-12)),60 $((x0-12)),$((AL-1))" \
    -stroke none -fill "$tinta" -font "$FB" -pointsize 11 -annotate +8+22 "$nombre" \
    -fill "$acento" -font "$F" -pointsize 10 -annotate +8+44 "Tabla" \
    -fill none -stroke "$acento" -strokewidth 1 -draw "rectangle $((x0-2)),77 $((AN-3)),$((AL-8))" \
    -fill "$bnd" -stroke none -draw "rectangle $x0,79 $((AN-5)),111" \
    -alpha off -colors 64 -type Palette "BMP3:$out"
}

# ficha <out> <panel> <band> <ink> <accent> <name> <line kind: sol|cen|val> <data background>
# The lines stand on the scheme's data background (FondoFormato of its colors.dat), which
# the window paints behind each line's description and unit; thin rules part them.
ficha() {
  local out="$1" panel="$2" bnd="$3" tinta="$4" acento="$5" nombre="$6" lineas="$7" datos="$8"
  local -a enc
  case "$lineas" in
    sol) enc=(-annotate +40+168 "Código" -annotate +122+168 "Descripción" -annotate +505+168 "Cantidad");;
    cen) enc=(-annotate +40+168 "Código" -annotate +122+168 "Descripción" -annotate +505+168 "Cantidad"
              -annotate +647+168 "Centro de Costos");;
    val) enc=(-annotate +40+168 "Código" -annotate +122+168 "Descripción" -annotate +505+168 "Cantidad"
              -annotate +647+168 "Valor Unitario" -annotate +806+168 "Valor" -annotate +849+168 "Descuento"
              -annotate +910+168 "Impuesto");;
  esac
  local -a totales=()
  if [ "$lineas" = val ]; then
    totales=(-fill none -stroke "$acento" -draw "rectangle 600,636 850,703"
      -fill "$tinta" -stroke none -font "$FB" -pointsize 9 -annotate +606+649 "Subtotal" -annotate +606+665 "Descuento"
      -annotate +606+681 "Impuesto" -annotate +606+697 "Total")
  fi
  local -a filas=()
  for k in $(seq 1 28); do filas+=(-draw "line 36,$((173+16*k)) 990,$((173+16*k))"); done
  convert -size ${AN}x${AL} xc:"$panel" \
    -fill "$bnd" -stroke none -draw "rectangle 0,0 $((AN-1)),60" \
    -stroke "$acento" -strokewidth 2 -draw "line 0,60 $((AN-1)),60" \
    -stroke none -fill "$tinta" -font "$FB" -pointsize 11 -annotate +8+22 "$nombre" \
    -fill "$acento" -font "$F" -pointsize 10 -annotate +8+44 "Documento" \
    -fill none -stroke "$acento" -strokewidth 1 -draw "rectangle 1,68 992,142" \
    -fill "$datos" -stroke none -draw "rectangle 36,172 990,636" -fill "$bnd" -draw "rectangle 36,156 990,171" \
    -fill none -stroke "$panel" -strokewidth 1 "${filas[@]}" \
    -fill none -stroke "$acento" -draw "rectangle 34,154 992,$((172+16*29+1))" \
    -fill "$tinta" -stroke none -font "$FB" -pointsize 9 "${enc[@]}" \
    -fill none -stroke "$acento" -draw "rectangle 36,636 506,703" "${totales[@]}" \
    -fill "$acento" -stroke none -font "$F" -pointsize 9 -annotate +38+716 "Observaciones" \
    -alpha off -colors 64 -type Palette "BMP3:$out"
}

esquema() {  # esquema <folder> <face> <ink> <frame> <pressed> <panel> <band> <accent> <data background>
  local dir="../programa/$1"; mkdir -p "$dir"
  local panel="$6" bnd="$7" tinta="$3" acento="$8" datos="$9"
  dibujos "$3" "$8"
  tiras "$dir" "$2" "$3" "$4" "$5"
  tabla "$dir/sol01.bmp" "$panel" "$bnd" "$tinta" "$acento" "SOLICITUDES" 343
  tabla "$dir/odc01.bmp" "$panel" "$bnd" "$tinta" "$acento" "ORDENES" 160
  tabla "$dir/ing01.bmp" "$panel" "$bnd" "$tinta" "$acento" "INGRESOS" 180
  tabla "$dir/eda01.bmp" "$panel" "$bnd" "$tinta" "$acento" "ENTRADAS" 180
  tabla "$dir/sda01.bmp" "$panel" "$bnd" "$tinta" "$acento" "SALIDAS" 343
  tabla "$dir/tra01.bmp" "$panel" "$bnd" "$tinta" "$acento" "TRASLADOS" 180
  for b in "" b; do
    ficha "$dir/sol02$b.bmp" "$panel" "$bnd" "$tinta" "$acento" "SOLICITUD" sol "$datos"
    ficha "$dir/odc02$b.bmp" "$panel" "$bnd" "$tinta" "$acento" "ORDEN" val "$datos"
    ficha "$dir/ing02$b.bmp" "$panel" "$bnd" "$tinta" "$acento" "INGRESO" sol "$datos"
    ficha "$dir/eda02$b.bmp" "$panel" "$bnd" "$tinta" "$acento" "ENTRADA" val "$datos"
    ficha "$dir/sda02$b.bmp" "$panel" "$bnd" "$tinta" "$acento" "SALIDA" cen "$datos"
    ficha "$dir/tra02$b.bmp" "$panel" "$bnd" "$tinta" "$acento" "TRASLADO" sol "$datos"
  done
  ficha "$dir/sol04.bmp" "$panel" "$bnd" "$tinta" "$acento" "SOLICITUD" cen "$datos"
}

esquema Skin01 '#eef1f5' '#1f2d3d' '#a9b3bf' '#c9d6ea' '#d7dde5' '#c3ccd8' '#3d6fb6' '#ffffff'
esquema Skin02 '#f3efe6' '#3b2f1e' '#b9ab93' '#e2d3b5' '#e4ddd0' '#d2c6b0' '#8a6410' '#ffffff'
