/*
 * Sums payments up to a cut-off date per contractor and kind of payment, and lists the result from
 * a copy. A payment reaches its contractor through its contract, so the contracts are loaded and
 * indexed before the two payment files are walked. The marca list lets a contract's advance and
 * amortised value enter once however many payments it has, and is then stored in the contract file
 * in the same transaction as the summary. Listing comes later and separately:
 * CopiarResumenPagosContratistas makes the copy that ListadoPagosContratistas is pointed at.
 */
#include "reports/resumen_pagos_contratistas.h"

#include <cerrno>
#include <unordered_map>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/disenos.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "platform/carpetas.h"
#include "reports/resumen_centros.h"

namespace velmara {

namespace {

constexpr int kAncho = 12;

std::string Numero(double v) { return AjustarLongitud(v, kAncho); }

}  // namespace

ResultadoTrabajo GenerarResumenPagosContratistas(Progreso* avance) {
  ResultadoTrabajo r;
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  const std::string corte = CabeceraAlmacen().FechaCorteResumenContratistas.trimmed().toStdString();
  // Chooses what a percentage advance is applied to: the payment's net total when set, else its
  // nominal total.
  const bool sobreNeto = CabeceraAlmacen().AnticipoCostoTotal == 1;
  const DisenoRegistro& dp = Diseno(TipoRegistro::Pago);
  const DisenoRegistro& dv = Diseno(TipoRegistro::Proveedor);
  const DisenoRegistro& dk = Diseno(TipoRegistro::Contrato);

  MaestroPorCodigo proveedores;
  if (!proveedores.Cargar(rutas.RutaProveedores, RegProveedor::Largo, &r.error)) return r;
  TransaccionAlmacen tx(BaseTransaccionAlmacen());
  const QString con = ResolverNombre(rutas.RutaContratos);
  std::string contratos;
  const int64_t largo = tx.Largo(con);
  // A negative length is an error, but an empty file is not: the index then stays empty and no
  // payment finds a contract.
  if (largo < 0 || (largo > 0 && !tx.Leer(con, 0, size_t(largo), &contratos))) {
    r.error = tx.Resultado().Mensaje();
    return r;
  }
  const size_t numContratos = contratos.size() / RegContrato::Largo;
  // Gives views into contratos, which the index keeps as keys; the string must stay unchanged
  // while they are in use.
  auto contrato = [&](size_t i) {
    return std::string_view(contratos).substr(i * RegContrato::Largo, RegContrato::Largo);
  };
  // The first contract of a repeated code wins, as emplace does not replace.
  std::unordered_map<std::string_view, size_t> indice;
  for (size_t i = 0; i < numContratos; ++i)
    indice.emplace(LeerCampoRecortado(contrato(i), dk.Campo(RegContrato::Codigo)), i);
  // Every contract's advance counts once, on its first payment met in this build.
  std::vector<char> marca(numContratos, ' ');

  std::vector<std::string> detalle;
  struct Fuente {
    QString ruta, nombre;
    const char* clase;
  };
  // The order matters: general payments are walked first, so a contract paid in both files shows
  // its advance under "GENERALES".
  const Fuente fuentes[] = {
      {rutas.RutaPagosGenerales, QStringLiteral("Pagos Generales"), "GENERALES"},
      {rutas.RutaPagosMO, QStringLiteral("Pagos de Mano de Obra"), "MANO DE OBRA"},
  };
  for (const Fuente& f : fuentes) {
    const QString ruta = ResolverNombre(f.ruta);
    if (!ExisteArchivo(ruta)) continue;
    if (avance) avance->Mostrar(QStringLiteral(" Resumen Pagos"), QStringLiteral("Recorriendo ") + f.nombre + QStringLiteral("..."));
    const int64_t total = ContarRegistros(ruta, RegPago::Largo);
    AvancePorcentaje paso(avance);
    int64_t n = 0;
    const bool leido = RecorrerRegistros(ruta, RegPago::Largo, &r.error, [&](std::string_view pago) {
      paso.Poner(++n, total);
      // Annulled payments count nowhere, whatever their flag holds.
      if (!LeerCampoRecortado(pago, dp.Campo(RegPago::Anulado)).empty()) return;
      // Dates are compared as text, and a payment dated on the cut-off day still counts.
      if (LeerCampoRecortado(pago, dp.Campo(RegPago::Fecha)) > std::string_view(corte)) return;
      const double nominal = ConvertirEnNumero(LeerCampo(pago, dp.Campo(RegPago::TotalNominal)));
      const double neto = ConvertirEnNumero(LeerCampo(pago, dp.Campo(RegPago::TotalNeto)));
      const std::string_view codigo = LeerCampoRecortado(pago, dp.Campo(RegPago::Contrato));
      // Payments without a contract, or with one the contract file does not hold, are left out of
      // the summary altogether.
      if (codigo.empty()) return;
      const auto it = indice.find(codigo);
      if (it == indice.end()) return;
      const std::string_view k = contrato(it->second);
      // Must be read before the mark is set on the next line. "First" means first in file order,
      // not by date.
      const bool primero = marca[it->second] != 'X';
      marca[it->second] = 'X';
      const std::string_view contratista = LeerCampoRecortado(k, dk.Campo(RegContrato::Contratista));
      if (contratista.empty()) return;
      std::string d = RegistroEnBlanco(LargoResumenPagoContratista);
      PonerTexto(d, 1, 9, contratista);
      const std::string_view proveedor = proveedores.Buscar(contratista);
      // A contractor the supplier file does not hold still gets its record, with the name left
      // blank.
      if (!proveedor.empty()) PonerTexto(d, 11, 40, LeerCampo(proveedor, dv.Campo(RegProveedor::Empresa)));
      // Offsets count from 0 here, so 50, 62 and 74 are bytes 51, 63 and 75. A nominal total of
      // 1000 and a net of 1100 give 1000 direct, 100 indirect and 1100 in all.
      d.replace(50, kAncho, Numero(RedondearDinero(nominal)));
      d.replace(62, kAncho, Numero(RedondearDinero(neto - nominal)));
      d.replace(74, kAncho, Numero(RedondearDinero(neto)));
      // Both figures belong to the contract, not to the payment: an amortised value of 500
      // repeated on three payments would add up to 1500.
      if (primero) {
        const std::string_view anticipo = LeerCampoRecortado(k, dk.Campo(RegContrato::ValorAnticipo));
        // A percentage applies to the payment's net or nominal value, as the store says.
        const double a = anticipo.find('%') != std::string_view::npos
                             ? ConvertirEnNumero(anticipo) * (sobreNeto ? neto : nominal)
                             : ConvertirEnNumero(anticipo);
        if (!anticipo.empty()) d.replace(86, kAncho, Numero(a));
        PonerTexto(d, 99, kAncho, LeerCampo(k, dk.Campo(RegContrato::ValorAmortizado)));
      }
      PonerTexto(d, 111, 20, f.clase);
      d.back() = '\n';
      detalle.push_back(std::move(d));
    });
    // The progress display is closed before the result is tested, so a failed read does not leave
    // it open.
    if (avance) {
      avance->Paso(100);
      avance->Cerrar();
    }
    if (!leido) return r;
  }

  // A contractor gets up to two records, one per kind: general payments of 100 and 200 and a
  // labour payment of 50 give records of 300 and 50. There is no closing function, so no run is
  // dropped.
  const std::vector<std::string> grupos =
      ConsolidarResumen(std::move(detalle), {{111, 20}, {1, 9}}, {{1, 9}, {111, 20}},
                        {{51, kAncho}, {63, kAncho}, {75, kAncho}, {87, kAncho}, {99, kAncho}}, nullptr);
  r.registros = int64_t(grupos.size());
  if (!GrabarResumenEnTransaccion(tx, rutas.RutaResumenPagos, grupos, &r.error)) return r;
  // The advance mark alone, in place, and only where it changes.
  for (size_t i = 0; i < numContratos; ++i) {
    // Contracts with no counted payment have a blank in marca, so an 'X' left by an earlier build
    // is cleared here as well.
    if (LeerByte(contrato(i), RegContrato::PosMarcaAnticipo) == marca[i]) continue;
    if (!tx.Escribir(con, int64_t(i) * RegContrato::Largo + RegContrato::PosMarcaAnticipo - 1, std::string(1, marca[i]))) {
      r.error = tx.Resultado().Mensaje();
      return r;
    }
  }
  if (!tx.Confirmar()) r.error = tx.Resultado().Mensaje();
  return r;
}

// The name is joined straight to the folder, so CarpetaPrograma() must end in a separator.
QString PlantillaCopiaResumenPagos() { return CarpetaPrograma() + QStringLiteral("RESUPAGO_XXXXXX.TMP"); }

// Copies the summary file to the path given. If there is no summary yet, the copy is written empty
// with zero records instead of failing.
ResultadoTrabajo CopiarResumenPagosContratistas(const QString& copia) {
  ResultadoTrabajo r;
  const QString rpg = ResolverNombre(RutasAlmacen().RutaResumenPagos);
  std::string bytes;
  errno = 0;
  if (ExisteArchivo(rpg) && !LeerArchivoCompleto(rpg, &bytes)) {
    r.error = TextoErrorLectura(rpg, errno != 0 ? errno : EIO);
    return r;
  }
  r.registros = int64_t(bytes.size() / LargoResumenPagoContratista);
  r.error = GrabarArchivoTrabajo(copia, bytes);
  return r;
}

DefinicionListado ListadoPagosContratistas(int modo, const QString& copia) {
  DefinicionListado l;
  FuenteListado(l, modo);
  l.Negrita = false;
  l.Titulo = QStringLiteral(" Resumen de Pagos ");
  l.Ruta = copia;
  l.LargoRegistro = LargoResumenPagoContratista;
  l.Campos = {{1, 9, {QStringLiteral(" Código ")}},
              {11, 40, {QStringLiteral(" Contratista ")}},
              {51, 12, {QStringLiteral(" Costo Directo ")}, "V", 1},
              {63, 12, {QStringLiteral(" Costo Indirecto ")}, "V", 1},
              {75, 12, {QStringLiteral(" Costo Total")}, "V", 1},
              {87, 12, {QStringLiteral(" Anticipos ")}, "V", 1},
              {99, 12, {QStringLiteral(" Amortizado ")}, "V", 1},
              {111, 20, {QStringLiteral(" Tipo ")}}};
  l.ColumnasEtiquetaSubtotal = 2;
  l.Subtotales = true;
  l.TotalGeneral = true;
  // Advances and amortised values, fields 6 and 7, are shown but not totalled.
  l.Totales = {3, 4, 5};
  // The field that heads the groups, name or kind, is left out of the columns.
  if (modo == ModoPagosPorContratista) {
    l.Orden = {2, 8};
    l.Grupos = {2};
    l.Visibles = {8, 3, 4, 5, 6, 7};
  } else {
    l.Orden = {8, 2};
    l.Grupos = {8};
    l.Visibles = {1, 2, 3, 4, 5, 6, 7};
  }
  return l;
}

}  // namespace velmara
