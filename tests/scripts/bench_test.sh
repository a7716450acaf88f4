#!/usr/bin/env bash
# The benchmark runner runs the benchmark programs of the build folder and nothing else:
# not the bench_*_autogen folders CMake leaves beside them, not a file that cannot run.
set -euo pipefail
BENCH="$1"
CARPETA="$(mktemp -d)"
trap 'rm -rf "$CARPETA"' EXIT
mkdir "$CARPETA/bench_indices_autogen" "$CARPETA/bench_otro_autogen"
printf '#!/bin/sh\necho "ratio prueba 1.0"\n' > "$CARPETA/bench_prueba"
chmod +x "$CARPETA/bench_prueba"
printf 'no es un programa\n' > "$CARPETA/bench_notas.txt"

salida="$("$BENCH" --ejecutar "$CARPETA")"
esperada=$'== bench_prueba\nratio prueba 1.0'
if [ "$salida" != "$esperada" ]; then
  echo "salida inesperada:"; echo "$salida"; exit 1
fi

# A benchmark that fails makes the whole run fail, after the others ran.
printf '#!/bin/sh\nexit 3\n' > "$CARPETA/bench_falla"
chmod +x "$CARPETA/bench_falla"
if "$BENCH" --ejecutar "$CARPETA" > "$CARPETA/salida.txt"; then
  echo "un benchmark fallido no hizo fallar la corrida"; exit 1
fi
grep -q '^ratio prueba 1.0$' "$CARPETA/salida.txt"
echo "bien"
