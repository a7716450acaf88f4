# Shared by the scripts: project root, parallel jobs, set-up when something is missing.
RAIZ="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TRABAJOS="${TRABAJOS:-$(nproc 2>/dev/null || echo 2)}"
"$RAIZ/scripts/setup"
configurar() {  # configurar <folder> <cmake args...>
  local carpeta="$1"; shift
  cmake -S "$RAIZ" -B "$carpeta" -G Ninja "$@" >/dev/null
}
