/*
 * Decides what the main menus allow and carries their commands to the data windows. An entry name,
 * option number or deferred word is first turned into a DestinoMenu; AbrirDestino then tests the
 * rights, sets the document or payment type and calls the hook in Servicios() that shows the
 * window. AbrirOpcionMenu handles the inventory and contracts cases ahead of that path and runs it
 * all inside EjecutarProtegido. CalcularHabilitacion and TextoEstado go by their arguments, while
 * PasaPruebaDerechos reads the level and matrix in Permisos().
 */
#include "shell/menus_logica.h"

#include <QCoreApplication>
#include <QSet>
#include <exception>
#include <system_error>

#include "kernel/archivos.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/fechas.h"
#include "kernel/indices_almacen.h"
#include "kernel/permisos.h"
#include "kernel/puerta.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "kernel/estado_proceso.h"

namespace velmara {

// The range check comes first because area is an index into the matrix: an area outside 1 to
// NumeroAreas passes only at level 0.
bool PasaPruebaDerechos(int area) {
  if (area < 1 || area > NumeroAreas) return Permisos().NivelAcceso == 0;
  return Permisos().NivelAcceso == 0 || Permisos().MatrizPermisos[size_t(area)][1] != 0;
}

QString TextoRechazo(const QString& nombre) {
  return QStringLiteral("Su nivel de acceso no le permite acceder a ") + nombre;
}

const QString kTextoNoDisponible = QStringLiteral("Esta función todavía no está disponible en esta versión.");

void AvisarNoDisponible() { MsgBox(kTextoNoDisponible, Msg::Informacion); }

// ---- Menu states -----------------------------------------------------------------------

namespace {
// Runs parallel to kDerechoPresupuesto: entry i needs that right of area 16, so mnuPlan, at index
// 4, needs right 11. The loop over 0 to 5 in CalcularHabilitacion relies on both lists having six
// items.
const char* const kPresupuesto[] = {"mnuComparativoRecursos", "mnuComparativoItems", "mnuDesglosado",
                                    "mnuComparativoApus", "mnuPlan", "mnuConsumoEquivalente"};
const int kDerechoPresupuesto[] = {2, 3, 4, 5, 11, 13};
QString Grafico(int i) { return QStringLiteral("mnuInformeGrafico(%1)").arg(i); }
}  // namespace

// Every entry it governs is first set to true and then switched off where a rule says so. The map
// thus holds the same keys whatever the level, and applying it again after a change of user also
// brings back entries that were off.
std::map<QString, bool> CalcularHabilitacion(int nivel, const std::function<int(int, int)>& derecho,
                                             bool presupuestoValido) {
  std::map<QString, bool> m;
  // An empty rights function counts as no right at all; calling it would throw.
  auto der = [&](int a, int d) { return derecho ? derecho(a, d) : 0; };
  static const char* const siempre[] = {"mnuConfiguraGeneral", "mnuClaveAdmin", "mnuEliminar",
                                        "mnuRenombrar", "mnuRestore", "mnuReemplazarCodigos",
                                        "mnuPermisos", "mnuPrefijos", "mnuFirmas"};
  for (const char* n : siempre) m[QString::fromLatin1(n)] = true;
  for (const char* n : {"mnuGenerales", "mnuInformes", "mnuInformesGenerales", "mnuHistoriales", "mnuPlanillas",
                        "mnuPresupuesto", "mnuGraficos"})
    m[QString::fromLatin1(n)] = true;
  for (const char* n : kPresupuesto) m[QString::fromLatin1(n)] = true;
  for (int i = 8; i <= 12; ++i) m[Grafico(i)] = true;

  if (nivel != 0) {
    for (const char* n : siempre) m[QString::fromLatin1(n)] = false;
    m[QStringLiteral("mnuGenerales")] = der(1, 1) == -1;
    for (int i = 0; i < 6; ++i) m[QString::fromLatin1(kPresupuesto[i])] = der(16, kDerechoPresupuesto[i]) == -1;
    // Example: with right 1 at 0 in area 15 and at -1 in area 16, mnuInformes stays on, the three
    // general entries go off and mnuPresupuesto stays on. With 0 in both, mnuInformes and
    // mnuGraficos go off.
    const bool s15 = der(15, 1) != 0, s16 = der(16, 1) != 0;
    if (!s15 && !s16) {
      m[QStringLiteral("mnuInformes")] = false;
      m[QStringLiteral("mnuGraficos")] = false;
    } else {
      if (der(15, 1) != -1) {
        m[QStringLiteral("mnuInformesGenerales")] = false;
        m[QStringLiteral("mnuHistoriales")] = false;
        m[QStringLiteral("mnuPlanillas")] = false;
      }
      if (der(16, 1) != -1) m[QStringLiteral("mnuPresupuesto")] = false;
    }
  }
  // Comes last so that it overrides what the level and the rights allowed above.
  if (!presupuestoValido) {
    // Whatever the level: the submenu and each of its six reports, so that nothing reaches them.
    m[QStringLiteral("mnuPresupuesto")] = false;
    for (const char* n : kPresupuesto) m[QString::fromLatin1(n)] = false;
    for (int i = 8; i <= 12; ++i) m[Grafico(i)] = false;
  }
  return m;
}

const std::vector<QString>& EntradasOcultasSiempre() {
  static const std::vector<QString> v = {
      QStringLiteral("mnuSincronizacionCrear"), QStringLiteral("mnuSincronizacionUsar"),
      QStringLiteral("rayita11"),               QStringLiteral("mnuAyudaPistas"),
      Grafico(10),                              Grafico(11),
      QStringLiteral("mnuRegistroMO"),          QStringLiteral("rayita16")};
  return v;
}

// ---- Caption and status ------------------------------------------------------------------

namespace {
QString Fecha(const QString& f) { return DeCp1252(ConvertirFechaTexto(ACp1252(f))); }
}  // namespace

QString TituloPrincipal(const QString& nombreObra) { return QStringLiteral("VELMARA - ") + nombreObra; }

QString TextoEstado(const DatosEstado& d) {
  QString t = QStringLiteral(" [") + d.AlmacenActual + u']';
  // A store with no name, or still under the temporary one, counts as unsaved even when
  // AlmacenSinGrabar is 0.
  if (d.AlmacenSinGrabar != 0 || d.AlmacenActual.isEmpty() || d.AlmacenActual == d.AlmacenTemporal)
    t += QStringLiteral(" [¡SIN GRABAR!]");
  t += QString(6, u' ') + (d.NivelAcceso == 0 ? QStringLiteral("ADMIN") : QStringLiteral("OPERADOR"));
  t += QString(12, u' ') + Fecha(d.Hoy);
  t += QString(6, u' ') + QStringLiteral("[FECHA CORTE: ") + Fecha(d.FechaCorteInventario) +
       QStringLiteral("] ");
  if (d.AlmacenModificado != 0) t += QStringLiteral("  [RECONSTRUIR ALMACEN]");
  return t;
}

// ---- Opening data windows -------------------------------------------------------------------

DestinoMenu DestinoOpcion(int opcion) {
  // For documents and payments the area is the type plus 1 and the code is the type plus 9: type 2
  // gives area 3 and code 11. DestinoPalabra computes with the same rule, so these numbers must
  // keep it. An unknown option gives area 0, which AbrirOpcionMenu takes as nothing to do.
  switch (opcion) {
    case 0: return {2, 10, QStringLiteral("SOLICITUDES"), 1, 0};
    case 1: return {3, 11, QStringLiteral("ORDENES DE COMPRA"), 2, 0};
    case 2: return {5, 13, QStringLiteral("ENTRADAS DE ALMACEN"), 4, 0};
    case 3: return {6, 14, QStringLiteral("SALIDAS DE ALMACEN"), 5, 0};
    case 4: return {15, 0, QStringLiteral("INVENTARIO"), 0, 0};
    case 5: return {14, 5, QStringLiteral("CONTRATOS"), 0, 0};
    case 6: return {8, 16, QStringLiteral("PAGOS GENERALES"), 0, 7};
    case 7: return {9, 17, QStringLiteral("PAGOS DE MANO DE OBRA"), 0, 8};
    default: return {};
  }
}

namespace {
// Entries with area 0 are opened without a rights test, so they carry no refusal name.
const std::map<QString, DestinoMenu>& TablaEntradas() {
  static const std::map<QString, DestinoMenu> tabla = {
      {QStringLiteral("mnuInsumos"), {10, 1, QStringLiteral("INSUMOS"), 0, 0}},
      {QStringLiteral("mnuEmpleados"), {11, 2, QStringLiteral("EMPLEADOS"), 0, 0}},
      {QStringLiteral("mnuSe"), {12, 3, QStringLiteral("PROVEEDORES"), 0, 0}},
      {QStringLiteral("mnuSS"), {13, 4, QStringLiteral("CENTROS DE COSTOS"), 0, 0}},
      {QStringLiteral("mnuCE"), {0, 6, QString(), 0, 0}},
      {QStringLiteral("mnuCS"), {0, 7, QString(), 0, 0}},
      {QStringLiteral("mnuCotizacionesInsumos"), {0, 8, QString(), 0, 0}},
      {QStringLiteral("mnuPUC"), {0, 9, QString(), 0, 0}},
      {QStringLiteral("mnuIngresos"), {4, 12, QStringLiteral("INGRESOS DE INSUMOS"), 3, 0}},
      {QStringLiteral("mnuTraslados"), {7, 15, QStringLiteral("TRASLADOS"), 6, 0}},
  };
  return tabla;
}
}  // namespace

// Finds the name for the refusal by area, passing over rows that set a document type. Areas 10 to
// 13 have a name there; area 10 gives "INSUMOS".
bool AccesoAreaConAviso(int area) {
  if (PasaPruebaDerechos(area)) return true;
  QString nombre;
  for (const auto& [entrada, d] : TablaEntradas())
    if (d.area == area && d.tipoDocumento == 0) nombre = d.rechazo;
  MsgBox(TextoRechazo(nombre), Msg::Critico);
  return false;
}

std::optional<DestinoMenu> DestinoEntrada(const QString& nombre) {
  const std::map<QString, DestinoMenu>& tabla = TablaEntradas();
  auto it = tabla.find(nombre);
  if (it == tabla.end()) return std::nullopt;
  return it->second;
}

std::optional<DestinoMenu> DestinoPalabra(const QString& palabra) {
  if (palabra == QLatin1String("INSUMOS")) return DestinoMenu{10, 1, {}, 0, 0};
  if (palabra == QLatin1String("EMPLEADOS")) return DestinoMenu{11, 2, {}, 0, 0};
  if (palabra == QLatin1String("PROVEEDORES")) return DestinoMenu{12, 3, {}, 0, 0};
  if (palabra == QLatin1String("CENTROS")) return DestinoMenu{13, 4, {}, 0, 0};
  if (palabra == QLatin1String("CONTRATOS")) return DestinoMenu{14, 5, {}, 0, 0};
  if (palabra == QLatin1String("DOCUMENTOS")) {
    // With the current type at 3 this gives area 4 and code 12, the same as mnuIngresos. The type
    // fields of the result stay 0, so AbrirDestino leaves the current type and AbiertoDesdeInforme
    // as they are.
    const int t = VentanasDatos().TipoDocumentoActual;
    return DestinoMenu{t + 1, t + 9, {}, 0, 0};
  }
  if (palabra == QLatin1String("PAGOS")) {
    const int t = VentanasDatos().TipoPago;
    return DestinoMenu{t + 1, t + 9, {}, 0, 0};
  }
  return std::nullopt;
}

ServiciosMenus& Servicios() { return TablaServicios<ServiciosMenus>(&ReiniciarServiciosMenus); }

void ReiniciarServiciosMenus() {
  ServiciosMenus& s = Servicios();
  s.AbrirVentanaDatos = [](int codigo) {
    // Windows of later parts of the program register themselves; until then, say so.
    if (!HayVentanaDatos(codigo)) {
      AvisarNoDisponible();
      return 0;
    }
    return VerificarAccesoProceso(codigo, false, false) ? -1 : 0;
  };
  s.MostrarInventario = [] { AvisarNoDisponible(); };
  // Answers true so that the contracts option, which stops on false, goes on to its window when no
  // refresh is plugged in.
  s.ActualizarPresupuestoVinculado = [](bool, bool) { return true; };
  s.ActualizarPresupuestoEnTarea = [](Progreso&) {};
}

bool AbrirDestino(const DestinoMenu& d, const std::function<void(bool)>& habilitar, bool silencioso) {
  if (d.area != 0 && !PasaPruebaDerechos(d.area)) {
    if (!silencioso) MsgBox(TextoRechazo(d.rechazo), Msg::Critico);
    return false;
  }
  // The type is set only after the rights test, so a refusal leaves the current one alone, and
  // before the opening, so that it is in place when the hook runs.
  if (d.tipoDocumento != 0) {
    VentanasDatos().AbiertoDesdeInforme = false;
    VentanasDatos().TipoDocumentoActual = d.tipoDocumento;
  }
  if (d.tipoPago != 0) {
    VentanasDatos().AbiertoDesdeInforme = false;
    VentanasDatos().TipoPago = d.tipoPago;
  }
  // A deferred opening lets waiting events run before the main window is disabled.
  if (silencioso) QCoreApplication::processEvents();
  if (habilitar) habilitar(false);
  const int r = Servicios().AbrirVentanaDatos ? Servicios().AbrirVentanaDatos(d.codigo) : 0;
  // The main window is enabled again only when nothing was shown; after a success it is not
  // enabled here.
  if (r != -1 && habilitar) habilitar(true);
  return r == -1;
}

void AbrirOpcionMenu(int opcion, const std::function<void(bool)>& habilitar) {
  const bool bien = EjecutarProtegido([&] {
    const DestinoMenu d = DestinoOpcion(opcion);
    if (d.area == 0) return;
    // The inventory has no window code, so it goes to its own hook and does not reach the rights
    // test in AbrirDestino; the test is made here instead.
    if (opcion == 4) {
      if (!PasaPruebaDerechos(d.area)) {
        MsgBox(TextoRechazo(d.rechazo), Msg::Critico);
        return;
      }
      if (Servicios().MostrarInventario) Servicios().MostrarInventario();
      return;
    }
    if (opcion == 5) {
      // Tested before the question, so that a refused user is not first asked about a
      // recalculation.
      if (!PasaPruebaDerechos(d.area)) {
        MsgBox(TextoRechazo(d.rechazo), Msg::Critico);
        return;
      }
      const int r = MsgBox(QStringLiteral("Desea recalcular el presupuesto?"), Msg::SiNoCancelar | Msg::Pregunta,
                           QStringLiteral("Contratos"));
      // Cancel drops the whole command, while No opens the contracts without recalculating.
      if (r == RespCancelar) return;
      // A recalculation refused or failed (told already) opens no window after it.
      if (r == RespSi && Servicios().ActualizarPresupuestoVinculado &&
          (!Servicios().ActualizarPresupuestoVinculado(false, true) || OrdenRechazada()))
        return;
    }
    AbrirDestino(d, habilitar);
  });
  // After an unexpected error the user gets the main window back.
  if (!bien && habilitar) habilitar(true);
}

bool EjecutarProtegido(const std::function<void()>& orden) {
  auto informar = [](int numero, const QString& descripcion) {
    MsgBox(QStringLiteral("Ocurrió un error inesperado\nError [") + QString::number(numero) + QStringLiteral("] ") +
               descripcion,
           Msg::Exclamacion, QStringLiteral("Error inesperado"));
  };
  // system_error is caught before exception, its base class; the other way round its number would
  // be lost and shown as 0. The last branch takes thrown values that do not derive from exception.
  try {
    orden();
    return true;
  } catch (const std::system_error& e) {
    informar(e.code().value(), QString::fromUtf8(e.what()));
  } catch (const std::exception& e) {
    informar(0, QString::fromUtf8(e.what()));
  } catch (...) {
    informar(0, QStringLiteral("Error desconocido"));
  }
  return false;
}

// ---- Report-window options ----------------------------------------------------------------

OpcionesInformes& OpcionesVentanasInforme() {
  static OpcionesInformes o;
  return o;
}

void IniciarOpcionesInformes() {
  OpcionesInformes& o = OpcionesVentanasInforme();
  // Taken out before the whole struct is reset and put back after it. A new option is therefore
  // reset too unless it is saved in the same way.
  const int precio = o.PrecioPresupuestoInventario;
  o = OpcionesInformes{};
  o.PrecioPresupuestoInventario = precio;
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "menus", [] {
  ReiniciarServiciosMenus();
  // Unlike IniciarOpcionesInformes, this resets the budget price as well.
  OpcionesVentanasInforme() = OpcionesInformes{};
});
}  // namespace

}  // namespace velmara
