/*
 * Builds the document summary and prepares the grid that shows it. Generation runs in two passes:
 * the first collects the codes of the parties whose mark byte is set, the second walks the
 * document file of the kind in force and copies the header amounts of the matching documents into
 * fixed-length records. These gather in memory and replace the work file at the end. For the
 * window, one function describes the columns, order and groups, and another then turns dates and
 * party codes into readable text. That second step works by column position, so it needs the same
 * kind and mode as the listing.
 */
#include "histories/historial_documentos.h"

#include <string_view>
#include <vector>

#include "histories/estado_historiales.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/fechas.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

// The path is a pointer to member, so it is read from the route table at each run and not fixed
// when the static array is built.
struct DatosClase {
  QString TablaRutasAlmacen::*documentos;
  const char* nombre;
  char letra;
  const char* palabra;
};
// The array follows the order of ClaseResumen, because the kind is used directly as its index. A
// kind outside 0 to 3 takes entry 0.
const DatosClase& DeClase(int clase) {
  static const DatosClase k[] = {
      {&TablaRutasAlmacen::RutaSolicitudes, "Solicitudes", 'S', "SOLICITUD"},
      {&TablaRutasAlmacen::RutaOrdenes, "Ordenes", 'O', "ORDEN"},
      {&TablaRutasAlmacen::RutaEntradas, "Entradas", 'E', "ENTRADA"},
      {&TablaRutasAlmacen::RutaSalidas, "Salidas", 'S', "SALIDA"},
  };
  return k[clase >= 0 && clase <= 3 ? clase : 0];
}

QString RutaPartes(int clase) {
  return ResumenDeEmpleados(clase) ? RutasAlmacen().RutaEmpleados : RutasAlmacen().RutaProveedores;
}
// Must use the same test as RutaPartes: a length that does not belong to the file would misalign
// every record after the first.
int LargoPartes(int clase) { return ResumenDeEmpleados(clase) ? RegEmpleado::Largo : RegProveedor::Largo; }

}  // namespace

// Positions count from 1, so a 400-byte employee record gives 398, with bytes 399 and 400 after
// it.
int PosicionMarcaResumen(int clase) { return LargoPartes(clase) - 2; }

QString PalabraClaseResumen(int clase) { return QString::fromLatin1(DeClase(clase).palabra); }

// Each error returns before the work file is replaced, so a failed run leaves the previous summary
// in place. With nobody marked the run still succeeds and writes an empty summary.
ResultadoHistorial GenerarHistorialDocumentos(bool todasFechas, Progreso* avance) {
  ResultadoHistorial r;
  PunteroEspera espera;
  auto fallo = [&r](const QString& m) {
    r.Correcto = false;
    r.Mensaje = m;
    return r;
  };
  const int clase = Historiales().ClaseResumenDocumentos;
  const DatosClase& k = DeClase(clase);
  QString error;
  // The marked parties, in file order.
  std::vector<std::string> elegidos;
  const QString partes = ResolverNombre(RutaPartes(clase));
  const int posicion = PosicionMarcaResumen(clase);
  if (avance) avance->Mostrar(QStringLiteral(" Recopilando Marcados"), QStringLiteral("Completado "));
  {
    const int64_t total = ContarRegistros(partes, LargoPartes(clase));
    AvancePorcentaje porcentaje(avance);
    int64_t n = 0;
    const bool ok = RecorrerRegistros(partes, LargoPartes(clase), &error, [&](std::string_view reg) {
      if (avance) porcentaje.Poner(++n, total);
      // Any byte but a blank counts as a mark. The code is trimmed here because the second pass
      // compares it with a trimmed party field.
      if (LeerByte(reg, posicion) != ' ') elegidos.emplace_back(RecortarEspacios(CodigoRegistro(reg)));
    });
    // The progress is closed before the result is tested, so a failed read does not leave it open.
    if (avance) {
      avance->Paso(100);
      avance->Cerrar();
    }
    if (!ok) return fallo(error);
  }

  using H = RegHistorialDocumentos;
  const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
  const std::string desde = ACp1252(CabeceraAlmacen().PeriodoDocumentosDesde.trimmed());
  const std::string hasta = ACp1252(CabeceraAlmacen().PeriodoDocumentosHasta.trimmed());
  std::string salida;
  const QString ruta = ResolverNombre(RutasAlmacen().*(k.documentos));
  if (!elegidos.empty() && ExisteArchivo(ruta)) {
    const int64_t total = ContarRegistros(ruta, RegDocumento::Largo);
    if (avance)
      avance->Mostrar(QStringLiteral(" Historial de ") + QString::fromLatin1(k.nombre), QStringLiteral("Completado"));
    AvancePorcentaje porcentaje(avance);
    int64_t n = 0;
    const bool ok = RecorrerRegistros(ruta, RegDocumento::Largo, &error, [&](std::string_view reg) {
      if (avance) porcentaje.Poner(++n, total);
      // Gives a view into the record in hand, valid only during this call; FijarCampo copies the
      // bytes into the new record.
      auto campo = [&](int c) { return RecortarEspacios(LeerCampo(reg, d.Campo(c))); };
      if (campo(RegDocumento::Anulado) == "X") return;
      const std::string_view fecha = campo(RegDocumento::Fecha);
      // Both ends of the period are included. The comparison is between texts, so it follows the
      // calendar only while dates and bounds share one fixed, year-first form. A blank upper bound
      // shuts out every dated document.
      if (!todasFechas && (fecha < std::string_view(desde) || fecha > std::string_view(hasta))) return;
      const std::string_view parte = campo(RegDocumento::ProveedorEmpleado);
      bool elegida = false;
      for (const std::string& e : elegidos)
        if (e == parte) {
          elegida = true;
          break;
        }
      if (!elegida) return;
      std::string h = RegistroEnBlanco(H::Largo);
      FijarCampo(h, H::Posicion(H::Documento), campo(RegDocumento::Consecutivo));
      FijarCampo(h, H::Posicion(H::Referencia), campo(RegDocumento::Referencia));
      FijarCampo(h, H::Posicion(H::Imputacion), parte);
      FijarCampo(h, H::Posicion(H::Fecha), fecha);
      // The amounts go across as stored text, without passing through a number, so no rounding can
      // make them differ from the document.
      FijarCampo(h, H::Posicion(H::Subtotal), campo(RegDocumento::Subtotal));
      FijarCampo(h, H::Posicion(H::Descuento), campo(RegDocumento::Descuento));
      FijarCampo(h, H::Posicion(H::Impuesto), campo(RegDocumento::Impuesto));
      FijarCampo(h, H::Posicion(H::Total), campo(RegDocumento::Total));
      FijarCampo(h, H::Posicion(H::Asociado), campo(RegDocumento::DocAsociado));
      FijarByte(h, H::Posicion(H::Letra).inicio, k.letra);
      salida += h;
    });
    if (avance) {
      avance->Paso(100);
      avance->Cerrar();
    }
    if (!ok) return fallo(error);
  }
  const QString destino = ResolverNombre(RutasAlmacen().RutaHistorialDocumentos);
  ReemplazoArchivo nuevo(destino);
  nuevo.SinSincronizar();
  // The order matters: a replacement that did not open is not written, and one that was not fully
  // written is not confirmed.
  if (!nuevo.Abierto() || !nuevo.Escribir(salida) || !nuevo.Confirmar())
    return fallo(TextoFalloReemplazo(destino, QStringLiteral("No fue posible grabar el archivo ") + destino));
  // Records have no separator, so the count is a plain division: 600 bytes are 3 documents.
  r.Registros = int64_t(salida.size() / H::Largo);
  return r;
}

// ---- Listing ------------------------------------------------------------------------------

DefinicionListado ListadoHdocus(const QString& ruta, int clase, int modo, bool verPrecios) {
  DefinicionListado l;
  l.Ruta = ResolverNombre(ruta);
  l.LargoRegistro = RegHistorialDocumentos::Largo;
  l.Titulo = QStringLiteral(" Historial de Documentos");
  // Prices, discounts and taxes: hidden, totals included, without the price right.
  const std::string dinero = verPrecios ? "V" : "-";
  l.Campos = {
      {1, 9, {QStringLiteral(" Codigo ")}},
      {11, 9, {QStringLiteral(" Referencia ")}},
      {21, 9, {ResumenDeEmpleados(clase) ? QStringLiteral(" Proveedor/Empleado ") : QStringLiteral(" Proveedor ")}},
      {31, 10, {QStringLiteral(" Fecha ")}, "F"},
      {41, 12, {QStringLiteral(" Subtotal ")}, dinero, 1},
      {53, 12, {QStringLiteral(" Descuento ")}, dinero, 1},
      {65, 12, {QStringLiteral(" Impuesto ")}, dinero, 1},
      {77, 12, {QStringLiteral(" Total ")}, dinero, 1},
      {89, 9, {QStringLiteral(" Doc Previo ")}},
  };
  l.Subtotales = true;
  l.TotalGeneral = true;
  // These numbers, like those of Orden, Grupos and Visibles, count from 1 along Campos: 5 is the
  // subtotal and 8 the total.
  l.Totales = {5, 6, 7, 8};
  if (modo == PrimerModoHdocus + 1) {
    l.Orden = {3, 4};
    l.Grupos = {3};
    // The grouping field is left out because the heading row carries it. The third grid column
    // thus holds the date here and the party in the other mode.
    l.Visibles = {1, 2, 4, 5, 6, 7, 8, 9};
  } else {
    l.Orden = {4, 1};
    l.Grupos = {4};
    l.Visibles = {1, 2, 3, 5, 6, 7, 8, 9};
  }
  return l;
}

namespace {

// "Nombres Apellidos" of an employee or the company of a supplier; empty when unknown.
QString NombreParte(int clase, const QString& codigo) {
  // A blank code, an unknown one and a failed read all give an empty record, so callers keep the
  // code they had.
  const std::string reg = RegistroMaestro(RutaPartes(clase), LargoPartes(clase), codigo);
  if (reg.empty()) return {};
  auto texto = [&reg](TipoRegistro t, int c) {
    return DeCp1252(RecortarEspacios(LeerCampo(reg, Diseno(t).Campo(c))));
  };
  if (ResumenDeEmpleados(clase))
    return (texto(TipoRegistro::Empleado, RegEmpleado::Nombres) + u' ' +
            texto(TipoRegistro::Empleado, RegEmpleado::Apellidos))
        .trimmed();
  return texto(TipoRegistro::Proveedor, RegProveedor::Empresa);
}

}  // namespace

bool FilaDocumentoHdocus(const Cuadricula& g, int fila) {
  // A heading row holds only its date or party; a subtotal or total row no code. The
  // third column (the party or the date) is never blank on a document's row, while its
  // Referencia may be.
  return fila >= g.FixedRows() && fila < g.Rows() && g.Cols() > 2 && !g.TextMatrix(fila, 0).trimmed().isEmpty() &&
         !g.TextMatrix(fila, 2).trimmed().isEmpty();
}

// Replaces codes by names in the cells themselves, so it expects a freshly listed grid: a second
// pass would look the names up as if they were codes.
void NombrarHdocus(Cuadricula& g, int clase, int modo) {
  const bool porParte = modo == PrimerModoHdocus + 1;
  // The last row, the grand total, stays as it is.
  for (int fila = g.FixedRows(); fila < g.Rows() - 1; ++fila) {
    const QString c0 = g.TextMatrix(fila, 0).trimmed();
    const bool grupo = !c0.isEmpty() && !FilaDocumentoHdocus(g, fila);
    if (grupo && !porParte) {
      // Only an eight-character text is taken for a date; a heading with anything else stays as
      // listed.
      if (c0.size() == 8)
        g.TextMatrix(fila, 0, QString::fromStdString(FormatearFecha(ACp1252(c0), "/")));
    } else if (grupo) {
      const QString nombre = NombreParte(clase, c0);
      // The name goes in the second column, so the third stays blank and FilaDocumentoHdocus still
      // tells this heading from a document.
      if (!nombre.isEmpty()) g.TextMatrix(fila, 1, nombre);
    } else if (!porParte && g.Cols() > 2) {
      // Subtotal rows reach this branch too; their blank code finds no name and they stay
      // unchanged.
      const QString nombre = NombreParte(clase, g.TextMatrix(fila, 2).trimmed());
      if (!nombre.isEmpty()) g.TextMatrix(fila, 2, nombre);
    }
  }
  // Requisitions and exits carry no money: three columns.
  if (ResumenDeEmpleados(clase) && g.Cols() > 3) g.Cols(3);
}

}  // namespace velmara
