#!/usr/bin/env bash
# The benchmark runner runs the benchmark programs of the build folder and nothing else:
# not the bench_*_autogen folders CMake leaves beside them, not a file that cannot run.
# Each ratio line comes back with its goal, the cores and the load; the ratios that
# missed their goal are listed again at the end.
set -euo pipefail
BENCH="$1"
CARPETA="$(mktemp -d)"
trap 'rm -rf "$CARPETA"' EXIT
mkdir "$CARPETA/bench_indices_autogen" "$CARPETA/bench_otro_autogen"
printf '#!/bin/sh\necho "ratio prueba 1.0"\necho "phase x 2 ms"\n' > "$CARPETA/bench_prueba"
chmod +x "$CARPETA/bench_prueba"
printf 'no es un programa\n' > "$CARPETA/bench_notas.txt"

falla() { echo "$1"; echo "salida:"; cat "$CARPETA/salida.txt"; exit 1; }

"$BENCH" --ejecutar "$CARPETA" > "$CARPETA/salida.txt"
[ "$(grep -c '^== bench_' "$CARPETA/salida.txt")" -eq 1 ] || falla "corrió otra cosa que bench_prueba"
grep -q '^== bench_prueba (cores [0-9]*, load ' "$CARPETA/salida.txt" || falla "falta la cabecera"
grep -q '^ratio prueba 1.0 (no goal; cores [0-9]*, load ' "$CARPETA/salida.txt" || falla "falta el ratio"
grep -q '^phase x 2 ms$' "$CARPETA/salida.txt" || falla "se perdió una línea"
grep -q '^== every ratio with a goal met it$' "$CARPETA/salida.txt" || falla "falta el cierre"

# One ratio within its goal, one above it: the second is marked and listed at the end.
printf '#!/bin/sh\necho "ratio rebuild_vs_read 5.5"\necho "ratio report_vs_read 7.25"\n' > "$CARPETA/bench_metas"
chmod +x "$CARPETA/bench_metas"
"$BENCH" --ejecutar "$CARPETA" > "$CARPETA/salida.txt"
grep -q '^ratio rebuild_vs_read 5.5 (goal 6: met; ' "$CARPETA/salida.txt" || falla "meta cumplida mal anotada"
grep -q '^ratio report_vs_read 7.25 (goal 1.5: MISSED; ' "$CARPETA/salida.txt" || falla "meta perdida mal anotada"
[ "$(sed -n '/^== ratios that missed their goal$/,$p' "$CARPETA/salida.txt" | grep -c '^report_vs_read 7.25 (goal 1.5, ')" -eq 1 ] \
  || falla "la meta perdida no se lista al final"
rm "$CARPETA/bench_metas"

# The programs run on the offscreen platform even when the caller has a display; a rate
# line comes back with the load too, and one below its goal is listed at the end.
printf '#!/bin/sh\necho "platform $QT_QPA_PLATFORM"\necho "rate index_lookup_100k_insumos 12000000 lookups/s"\necho "rate index_lookup_100k_insumos 4000000 lookups/s"\necho "rate otra 5 records/s"\n' > "$CARPETA/bench_plataforma"
chmod +x "$CARPETA/bench_plataforma"
QT_QPA_PLATFORM=xcb "$BENCH" --ejecutar "$CARPETA" > "$CARPETA/salida.txt" || true
grep -q '^platform offscreen$' "$CARPETA/salida.txt" || falla "no puso la plataforma offscreen"
grep -q '^rate index_lookup_100k_insumos 12000000 lookups/s (goal at least 10000000: met; cores [0-9]*, load ' "$CARPETA/salida.txt" \
  || falla "tasa cumplida mal anotada"
grep -q '^rate otra 5 records/s (no goal; cores [0-9]*, load ' "$CARPETA/salida.txt" || falla "tasa sin meta mal anotada"
[ "$(sed -n '/^== ratios that missed their goal$/,$p' "$CARPETA/salida.txt" | grep -c '^index_lookup_100k_insumos 4000000 (goal at least 10000000, ')" -eq 1 ] \
  || falla "la tasa baja no se lista al final"
rm "$CARPETA/bench_plataforma"

# A benchmark that fails makes the whole run fail, after the others ran.
printf '#!/bin/sh\nexit 3\n' > "$CARPETA/bench_falla"
chmod +x "$CARPETA/bench_falla"
if "$BENCH" --ejecutar "$CARPETA" > "$CARPETA/salida.txt"; then
  falla "un benchmark fallido no hizo fallar la corrida"
fi
grep -q '^ratio prueba 1.0 ' "$CARPETA/salida.txt" || falla "los demás no corrieron"

# A folder without benchmark programs fails instead of reporting every goal met.
mkdir "$CARPETA/vacia" "$CARPETA/vacia/bench_x_autogen"
if "$BENCH" --ejecutar "$CARPETA/vacia" > "$CARPETA/salida.txt"; then
  falla "una carpeta sin benchmarks no hizo fallar la corrida"
fi
grep -q '^== no benchmark programs in ' "$CARPETA/salida.txt" || falla "no dijo que no había benchmarks"
! grep -q 'every ratio with a goal met it' "$CARPETA/salida.txt" || falla "dijo que todo se cumplió sin correr nada"
echo "bien"
