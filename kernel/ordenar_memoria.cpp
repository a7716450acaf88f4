/*
 * Orders a record file held in memory: each record gets a joined key, an index of record numbers
 * is sorted by those keys, and the records are copied out in index order and written in one go.
 * The checks come first, and a failed one fills the caller's notice through one helper. Nothing is
 * written until the whole result is built. The list sorts at the end share a template and touch no
 * file.
 */
#include "kernel/ordenar_memoria.h"

#include <QFileInfo>
#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/ordenar.h"

namespace velmara {

namespace {

const QString kTitulo = QStringLiteral("Imposible Ordenar");

// The key of one record: its key fields joined, each cut to what the record holds.
std::string Clave(std::string_view reg, const std::vector<int>& inicios, const std::vector<int>& largos) {
  // Fields join in the order given, not by position: starts 3 and 1 with length 2 turn "ABCD" into
  // "CDAB".
  std::string k;
  const size_t campos = std::min(inicios.size(), largos.size());
  for (size_t i = 0; i < campos; ++i) {
    const long desde = long(inicios[i]) - 1;
    // Tested before the cut, because substr throws on a start beyond the record's end.
    if (desde < 0 || largos[i] <= 0 || size_t(desde) >= reg.size()) continue;
    k.append(reg.substr(size_t(desde), size_t(largos[i])));
  }
  return k;
}

template <typename T>
void OrdenarTramo(std::vector<T>& lista, long desde, long hasta) {
  // Both ends are included, so an empty list gives hasta = -1 and leaves at the test below.
  desde = std::max(desde, 0L);
  hasta = std::min(hasta, long(lista.size()) - 1);
  if (desde >= hasta) return;
  std::sort(lista.begin() + desde, lista.begin() + hasta + 1);
}

bool SoloBlancos(std::string_view reg) {
  return std::all_of(reg.begin(), reg.end(), [](char c) { return c == ' '; });
}

}  // namespace

bool OrdenarArchivoEnMemoria(const QString& ruta, int largoRegistro, const std::vector<int>& iniciosClave,
                             const std::vector<int>& largosClave, int posicionMarca, int orden, Aviso* aviso) {
  auto rechazo = [&](const QString& texto) {
    if (aviso) *aviso = {texto, Msg::Critico, kTitulo};
    return false;
  };
  const QFileInfo info(ruta);
  if (ruta.isEmpty() || !info.isFile() || info.size() == 0 || largoRegistro <= 0) return true;
  const qint64 n = info.size() / largoRegistro;
  if (n > kMaximoRegistrosEnMemoria) return rechazo(QStringLiteral("El volumen de información a ordenar es excesivo"));
  QString motivo;
  if (RevisarArchivoAOrdenar(ruta, largoRegistro, &motivo) != ArchivoAOrdenar::Ordenable) return rechazo(motivo);

  PunteroEspera espera;
  std::string datos;
  // The record count came from the earlier size, so a file that changed size since is refused.
  if (!LeerArchivoCompleto(ruta, &datos) || qint64(datos.size()) != info.size())
    return rechazo(QStringLiteral("No se pudo leer el archivo:\n%1").arg(ruta));
  const size_t L = size_t(largoRegistro);
  auto registro = [&](qint64 i) { return std::string_view(datos).substr(size_t(i) * L, L); };

  std::vector<std::string> claves;
  claves.reserve(size_t(n));
  for (qint64 i = 0; i < n; ++i) claves.push_back(Clave(registro(i), iniciosClave, largosClave));
  std::vector<qint64> tabla(static_cast<size_t>(n));
  std::iota(tabla.begin(), tabla.end(), qint64(0));
  const bool descendente = orden == 2;
  // Stable: records with equal keys keep their order in either direction.
  std::stable_sort(tabla.begin(), tabla.end(), [&](qint64 a, qint64 b) {
    // Descending swaps the operands; reversing an ascending result would turn equal keys round.
    return descendente ? claves[size_t(b)] < claves[size_t(a)] : claves[size_t(a)] < claves[size_t(b)];
  });

  std::string salida;
  salida.reserve(datos.size());
  size_t blancos = 0;
  for (qint64 i : tabla) {
    const std::string_view reg = registro(i);
    // Tested before the blanks, so a marked record is not counted: of five 10-byte records, one
    // marked and one blank, three are copied and 10 blanks follow, 40 bytes in all.
    if (posicionMarca >= 1 && size_t(posicionMarca) <= L && reg[size_t(posicionMarca) - 1] == 'M') continue;
    if (SoloBlancos(reg)) {
      ++blancos;
      continue;
    }
    salida.append(reg);
  }
  salida.append(blancos * L, ' ');
  if (!GrabarArchivoCompleto(ruta, salida))
    return rechazo(QStringLiteral("No se pudo ordenar el archivo:\n%1\nNo fue posible grabarlo.").arg(ruta));
  return true;
}

void OrdenarLista(std::vector<double>& lista, long desde, long hasta) { OrdenarTramo(lista, desde, hasta); }
void OrdenarLista(std::vector<std::string>& lista, long desde, long hasta) { OrdenarTramo(lista, desde, hasta); }

}  // namespace velmara
