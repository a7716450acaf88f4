#!/usr/bin/env bash
# Draws the button strips of the report windows with ImageMagick: the inventory
# (tools3f.bmp at rest, tools3o.bmp pressed, 13 cells), the listing window
# (toolsLf.bmp, toolsLo.bmp, 8 cells), the payment sheet (tools14f.bmp, tools14o.bmp,
# 7 cells), the real analyses and the breakdown (tools13f.bmp, tools13o.bmp, 7 cells),
# centres versus items (tools11f.bmp, tools11o.bmp, 6 cells), the windows of store checks
# and the pending documents (tools18f.bmp, tools18o.bmp, 6 cells), the movement extract,
# the special report, the periodic summary and the master histories (tools6f.bmp,
# tools6o.bmp, 9 cells), the insumo history (tools5f.bmp, tools5o.bmp, 9 cells), the payment
# histories (tools7f.bmp, tools7o.bmp, 9 cells), the price history (tools26f.bmp,
# tools26o.bmp, 9 cells), resources versus insumos (tools10f.bmp, tools10o.bmp, 7 cells),
# the equivalent consumption (tools29f.bmp, tools29o.bmp, 9 cells), the insumo summary
# (tools21f.bmp, tools21o.bmp, 7 cells), the chart window (toolsgf.bmp, toolsgo.bmp, 5
# cells), the equipment exits (tools20, 7 cells), the critical insumos (tools16, 6), the
# pending quantities (tools4, 16), the supplier summary (tools12, 6), the contracts about to
# expire (tools22, 7) and the invoices to pay (tools28, 6). Each cell is 63 x 26: a small
# picture and a
# caption, or a caption of two lines for the sort buttons.
# Run from anywhere; writes into esquema/ here.
set -euo pipefail
cd "$(dirname "$0")"
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
W=63; H=26

# Pictures, 18 x 18.
dibujo() {  # dibujo <name> <draw commands...>
  local n="$1"; shift
  convert -size 18x18 xc:none -strokewidth 1.2 "$@" "$tmp/d_$n.png"
}
dibujo elegir -fill white -stroke '#3a4a5c' -draw "rectangle 2,2 15,15" \
  -stroke '#2e8b57' -strokewidth 2.2 -fill none -draw "polyline 4,9 7,13 14,4"
dibujo periodo -fill white -stroke '#3a4a5c' -draw "rectangle 1,3 16,16" -fill '#c0392b' -stroke none \
  -draw "rectangle 1,3 16,6" -fill '#3a4a5c' -draw "rectangle 4,9 6,11" -draw "rectangle 8,9 10,11" \
  -draw "rectangle 12,9 14,11" -draw "rectangle 4,13 6,15" -draw "rectangle 8,13 10,15"
dibujo buscar -fill '#d9e6f5' -stroke '#27456f' -strokewidth 2 -draw "circle 7,7 7,2" \
  -strokewidth 3 -draw "line 11,11 16,16"
dibujo imprimir -fill '#e8eef5' -stroke '#3a4a5c' -draw "rectangle 4,1 13,6" -fill '#9aa7b5' \
  -draw "rectangle 1,6 16,12" -fill white -draw "rectangle 4,10 13,16"
dibujo letra -fill '#27456f' -stroke none -font DejaVu-Sans-Bold -pointsize 15 -gravity center -annotate +0+0 "A"
dibujo ayuda -fill '#3d6fb6' -stroke '#1f3d66' -draw "circle 9,9 9,1" \
  -fill white -stroke none -font DejaVu-Sans-Bold -pointsize 12 -gravity center -annotate +0+0 "?"
dibujo ordenar -fill '#3d6fb6' -stroke none -draw "polygon 3,1 7,6 5,6 5,16 1,16 1,6 -1,6" \
  -fill '#3a4a5c' -font DejaVu-Sans-Bold -pointsize 7 -annotate +9+7 "A" -annotate +9+16 "Z"
dibujo columnas -fill white -stroke '#3a4a5c' -draw "rectangle 1,2 16,15" -draw "line 6,2 6,15" \
  -draw "line 11,2 11,15" -fill '#9fc5e8' -draw "rectangle 1,2 16,5"
dibujo etiquetas -fill '#f2c14e' -stroke '#8a6410' -draw "polygon 1,5 11,5 16,9 11,13 1,13" \
  -fill white -draw "circle 12,9 12,8"
dibujo presupuesto -fill white -stroke '#3a4a5c' -draw "rectangle 2,1 15,16" -stroke '#3a4a5c' \
  -draw "line 4,5 13,5" -draw "line 4,8 13,8" -draw "line 4,11 9,11" -stroke '#2e8b57' -strokewidth 2 \
  -draw "line 11,13 16,13" -draw "line 13.5,10.5 13.5,15.5"
dibujo recursos -fill '#f2c14e' -stroke '#8a6410' -draw "rectangle 2,6 15,15" -draw "line 2,9 15,9" \
  -fill '#3d6fb6' -stroke none -draw "rectangle 7,1 10,6"
dibujo analisis -fill white -stroke '#3a4a5c' -draw "rectangle 2,1 15,16" -draw "line 5,5 12,5" \
  -draw "line 5,8 12,8" -draw "line 5,11 10,11"
dibujo historial -fill white -stroke '#3a4a5c' -draw "circle 9,9 9,1" -stroke '#c0392b' -strokewidth 1.6 \
  -draw "line 9,9 9,4" -draw "line 9,9 13,11"

# A cell: celda <out> <picture name or -> <line 1> [line 2]
celda() {
  local out="$1" pic="$2" l1="$3" l2="${4:-}"
  local args=(-size ${W}x${H} xc:'#ececec')
  local x=3
  if [ "$pic" != "-" ]; then args+=("$tmp/d_$pic.png" -geometry +2+4 -composite); x=22; fi
  if [ -n "$l2" ]; then
    args+=(-fill '#1f2d3d' -font DejaVu-Sans-Condensed -pointsize 8 -annotate +${x}+11 "$l1" -annotate +${x}+21 "$l2")
  else
    args+=(-fill '#1f2d3d' -font DejaVu-Sans-Condensed -pointsize 8 -annotate +${x}+16 "$l1")
  fi
  convert "${args[@]}" -fill none -stroke '#a9b3bf' -draw "rectangle 0,0 $((W-1)),$((H-1))" "$tmp/f_$out.png"
  # Pressed: a blue-grey face, the drawing moved one pixel, a sunken frame.
  convert -size ${W}x${H} xc:'#c9d6ea' \( "$tmp/f_$out.png" -fuzz 2% -transparent '#ececec' \) -geometry +1+1 -composite \
    -fill none -stroke '#6d7f99' -draw "rectangle 0,0 $((W-1)),$((H-1))" \
    -stroke white -draw "line $((W-1)),1 $((W-1)),$((H-1))" -draw "line 1,$((H-1)) $((W-1)),$((H-1))" "$tmp/o_$out.png"
}

tira() {  # tira <base> <cells...>
  local base="$1"; shift
  convert $(for c in "$@"; do echo "$tmp/f_$c.png"; done) +append -alpha off -type TrueColor BMP3:esquema/${base}f.bmp
  convert $(for c in "$@"; do echo "$tmp/o_$c.png"; done) +append -alpha off -type TrueColor BMP3:esquema/${base}o.bmp
}

# The inventory: seven sort orders, then choose, period, find, print, font, help.
celda i1 - "Grupo - Clf" "Insumo"
celda i2 - "Grupo - Clf" "Saldo"
celda i3 - "Grupo" "Insumo"
celda i4 - "Grupo" "Saldo"
celda i5 - "Insumo"
celda i6 - "Saldo"
celda i7 - "Valor" "Entradas"
celda i8 elegir "Elegir"
celda i9 periodo "Período"
celda i10 buscar "Buscar"
celda i11 imprimir "Imprimir"
celda i12 letra "Letra"
celda i13 ayuda "Ayuda"
tira tools3 i1 i2 i3 i4 i5 i6 i7 i8 i9 i10 i11 i12 i13

# The listing window: period, sort, columns, find, print, labels, font, help.
celda l1 periodo "Período"
celda l2 ordenar "Ordenar"
celda l3 columnas "Columnas"
celda l4 buscar "Buscar"
celda l5 imprimir "Imprimir"
celda l6 etiquetas "Etiquetas"
celda l7 letra "Letra"
celda l8 ayuda "Ayuda"
tira toolsL l1 l2 l3 l4 l5 l6 l7 l8

# The payment sheet: cut-off date, contract, history, find, print, font, help.
celda p1 periodo "Fecha"
celda p2 elegir "Contratos"
celda p3 historial "Historial"
celda p4 buscar "Buscar"
celda p5 imprimir "Imprimir"
celda p6 letra "Letra"
celda p7 ayuda "Ayuda"
tira tools14 p1 p2 p3 p4 p5 p6 p7


# The real analyses and the breakdown: two sort orders, generate a budget, find, print,
# font, help.
celda a1 - "Grupo" "Insumo"
celda a2 - "Insumo"
celda a3 presupuesto "Generar"
celda a4 buscar "Buscar"
celda a5 imprimir "Imprimir"
celda a6 letra "Letra"
celda a7 ayuda "Ayuda"
tira tools13 a1 a2 a3 a4 a5 a6 a7

# Centres versus items: two sort orders, find, print, font, help.
celda c1 - "Centro"
celda c2 - "Clasifi-" "cación"
celda c3 buscar "Buscar"
celda c4 imprimir "Imprimir"
celda c5 letra "Letra"
celda c6 ayuda "Ayuda"
tira tools11 c1 c2 c3 c4 c5 c6

# The windows of store checks (two creation tools, hidden there) and the pending
# documents (two sort orders): find, print, font, help.
celda v1 - "Fecha"
celda v2 - "Docu-" "mento"
celda v3 buscar "Buscar"
celda v4 imprimir "Imprimir"
celda v5 letra "Letra"
celda v6 ayuda "Ayuda"
tira tools18 v1 v2 v3 v4 v5 v6


# Resources versus insumos and the supply plan: three sort orders, find, print, font, help.
celda r1 - "Grupo" "Insumo"
celda r2 - "Grupo - Clf" "Insumo"
celda r3 - "Insumo"
celda r4 buscar "Buscar"
celda r5 imprimir "Imprimir"
celda r6 letra "Letra"
celda r7 ayuda "Ayuda"
tira tools10 r1 r2 r3 r4 r5 r6 r7

# Equivalent consumption: two sort orders, period, insumo choice, the documents, find,
# print, font, help.
celda e1 - "Insumo"
celda e2 - "Centro"
celda e3 periodo "Período"
celda e4 elegir "Insumos"
celda e5 presupuesto "Generar"
celda e6 buscar "Buscar"
celda e7 imprimir "Imprimir"
celda e8 letra "Letra"
celda e9 ayuda "Ayuda"
tira tools29 e1 e2 e3 e4 e5 e6 e7 e8 e9

# The chart window (toolsgf.bmp, toolsgo.bmp, 5 cells): options, save, print, restore
# the defaults, help.
dibujo grafico -fill white -stroke '#3a4a5c' -draw "rectangle 1,1 16,16" -stroke none \
  -fill '#3d6fb6' -draw "rectangle 3,9 5,15" -fill '#2e8b57' -draw "rectangle 7,5 9,15" \
  -fill '#c0392b' -draw "rectangle 11,11 13,15"
dibujo grabar -fill '#3d6fb6' -stroke '#1f3d66' -draw "rectangle 1,1 16,16" -fill white -stroke none \
  -draw "rectangle 4,2 13,7" -fill '#9aa7b5' -draw "rectangle 4,10 13,16"
dibujo restaurar -fill none -stroke '#2e8b57' -strokewidth 2.2 -draw "arc 2,2 16,16 200,520" \
  -fill '#2e8b57' -stroke none -draw "polygon 1,4 7,4 3,9"
celda g1 grafico "Opciones"
celda g2 grabar "Grabar"
celda g3 imprimir "Imprimir"
celda g4 restaurar "Restaurar"
celda g5 ayuda "Ayuda"
tira toolsg g1 g2 g3 g4 g5

# The insumo summary: three groupings, find, print, font, help.
celda u1 - "Insumo -" "Centro"
celda u2 - "Centro -" "Insumo"
celda u3 - "Frente -" "Insumo"
celda u4 buscar "Buscar"
celda u5 imprimir "Imprimir"
celda u6 letra "Letra"
celda u7 ayuda "Ayuda"
tira tools21 u1 u2 u3 u4 u5 u6 u7

# The four tools every stock report ends with.
celda g_buscar buscar "Buscar"
celda g_imprimir imprimir "Imprimir"
celda g_letra letra "Letra"
celda g_ayuda ayuda "Ayuda"

# Equipment exits: equipment, centre, date.
celda s1 - "Equipo"
celda s2 - "Centro"
celda s3 - "Fecha"
tira tools20 s1 s2 s3 g_buscar g_imprimir g_letra g_ayuda

# Critical insumos: code, description.
celda k1 - "Código"
celda k2 - "Insumo"
tira tools16 k1 k2 g_buscar g_imprimir g_letra g_ayuda

# Pending quantities: twelve orders.
celda n1 - "Insumo"
celda n2 - "Ordenes"
celda n3 - "Entradas"
celda n4 - "Salidas"
celda n5 - "Grupo - Clf" "Insumo"
celda n6 - "Grupo - Clf" "Ordenes"
celda n7 - "Grupo - Clf" "Entradas"
celda n8 - "Grupo - Clf" "Salidas"
celda n9 - "Grupo" "Insumo"
celda n10 - "Grupo" "Ordenes"
celda n11 - "Grupo" "Entradas"
celda n12 - "Grupo" "Salidas"
tira tools4 n1 n2 n3 n4 n5 n6 n7 n8 n9 n10 n11 n12 g_buscar g_imprimir g_letra g_ayuda

# Supplier summary: supplier, classification.
celda p1 - "Proveedor"
celda p2 - "Clasifi-" "cación"
tira tools12 p1 p2 g_buscar g_imprimir g_letra g_ayuda

# Contracts about to expire: contractor, date, the minimum validity.
celda w1 - "Contratista"
celda w2 - "Fecha"
celda w3 periodo "Vigencia"
tira tools22 w1 w2 w3 g_buscar g_imprimir g_letra g_ayuda

# Invoices to pay: date, supplier.
celda f1 - "Fecha"
celda f2 - "Proveedor"
tira tools28 f1 f2 g_buscar g_imprimir g_letra g_ayuda

# The insumo history (tools5) and the master histories, the movement extract, the special
# report and the periodic summary (tools6): three sort orders, the
# period, the choice, find, print, font, help.
celda h1 - "Fecha"
celda h2 - "Tipo"
celda h3 - "Imputación"
celda h4 periodo "Período"
celda h5 elegir "Insumos"
celda h6 buscar "Buscar"
celda h7 imprimir "Imprimir"
celda h8 letra "Letra"
celda h9 ayuda "Ayuda"
tira tools5 h1 h2 h3 h4 h5 h6 h7 h8 h9
celda m2 - "Insumo"
celda m5 elegir "Elegir"
tira tools6 h1 m2 h2 h4 m5 h6 h7 h8 h9

# The payment histories (tools7): contractor, centre and contract orders, the period,
# the contractors, find, print, font, help.
celda g1 - "Contratista"
celda g2 - "Centro"
celda g3 - "Contrato"
tira tools7 g1 g2 g3 h4 m5 h6 h7 h8 h9

# The price history (tools26): date, supplier and price orders, the period, the insumo,
# find, print, font, help.
celda q2 - "Proveedor"
celda q3 - "Precio"
celda q5 elegir "Insumo"
tira tools26 h1 q2 q3 h4 q5 h6 h7 h8 h9
# Cost-centre summary (tools23, 7 cells): centres, fronts, choose.
celda rc1 - "Centros"
celda rc2 - "Frentes"
tira tools23 rc1 rc2 i8 g_buscar g_imprimir g_letra g_ayuda
# Exit-account summary (tools25, 6 cells): account, type.
celda rc3 - "Cuenta"
celda rc4 - "Tipo"
tira tools25 rc3 rc4 g_buscar g_imprimir g_letra g_ayuda
# Payments by cost centre (tools24, 9 cells): code, centre, period, progress to the schedule, choose.
celda rc5 - "Código"
celda rc6 - "Centro"
celda rc7 presupuesto "Avances"
tira tools24 rc5 rc6 i9 rc7 i8 g_buscar g_imprimir g_letra g_ayuda
# Payments by contractor (tools17, 6 cells): type, contractor.
celda rc8 - "Tipo"
celda rc9 - "Contratista"
tira tools17 rc8 rc9 g_buscar g_imprimir g_letra g_ayuda
# The contract history (tools19, 8 cells): contract and centre orders, the period, the
# contracts, find, print, font, help.
celda k1 - "Contrato"
tira tools19 k1 g2 h4 m5 h6 h7 h8 h9
# The associated-documents history (tools15, 8 cells): document and insumo orders.
celda a1 - "Documento"
tira tools15 a1 m2 h4 m5 h6 h7 h8 h9
# The document summary (tools27, 8 cells): date and supplier or employee orders.
celda d2 - "Proveedor" "Empleado"
tira tools27 h1 d2 h4 m5 h6 h7 h8 h9

# The usage log (toolsh, 7 cells): open the store, copy its path, copy the table, find,
# print, font, help.
dibujo abrir -fill '#f2c14e' -stroke '#8a6410' -draw "polygon 1,4 6,4 8,6 16,6 16,15 1,15" \
  -fill '#f7d77f' -draw "polygon 3,8 17,8 15,15 1,15"
dibujo ruta -fill white -stroke '#3a4a5c' -draw "rectangle 5,1 16,12" -draw "rectangle 1,5 12,16" \
  -stroke '#2e8b57' -draw "line 3,10 10,10" -draw "line 3,13 8,13"
dibujo tabla -fill white -stroke '#3a4a5c' -draw "rectangle 5,1 16,12" -fill white -draw "rectangle 1,5 12,16" \
  -draw "line 1,9 12,9" -draw "line 1,13 12,13" -draw "line 6,5 6,16"
celda u1 abrir "Abrir"
celda u2 ruta "Ruta"
celda u3 tabla "Tabla"
tira toolsh u1 u2 u3 g_buscar g_imprimir g_letra g_ayuda
