#!/usr/bin/env bash
# Draws the pictures of the master-data windows with ImageMagick, for each colour scheme
# of the program folder (../programa/Skin01, Skin02):
#   tools1f.bmp, tools1o.bmp  the toolbar strip at rest and pressed: 10 x 2 cells of
#                             72 x 25, one per toolbar entry in entry order;
#   insumo01.bmp .. 03.bmp    the insumo window's table, card and creation backgrounds
#                             (1000 x 740): the toolbar's band, the window's name, the
#                             frame where the editor draws the table or the card.
# Run from anywhere; writes into ../programa/SkinNN/ here.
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
  d enviar -fill '#d9e6f5' -stroke "$t" -draw "ellipse 8,3 6,2 0,360" -draw "line 2,3 2,12" -draw "line 14,3 14,12" -draw "ellipse 8,12 6,2 0,180" \
    -stroke "$a" -strokewidth 2 -draw "line 8,15 8,6" -draw "line 5,9 8,6" -draw "line 11,9 8,6"
  d factor -fill "$t" -stroke none -font "$FB" -pointsize 13 -gravity center -annotate +0+0 "×"
  d mayus -fill "$t" -stroke none -font "$FB" -pointsize 11 -gravity center -annotate +0+0 "Aa"
  d recodificar -fill "$t" -stroke none -font "$FB" -pointsize 9 -gravity center -annotate +0-3 "123" -stroke "$a" -strokewidth 1.6 -draw "line 2,13 14,13" -draw "line 11,10 14,13"
  d especificacion -fill white -stroke "$t" -draw "rectangle 2,1 13,14" -draw "line 4,5 11,5"
  d capitulo -fill white -stroke "$t" -draw "rectangle 1,3 14,12" -fill "$a" -draw "rectangle 1,3 14,6"
  d numerar -fill "$t" -stroke none -font "$FB" -pointsize 9 -gravity center -annotate +0+0 "1.2"
  d varios -fill "$t" -stroke none -draw "circle 3,8 3,6" -draw "circle 8,8 8,6" -draw "circle 13,8 13,6"
}

# A cell: celda <out> <picture> <caption>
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
  local dir="$1" fondo="$2" tinta="$3" borde="$4" pulsado="$5" i=0
  local -a nombres=(tabla ficha nuevo grabar buscar ventana imprimir listados ayuda ordenar
                    marcar eliminar enviar factor mayus recodificar especificacion capitulo numerar varios)
  local -a textos=("Tabla" "1 x 1" "Creación" "Grabar" "Buscar" "Ventana" "Imprimir" "Listados" "Ayuda" "Ordenar"
                   "Marcar" "Eliminar" "Enviar BD" "Factor" "Mayúsc." "Recodificar" "Especific." "Capítulo" "Numerar" "Varios")
  for i in $(seq 0 19); do celda "c$i" "${nombres[$i]}" "${textos[$i]}" "$fondo" "$tinta" "$borde" "$pulsado"; done
  for s in f o; do
    convert $(for i in $(seq 0 9); do echo "$tmp/${s}_c$i.png"; done) +append "$tmp/${s}_1.png"
    convert $(for i in $(seq 10 19); do echo "$tmp/${s}_c$i.png"; done) +append "$tmp/${s}_2.png"
    convert "$tmp/${s}_1.png" "$tmp/${s}_2.png" -append -alpha off -type TrueColor "BMP3:$dir/tools1$s.bmp"
  done
}

# A background: fondo <out> <kind: tabla|ficha|creacion> <panel> <band> <ink> <accent> <window name>
fondo() {
  local out="$1" tipo="$2" panel="$3" banda="$4" tinta="$5" acento="$6" nombre="$7"
  local args=(-size 1000x740 xc:"$panel"
    # The toolbar's band and the column of buttons.
    -fill "$banda" -stroke none -draw "rectangle 0,0 999,60" -draw "rectangle 0,60 96,739"
    -stroke "$acento" -strokewidth 2 -draw "line 0,60 999,60" -draw "line 96,60 96,739"
    # The window's name under the toolbar's first column.
    -stroke none -fill "$tinta" -font "$FB" -pointsize 15 -annotate +8+25 "$nombre"
    -fill "$acento" -font "$F" -pointsize 10)
  case "$tipo" in
    tabla)
      # The frame of the table and the band its captions are written on.
      args+=(-annotate +8+44 "Listado"
        -fill none -stroke "$acento" -strokewidth 1 -draw "rectangle 140,90 985,732"
        -fill "$banda" -stroke none -draw "rectangle 144,94 963,110");;
    ficha)
      # The card's frame.
      args+=(-annotate +8+44 "Ficha"
        -fill none -stroke "$acento" -strokewidth 1 -draw "rectangle 110,112 790,530"
        -fill "$acento" -stroke none -font "$F" -pointsize 10 -annotate +118+106 "Datos del insumo");;
    creacion)
      args+=(-annotate +8+44 "Registro nuevo"
        -fill none -stroke "$acento" -strokewidth 1 -draw "rectangle 110,112 790,530"
        -fill "$acento" -stroke none -font "$F" -pointsize 10 -annotate +118+106 "Nuevo insumo"
        -fill "$tinta" -font "$F" -pointsize 9 -annotate +806+150 "AvPág graba el registro"
        -annotate +806+166 "y prepara el siguiente.");;
  esac
  convert "${args[@]}" -alpha off -colors 64 -type Palette "BMP3:$out"
}

esquema() {  # esquema <folder> <face> <ink> <frame> <pressed> <panel> <band> <accent>
  local dir="../programa/$1"; mkdir -p "$dir"
  dibujos "$3" "$8"
  tiras "$dir" "$2" "$3" "$4" "$5"
  fondo "$dir/insumo01.bmp" tabla "$6" "$7" "$3" "$8" "INSUMOS"
  fondo "$dir/insumo02.bmp" ficha "$6" "$7" "$3" "$8" "INSUMOS"
  fondo "$dir/insumo03.bmp" creacion "$6" "$7" "$3" "$8" "INSUMOS"
}

# The other master windows: the same bands, sized to the window; the frame of the table
# or of the card around where the editor draws it.
# fondo_maestro <out> <kind> <width> <height> <panel> <band> <ink> <accent> <name> <subtitle> <x1> <y1> <x2> <y2>
fondo_maestro() {
  local out="$1" tipo="$2" ancho="$3" alto="$4" panel="$5" banda="$6" tinta="$7" acento="$8" nombre="$9"
  local sub="${10}" x1="${11}" y1="${12}" x2="${13}" y2="${14}"
  local args=(-size ${ancho}x${alto} xc:"$panel"
    -fill "$banda" -stroke none -draw "rectangle 0,0 $((ancho-1)),60" -draw "rectangle 0,60 96,$((alto-1))"
    -stroke "$acento" -strokewidth 2 -draw "line 0,60 $((ancho-1)),60" -draw "line 96,60 96,$((alto-1))"
    -stroke none -fill "$tinta" -font "$FB" -pointsize 13 -annotate +8+25 "$nombre"
    -fill "$acento" -font "$F" -pointsize 10)
  case "$tipo" in
    tabla)
      args+=(-annotate +8+44 "Tabla"
        -fill none -stroke "$acento" -strokewidth 1 -draw "rectangle $x1,$y1 $x2,$y2");;
    ficha)
      args+=(-annotate +8+44 "Registro 1 x 1"
        -fill none -stroke "$acento" -strokewidth 1 -draw "rectangle $x1,$y1 $x2,$y2"
        -fill "$acento" -stroke none -font "$F" -pointsize 10 -annotate +$((x1+8))+$((y1-6)) "$sub");;
    creacion)
      args+=(-annotate +8+44 "Nuevo registro"
        -fill none -stroke "$acento" -strokewidth 1 -draw "rectangle $x1,$y1 $x2,$y2"
        -fill "$acento" -stroke none -font "$F" -pointsize 10 -annotate +$((x1+8))+$((y1-6)) "$sub"
        -fill "$tinta" -font "$F" -pointsize 9 -annotate +$((x1+8))+$((y2+18)) "AvPág graba el registro y prepara el siguiente.");;
  esac
  convert "${args[@]}" -alpha off -colors 64 -type Palette "BMP3:$out"
}

# maestro <folder> <panel> <band> <ink> <accent> <prefix> <name> <width> <height> <table frame x1 y1 x2 y2>
#         <card frame x2 y2> <card caption> <new caption> [no creation picture]
maestro() {
  local dir="$1" panel="$2" banda="$3" tinta="$4" acento="$5" pre="$6" nombre="$7" an="$8" al="$9"
  local tx1="${10}" ty1="${11}" tx2="${12}" ty2="${13}" fx2="${14}" fy2="${15}" sub="${16}" subn="${17}" sin="${18:-}"
  fondo_maestro "$dir/${pre}01.bmp" tabla "$an" "$al" "$panel" "$banda" "$tinta" "$acento" "$nombre" "" "$tx1" "$ty1" "$tx2" "$ty2"
  fondo_maestro "$dir/${pre}02.bmp" ficha "$an" "$al" "$panel" "$banda" "$tinta" "$acento" "$nombre" "$sub" 100 132 "$fx2" "$fy2"
  [ -n "$sin" ] || fondo_maestro "$dir/${pre}03.bmp" creacion "$an" "$al" "$panel" "$banda" "$tinta" "$acento" "$nombre" "$subn" 100 132 "$fx2" "$fy2"
}

esquema_resto() {  # esquema_resto <folder> <panel> <band> <ink> <accent>
  local d="../programa/$1" c=("$2" "$3" "$4" "$5")
  maestro "$d" "${c[@]}" centro "CENTROS" 1040 740 93 90 1025 732 780 330 "Datos del centro de costos" "Nuevo centro de costos"
  maestro "$d" "${c[@]}" provee "PROVEEDORES" 1000 740 140 90 985 732 780 400 "Datos del proveedor" "Nuevo proveedor"
  maestro "$d" "${c[@]}" emplea "EMPLEADOS" 1000 740 140 90 985 732 780 390 "Datos del empleado" "Nuevo empleado"
  maestro "$d" "${c[@]}" cuente "CUENTAS E" 1000 740 127 89 985 732 860 200 "Cuenta de entrada" "Nueva cuenta de entrada"
  maestro "$d" "${c[@]}" cuents "CUENTAS S" 1000 740 127 89 985 732 860 230 "Cuenta de salida" "Nueva cuenta de salida"
  maestro "$d" "${c[@]}" cotiza "COTIZACIONES" 1020 740 127 89 1005 732 975 250 "Cotización" "" sin
  maestro "$d" "${c[@]}" puc "P.U.C." 800 560 136 73 785 552 780 200 "Cuenta del plan" "" sin
}

esquema Skin01 '#eef1f5' '#1f2d3d' '#a9b3bf' '#c9d6ea' '#d7dde5' '#c3ccd8' '#3d6fb6'
esquema Skin02 '#f3efe6' '#3b2f1e' '#b9ab93' '#e2d3b5' '#e4ddd0' '#d2c6b0' '#8a6410'
esquema_resto Skin01 '#d7dde5' '#c3ccd8' '#1f2d3d' '#3d6fb6'
esquema_resto Skin02 '#e4ddd0' '#d2c6b0' '#3b2f1e' '#8a6410'
