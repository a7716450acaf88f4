/*
 * Keeps the process-wide print record and the last text file name, and fills them for a listing.
 * LeerConfigListado and GrabarConfigListado move a font, a size and four margins between the
 * listing's file and that record. PrepararConfigListado instead takes the font and size from its
 * caller and the numbering, date, credits and logo from the program's settings, and writes them
 * into the ConfigImpresion it is given. The remaining functions build PDF paths and the table of
 * text columns. ReiniciarImpresion puts both shared objects back to their initial state.
 */
#include "reporting/config_impresion.h"

#include <QFile>
#include <algorithm>

#include "kernel/archivos.h"
#include "kernel/cajas_dialogos.h"
#include "kernel/configuracion.h"
#include "kernel/estado_proceso.h"
#include "kernel/numeros.h"
#include "kernel/programa.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "reporting/archivo_texto.h"

namespace velmara {

QString CreditosVelmara() { return QStringLiteral("VELMARA 1.8, ") + QLatin1String(kPaginaWebFabricante); }

// Fields not assigned here, such as the title texts, the margins and the row range, keep what ci
// already held.
void PrepararConfigListado(ConfigImpresion& ci, const QString& fuente, int tamano) {
  const Configuracion& cfg = Config();
  ci.FuenteCabeceras = ci.FuenteCuerpo = fuente;
  ci.TamanoCabeceras = ci.TamanoCuerpo = tamano;
  for (size_t i = 1; i <= 5; ++i) {
    ci.FuenteTitulos[i] = fuente;
    ci.TamanoTitulos[i] = tamano;
    ci.NegritaTitulos[i] = true;
    ci.CursivaTitulos[i] = false;
  }
  ci.FuenteNumeracion = cfg.NumeracionFuente;
  ci.TamanoNumeracion = cfg.NumeracionFuenteTamano;
  ci.NegritaNumeracion = cfg.NumeracionFuenteNegrita != 0;
  ci.CursivaNumeracion = cfg.NumeracionFuenteCursiva != 0;
  ci.AlineacionNumeracion = cfg.NumeracionFuenteAlineacion;
  ci.NumerarPaginas = cfg.PaginarInformes != 0;
  ci.FechaImpresion = cfg.FecharInformes != 0;
  ci.Creditos = CreditosVelmara();
  ci.PosicionCreditos = cfg.UbicacionCreditos;
  ci.ArchivoLogo = cfg.ArchivoLogotipo;
  ci.PosicionLogo = cfg.UbicacionLogotipo;
  ci.AnchoLogo = cfg.TamanoHorizontalLogotipo;
  ci.AltoLogo = cfg.TamanoVerticalLogotipo;
}

ValoresImpresion& Impresion() {
  static ValoresImpresion v;
  return v;
}

QString& ArchivoTexto() {
  static QString a;
  return a;
}

void ReiniciarImpresion() {
  // Assigning into the static object keeps references obtained from Impresion() valid. The grid
  // pointer becomes null; the grid itself is not deleted.
  Impresion() = ValoresImpresion();
  ArchivoTexto().clear();
}

void LimpiarTitulosImpresion() {
  for (int i = 1; i <= 5; ++i) ConfigImpresionActual().Titulos[size_t(i)].clear();
}

ColumnasTextoHoja ColumnasTextoCampos(const std::vector<int>& visibles, std::initializer_list<int> codigos) {
  ColumnasTextoHoja t{};
  size_t n = 0;
  // Slot 0 stays unused and the loop stops once slot 10 is filled. With visibles {5, 3, 9} and
  // codigos {3, 9}, t[1] becomes 2 and t[2] becomes 3.
  for (size_t c = 0; c < visibles.size() && n + 1 < t.size(); ++c)
    if (std::find(codigos.begin(), codigos.end(), visibles[c]) != codigos.end()) t[++n] = int(c) + 1;
  return t;
}

QString ArchivoPdfPropuesto() {
  QString nombre;
  for (int i = 1; i <= 5 && nombre.isEmpty(); ++i) nombre = ConfigImpresionActual().Titulos[size_t(i)].simplified();
  return ArchivoPdfConNombre(nombre);
}

QString ArchivoPdfConNombre(const QString& dado) {
  QString nombre = dado;
  // Characters that a file name cannot hold, or that other systems refuse, become blanks.
  static const QString kProhibidos = QStringLiteral("/\\:*?\"<>|");
  for (QChar& c : nombre)
    if (kProhibidos.contains(c) || c.unicode() < 32) c = u' ';
  // The cut at 80 characters can leave a blank at the end, hence the second trim. "Ventas 01/02"
  // comes out as "Ventas 01 02".
  nombre = nombre.simplified().left(80).trimmed();
  while (nombre.startsWith(u'.')) nombre.remove(0, 1);  // a visible file
  // A title ending in a point ("Ltda.") would give "Ltda..pdf".
  while (nombre.endsWith(u'.') || nombre.endsWith(u' ')) nombre.chop(1);
  if (nombre.isEmpty()) nombre = QStringLiteral("Listado");
  return CarpetaArchivosUsuario() + nombre + QStringLiteral(".pdf");
}

QString CarpetaArchivosUsuario() {
  QString datos = Config().DirectorioDatos.trimmed();
  if (datos.isEmpty()) datos = CarpetaDatosPredeterminada();
  if (!datos.endsWith(u'/')) datos += u'/';
  return datos;
}

QString RutaConfigListado(int numeroListado) {
  // Three digits are a minimum width: 7 gives LST007.CFG, 1234 gives LST1234.CFG.
  return CarpetaPrograma() + QStringLiteral("LST%1.CFG").arg(numeroListado, 3, 10, QLatin1Char('0'));
}

// NaN fails both comparisons. A value such as 32767.5 passes, and the int conversion in
// LeerConfigListado cuts it to 32767.
bool TamanoFuenteEnRango(double puntos) { return puntos >= 1 && puntos < 32768; }
bool MedidaPapelEnRango(double cm) { return cm >= 0 && cm <= kMedidaPapelMaxima; }

bool LeerNumeroAjuste(const std::string& texto, double* valor) {
  const QString t = DeCp1252(texto).trimmed();
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (ok) *valor = v;
  return ok;
}

namespace {
void ValoresPredeterminados(ValoresImpresion& v) {
  v.FuenteListado = QStringLiteral("Arial");
  v.TamanoFuenteListado = 8;
  for (int i = 1; i <= 4; ++i) v.MargenesListado[size_t(i)] = 2;
}
}  // namespace

bool LeerConfigListado(int numeroListado) {
  ValoresImpresion& v = Impresion();
  const QString ruta = ResolverNombre(RutaConfigListado(numeroListado));
  std::string bytes;
  if (!ExisteArchivo(ruta)) {
    ValoresPredeterminados(v);
    return false;
  }
  if (!LeerArchivoCompleto(ruta, &bytes)) return false;
  // Values end at a line end or a comma.
  std::vector<std::string> valores;
  std::string actual;
  // A CR LF pair ends one value, not two, but an empty line counts as an empty value. A decimal
  // comma splits too: "2,5" becomes the values 2 and 5 and shifts those after it.
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n' || c == ',') {
      valores.push_back(actual);
      actual.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      continue;
    }
    actual += c;
  }
  // A last value without a line end still counts, while a final line end adds no empty value.
  if (!actual.empty()) valores.push_back(actual);
  // Parsing works on a copy that starts from the defaults, so a value that is missing or refused
  // keeps its default and not the previous listing's.
  ValoresImpresion leidos = v;
  ValoresPredeterminados(leidos);
  const size_t n = std::min<size_t>(valores.size(), 6);
  if (n >= 1) leidos.FuenteListado = DeCp1252(valores[0]).trimmed();
  double x = 0;
  if (n >= 2 && LeerNumeroAjuste(valores[1], &x) && TamanoFuenteEnRango(x)) leidos.TamanoFuenteListado = int(x);
  // Values 2 to 5 of the list go to margins 1 to 4: left, right, top, bottom.
  for (size_t i = 2; i < n; ++i)
    if (LeerNumeroAjuste(valores[i], &x) && MedidaPapelEnRango(x)) leidos.MargenesListado[i - 1] = x;
  v.FuenteListado = leidos.FuenteListado;
  v.TamanoFuenteListado = leidos.TamanoFuenteListado;
  v.MargenesListado = leidos.MargenesListado;
  // What was read is already in the record at this point. A file holding "Arial,9" gives size 9
  // and default margins this time; the next read finds no file and gives size 8.
  if (valores.size() < 6) {
    BorrarArchivo(ruta);
    return false;
  }
  return true;
}

bool GrabarConfigListado(int numeroListado) {
  const ValoresImpresion& v = Impresion();
  std::vector<std::string> lineas;
  // The order must match the positions LeerConfigListado reads: font, size, then the four margins,
  // six lines in all.
  lineas.push_back(ACp1252(v.FuenteListado));
  lineas.push_back(std::to_string(v.TamanoFuenteListado));
  for (int i = 1; i <= 4; ++i) lineas.push_back(TextoDeNumero(v.MargenesListado[size_t(i)]));
  return GrabarLineasTexto(ResolverNombre(RutaConfigListado(numeroListado)), lineas);
}

namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Motor, "impresion", &ReiniciarImpresion);
}  // namespace

}  // namespace velmara
