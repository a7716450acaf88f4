#include "kernel/cabecera.h"

#include <QFileInfo>
#include <memory>
#include <optional>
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
#include "kernel/puerta.h"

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
// The 60 lines of the values, the first the current version tag.
std::vector<std::string> LineasDeValores(DatosCabecera& c, int& almacenModificado) {
  std::vector<std::string> lineas;
  lineas.reserve(LineasCabecera);
  lineas.emplace_back(VersionActualCabecera);
  for (const Item& it : Items(c, almacenModificado)) {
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

// The values of a header's lines (lineas[0] the tag) into c; an item whose line is
// missing keeps its value.
void ValoresDeLineas(const std::vector<std::string>& lineas, DatosCabecera& c, int& almacenModificado) {
  const std::vector<Item> items = Items(c, almacenModificado);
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
}

void CopiarItem(const Item& de, const Item& a) {
  switch (de.clase) {
    case Clase::Linea:
    case Clase::Campo: *a.texto = *de.texto; break;
    case Clase::Entero: *a.entero = *de.entero; break;
    case Clase::Numero: *a.numero = *de.numero; break;
  }
}

// The lines the general-data window edits, saved with the store.
bool LineaDatosGenerales(int linea) {
  for (int g : {2, 3, 4, 5, 6, 40, 41, 44, 45, 50})
    if (linea == g) return true;
  return false;
}

bool EnParte(ParteCabecera parte, int linea) {
  switch (parte) {
    case ParteCabecera::Todo: return true;
    case ParteCabecera::Vinculo: return linea == 6 || !LineaDatosGenerales(linea);
    case ParteCabecera::Informes: return !LineaDatosGenerales(linea);
  }
  return false;
}

// A header the reader takes: a known tag and at least the lines every version has.
bool CabeceraLegible(const std::vector<std::string>& lineas) {
  return int(lineas.size()) >= kUltimaLineaObligatoria &&
         VersionesCabeceraConocidas().contains(DeCp1252(lineas[0]));
}

bool LeerEnTransaccion(TransaccionAlmacen& tx, const QString& archivo, std::string* texto) {
  const int64_t largo = tx.Largo(archivo);
  if (largo < 0) return false;
  texto->clear();
  return largo == 0 || tx.Leer(archivo, 0, size_t(largo), texto);
}

// This copy's values and the header as it stands (its lines `disco`, a header the reader
// takes) brought together, line by line: a line whose value this copy changed since it
// last read the file keeps that value, and is written when it belongs to `parte`; every
// other line keeps its bytes in the file and gives memory its value. Without `parte`
// nothing is to be written.
struct Mezcla {
  std::string texto;      // the header to write
  DatosCabecera valores;  // this copy's values afterwards, LineasLeidas included
  int almacenModificado = 0;
  bool cambiaMemoria = false;
};

Mezcla Mezclar(const std::vector<std::string>& disco, const ParteCabecera* parte) {
  DatosCabecera& memoria = CabeceraAlmacen();
  int& modificado = Almacen().AlmacenModificado;
  const std::vector<std::string> propias = LineasDeValores(memoria, modificado);
  Mezcla m;
  m.valores = memoria;
  m.almacenModificado = modificado;
  ValoresDeLineas(disco, m.valores, m.almacenModificado);
  const std::vector<std::string> delArchivo = LineasDeValores(m.valores, m.almacenModificado);
  const std::vector<std::string>& leidas = memoria.LineasLeidas;
  // Nothing read yet: every value in memory counts as this copy's own.
  const bool conLeidas = leidas.size() == propias.size();
  const std::vector<Item> de = Items(memoria, modificado), a = Items(m.valores, m.almacenModificado);
  std::vector<std::string> nuevas(propias.size());
  nuevas[0] = propias[0];
  m.texto = propias[0] + "\r\n";
  for (size_t i = 1; i < propias.size(); ++i) {
    const int linea = int(i) + 1;
    const bool propia = !conLeidas || propias[i] != leidas[i];
    if (propia) CopiarItem(de[i - 1], a[i - 1]);
    const bool escribir = propia && parte && EnParte(*parte, linea);
    m.texto += (escribir ? propias[i] : i < disco.size() ? disco[i] : delArchivo[i]) + "\r\n";
    nuevas[i] = escribir ? propias[i] : delArchivo[i];
  }
  // The budget's folder follows the link as the reader sets it.
  if (m.valores.PresupuestoAsociado == memoria.PresupuestoAsociado)
    m.valores.CarpetaPresupuesto = memoria.CarpetaPresupuesto;
  else if (!m.valores.PresupuestoAsociado.trimmed().isEmpty())
    m.valores.CarpetaPresupuesto = CarpetaDeRuta(m.valores.PresupuestoAsociado.trimmed());
  m.valores.LineasLeidas = std::move(nuevas);
  m.cambiaMemoria = LineasDeValores(m.valores, m.almacenModificado) != propias;
  return m;
}

void Aplicar(Mezcla& m) {
  DatosCabecera& memoria = CabeceraAlmacen();
  const QString moneda = memoria.SimboloMoneda;
  memoria = std::move(m.valores);
  Almacen().AlmacenModificado = m.almacenModificado;
  if (memoria.SimboloMoneda != moneda)
    Config().SignoMonedaInformes = Config().UsarSignoInformes ? memoria.SimboloMoneda : QString();
}
}  // namespace

bool GrabarCabeceraAlmacen(TransaccionAlmacen& tx, ParteCabecera parte, std::function<void()>* confirmada) {
  *confirmada = nullptr;
  const QString ruta = RutasAlmacen().RutaPrincipal;
  if (ruta.trimmed().isEmpty()) return false;
  // The lines go into the header file itself, through the store's journal, not into a new
  // file renamed over it: another copy of the program with this store open knows the store
  // by its header file, and a new one would tell it that the store had gone.
  const QString archivo = ResolverNombre(ruta);
  std::string antes;
  if (!LeerEnTransaccion(tx, archivo, &antes)) return false;
  const std::vector<std::string> lineas = LineasDeTexto(antes);
  std::optional<Mezcla> mezcla;
  std::string texto;
  if (CabeceraLegible(lineas)) {
    mezcla = Mezclar(lineas, &parte);
    texto = mezcla->texto;
  } else if (parte != ParteCabecera::Todo && Almacen().AlmacenActual.isEmpty()) {
    // The untitled store's header is first made by its save, with its general data.
    return true;
  } else {
    texto = TextoCabeceraAlmacen();
  }
  if (texto != antes) {
    const int64_t nuevo = int64_t(texto.size());
    if (!tx.Escribir(archivo, 0, texto) || (int64_t(antes.size()) > nuevo && !tx.Truncar(archivo, nuevo))) return false;
  }
  // What is saved stays saved: a command refused after this puts back these values (the
  // lines written as memory holds them; a line another copy saved is not this command's).
  auto anotar = [escritas = LineasDeTexto(texto)] {
    const std::vector<std::string> propias = LineasDeValores(CabeceraAlmacen(), Almacen().AlmacenModificado);
    AnotarCabeceraGrabada([&](DatosCabecera& c, int& modificado) {
      std::vector<std::string> lineas = LineasDeValores(c, modificado);
      for (size_t i = 0; i < lineas.size() && i < escritas.size() && i < propias.size(); ++i)
        if (escritas[i] == propias[i]) lineas[i] = escritas[i];
      ValoresDeLineas(lineas, c, modificado);
    });
  };
  if (mezcla) {
    *confirmada = [m = std::make_shared<Mezcla>(std::move(*mezcla)), anotar] {
      Aplicar(*m);
      anotar();
    };
  } else {
    *confirmada = [anotar] {
      DatosCabecera& c = CabeceraAlmacen();
      c.LineasLeidas = LineasDeValores(c, Almacen().AlmacenModificado);
      anotar();
    };
  }
  return true;
}

bool GrabarCabeceraAlmacen(ParteCabecera parte) {
  const QString ruta = RutasAlmacen().RutaPrincipal;
  if (ruta.trimmed().isEmpty()) return false;
  // A store that is no longer here gets no header of its own: it would stand alone where
  // the store was.
  if (!AlmacenEnSuLugar()) return false;
  TransaccionAlmacen tx(QuitarExtension(ruta));
  std::function<void()> confirmada;
  if (!GrabarCabeceraAlmacen(tx, parte, &confirmada) || !tx.Confirmar()) {
    tx.Descartar();
    return false;
  }
  if (confirmada) confirmada();
  return true;
}

bool RefrescarCabeceraAlmacen() {
  const QString ruta = RutasAlmacen().RutaPrincipal;
  // Never another store's header that took this one's place.
  if (ruta.trimmed().isEmpty() || !CabeceraAlmacenVigente()) return false;
  const QString archivo = ResolverNombre(ruta);
  std::vector<std::string> lineas;
  if (!QFileInfo(archivo).isFile() || !LeerLineasTexto(archivo, &lineas) || !CabeceraLegible(lineas)) return false;
  {
    DatosCabecera c = CabeceraAlmacen();
    int modificado = Almacen().AlmacenModificado;
    ValoresDeLineas(lineas, c, modificado);
    if (LineasDeValores(c, modificado) == CabeceraAlmacen().LineasLeidas) return false;
  }
  // Changed: read again where no write is half done.
  TransaccionAlmacen tx(QuitarExtension(ruta));
  std::string texto;
  const bool leido = LeerEnTransaccion(tx, archivo, &texto);
  tx.Descartar();
  lineas = LineasDeTexto(texto);
  if (!leido || !CabeceraLegible(lineas)) return false;
  Mezcla m = Mezclar(lineas, nullptr);
  const bool cambio = m.cambiaMemoria;
  Aplicar(m);
  return cambio;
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
  // Once saved, the file holds this value: it is no change of this copy's of its own.
  std::vector<std::string>& leidas = CabeceraAlmacen().LineasLeidas;
  if (int(leidas.size()) == LineasCabecera) leidas[kLineaMarca - 1] = NumeroConSigno(modificado);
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
  for (const std::string& l : LineasDeValores(CabeceraAlmacen(), Almacen().AlmacenModificado)) texto += l + "\r\n";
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
  ValoresDeLineas(lineas, c, modificado);
  if (!c.PresupuestoAsociado.trimmed().isEmpty()) c.CarpetaPresupuesto = CarpetaDeRuta(c.PresupuestoAsociado.trimmed());
  c.LineasLeidas = LineasDeValores(c, modificado);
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
