// The small store and budget the consumption comparisons are tested on: five insumos
// (two on one resource, one unlinked), four centres on items of a small budget with a
// schedule, exits (one annulled, one to a centre that is gone) and payments of both kinds.
#pragma once
#include <QDir>
#include <map>

#include "budget/actualizar_presupuesto.h"
#include "budget/archivos_presupuesto.h"
#include "budget/cronograma.h"
#include "budget/enlace_presupuesto.h"
#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "shell/ciclo_almacen.h"
#include "tests/apoyo/apoyo.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

namespace velmara::prueba {

// Every value is passed as text, so "" leaves the link or the factor blank. The analysis counts a
// factor of "" or "0" as 1, while "2" halves the budgeted quantity: R2's 60 on I1 becomes 30 for
// INS2 but stays 60 for INS2B. The fixed net price does not enter the expected amounts, which come
// from exits, payments and .RIT.
inline std::string Insumo(const std::string& codigo, const std::string& vinculo, const std::string& factor) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  std::string r = RegistroEnBlanco(RegInsumo::Largo);
  FijarCampo(r, d.Campo(RegInsumo::Codigo), codigo);
  FijarCampo(r, d.Campo(RegInsumo::Descripcion), "DESCRIPCION " + codigo);
  FijarCampo(r, d.Campo(RegInsumo::Unidad), "UND");
  FijarCampo(r, d.Campo(RegInsumo::Grupo), "MAT");
  FijarCampo(r, d.Campo(RegInsumo::Vinculo), vinculo);
  FijarCampo(r, d.Campo(RegInsumo::Factor), factor);
  FijarCampo(r, d.Campo(RegInsumo::PrecioNeto), "123.5");
  return r;
}

// The link names a budget item, and the progress is a quantity of work in the centre's own unit.
// With the centres as the source of progress, "4" done of "10" advances 28 of a budgeted 70.
inline std::string Centro(const std::string& codigo, const std::string& cantidad, const std::string& vinculo,
                   const std::string& avance) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Centro);
  std::string r = RegistroEnBlanco(RegCentro::Largo);
  FijarCampo(r, d.Campo(RegCentro::Codigo), codigo);
  FijarCampo(r, d.Campo(RegCentro::Descripcion), "CENTRO " + codigo);
  FijarCampo(r, d.Campo(RegCentro::Unidad), "M3");
  FijarCampo(r, d.Campo(RegCentro::Cantidad), cantidad);
  FijarCampo(r, d.Campo(RegCentro::Vinculo), vinculo);
  FijarCampo(r, d.Campo(RegCentro::Avance), avance);
  return r;
}

// Tests fill this by position and all four members are strings, so reordering them would still
// compile and put values in the wrong fields.
struct LineaSalida {
  std::string insumo, cantidad, valor, centro;
};
// An annulled document keeps all its lines, so a reader that ignored the mark would add their
// quantities and a test would notice. Every document carries the number 1, even when several share
// a file.
inline std::string Salida(const std::vector<LineaSalida>& lineas, bool anulada = false) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
  std::string r = RegistroEnBlanco(RegDocumento::Largo);
  FijarCampo(r, d.Campo(RegDocumento::Consecutivo), "1");
  if (anulada) FijarCampo(r, d.Campo(RegDocumento::Anulado), "X");
  int i = 0;
  for (const LineaSalida& l : lineas) {
    // Rows are numbered from 1, so the counter moves before its first use.
    ++i;
    FijarCampo(r, d.CampoRenglon(i, RegDocumento::RenglonInsumo), l.insumo);
    FijarCampo(r, d.CampoRenglon(i, RegDocumento::RenglonCantidad), l.cantidad);
    FijarCampo(r, d.CampoRenglon(i, RegDocumento::RenglonValorUnitario), l.valor);
    // The row's centre is located by RegDocumento itself, not by the layout `d` that gives the
    // other three fields.
    FijarCampo(r, RegDocumento::CampoCentro(i), l.centro);
  }
  return r;
}

// The centre comes first here, unlike in LineaSalida, where it comes last.
struct LineaPago {
  std::string centro, cantidad, valor;
};
// Serves general and labour payments alike: nothing in the record tells them apart, just the file
// it is written to.
inline std::string Pago(const std::vector<LineaPago>& lineas, bool anulado = false) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Pago);
  std::string r = RegistroEnBlanco(RegPago::Largo);
  FijarCampo(r, d.Campo(RegPago::Consecutivo), "1");
  if (anulado) FijarCampo(r, d.Campo(RegPago::Anulado), "X");
  int i = 0;
  for (const LineaPago& l : lineas) {
    ++i;
    FijarCampo(r, d.CampoRenglon(i, RegPago::RenglonCentro), l.centro);
    FijarCampo(r, d.CampoRenglon(i, RegPago::RenglonDescripcion), "PAGO");
    FijarCampo(r, d.CampoRenglon(i, RegPago::RenglonCantidad), l.cantidad);
    FijarCampo(r, d.CampoRenglon(i, RegPago::RenglonValorUnitario), l.valor);
  }
  return r;
}

// A row of the budget's resources per item: resource, quantity in the item, price, item.
inline std::string Rit(const std::string& recurso, const std::string& cantidad, const std::string& precio,
                const std::string& item) {
  // Field positions count from 1, so the item at 165 is byte offset 164, where the sorting test
  // reads it back. That test also steps through .RIT in 180-byte records.
  std::string r = RegistroEnBlanco(180);
  FijarCampo(r, {1, 9}, recurso);
  FijarCampo(r, {118, 12}, cantidad);
  FijarCampo(r, {130, 12}, precio);
  FijarCampo(r, {165, 9}, item);
  return r;
}

class AlmacenComparativo : public EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    EscribirAlmacen(Datos(), Programa(), &base_);
  }

 public:
  // The store OBRA of the data folder and its budget ppto/OBRA (`base`), its work files in
  // the program folder.
  static void EscribirAlmacen(const QString& datos, const QString& programa, QString* base) {
    Config().DecimalesDinero = 2;
    ASSERT_TRUE(QDir().mkpath(datos + QStringLiteral("ppto")));
    ASSERT_TRUE(QDir().mkpath(programa));
    // ASSERT_TRUE can be used only in a function returning void, so the budget's path, without
    // extension, goes out through `base`.
    const QString ppto = *base = datos + QStringLiteral("ppto/OBRA");
    // The small budget brings the schedule and the items the first centres link to; I3 and I4 have
    // to be added before Escribir puts it on disk.
    PresupuestoPrueba p = PresupuestoPrueba::Pequeno(ppto);
    // I3 carries no labour; I4's activity is not in the schedule.
    p.items.push_back({"I3", "1.3", "RELLENO", "M3", "5", "", "ACT2", "", "", {{"R1", "CEMENTO", "1", "", 'R', 'R'}}});
    p.items.push_back({"I4", "1.4", "PISO", "M2", "20", "", "ACTX", "", "", {{"R1", "CEMENTO", "1", "", 'R', 'R'}}});
    ASSERT_TRUE(p.Escribir());
    // Out of order: the builder sorts it by item and resource.
    ASSERT_TRUE(EscribirBytes(p.Ruta("RIT"), Rit("R2", "20", "15000", "I2") + Rit("R3", "5", "60000", "I1") +
                                                         Rit("R1", "70", "28000", "I1") + Rit("R1", "10", "28000", "I4") +
                                                         Rit("R2", "60", "15000", "I1")));
    AsignarRutasAlmacen(datos + QStringLiteral("OBRA"));
    // The work files are pointed at the program folder after the store's paths are assigned. The
    // data folder then holds just the five store files written below, a number the analysis test
    // checks.
    RutasAlmacen().RutaTrabajoApusReales = programa + QStringLiteral("APUSR2.TMP");
    RutasAlmacen().RutaTrabajoRecursosInsumos = programa + QStringLiteral("RVI.TMP");
    CabeceraAlmacen().PresupuestoAsociado = ppto;
    AsignarArchivosPresupuesto(ppto);
    // The schedule can be read only now that the budget is on disk and its paths are assigned.
    ASSERT_TRUE(LeerCronogramaPresupuesto());
    CabeceraAlmacen().FechaFinComparacion = QStringLiteral("20240301");  // every activity due
    const TablaRutasAlmacen& r = RutasAlmacen();
    // INS2 and INS2B share R2, and the payments' share of R2 goes to INS2 alone. INS9 has no link,
    // so it gets real figures and no budget.
    ASSERT_TRUE(EscribirBytes(r.RutaInsumos, Insumo("INS1", "R1", "0") + Insumo("INS2", "R2", "2") +
                                                         Insumo("INS2B", "R2", "") + Insumo("INS3", "R3", "") +
                                                         Insumo("INS9", "", "")));
    // CEN2 has quantity 0, which leaves its real yield without a divisor. There is no centre GONE,
    // though an exit below names it.
    ASSERT_TRUE(EscribirBytes(r.RutaCentros, Centro("CEN1", "10", "I1", "4") + Centro("CEN2", "0", "I2", "") +
                                                         Centro("CEN4", "5", "I3", "") + Centro("CEN5", "20", "I4", "")));
    // INS1 on CEN1 takes 70 x 100 = 7000 here and 7 units worth 205800 from the general payment:
    // 77 units and 212800 in all. Counting the annulled exit would add 1000 units.
    ASSERT_TRUE(EscribirBytes(
        r.RutaSalidas, Salida({{"INS1", "70", "100", "CEN1"},
                               {"INS9", "5", "10", "CEN1"},
                               {"INS1", "3", "1", "GONE"},
                               {"INS2B", "1", "1", "CEN1"},
                               {"INS2", "4", "10", "CEN2"},
                               {"INS1", "2", "50", "CEN5"}}) +
                           Salida({{"INS1", "1000", "1", "CEN1"}}, true)));
    // I1 breaks down to R1 7 x 1.05 x 28000, R2 6 x 15000 (labour), R3 .5 x 60000: 325800.
    ASSERT_TRUE(EscribirBytes(r.RutaPagosGenerales,
                                      Pago({{"CEN1", "1", "325800"}}) + Pago({{"CEN1", "1", "1000000"}}, true)));
    // CEN1's 2 x 45000 goes entirely to R2, adding 6 x 2 = 12 units and 90000 to INS2. I3 has no
    // labour resource, so CEN4's payment must produce no record.
    ASSERT_TRUE(EscribirBytes(r.RutaPagosMO, Pago({{"CEN1", "2", "45000"}, {"CEN4", "1", "500"}})));
  }

  static std::string Texto(const std::string& r, CampoRegistro c) { return std::string(LeerCampoRecortado(r, c)); }
  // A blank field reads as 0, so a test that must tell blank from zero checks Texto as well.
  static double Valor(const std::string& r, CampoRegistro c) { return ConvertirEnNumero(LeerCampo(r, c)); }

 protected:
  // Path of the budget without extension; tests append ".RIT" or another one to it.
  QString base_;
};

// The same store open (its header written) with its budget linked and refreshed: the
// listings beside the budget, the store's copy of them.
class AlmacenConPresupuesto : public AlmacenComparativo {
 protected:
  void SetUp() override {
    AlmacenComparativo::SetUp();
    Almacen().AlmacenActual = Datos() + QStringLiteral("OBRA");
    ASSERT_TRUE(GrabarCabeceraAlmacen());
    // The link is registered before the refresh and stays in place until TearDown removes it.
    RegistrarEnlacePresupuesto();
    const ResultadoActualizacion r = ActualizarPresupuestoVinculado(true, false);
    ASSERT_TRUE(r.recalculado) << r.error.toStdString();
    // Saved a second time so that whatever the refresh changed in the header in memory also
    // reaches the disk.
    ASSERT_TRUE(GrabarCabeceraAlmacen());
  }
  // Undoes SetUp in reverse: the link first, then the store's services, and the base environment
  // last, so none of them carries over to the next test.
  void TearDown() override {
    QuitarEnlacePresupuesto();
    ReiniciarServiciosAlmacen();
    AlmacenComparativo::TearDown();
  }
  // Takes the extension without its dot: Ruta("RIT") gives the budget's ppto/OBRA.RIT.
  QString Ruta(const char* extension) const { return base_ + u'.' + QLatin1String(extension); }
};

}  // namespace velmara::prueba
