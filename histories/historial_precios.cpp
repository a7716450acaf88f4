/*
 * Writes the price records of one insumo from the purchase orders, defines the grid that lists
 * them and supplies the texts that go with it. The insumo comes from the shared state in
 * Historiales(), which the builder and the heading text both read, so a change of insumo calls for
 * a new build before the listing agrees with the heading. The builder deletes the old file before
 * its checks and writes the new one from memory at the end. The records hold supplier codes; the
 * names are put in afterwards, in the filled grid.
 */
#include "histories/historial_precios.h"

#include <string_view>

#include "histories/estado_historiales.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/numeros.h"
#include "kernel/numeros_campo.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/ventanas_datos.h"
#include "platform/cp1252.h"

namespace velmara {

// Looks just at the start of the text: "0.5" becomes ".5" and "-0.25" becomes "-.25", while "10.5"
// and a bare "0" stay as they are.
std::string TextoSinCero(double v) {
  std::string t = TextoDeNumero(v);
  if (t.rfind("0.", 0) == 0) t.erase(0, 1);
  else if (t.rfind("-0.", 0) == 0) t.erase(1, 1);
  return t;
}

namespace {

// An unknown code and a failed read both give an empty string, which the callers take as no such
// insumo.
std::string RegistroInsumo(const std::string& codigo) {
  const NumeroRegistro n = BuscarCodigoAlmacen(RutasAlmacen().RutaInsumos, codigo);
  std::string reg;
  if (n <= 0 || !LeerRegistro(ResolverNombre(RutasAlmacen().RutaInsumos), RegInsumo::Largo, n, &reg)) return {};
  return reg;
}

}  // namespace

ResultadoHistorial GenerarHistorialPrecios(bool todasFechas, Progreso* avance) {
  ResultadoHistorial r;
  PunteroEspera espera;
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  const QString destino = ResolverNombre(rutas.RutaHistorialPrecios);
  auto fallo = [&r](const QString& m) {
    r.Correcto = false;
    r.Mensaje = m;
    return r;
  };
  // Deleted before the checks, so that an early return below cannot leave behind the prices of an
  // insumo chosen earlier. Those returns hand back r as constructed, not through fallo.
  if (!BorrarArchivo(destino)) return fallo(QStringLiteral("No fue posible borrar el archivo ") + destino);
  const std::string codigo = ACp1252(Historiales().InsumoHistorialPrecios.trimmed());
  // A blank order line trims to an empty text, so an empty code must not reach the comparison in
  // the loop.
  if (codigo.empty()) return r;
  const std::string insumo = RegistroInsumo(codigo);
  if (insumo.empty()) return r;
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  if (ConvertirEnNumero(RecortarEspacios(LeerCampo(insumo, di.Campo(RegInsumo::Ordenes)))) <= 0) return r;
  const int decimales = Config().DecimalesDinero;
  // The same budget price goes into each record, so it is worked out once. It is rounded by
  // formatting and reading back; with two decimals 0.504 ends as ".5".
  const std::string presupuesto = TextoSinCero(ConvertirEnNumero(FormatearCifra(
      ConvertirEnNumero(LeerCampo(insumo, di.Campo(RegInsumo::PrecioPresupuesto))), decimales)));
  const std::string desde = ACp1252(CabeceraAlmacen().PeriodoPreciosDesde.trimmed());
  const std::string hasta = ACp1252(CabeceraAlmacen().PeriodoPreciosHasta.trimmed());
  const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
  std::string salida;
  const QString ordenes = ResolverNombre(rutas.RutaOrdenes);
  if (ExisteArchivo(ordenes)) {
    const int64_t total = ContarRegistros(ordenes, RegDocumento::Largo);
    if (avance) avance->Mostrar(QStringLiteral(" Historial"), QStringLiteral("Recorriendo Ordenes de Compra..."));
    AvancePorcentaje porcentaje(avance);
    int64_t n = 0;
    QString error;
    QString noCabe;  // a net price whose whole part does not fit its field
    const bool ok = RecorrerRegistros(ordenes, RegDocumento::Largo, &error, [&](std::string_view reg) {
      // The callback returns nothing that could stop the traversal, so after a price that does not
      // fit, the remaining orders are passed over and the first message is kept.
      if (!noCabe.isEmpty()) return;
      if (avance) porcentaje.Poner(++n, total);
      if (RecortarEspacios(LeerCampo(reg, d.Campo(RegDocumento::Anulado))) == "X") return;
      const std::string_view fecha = RecortarEspacios(LeerCampo(reg, d.Campo(RegDocumento::Fecha)));
      if (!todasFechas && (fecha < std::string_view(desde) || fecha > std::string_view(hasta))) return;
      for (int i = 1; i <= RegDocumento::Renglones; ++i) {
        // The line loop does not stop at a match: an order naming the insumo on two lines gives
        // two records.
        if (RecortarEspacios(LeerCampo(reg, d.CampoRenglon(i, RegDocumento::RenglonInsumo))) != codigo) continue;
        const std::string_view cantidad = LeerCampo(reg, d.CampoRenglon(i, RegDocumento::RenglonCantidad));
        const std::string_view valor = LeerCampo(reg, d.CampoRenglon(i, RegDocumento::RenglonValorUnitario));
        const double q = ConvertirEnNumero(cantidad);
        // Discount and tax are applied to the whole line and the result is divided by the quantity
        // below: 10 units that come to 54 give a net price of 5.4. A zero quantity gives 0 instead
        // of a division by zero.
        const double neto = AplicarDescuentoImpuesto(q * ConvertirEnNumero(valor),
                                                     LeerCampo(reg, d.CampoRenglon(i, RegDocumento::RenglonDescuento)),
                                                     LeerCampo(reg, d.CampoRenglon(i, RegDocumento::RenglonImpuesto)));
        std::string h = RegistroEnBlanco(RegHistorialPrecios::Largo);
        auto poner = [&h](int campo, std::string_view v) { FijarCampo(h, RegHistorialPrecios::Posicion(campo), v); };
        poner(RegHistorialPrecios::Fecha, fecha);
        poner(RegHistorialPrecios::Orden, LeerCampo(reg, d.Campo(RegDocumento::Consecutivo)));
        poner(RegHistorialPrecios::Proveedor, LeerCampo(reg, d.Campo(RegDocumento::ProveedorEmpleado)));
        poner(RegHistorialPrecios::PrecioBruto, valor);
        // Plain decimal text: the listing reads and sorts it as a number.
        const double precioNeto = q != 0 ? neto / q : 0;
        std::string textoNeto;
        if (!TextoCifraCampo(precioNeto, decimales, RegHistorialPrecios::Posicion(RegHistorialPrecios::PrecioNeto).largo,
                             &textoNeto)) {
          // The message also serves as the flag tested at the top of the callback and after the
          // traversal, where it stops the file from being written.
          noCabe = MensajeCampoNoCabe(precioNeto, QStringLiteral("Precio N"),
                                      RegHistorialPrecios::Posicion(RegHistorialPrecios::PrecioNeto).largo,
                                      QStringLiteral("[") + DeCp1252(RecortarEspacios(LeerCampo(
                                                                reg, d.Campo(RegDocumento::Consecutivo)))) +
                                          QStringLiteral("] de Ordenes de Compra")) +
                   QStringLiteral("\n\nNo se generó el historial.");
          return;
        }
        poner(RegHistorialPrecios::PrecioNeto, textoNeto);
        poner(RegHistorialPrecios::PrecioPresupuesto, presupuesto);
        poner(RegHistorialPrecios::Cantidad, cantidad);
        FijarByte(h, RegHistorialPrecios::PosFinLinea, '\n');
        salida += h;
      }
    });
    if (avance) {
      avance->Paso(100);
      avance->Cerrar();
    }
    if (!ok) return fallo(error);
    if (!noCabe.isEmpty()) return fallo(noCabe);
  }
  ReemplazoArchivo nuevo(destino);
  nuevo.SinSincronizar();
  if (!nuevo.Abierto() || !nuevo.Escribir(salida) || !nuevo.Confirmar())
    return fallo(TextoFalloReemplazo(destino, QStringLiteral("No fue posible grabar el archivo ") + destino));
  r.Registros = int64_t(salida.size() / RegHistorialPrecios::Largo);
  return r;
}

DefinicionListado ListadoHprecios(const QString& ruta, int modo, bool verPrecios) {
  DefinicionListado l;
  l.Ruta = ResolverNombre(ruta);
  l.LargoRegistro = RegHistorialPrecios::Largo;
  l.Titulo = QStringLiteral(" Historial de Precios");
  const char* precio = verPrecios ? "V" : "-";
  // Start and length repeat RegHistorialPrecios::Campos, so a change in the layout has to be made
  // in both. The quantity keeps its format without the price right.
  l.Campos = {
      {1, 10, {QStringLiteral(" Fecha ")}, "F"},
      {11, 9, {QStringLiteral(" ODC ")}},
      {21, 9, {QStringLiteral(" Proveedor ")}},
      {31, 12, {QStringLiteral(" Precio B ")}, precio, 1},
      {43, 12, {QStringLiteral(" Precio N ")}, precio, 1},
      {55, 12, {QStringLiteral(" Precio P ")}, verPrecios ? "C" : "-", 1},
      {67, 10, {QStringLiteral(" Cantidad ")}, "C", 1},
  };
  l.ColumnasFijas = 1;
  // Orden holds column numbers, and ClaveNumerica the place within it of column 5, the net price:
  // second in {3, 5, 1}, third in {1, 3, 5}, first in {5, 1, 3}. Grouped by supplier, the supplier
  // and the quantity are left out of Visibles.
  if (modo == PrimerModoHprecios + 1) {
    l.Orden = {3, 5, 1};
    l.ClaveNumerica = 2;
    l.Grupos = {3};
    l.Visibles = {1, 2, 4, 5, 6};
  } else {
    // A mode other than 72 and 73 is ordered by net price.
    l.Orden = modo == PrimerModoHprecios ? std::vector<int>{1, 3, 5} : std::vector<int>{5, 1, 3};
    l.ClaveNumerica = modo == PrimerModoHprecios ? 3 : 1;
    l.Visibles = {1, 2, 3, 4, 5, 6, 7};
  }
  return l;
}

// Works on the filled grid and overwrites the code in the cell, so a replaced code is gone
// afterwards. The supplier's column depends on the mode: column 0 in mode 73, where it is the
// group, and column 2, the third visible one, in the others.
void NombrarHprecios(Cuadricula& g, int modo) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  auto empresa = [&r](const QString& codigo) {
    const QString c = codigo.trimmed();
    const NumeroRegistro n = c.isEmpty() ? 0 : BuscarCodigoAlmacen(r.RutaProveedores, ACp1252(c));
    std::string p;
    // Without a readable supplier record the code itself stays on view.
    if (n <= 0 || !LeerRegistro(ResolverNombre(r.RutaProveedores), RegProveedor::Largo, n, &p)) return c;
    return DeCp1252(RecortarEspacios(LeerCampo(p, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::Empresa))));
  };
  for (int fila = g.FixedRows(); fila < g.Rows(); ++fila) {
    if (modo == PrimerModoHprecios + 1) {
      // Text in column 0 with column 1 empty marks a supplier's heading; other rows of this mode
      // keep their first cell.
      if (g.TextMatrix(fila, 1).trimmed().isEmpty() && !g.TextMatrix(fila, 0).trimmed().isEmpty())
        g.TextMatrix(fila, 0, empresa(g.TextMatrix(fila, 0)));
    } else if (!g.TextMatrix(fila, 2).trimmed().isEmpty()) {
      g.TextMatrix(fila, 2, empresa(g.TextMatrix(fila, 2)));
    }
  }
}

QString TextoInsumoHprecios() {
  const QString codigo = Historiales().InsumoHistorialPrecios.trimmed();
  if (codigo.isEmpty()) return QStringLiteral("Elija un Insumo");
  const std::string reg = RegistroInsumo(ACp1252(codigo));
  if (reg.empty()) return QStringLiteral("No se encontró el Insumo");
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  return u'[' + codigo + QStringLiteral("] - ") +
         DeCp1252(RecortarEspacios(LeerCampo(reg, d.Campo(RegInsumo::Descripcion)))) + QStringLiteral(" [") +
         DeCp1252(RecortarEspacios(LeerCampo(reg, d.Campo(RegInsumo::Unidad)))) + u']';
}

}  // namespace velmara
