#!/usr/bin/env bash
# Draws the pictures of the contract and payment windows with ImageMagick, for each colour
# scheme of the program folder (../programa/Skin01, Skin02), 1015 x 740 each:
#   contra01.bmp, contra02.bmp, contra03.bmp  contracts: table, card and the card of a new one
#   pgr01.bmp, pgr02.bmp, pgr03.bmp           general payments: the same
#   pmo01.bmp, pmo02.bmp, pmo03.bmp           labour payments: the same
# Their toolbar strip, tools2f.bmp and tools2o.bmp, is the document window's (same
# entries): generar_documentos.sh draws it.
# The table pictures carry the band of the toolbar, the caption band with the column
# captions from the table's origin (contracts 38,79; payments 225,79; two caption rows of
# the cell font, 15 pixels each) and the column dividers; the card pictures the captions, the frame of the 24 lines of a page (16
# pixels apart), the frame of Observaciones and the places the window fills itself (the
# description boxes, the line totals, the totals panel) left clear.
# Run from anywhere; writes into ../programa/SkinNN/ here.
set -euo pipefail
cd "$(dirname "$0")"
F=DejaVu-Sans-Condensed
FB=DejaVu-Sans-Condensed-Bold
ANCHO=1015; ALTO=740

# Caption text whose top-left corner is at (x, y) (ImageMagick writes from the baseline),
# added to the array args.
t() { args+=(-annotate "+$1+$(( $2 + 10 ))" "$3"); }

# The parts every picture shares: panel, band of the toolbar, the window's name.
base() {  # base <panel> <band> <ink> <accent> <name> <view>
  args=(-size ${ANCHO}x${ALTO} "xc:$1" -fill "$2" -stroke none -draw "rectangle 0,0 $((ANCHO-1)),57"
    -stroke "$4" -strokewidth 2 -draw "line 0,58 $((ANCHO-1)),58" -stroke none -strokewidth 1
    -fill "$3" -font "$FB" -pointsize 13 -annotate +8+24 "$5" -fill "$4" -font "$F" -pointsize 10 -annotate +8+44 "$6")
}

# tabla <out> <panel> <band> <ink> <accent> <name> <x0> <captions...: "width|row1|row2">
tabla() {
  local out="$1" panel="$2" banda="$3" tinta="$4" acento="$5" nombre="$6" x0="$7"; shift 7
  local y0=79 alto=$((39 * 15 + 2 + 20)) x=$((x0 + 2)) ancho=2 c
  base "$panel" "$banda" "$tinta" "$acento" "$nombre" "Tabla"
  for c in "$@"; do ancho=$((ancho + ${c%%|*} + 1)); done
  args+=(-fill white -stroke "$acento" -strokewidth 1 -draw "rectangle $x0,$y0 $((x0 + ancho)),$((y0 + alto))")
  args+=(-fill "$banda" -stroke none -draw "rectangle $((x0 + 1)),$((y0 + 1)) $((x0 + ancho - 1)),$((y0 + 30))")
  args+=(-stroke "$acento" -draw "line $((x0 + 1)),$((y0 + 31)) $((x0 + ancho - 1)),$((y0 + 31))" -stroke none)
  args+=(-fill "$tinta" -font "$F" -pointsize 9)
  for c in "$@"; do
    local w="${c%%|*}" r="${c#*|}"; local r1="${r%%|*}" r2="${r#*|}"
    args+=(-annotate +$((x + 1))+$((y0 + 13)) "$r1" -annotate +$((x + 1))+$((y0 + 28)) "$r2")
    x=$((x + w + 1))
    args+=(-stroke '#c8ccd2' -draw "line $((x - 1)),$((y0 + 32)) $((x - 1)),$((y0 + alto - 1))" -stroke none)
  done
  convert "${args[@]}" -alpha off -colors 64 -type Palette "BMP3:$out"
}

# The card: ficha <out> <panel> <band> <ink> <accent> <name> <kind: contra|pago> <view>
ficha() {
  local out="$1" panel="$2" banda="$3" tinta="$4" acento="$5" nombre="$6" tipo="$7" vista="$8"
  local y1 y24 i x
  base "$panel" "$banda" "$tinta" "$acento" "$nombre" "$vista"
  if [ "$tipo" = contra ]; then y1=174; else y1=158; fi
  y24=$((y1 + 23 * 16))
  # The lines of the page: a white band with faint rules, the headings above it.
  args+=(-fill white -stroke "$acento" -draw "rectangle 36,$((y1 - 2)) 976,$((y24 + 16))")
  for i in $(seq 1 23); do args+=(-stroke '#e1e5ea' -draw "line 37,$((y1 - 2 + 16 * i)) 975,$((y1 - 2 + 16 * i))"); done
  for x in 119 590 672 733 854; do args+=(-stroke '#c8ccd2' -draw "line $x,$((y1 - 1)) $x,$((y24 + 15))"); done
  args+=(-stroke none -fill "$tinta" -font "$FB" -pointsize 9)
  t 40 $((y1 - 17)) "Código"; t 121 $((y1 - 17)) "Descripción"; t 618 $((y1 - 17)) "Cantidad"
  t 676 $((y1 - 17)) "Unidad"; t 762 $((y1 - 17)) "Valor Unitario"; t 922 $((y1 - 17)) "Valor"
  args+=(-font "$F" -pointsize 9)
  if [ "$tipo" = contra ]; then
    t 40 74 "Código"; t 40 90 "Contrato No."; t 40 106 "Contratista"; t 40 129 "Fecha Inicio"
    t 230 129 "Fecha Fin"; t 602 74 "Fecha"; t 779 90 "V. Amortizado"; t 784 106 "Retegarantías"
    t 786 122 "V. Ejecutado"
    # Below the lines: the advance, the eight items, the totals, Observaciones.
    t 40 558 "Anticipo"; t 660 558 "Total Nominal"; t 675 702 "Total Neto"
    args+=(-fill white -stroke "$acento" -draw "rectangle 38,572 461,701" -draw "rectangle 471,573 855,701"
      -stroke none -fill "$acento")
    t 40 704 "Observaciones"; t 473 558 "Indirectos"
  else
    t 40 74 "Consecutivo"; t 40 90 "Pago No."; t 40 106 "Contrato"; t 643 74 "Fecha"
    t 838 90 "Cuenta PUC"; t 862 106 "Frente"
    t 40 542 "Amortización"; t 40 558 "Retegarantías"; t 660 542 "Total Nominal"; t 675 686 "Total Neto"
    args+=(-fill white -stroke "$acento" -draw "rectangle 38,588 461,685" -draw "rectangle 471,557 855,685"
      -stroke none -fill "$acento")
    t 40 688 "Observaciones"; t 473 542 "Descuentos"
  fi
  t 857 $((y24 + 18)) "Totales"
  convert "${args[@]}" -alpha off -colors 64 -type Palette "BMP3:$out"
}

esquema() {  # esquema <folder> <panel> <band> <ink> <accent>
  local d="../programa/$1"; shift; mkdir -p "$d"
  tabla "$d/contra01.bmp" "$@" CONTRATOS 38 "80|Código|" "80|Contrato|No." "80|Contratista|" "100|Fecha|" \
    "100|Valor|Amortizado" "100|Valor|Ejecutado" "100|Total|Nominal" "200|Observaciones|" "30|Mano|Obra" \
    "30|Apro-|bado" "30|Cum-|plido"
  ficha "$d/contra02.bmp" "$@" CONTRATOS contra "Registro 1 x 1"
  ficha "$d/contra03.bmp" "$@" CONTRATOS contra "Registro nuevo"
  local pagos=("80|Consecutivo|" "80|Pago No.|" "80|Contrato|" "80|Fecha|" "120|Total|Nominal" "120|Total Neto|"
               "30|Apro-|bado")
  tabla "$d/pgr01.bmp" "$@" "PAGOS" 225 "${pagos[@]}"
  ficha "$d/pgr02.bmp" "$@" "PAGOS" pago "Registro 1 x 1"
  ficha "$d/pgr03.bmp" "$@" "PAGOS" pago "Registro nuevo"
  tabla "$d/pmo01.bmp" "$@" "PAGOS M.O." 225 "${pagos[@]}"
  ficha "$d/pmo02.bmp" "$@" "PAGOS M.O." pago "Registro 1 x 1"
  ficha "$d/pmo03.bmp" "$@" "PAGOS M.O." pago "Registro nuevo"
}

esquema Skin01 '#d7dde5' '#c3ccd8' '#1f2d3d' '#3d6fb6'
esquema Skin02 '#e4ddd0' '#d2c6b0' '#3b2f1e' '#8a6410'
