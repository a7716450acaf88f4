// Small stores for the cost-centre summaries: centres with budget and exit account,
// payments with front and net value, the cut-off date and the date dialog's answer.
#pragma once
#include <QDateTime>
#include <QFile>

#include "editor/dialogo_fecha.h"
#include "editor/dialogo_periodo.h"
#include "platform/ventanas.h"
#include "reporting/menus_informes.h"
#include "tests/reports/inventario_prueba.h"

namespace velmara::prueba {

// Extends the inventory fixture with what the cost-centre summaries need: builders that return one
// record as a string, to be joined into a file, scripts that answer the date and period dialogs,
// and a reader that splits a work file into trimmed fields. A script has to be installed before
// the code that opens the dialog runs. TearDown removes the script and the menu hook, which live
// outside the fixture.
class CentrosCostosPrueba : public InventarioPrueba {
 protected:
  static std::string Centro(const std::string& codigo, const std::string& cantidad, const std::string& valor,
                            const std::string& cuenta = "", const std::string& unidad = "M2") {
    const DisenoRegistro& d = Diseno(TipoRegistro::Centro);
    std::string r = NuevoCentro(codigo);
    FijarCampo(r, d.Campo(RegCentro::Cantidad), cantidad);
    FijarCampo(r, d.Campo(RegCentro::ValorUnitario), valor);
    FijarCampo(r, d.Campo(RegCentro::CuentaSalida), cuenta);
    FijarCampo(r, d.Campo(RegCentro::Unidad), unidad);
    return r;
  }
  static std::string Pago(const std::string& codigo, const std::string& fecha, const std::string& contrato,
                          const std::vector<LineaContrato>& lineas, const std::string& neto, bool anulado = false,
                          const std::string& frente = "") {
    std::string r = NuevoPago(codigo, fecha, contrato, lineas, {}, "", "", anulado);
    FijarCampoPago(r, RegPago::Frente, frente);
    // An empty net leaves the total as NuevoPago wrote it.
    if (!neto.empty()) FijarCampoPago(r, RegPago::TotalNeto, neto);
    return r;
  }
  // The date dialog answers this date.
  static void Fecha(const QString& fecha) {
    // The script runs later, when the dialog opens, so it keeps its own copy of the date.
    FijarGuionDialogos([fecha](QDialog& d) {
      auto* f = dynamic_cast<fechaDlg*>(&d);
      // Another kind of dialog gives null here and fails the test instead of being answered by
      // mistake.
      ASSERT_NE(f, nullptr);
      f->Listas().Mostrar(fecha);
      f->ClickAceptar();
    });
  }
  static void Periodo(const QString& desde, const QString& hasta) {
    FijarGuionDialogos([desde, hasta](QDialog& d) {
      auto* p = dynamic_cast<PeriodoDlg*>(&d);
      ASSERT_NE(p, nullptr);
      // An empty start date means the user cancels; the end date is then ignored.
      if (desde.isEmpty()) {
        p->ClickCancelar();
        return;
      }
      p->Listas(0).Mostrar(desde);
      p->Listas(1).Mostrar(hasta);
      p->ClickAceptar();
    });
  }
  // Each record of a work file, its fields trimmed: (start, length) pairs.
  static std::vector<std::vector<std::string>> Campos(const QString& ruta, int largo,
                                                      const std::vector<std::pair<int, int>>& campos) {
    const std::string b = LeerBytes(ruta);
    // The file must be whole records: 400 bytes pass for a length of 200, 410 do not.
    EXPECT_EQ(b.size() % size_t(largo), 0u);
    std::vector<std::vector<std::string>> v;
    // The bound admits complete records only, so a short tail is never read as one.
    for (size_t i = 0; i + size_t(largo) <= b.size(); i += size_t(largo)) {
      const std::string_view r = std::string_view(b).substr(i, size_t(largo));
      // The length includes the line break that ends the record.
      EXPECT_EQ(r.back(), '\n');
      auto& fila = v.emplace_back();
      // The fields are stored as strings of their own because the view points into a buffer that
      // ends with this function.
      for (const auto& [a, l] : campos) fila.emplace_back(LeerCampoRecortado(r, {a, l}));
    }
    return v;
  }
  void SetUp() override {
    InventarioPrueba::SetUp();
    CabeceraAlmacen().FechaCorteResumenCentros = QStringLiteral("20240131");
    // Cleared so that a test starts with a store not marked as modified.
    velmara::Almacen().AlmacenModificado = 0;
  }
  void TearDown() override {
    // Done before the base is torn down, so that no script or hook reaches the next test.
    FijarGuionDialogos(nullptr);
    ServiciosMenusInformes().GenerarResumenCentros = nullptr;
    InventarioPrueba::TearDown();
  }
};

using Filas = std::vector<std::vector<std::string>>;

}  // namespace velmara::prueba
