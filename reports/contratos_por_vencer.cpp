/*
 * Selects the contracts that are near or past their end and have a fulfilled line, and describes
 * their listing. GenerarContratosPorVencer loads the suppliers first, then passes once over the
 * contracts, gathering the records in memory and writing them at the end.
 * ListadoContratosPorVencer reads that file by the same byte positions. LeerVigenciaMinima checks
 * an answer for the number of days that sets how far ahead the selection looks.
 */
#include "reports/contratos_por_vencer.h"

#include <cmath>

#include "kernel/archivos.h"
#include "kernel/cajas_dialogos.h"
#include "kernel/avance.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/fechas.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

// A line with a centre whose executed quantity has reached the contracted one.
bool LineaCumplida(std::string_view reg) {
  // One fulfilled line is enough; lines without a centre are passed over. Contracted 100 with 100
  // executed leaves 0 and counts, while 80 executed leaves 20 and does not. A line with a centre
  // and both quantities at zero also counts, since 0 - 0 is not above zero.
  const DisenoRegistro& d = Diseno(TipoRegistro::Contrato);
  for (int j = 1; j <= RegContrato::Renglones; ++j) {
    if (LeerCampoRecortado(reg, d.CampoRenglon(j, RegContrato::RenglonCentro)).empty()) continue;
    const double contratada = ConvertirEnNumero(LeerCampo(reg, d.CampoRenglon(j, RegContrato::RenglonCantidad)));
    const double ejecutada =
        ConvertirEnNumero(LeerCampo(reg, d.CampoRenglon(j, RegContrato::RenglonCantidadEjecutada)));
    if (contratada - ejecutada <= 0) return true;
  }
  return false;
}

}  // namespace

ResultadoTrabajo GenerarContratosPorVencer(Progreso* avance) {
  ResultadoTrabajo r;
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  const QString con = ResolverNombre(rutas.RutaContratos);
  const QString pro = ResolverNombre(rutas.RutaProveedores);
  const QString kpv = ResolverNombre(rutas.RutaContratosPorVencer);
  // With nothing to build from, a work file left by an earlier run would go on listing its
  // contracts, so it is deleted.
  if (!ExisteArchivo(con) || !ExisteArchivo(pro) || ContarRegistros(con, RegContrato::Largo) == 0) {
    if (ExisteArchivo(kpv) && !BorrarArchivo(kpv))
      r.error = QStringLiteral("No fue posible borrar el archivo:\r") + kpv;
    return r;
  }
  MaestroPorCodigo proveedores;
  // This runs before the progress box is shown, so returning here leaves no box open.
  if (!proveedores.Cargar(pro, RegProveedor::Largo, &r.error)) return r;
  const std::string hoy = FechaHoy();
  // The last day is included: with 30 days, a contract ending 30 days from today stays and one
  // ending in 31 is dropped. Comparing dates as text only works while their text order is also
  // calendar order.
  const std::string limite = SumarAFecha(hoy, 0, 0, Config().VigenciaMinContratos);
  const DisenoRegistro& d = Diseno(TipoRegistro::Contrato);
  const DisenoRegistro& dp = Diseno(TipoRegistro::Proveedor);
  std::string salida;
  if (avance) avance->Mostrar(QStringLiteral(" Contratos por Vencer"), QStringLiteral("Revisando Contratos..."));
  const bool leido = RecorrerRegistros(con, RegContrato::Largo, &r.error, [&](std::string_view reg) {
    const std::string_view fin = LeerCampoRecortado(reg, d.Campo(RegContrato::FechaFin));
    // The cheap text comparison first: most contracts end later.
    if (fin.empty() || fin > std::string_view(limite) || !ValidarFecha(fin)) return;
    // Annulled contracts count nowhere.
    if (LeerCampoRecortado(reg, d.Campo(RegContrato::Anulado)) == "X") return;
    if (!LineaCumplida(reg)) return;
    const int32_t dias = CalcularDiasEntreFechas(hoy, fin);
    // The sign comes from comparing the dates, so the day count itself must arrive without one. An
    // end date 5 days ago gives "-5", today gives "0" and 5 days ahead gives "5".
    const std::string textoDias = (fin < std::string_view(hoy) && dias != 0 ? "-" : "") + std::to_string(dias);
    std::string s = RegistroEnBlanco(LargoContratoPorVencer);
    const std::string_view contratista = LeerCampoRecortado(reg, d.Campo(RegContrato::Contratista));
    PonerTexto(s, 1, 9, LeerCampo(reg, d.Campo(RegContrato::Codigo)));
    PonerTexto(s, 10, 20, LeerCampo(reg, d.Campo(RegContrato::ContratoNo)));
    PonerTexto(s, 30, 1, LeerCampo(reg, d.Campo(RegContrato::ManoObra)));
    PonerTexto(s, 31, 9, contratista);
    // A contractor not found among the suppliers leaves bytes 41 to 135 blank; the contract is
    // still listed.
    if (const std::string_view p = proveedores.Buscar(contratista); !p.empty()) {
      PonerTexto(s, 41, 40, LeerCampo(p, dp.Campo(RegProveedor::Empresa)));
      PonerTexto(s, 81, 20, LeerCampo(p, dp.Campo(RegProveedor::Nombres)));
      PonerTexto(s, 101, 20, LeerCampo(p, dp.Campo(RegProveedor::Apellidos)));
      PonerTexto(s, 121, 15, LeerCampo(p, dp.Campo(RegProveedor::Identificacion)));
    }
    PonerTexto(s, 136, 10, fin);
    PonerTexto(s, 146, 12, textoDias);
    salida += s;
    ++r.registros;
  });
  if (avance) {
    avance->Paso(100);
    avance->Cerrar();
  }
  if (!leido) {
    // The count grew while the records were only in memory. It returns to zero here, and after a
    // failed write, because none of them reached the file.
    r.registros = 0;
    return r;
  }
  r.error = GrabarArchivoTrabajo(rutas.RutaContratosPorVencer, salida);
  if (!r.error.isEmpty()) r.registros = 0;
  return r;
}

DefinicionListado ListadoContratosPorVencer(int modo) {
  DefinicionListado l;
  FuenteListado(l, modo);
  l.Negrita = false;
  l.Titulo = QStringLiteral(" Informe de Contratos por Vencer ");
  l.Ruta = ResolverNombre(RutasAlmacen().RutaContratosPorVencer);
  l.LargoRegistro = LargoContratoPorVencer;
  l.FilasTitulo = 2;
  l.ColumnasFijas = 1;
  // Each field carries two heading texts to match FilasTitulo = 2; the second is empty where the
  // heading needs one row.
  l.Campos = {{1, 9, {QStringLiteral(" Código "), QString()}},
              {10, 20, {QStringLiteral(" Contrato "), QString()}},
              {30, 1, {QStringLiteral(" M.O. "), QString()}, "", 2},
              {31, 9, {QStringLiteral(" Contratista "), QString()}},
              {41, 40, {QStringLiteral(" Empresa "), QString()}},
              {81, 20, {QStringLiteral(" Nombre "), QString()}},
              {101, 20, {QStringLiteral(" Apellido "), QString()}, "", 1},
              {121, 15, {QStringLiteral(" N.I.T. "), QString()}, "", 1},
              {136, 10, {QStringLiteral(" Fecha Final "), QStringLiteral(" Contrato ")}, "F", 1},
              {146, 12, {QStringLiteral(" Días "), QStringLiteral(" Restantes ")}, "", 1}};
  l.ColumnasEtiquetaSubtotal = 0;
  l.Visibles = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // "Contratista" orders by the contract number and "Fecha" by the identification number,
  // as the report always has.
  l.Orden = {modo == ModoVencerFecha ? 8 : 2};
  return l;
}

VigenciaLeida LeerVigenciaMinima(const QString& respuesta) {
  // The days are kept in the settings file: its whole numbers, through the dialogs' table.
  VigenciaLeida v;
  const ValorCaja c = LeerCaja("Vigencia Mínima", "Vigencia Mínima de Contrato [días]", respuesta);
  // After a refusal dias stays 0, so rechazo has to be looked at before dias is used.
  if (c.Valido) v.dias = int(c.Valor);
  else v.rechazo = c.Rechazo.Texto;
  return v;
}

}  // namespace velmara
