/*
 * Loads and saves the signature captions, image flags and pictures printed for each kind of
 * document, held in one process-wide state. LeerFirmas sets the defaults, then prefers the store's
 * own file and falls back to the common one in the program folder, whose first line selects the
 * layout to read. What comes from the common file is written straight to the store's own file, so
 * later loads no longer consult the common one. Writing and LeerConVersion share one line order
 * and must change together.
 */
#include "kernel/firmas.h"

#include <cerrno>

#include <string>
#include <vector>

#include "kernel/archivos.h"
#include "kernel/rutas.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "kernel/campos_texto.h"
#include "kernel/estado_proceso.h"

namespace velmara {
namespace {

constexpr const char* kVersion = "FIRMAS180";

void PonerPredeterminadas() {
  auto& f = Firmas();
  f = EstadoFirmas{};
  static const char* const primeras[CantidadTiposFirma] = {
      "FIRMA SOLICITUDES", "FIRMA ORDENES",   "FIRMA ENTRADAS",   "FIRMA SALIDAS",   "FIRMA PAGOS GRALES",
      "FIRMA PAGOS M.O",   "FIRMA PLANILLAS", "FIRMA TRASLADOS", "FIRMA CONTRATOS"};
  // Each kind owns three consecutive captions, and only the first, at 3 * k, gets a default text;
  // the other two stay as EstadoFirmas leaves them.
  for (int k = 0; k < CantidadTiposFirma; ++k) f.TextosFirmas[size_t(3 * k)] = QString::fromLatin1(primeras[k]);
}

int Numero(const std::string& linea) { return int(RedondearPar(NumeroInicial(linea))); }

// Reads the items of a file in order from a line on; what the file lacks keeps its value.
class Lector {
 public:
  Lector(std::vector<std::string> l, size_t desde) : l_(std::move(l)), n_(desde) {}
  bool Queda() const { return n_ < l_.size(); }
  // The line is consumed only when there is one; otherwise the target keeps its value and false
  // tells the reader to stop.
  bool Texto(QString* t) { return Queda() ? (*t = DeCp1252(l_[n_++]), true) : false; }
  bool Ruta(QString* t) { return Queda() ? (*t = RutaDeArchivo(l_[n_++]), true) : false; }
  bool Entero(int* v) { return Queda() ? (*v = Numero(l_[n_++]), true) : false; }

 private:
  std::vector<std::string> l_;
  size_t n_;
};

bool LeerLineas(const QString& ruta, std::vector<std::string>* l, QString* error) {
  if (LeerLineasTexto(ruta, l)) return true;
  if (error) *error = QStringLiteral("No se pudieron leer las firmas de documentos del archivo\n") + ruta;
  return false;
}

// Vertical flag, then captions, flags and pictures of the first `tipos` kinds.
bool LeerConVersion(const QString& ruta, int tipos, QString* error) {
  std::vector<std::string> l;
  if (!LeerLineas(ruta, &l, error)) return false;
  auto& f = Firmas();
  Lector r(std::move(l), 1);
  if (!r.Entero(&f.FirmasVerticales)) return true;
  for (int i = 0; i < 3 * tipos; ++i)
    if (!r.Texto(&f.TextosFirmas[size_t(i)])) return true;
  for (int i = 0; i < 3 * tipos; ++i)
    if (!r.Entero(&f.FirmasConImagen[size_t(i)])) return true;
  for (int i = 0; i < tipos; ++i)
    if (!r.Ruta(&f.ImagenesFirmas[size_t(i)])) return true;
  return true;
}

}  // namespace

EstadoFirmas& Firmas() {
  static EstadoFirmas e;
  return e;
}

void ReiniciarFirmas() { Firmas() = EstadoFirmas{}; }

QString RutaFirmasPredeterminadas() { return CarpetaPrograma() + QStringLiteral("FIRMAS.DAT"); }

bool EscribirFirmas(const EstadoFirmas& f, int* error) {
  std::vector<std::string> l = {kVersion, TextoNumeroLinea(f.FirmasVerticales)};
  for (const QString& t : f.TextosFirmas) l.push_back(ACp1252(t));
  for (int v : f.FirmasConImagen) l.push_back(TextoNumeroLinea(v));
  for (const QString& t : f.ImagenesFirmas) l.push_back(ACp1252(t));
  // Cleared first so that a failure which sets no errno reports 0 instead of a stale code from an
  // earlier call.
  errno = 0;
  if (GrabarLineasTexto(RutasAlmacen().RutaFirmas, l)) return true;
  if (error) *error = errno;
  return false;
}

bool GrabarFirmas(QString* error) {
  if (EscribirFirmas(Firmas())) return true;
  const QString ruta = RutasAlmacen().RutaFirmas;
  if (error)
    *error = TextoFalloReemplazo(ruta, QStringLiteral("No se pudieron grabar las firmas de documentos en el archivo\n") + ruta);
  return false;
}

bool LeerFirmas24(QString* error) { return LeerConVersion(RutaFirmasPredeterminadas(), 8, error); }
bool LeerFirmas21(QString* error) { return LeerConVersion(RutaFirmasPredeterminadas(), 7, error); }

// The layout without a version mark: 18 captions, 18 image flags and 6 pictures for six kinds,
// with the vertical flag last instead of first.
bool LeerFirmas18(QString* error) {
  std::vector<std::string> l;
  if (!LeerLineas(RutaFirmasPredeterminadas(), &l, error)) return false;
  auto& f = Firmas();
  Lector r(std::move(l), 0);
  for (int i = 0; i < 18; ++i)
    if (!r.Texto(&f.TextosFirmas[size_t(i)])) return true;
  for (int i = 0; i < 18; ++i)
    if (!r.Entero(&f.FirmasConImagen[size_t(i)])) return true;
  for (int i = 0; i < 6; ++i)
    if (!r.Ruta(&f.ImagenesFirmas[size_t(i)])) return true;
  r.Entero(&f.FirmasVerticales);
  return true;
}

bool LeerFirmas(QString* error) {
  // Defaults must come first, because the readers overwrite only the items they find.
  PonerPredeterminadas();
  const QString propia = RutasAlmacen().RutaFirmas;
  if (ExisteArchivo(propia)) {
    std::vector<std::string> l;
    if (!LeerLineas(propia, &l, error)) return false;
    // Any other first line leaves the defaults and the file as they are.
    if (!l.empty() && RecortarBlancos(l.front()) == kVersion) return LeerConVersion(propia, CantidadTiposFirma, error);
    return true;
  }
  const QString comun = RutaFirmasPredeterminadas();
  // With neither file present the defaults stand, which counts as success, and nothing is written.
  if (!ExisteArchivo(comun)) return true;
  std::vector<std::string> l;
  if (!LeerLineas(comun, &l, error)) return false;
  // An empty file gives an empty mark and so falls to LeerFirmas18, which finds no lines and
  // leaves the defaults.
  const std::string version = l.empty() ? std::string() : RecortarBlancos(l.front());
  bool leidas = true;
  if (version == kVersion)
    leidas = LeerConVersion(comun, CantidadTiposFirma, error);
  else if (version == "FIRMAS141")
    leidas = LeerFirmas24(error);
  else if (version == "FIRMAS140")
    leidas = LeerFirmas21(error);
  else
    leidas = LeerFirmas18(error);
  // The store keeps a copy of its own from now on, whatever could be read.
  QString otro;
  // When reading has already failed, a write failure reports into a spare text, so the caller
  // keeps the message of the first failure.
  const bool grabadas = GrabarFirmas(leidas ? error : &otro);
  return leidas && grabadas;
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "firmas", &ReiniciarFirmas);
}  // namespace

}  // namespace velmara
