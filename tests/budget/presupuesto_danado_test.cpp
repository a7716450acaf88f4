// A linked budget whose record files were damaged outside the program (one cut inside
// its last record, a control byte in a code): every command that would read it, as the
// user runs it, names each damaged file and changes no byte of the budget, the store or
// the program folder.
#include <QDir>
#include <QFile>

#include "budget/actualizar_presupuesto.h"
#include "budget/enlace_presupuesto.h"
#include "budget/insumos_recursos.h"
#include "budget/ventanas_comparativos.h"
#include "charts/menus_graficos.h"
#include "contracts/reconstruccion_almacen.h"
#include "kernel/avance.h"
#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/menus_informes.h"
#include "reports/resumen_pagos_centros.h"
#include "shell/ciclo_almacen.h"
#include "shell/datos_generales.h"
#include "tests/apoyo/bytes_carpetas.h"
#include "tests/budget/almacen_comparativo.h"
#include "tools/importar_zelto.h"

namespace velmara::prueba {
namespace {

class PresupuestoDanado : public AlmacenConPresupuesto {
 protected:
  void SetUp() override {
    AlmacenConPresupuesto::SetUp();
    RutasAlmacen().RutaTrabajoItemsCentros = Programa() + QStringLiteral("IVC.TMP");
    // A dialog (the comparison's dates) means the command went on.
    FijarGuionDialogos([](QDialog& d) {
      ADD_FAILURE() << d.objectName().toStdString();
      d.reject();
    });
  }
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    AlmacenConPresupuesto::TearDown();
  }
  std::string Todo() const {
    return BytesCarpetas({Datos(), Datos() + QStringLiteral("ppto/"), Programa()});
  }
};

TEST_F(PresupuestoDanado, CadaOrdenLoNombraYNoCambiaNada) {
  const QString itm = Ruta("ITM"), rec = Ruta("REC"), act = Ruta("ACT"), apu = Ruta("APU");
  const std::string itmSano = LeerBytes(itm), recSano = LeerBytes(rec), actSano = LeerBytes(act),
                    apuSano = LeerBytes(apu);
  std::string recControl = recSano;
  recControl[255 + 1] = '\x07';  // the second resource's code, "R\a"
  struct Caso {
    const char* nombre;
    std::vector<std::pair<QString, std::string>> archivos;  // the files as damaged
    QStringList danados;
    const char* motivo;
    void (*importarParte)();  // the import of the damaged file alone, which names it alone
  };
  // An emptied file (0 bytes, a whole number of records) is damaged while other files
  // name its records: the analyses and items their resources, the items their analyses
  // and activities, the store's centres their items.
  const Caso casos[] = {
      {"items cortados en su ultimo registro", {{itm, itmSano.substr(0, itmSano.size() - 100)}}, {itm},
       "no corresponde a un número entero de registros de 2815 bytes", &ClickImportarItems},
      {"un codigo con un byte de control y las actividades cortadas",
       {{rec, recControl}, {act, actSano.substr(0, actSano.size() - 7)}}, {rec, act},
       "el código del registro 2 contiene caracteres de control", &ClickImportarRecursos},
      {"recursos y actividades vaciados", {{rec, ""}, {act, ""}}, {rec, act},
       "está vacío (0 bytes), pero el análisis [A1] nombra el recurso [R2]", &ClickImportarRecursos},
      {"items vaciados", {{itm, ""}}, {itm},
       "está vacío (0 bytes), pero el centro de costos [CEN1] del almacén está vinculado al item [I1]",
       &ClickImportarItems},
      {"analisis vaciados", {{apu, ""}}, {apu}, "está vacío (0 bytes), pero el item [I1] nombra el análisis [A1]",
       nullptr},
  };
  struct Orden {
    const char* nombre;
    std::function<void(const Caso&)> ejecutar;
    bool parte = false;
  };
  const Orden ordenes[] = {
      {"Recalcular Presupuesto", [](const Caso&) { ClickRecalcularPresupuesto(); }},
      {"Refrescar de los datos generales",
       [this](const Caso&) {
         CamposGenerales campos;
         campos.Presupuesto = base_;
         LogicaGeneral().Actualizar(campos);
       }},
      // The budget chosen is refused before the import's mode and confirmation are asked.
      {"Importar Presupuesto",
       [this](const Caso&) {
         GuionUsuario::ResponderTexto(base_);
         ClickImportarPresupuesto();
       }},
      {"Importar el archivo danado solo",
       [this](const Caso& c) {
         GuionUsuario::ResponderTexto(base_);
         c.importarParte();
       },
       true},
      {"almacen nuevo desde el presupuesto", [](const Caso&) { ServiciosAlmacen().NuevoAlmacen(); }},
      {"Centros vs Items", [](const Caso&) { ClickComparativoItems(); }},
      {"Avance/Inversion del Proyecto", [](const Caso&) { mnuInformeGrafico_Click(8); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    for (const auto& [ruta, bytes] : {std::pair{itm, itmSano}, {rec, recSano}, {act, actSano}, {apu, apuSano}})
      ASSERT_TRUE(EscribirBytes(ruta, bytes));
    for (const auto& [ruta, bytes] : c.archivos) ASSERT_TRUE(EscribirBytes(ruta, bytes));
    const std::string antes = Todo();
    const int pendiente = CabeceraAlmacen().RecalcularPresupuesto;
    for (const Orden& o : ordenes) {
      if (o.parte && !c.importarParte) continue;  // the analyses have no import of their own
      SCOPED_TRACE(o.nombre);
      GuionUsuario::Limpiar();
      o.ejecutar(c);
      // One box, which names every damaged file and why, and nothing written.
      int cajas = 0;
      for (const MensajeMostrado& m : GuionUsuario::Mostrados()) {
        if (!m.texto.contains(QStringLiteral("dañad"))) continue;
        ++cajas;
        EXPECT_EQ(m.titulo, QString::fromUtf8(TituloPresupuestoDanado));
        const QStringList danados = o.parte ? c.danados.mid(0, 1) : c.danados;
        for (const QString& f : {itm, rec, act, apu})
          EXPECT_EQ(m.texto.contains(f + u'\n'), danados.contains(f)) << m.texto.toStdString();
        EXPECT_TRUE(m.texto.contains(QString::fromUtf8(c.motivo))) << m.texto.toStdString();
      }
      EXPECT_EQ(cajas, 1);
      EXPECT_EQ(Todo(), antes);
      EXPECT_EQ(CabeceraAlmacen().RecalcularPresupuesto, pendiente);
      EXPECT_EQ(CabeceraAlmacen().PresupuestoAsociado, base_);
    }
    // The builders refuse it too when reached another way: the comparison of resources
    // and, for the activities, the progress that "Aplicar Avances" writes into them.
    const QString comparativo = GenerarInsumosVsRecursos();
    EXPECT_TRUE(comparativo.contains(c.danados.front())) << comparativo.toStdString();
    if (c.danados.contains(act)) {
      const ResultadoAvances r = AplicarAvancesCronograma({{"ACT1", 100, 50}});
      EXPECT_TRUE(r.error.contains(act)) << r.error.toStdString();
    }
    // A rebuild gives the insumos the resources' prices: refused, the menu's before its
    // questions.
    if (c.danados.contains(rec)) {
      GuionUsuario::Limpiar();
      ClickReconstruir();
      ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
      EXPECT_TRUE(GuionUsuario::Mostrados()[0].texto.contains(rec + u'\n'));
      EXPECT_FALSE(GuionUsuario::Mostrados()[0].texto.contains(act));
      const ResultadoReconstruccion r = ReconstruirAlmacen(0, AvanceProceso());
      EXPECT_EQ(r.estado, ResultadoReconstruccion::Rechazada);
      EXPECT_EQ(r.texto, GuionUsuario::Mostrados()[0].texto);
    }
    EXPECT_EQ(Todo(), antes);
  }
}

// One check names every damaged budget file and only those: a missing file is not
// damaged, a blank code is a code, and a sound budget gives no text.
TEST_F(PresupuestoDanado, LaRevisionNombraSoloLosArchivosDanados) {
  EXPECT_EQ(DanoPresupuesto(base_), QString());
  ASSERT_TRUE(QFile::remove(Ruta("APU")));
  std::string act = LeerBytes(Ruta("ACT"));
  act.replace(0, 9, std::string(9, ' '));
  ASSERT_TRUE(EscribirBytes(Ruta("ACT"), act));
  EXPECT_EQ(DanoPresupuesto(base_), QString());
  ASSERT_TRUE(EscribirBytes(Ruta("FCP"), std::string(199, ' ')));
  std::string itm = LeerBytes(Ruta("ITM"));
  itm[2815 * 2] = '\0';
  ASSERT_TRUE(EscribirBytes(Ruta("ITM"), itm));
  EXPECT_EQ(DanoPresupuesto(base_),
            QStringLiteral("Los siguientes archivos del presupuesto están dañados:\n\n") + Ruta("ITM") +
                QStringLiteral("\nel código del registro 3 contiene caracteres de control.\n\n") + Ruta("FCP") +
                QStringLiteral("\nsu tamaño (199 bytes) no corresponde a un número entero de registros de 200 "
                               "bytes.\n\nFueron cortados o modificados fuera del programa. Recupérelos de una "
                               "copia de seguridad:\nmientras tanto no se usa el presupuesto ni se modifica "
                               "ninguno de sus archivos."));
}

// A file emptied to 0 bytes is damaged only while another file names its records: nothing
// names the fronts; the items of a copy of the budget that the store is not linked to are
// named by no centre, and once they are gone nothing names that copy's activities either.
TEST_F(PresupuestoDanado, UnArchivoVacioSoloEstaDanadoSiOtroNombraSusRegistros) {
  const QString otro = Datos() + QStringLiteral("ppto/OTRO");
  for (const char* e : {"ZLT", "REC", "APU", "ITM", "ACT"})
    ASSERT_TRUE(EscribirBytes(otro + u'.' + QLatin1String(e), LeerBytes(Ruta(e))));
  for (const QString& b : {base_, otro}) ASSERT_TRUE(EscribirBytes(b + QStringLiteral(".FRN"), ""));
  EXPECT_EQ(DanoPresupuesto(base_), QString());
  for (const QString& b : {base_, otro}) ASSERT_TRUE(EscribirBytes(b + QStringLiteral(".ITM"), ""));
  EXPECT_EQ(DanoPresupuesto(otro), QString());
  EXPECT_EQ(DanoPresupuesto(base_),
            QStringLiteral("El siguiente archivo del presupuesto está dañado:\n\n") + Ruta("ITM") +
                QStringLiteral("\nestá vacío (0 bytes), pero el centro de costos [CEN1] del almacén está vinculado al "
                               "item [I1].\n\nFue cortado o modificado fuera del programa. Recupérelo de una copia de "
                               "seguridad:\nmientras tanto no se usa el presupuesto ni se modifica ninguno de sus "
                               "archivos."));
  ASSERT_TRUE(EscribirBytes(otro + QStringLiteral(".ACT"), ""));
  EXPECT_EQ(DanoPresupuesto(otro), QString());
}

}  // namespace
}  // namespace velmara::prueba
