/*
 * Loads and saves the document prefixes through one process-wide list. Both saves share one writer
 * and differ only in the target path; loading fills the list from the store's file or, failing
 * that, the program's. The store path is looked up at each call, so the store's paths must be set
 * before loading or saving.
 */
#include "kernel/prefijos.h"

#include <algorithm>

#include "kernel/archivos.h"
#include "kernel/rutas.h"
#include "platform/carpetas.h"
#include "kernel/campos_texto.h"
#include "kernel/estado_proceso.h"

namespace velmara {
namespace {

bool Grabar(const QString& ruta, QString* error) {
  const auto& p = Prefijos();
  std::vector<std::string> l = {std::to_string(p.CantidadPrefijos)};
  // The count decides how many lines are written, so a list still unfilled gives blank lines, not
  // an out-of-range read.
  for (int i = 0; i < p.CantidadPrefijos; ++i)
    l.push_back(size_t(i) < p.PrefijosDocumentos.size() ? p.PrefijosDocumentos[size_t(i)] : std::string());
  if (GrabarLineasTexto(ruta, l)) return true;
  if (error)
    *error = TextoFalloReemplazo(ruta, QStringLiteral("No se pudieron grabar los prefijos de documentos en el archivo\n") + ruta);
  return false;
}

}  // namespace

EstadoPrefijos& Prefijos() {
  static EstadoPrefijos e;
  return e;
}

void ReiniciarPrefijos() { Prefijos() = EstadoPrefijos{}; }

QString RutaPrefijosPredeterminados() { return CarpetaPrograma() + QStringLiteral("PREFIJOS.DAT"); }

bool GrabarPrefijos(QString* error) { return Grabar(RutasAlmacen().RutaPrefijos, error); }
bool GrabarPrefijosPredeterminados(QString* error) { return Grabar(RutaPrefijosPredeterminados(), error); }

bool LeerPrefijos(QString* error) {
  auto& p = Prefijos();
  // Cleared before reading, so a failed load leaves blanks, not the previous store's prefixes.
  p.PrefijosDocumentos.assign(size_t(std::max(p.CantidadPrefijos, 0)), std::string());
  QString ruta = RutasAlmacen().RutaPrefijos;
  bool predeterminado = false;
  if (!ExisteArchivo(ruta)) {
    ruta = RutaPrefijosPredeterminados();
    predeterminado = true;
  }
  if (!ExisteArchivo(ruta)) return true;
  std::vector<std::string> l;
  if (!LeerLineasTexto(ruta, &l)) {
    if (error) *error = QStringLiteral("No se pudieron leer los prefijos de documentos del archivo\n") + ruta;
    return false;
  }
  if (!l.empty()) {
    const double cuenta = RedondearPar(NumeroInicial(CampoLista(l.front())));
    // With 13 entries, a count of 20 becomes 13 and -2 becomes 0, keeping the index inside the
    // list.
    const size_t n = size_t(std::clamp(cuenta, 0.0, double(p.PrefijosDocumentos.size())));
    for (size_t i = 0; i < n && i + 1 < l.size(); ++i) p.PrefijosDocumentos[i] = CampoLista(l[i + 1]);
  }
  // The copy is written from memory; if that fails, the result is false but the prefixes stay
  // loaded.
  return !predeterminado || GrabarPrefijos(error);
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "prefijos", &ReiniciarPrefijos);
}  // namespace

}  // namespace velmara
