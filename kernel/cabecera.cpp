#include "kernel/cabecera.h"

#include <QFileInfo>
#include <string>
#include <vector>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avisos.h"
#include "kernel/configuracion.h"
#include "kernel/rutas.h"
#include "kernel/transaccion.h"
#include "platform/cp1252.h"
#include "kernel/estado_proceso.h"

namespace velmara {
namespace {

enum class Clase { Linea, Campo, Entero, Numero };

struct Item {
  Clase clase;
  QString* texto = nullptr;
  int* entero = nullptr;
  double* numero = nullptr;
};

// Lines 2 to 60 in file order.
std::vector<Item> Items(DatosCabecera& c, int& almacenModificado) {
  auto L = [](QString& s) { return Item{Clase::Linea, &s}; };
  auto F = [](QString& s) { return Item{Clase::Campo, &s}; };
  auto E = [](int& i) { return Item{Clase::Entero, nullptr, &i}; };
  return {
      L(c.NombreObra), L(c.PropietarioObra), L(c.NombreContratista), L(c.Comentarios), L(c.PresupuestoAsociado),
      F(c.PeriodoInsumosDesde), F(c.PeriodoInsumosHasta), F(c.PeriodoEmpleadosDesde), F(c.PeriodoEmpleadosHasta),
      F(c.PeriodoProveedoresDesde), F(c.PeriodoProveedoresHasta), F(c.PeriodoCentrosDesde), F(c.PeriodoCentrosHasta),
      F(c.PeriodoPagosDesde), F(c.PeriodoPagosHasta), F(c.FechaInicioComparacion), F(c.FechaFinComparacion),
      F(c.FechaFinComparacionGuardada), E(almacenModificado), E(c.RecalcularPresupuesto),
      // From here on every line is optional: older headers are shorter.
      F(c.FechaCorteInventario), F(c.DesdeInventario), F(c.HastaInventario), F(c.DesdeExtracto), F(c.HastaExtracto),
      F(c.FechaCorteResumenCentros), F(c.FechaCorteResumenContratistas), F(c.PeriodoOrdenesDesde),
      F(c.PeriodoOrdenesHasta), F(c.PeriodoContratosDesde), F(c.PeriodoContratosHasta), E(c.OpcionAvanceRecursos),
      E(c.OpcionAvanceItems), E(c.OpcionAvanceDesglose), F(c.PeriodoTrasladosDesde), F(c.PeriodoTrasladosHasta),
      F(c.PeriodoSolicitudesDesde), F(c.PeriodoSolicitudesHasta), E(c.AmortizacionCostoTotal),
      E(c.RetegarantiaCostoTotal), F(c.DesdeFormatoManoObra), F(c.HastaFormatoManoObra), E(c.AnticipoCostoTotal),
      Item{Clase::Numero, nullptr, nullptr, &c.PorcentajeRetegarantia}, F(c.DesdePagosCentros),
      F(c.HastaPagosCentros), F(c.PeriodoPreciosDesde), F(c.PeriodoPreciosHasta), L(c.SimboloMoneda),
      F(c.PeriodoDocumentosDesde), F(c.PeriodoDocumentosHasta), F(c.PeriodoEntradasDesde), F(c.PeriodoEntradasHasta),
      E(c.OpcionDineroItems), E(c.OpcionPorcentajeItems), F(c.DesdeResumenPeriodo), F(c.HastaResumenPeriodo),
      F(c.DesdeConsumoEquivalente), F(c.HastaConsumoEquivalente),
  };
}

constexpr int kUltimaLineaObligatoria = 21;

// A number alone on its line carries a blank in place of the plus sign.
std::string NumeroConSigno(double v) {
  QString s = QString::number(v, 'g', 15);
  if (v >= 0) s.prepend(u' ');
  return s.toStdString();
}

// One delimited field: leading blanks skipped, up to a comma or the end of the line; a
// field that begins with a double quote runs to the next double quote.
std::string PrimerCampo(const std::string& linea) {
  size_t i = 0;
  while (i < linea.size() && (linea[i] == ' ' || linea[i] == '\t')) ++i;
  if (i < linea.size() && linea[i] == '"') {
    const size_t fin = linea.find('"', i + 1);
    return linea.substr(i + 1, fin == std::string::npos ? std::string::npos : fin - i - 1);
  }
  size_t fin = linea.find(',', i);
  if (fin == std::string::npos) fin = linea.size();
  while (fin > i && (linea[fin - 1] == ' ' || linea[fin - 1] == '\t')) --fin;
  return linea.substr(i, fin - i);
}

}  // namespace

DatosCabecera& CabeceraAlmacen() {
  static DatosCabecera c;
  return c;
}

void ReiniciarCabeceraAlmacen() { CabeceraAlmacen() = DatosCabecera{}; }

const QStringList& VersionesCabeceraConocidas() {
  static const QStringList v = {
      QStringLiteral("VELMARA 1.01"), QStringLiteral("VELMARA 1.20"), QStringLiteral("VELMARA 1.21"),
      QStringLiteral("VELMARA 1.30"), QStringLiteral("VELMARA 1.31"), QStringLiteral("VELMARA 1.40"),
      QStringLiteral("VELMARA 1.50"), QStringLiteral("VELMARA 1.60"), QStringLiteral("VELMARA 1.61"),
      QStringLiteral("VELMARA 1.62"), QStringLiteral("VELMARA 1.63"), QStringLiteral("VELMARA 1.80"),
      QStringLiteral("VELMARA 1.82"), QStringLiteral("VELMARA 1.83"),
  };
  return v;
}

namespace {
// The 60 lines of the header in memory, the first the current version tag.
std::vector<std::string> LineasCabeceraActual() {
  DatosCabecera& c = CabeceraAlmacen();
  std::vector<std::string> lineas;
  lineas.reserve(LineasCabecera);
  lineas.emplace_back(VersionActualCabecera);
  for (const Item& it : Items(c, Almacen().AlmacenModificado)) {
    switch (it.clase) {
      case Clase::Linea:
      case Clase::Campo: {
        // A line break inside a value would shift every later line.
        std::string t = ACp1252(*it.texto);
        for (char& ch : t)
          if (ch == '\r' || ch == '\n') ch = ' ';
        lineas.push_back(std::move(t));
        break;
      }
      case Clase::Entero: lineas.push_back(NumeroConSigno(*it.entero)); break;
      case Clase::Numero: lineas.push_back(NumeroConSigno(*it.numero)); break;
    }
  }
  return lineas;
}
}  // namespace

bool GrabarCabeceraAlmacen() {
  const QString ruta = RutasAlmacen().RutaPrincipal;
  if (ruta.trimmed().isEmpty()) return false;
  // A store that is no longer here gets no header of its own: it would stand alone where
  // the store was.
  if (!AlmacenEnSuLugar()) return false;
  // The lines go into the header file itself, through the store's journal, not into a new
  // file renamed over it: another copy of the program with this store open knows the store
  // by its header file, and a new one would tell it that the store had gone.
  const QString archivo = ResolverNombre(ruta);
  const std::string texto = TextoCabeceraAlmacen();
  const int64_t nuevo = int64_t(texto.size());
  TransaccionAlmacen tx(QuitarExtension(ruta));
  const int64_t largo = tx.Largo(archivo);
  if (largo >= 0 && tx.Escribir(archivo, 0, texto) && (largo <= nuevo || tx.Truncar(archivo, nuevo)) && tx.Confirmar())
    return true;
  tx.Descartar();
  return false;
}

bool GrabarMarcaReconstruccion(TransaccionAlmacen& tx, int modificado) {
  const QString principal = RutasAlmacen().RutaPrincipal;
  if (Almacen().AlmacenActual.isEmpty() || principal.trimmed().isEmpty()) return true;
  const QString ruta = ResolverNombre(principal);
  const int64_t largo = tx.Largo(ruta);
  if (largo < 0) return false;
  std::string texto;
  if (largo > 0 && !tx.Leer(ruta, 0, size_t(largo), &texto)) return false;
  // Line 20 starts after the 19th line feed; a header without it is left alone.
  constexpr int kLineaMarca = 20;
  size_t inicio = 0;
  for (int linea = 1; linea < kLineaMarca; ++linea) {
    const size_t fin = texto.find('\n', inicio);
    if (fin == std::string::npos) return true;
    inicio = fin + 1;
  }
  size_t fin = texto.find('\n', inicio);
  if (fin == std::string::npos) return true;
  if (fin > inicio && texto[fin - 1] == '\r') --fin;
  const std::string actual = texto.substr(inicio, fin - inicio);
  if (QString::fromLatin1(PrimerCampo(actual)).toInt() == modificado) return true;
  const std::string resto = NumeroConSigno(modificado) + texto.substr(fin);
  if (!tx.Escribir(ruta, int64_t(inicio), resto)) return false;
  const int64_t nuevoLargo = int64_t(inicio + resto.size());
  return nuevoLargo >= largo || tx.Truncar(ruta, nuevoLargo);
}

bool GrabarMarcaReconstruccion(int modificado, QString* error) {
  if (Almacen().AlmacenActual.isEmpty() || RutasAlmacen().RutaPrincipal.trimmed().isEmpty()) return true;
  TransaccionAlmacen tx(QuitarExtension(RutasAlmacen().RutaPrincipal));
  if (GrabarMarcaReconstruccion(tx, modificado) && tx.Confirmar()) return true;
  tx.Descartar();
  if (error) *error = tx.Resultado().Mensaje();
  return false;
}

bool MarcarAlmacenModificado() {
  Almacen().AlmacenModificado = -1;
  QString error;
  if (GrabarMarcaReconstruccion(-1, &error)) return true;
  // The command itself was done: only the mark did not reach the file, so the store would
  // no longer ask for its rebuild once reopened. The user hears it now, while the status
  // bar still shows the mark.
  Avisar({error, Msg::Exclamacion});
  return false;
}

std::string TextoCabeceraAlmacen() {
  std::string texto;
  for (const std::string& l : LineasCabeceraActual()) texto += l + "\r\n";
  return texto;
}

ResultadoCabecera LeerCabeceraAlmacen() { return LeerCabeceraAlmacen(RutasAlmacen().RutaPrincipal); }

ResultadoCabecera LeerCabeceraAlmacen(const QString& rutaDada) {
  const QString ruta = ResolverNombre(rutaDada);
  if (rutaDada.trimmed().isEmpty() || !QFileInfo(ruta).isFile()) return ResultadoCabecera::NoExiste;
  std::vector<std::string> lineas;
  if (!LeerLineasTexto(ruta, &lineas)) return ResultadoCabecera::Danada;
  DatosCabecera& actual = CabeceraAlmacen();
  actual.VersionCabecera = lineas.empty() ? QString() : DeCp1252(lineas[0]);
  if (!VersionesCabeceraConocidas().contains(actual.VersionCabecera)) return ResultadoCabecera::VersionDesconocida;
  if (int(lineas.size()) < kUltimaLineaObligatoria) return ResultadoCabecera::Danada;

  // Read into a copy so that a failure leaves every value as it was.
  DatosCabecera c = actual;
  int modificado = Almacen().AlmacenModificado;
  c.SimboloMoneda = c.SimboloMonedaRegional;
  const std::vector<Item> items = Items(c, modificado);
  for (size_t k = 0; k < items.size(); ++k) {
    const size_t linea = k + 1;  // index into lineas: line 2 is lineas[1]
    if (linea >= lineas.size()) break;
    const std::string& l = lineas[linea];
    const Item& it = items[k];
    switch (it.clase) {
      case Clase::Linea: *it.texto = DeCp1252(l); break;
      case Clase::Campo: *it.texto = DeCp1252(PrimerCampo(l)); break;
      case Clase::Entero: *it.entero = QString::fromLatin1(PrimerCampo(l)).toInt(); break;
      case Clase::Numero: *it.numero = QString::fromLatin1(PrimerCampo(l)).toDouble(); break;
    }
  }
  // A path written on another system keeps its "\" separators.
  c.PresupuestoAsociado.replace(u'\\', u'/');
  if (!c.PresupuestoAsociado.trimmed().isEmpty()) c.CarpetaPresupuesto = CarpetaDeRuta(c.PresupuestoAsociado.trimmed());
  actual = c;
  Almacen().AlmacenModificado = modificado;
  Config().SignoMonedaInformes = Config().UsarSignoInformes ? actual.SimboloMoneda : QString();
  return ResultadoCabecera::Leida;
}

QString TextoResultadoCabecera(ResultadoCabecera r, const QString& ruta) {
  switch (r) {
    case ResultadoCabecera::Leida: return {};
    case ResultadoCabecera::NoExiste: return QStringLiteral("No existe el archivo:\n%1").arg(ruta);
    case ResultadoCabecera::VersionDesconocida:
      return QStringLiteral("El archivo:\n%1\nno corresponde a una versión conocida del almacén.").arg(ruta);
    case ResultadoCabecera::Danada:
      return QStringLiteral("El encabezado del almacén está dañado o incompleto:\n%1").arg(ruta);
  }
  return {};
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "cabecera", &ReiniciarCabeceraAlmacen);
}  // namespace

}  // namespace velmara
