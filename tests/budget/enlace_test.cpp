/*
 * Checks the link between a store and its budget, from the gate that accepts or refuses the linked
 * path down to what is then read through it. The tests write small budget files under the
 * fixture's data folder, put their base path in the store's header or in the path table, and run
 * the loading, labour and copying code on them. Header, paths, indexes, configuration and service
 * hooks are reached through global accessors, so the state a test needs is set before the call it
 * checks. Paths must be assigned before indexes are loaded, since the loader is given no path.
 */
#include <QDir>
#include <QFile>

#include "app/conexiones.h"
#include "budget/archivos_presupuesto.h"
#include "budget/enlace_presupuesto.h"
#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "platform/mensajes.h"
#include "shell/ciclo_almacen.h"
#include "shell/datos_generales.h"
#include "tests/apoyo/apoyo.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

namespace velmara {
namespace {

using prueba::PresupuestoPrueba;

// Here base_ is a path without extension: the code under test and the helpers append ".ZLT",
// ".REC" and the rest to it.
class Enlace : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    base_ = Datos() + QStringLiteral("OBRA");
  }
  // The hooks live outside the fixture object, so they are undone after each test here, including
  // those that never registered them; otherwise one test's link would still answer in the next.
  void TearDown() override {
    QuitarEnlacePresupuesto();
    ReiniciarServiciosAlmacen();
    EntornoPrueba::TearDown();
  }
  QString base_;
};

// The one gate, with and without messages: what it answers and the one box it shows.
TEST_F(Enlace, LaPuertaDelPresupuesto) {
  // Both folders have a dot in their names, to prove that ".ZLT" is appended to the whole path.
  // Cutting "j.perez/obras.2024/PRES" at its last dot would give "j.perez/obras.ZLT", which is
  // written below with the old version 1.8.2, so the case for punto would be refused instead of
  // accepted.
  ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("j.perez/obras.2024")));
  const QString punto = Datos() + QStringLiteral("j.perez/obras.2024/PRES");
  ASSERT_TRUE(prueba::EscribirBytes(punto + QStringLiteral(".ZLT"), "OBRA 1.8.4\r\n"));
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("j.perez/obras.ZLT"), "OBRA 1.8.2\r\n"));
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("VIEJO.ZLT"), "OBRA 1.8.2\r\nMAS\r\n"));
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("BUENO.ZLT"), "OBRA 1.8.4\r\nMAS\r\n"));
  // One row per link: the gate's answer and, for a refusal, the expected box. Accepted rows carry
  // null texts because no box may appear.
  struct Caso {
    QString vinculo;
    bool valido;
    const char* texto;   // fragment of the box
    const char* titulo;  // its title
  };
  const Caso casos[] = {
      {QString(), false, "No ha elegido el Presupuesto Asociado.", "VELMARA"},
      {QStringLiteral("   "), false, "No ha elegido el Presupuesto Asociado.", "VELMARA"},
      {Datos() + QStringLiteral("NO_HAY"), false, "Es posible que el archivo no exista en esa ubicación,\no que la carpeta no exista.", "VELMARA"},
      {Datos() + QStringLiteral("VIEJO"), false, "versión de ZELTO [OBRA 1.8.2] no compatible con", "Versión Zelto incompatible"},
      {Datos() + QStringLiteral("BUENO"), true, nullptr, nullptr},
      {punto, true, nullptr, nullptr},
      {Datos() + QStringLiteral("j.perez/NINGUNO"), false, "No se encontró el presupuesto asociado:", "VELMARA"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.vinculo.toStdString());
    CabeceraAlmacen().PresupuestoAsociado = c.vinculo;
    GuionUsuario::Limpiar();
    // The silent check runs first, so the empty list after it proves that it showed nothing, and
    // the single box counted further down can only come from the second call.
    EXPECT_EQ(ValidarPresupuestoAsociado(), c.valido);
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    EXPECT_EQ(PresupuestoAsociadoConAviso(), c.valido);
    if (c.valido) {
      EXPECT_TRUE(GuionUsuario::Mostrados().empty());
      // Leaves before back() is used, as an accepted link has no message to look at.
      continue;
    }
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
    EXPECT_TRUE(GuionUsuario::Mostrados().back().texto.contains(QString::fromUtf8(c.texto)));
    EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QString::fromUtf8(c.titulo));
  }

  // A main file that is there but cannot be read refuses, naming the file and its owner
  // (never a version it could not read).
  const QString cerrado = Datos() + QStringLiteral("CERRADO");
  ASSERT_TRUE(prueba::EscribirBytes(cerrado + QStringLiteral(".ZLT"), "OBRA 1.8.4\r\n"));
  // Only the owner's write permission remains, so the file exists with a good version but cannot
  // be opened for reading.
  ASSERT_TRUE(QFile::setPermissions(cerrado + QStringLiteral(".ZLT"), QFileDevice::WriteOwner));
  CabeceraAlmacen().PresupuestoAsociado = cerrado;
  {
    // Root can read a file whatever its permission bits, so the refusal is provoked while this
    // object is alive, and Vale() has to hold before the result means anything.
    prueba::SinPrivilegios usuario(Raiz(), {Datos()});
    ASSERT_TRUE(usuario.Vale());
    GuionUsuario::Limpiar();
    EXPECT_FALSE(ValidarPresupuestoAsociado());
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    EXPECT_FALSE(PresupuestoAsociadoConAviso());
  }
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Acceso Denegado"));
  EXPECT_TRUE(GuionUsuario::Mostrados().back().texto.startsWith(QStringLiteral("No se puede leer el archivo del presupuesto:\n") +
                                                                cerrado + QStringLiteral(".ZLT (del usuario ")))
      << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("Versión Zelto incompatible")));
}

// Thirty paths from the base as it stands; the key indexes of the six record files, empty
// for those the budget lacks.
TEST_F(Enlace, RutasEIndicesDelPresupuesto) {
  // Dots in the folder and in the name: the expected main file is "PRES.V2.ZLT", not "PRES.ZLT".
  const QString raro = Datos() + QStringLiteral("a.b/PRES.V2");
  AsignarArchivosPresupuesto(raro);
  EXPECT_EQ(RutasPresupuesto().RutaPresupuesto, raro + QStringLiteral(".ZLT"));
  EXPECT_EQ(RutasPresupuesto().RutaIGR, raro + QStringLiteral(".IGR"));
  EXPECT_EQ(RutasPresupuesto().RutaDUR, raro + QStringLiteral(".DUR"));
  EXPECT_EQ(RutasPresupuesto().RutaRIT, raro + QStringLiteral(".RIT"));
  EXPECT_EQ(RutasPresupuesto().RutaRecursosPresupuesto, raro + QStringLiteral(".REC"));

  PresupuestoPrueba p = PresupuestoPrueba::Pequeno(base_);
  p.actividades.clear();
  ASSERT_TRUE(p.Escribir());
  AsignarArchivosPresupuesto(base_);
  // A stale key planted before loading. The count of 0 expected below shows that loading empties
  // the index of a file without records instead of leaving its old contents.
  IndiceGrabarCodigo(&IndicesPresupuesto().IndiceActividades, 1, "VIEJA");
  CargarIndicesPresupuesto(false);
  const TablaIndicesPresupuesto& t = IndicesPresupuesto();
  // The lookup answers with a record number counted from 1. "I2" gives 3 because the chapter "C1"
  // and the item "I1" come before it in the items file.
  EXPECT_EQ(IndiceBuscarCodigo(t.IndiceRecursosBasicos, "R2"), 2);
  EXPECT_EQ(IndiceBuscarCodigo(t.IndiceAnalisisBasicos, "A1"), 1);
  EXPECT_EQ(IndiceBuscarCodigo(t.IndiceItems, "I2"), 3);
  EXPECT_EQ(IndiceContarCodigos(t.IndiceActividades), 0);
  EXPECT_EQ(IndiceContarCodigos(t.IndiceFrentesPresupuesto), 0);
  EXPECT_EQ(IndiceContarCodigos(t.IndiceFactoresPresupuesto), 0);
}

// The component lines lie where the budget files have them: line j at field 16 + 6 (j - 1),
// line 22 ending at 2804, the trailer blank but for its flags.
TEST_F(Enlace, DisenoDeAnalisisEItems) {
  prueba::AnalisisPrueba a{"X1", "9", "LLENO", "UN", "1", "MAT", "ACT", "50", "0", {}};
  // Odd and even lines take different letters in their last two values, so reading a neighbouring
  // line's field would show.
  for (int j = 1; j <= 22; ++j)
    a.componentes.push_back({"C" + std::to_string(j), "D" + std::to_string(j), std::to_string(j), "5%",
                             j % 2 ? 'R' : 'H', j % 2 ? 'R' : 'A'});
  const std::string r = prueba::RegistroAnalisis(a);
  ASSERT_EQ(r.size(), size_t(RegAnalisisBasico::Largo));
  for (int j = 1; j <= 22; ++j) {
    SCOPED_TRACE(j);
    const int n = 16 + 6 * (j - 1);
    EXPECT_EQ(RegAnalisisBasico::Campo(n).inicio, 209 + 118 * (j - 1));
    EXPECT_EQ(LeerCampoRecortado(r, RegAnalisisBasico::Campo(n)), "C" + std::to_string(j));
    EXPECT_EQ(LeerCampoRecortado(r, RegAnalisisBasico::Campo(n + 1)), "D" + std::to_string(j));
    EXPECT_EQ(LeerCampoRecortado(r, RegAnalisisBasico::Campo(n + 2)), std::to_string(j));
    EXPECT_EQ(LeerCampoRecortado(r, RegAnalisisBasico::Campo(n + 3)), "5%");
    EXPECT_EQ(LeerCampo(r, RegAnalisisBasico::Campo(n + 5)), j % 2 ? "R" : "A");
  }
  const CampoRegistro ultimo = RegAnalisisBasico::Campo(147);
  EXPECT_EQ(ultimo.inicio + ultimo.largo - 1, 2804);
  // Field positions count from 1 but substr counts from 0, so offset 2804 is byte 2805, the first
  // one after the last line.
  EXPECT_EQ(r.substr(2804, 11), std::string(11, ' '));
  // The item's field definitions are applied to a record built as an analysis: both share one
  // layout. LeerCampo keeps the padding, hence the blanks up to 9 and 6 characters.
  EXPECT_EQ(LeerCampo(r, RegItemPresupuesto::Actividad), "ACT      ");
  EXPECT_EQ(LeerCampo(r, RegItemPresupuesto::Participacion), "50    ");
  EXPECT_EQ(LeerCampo(r, RegItemPresupuesto::Nivel), "0");
}

// Labour per unit of an item: the labour lines (a resource or an analysis of class "M.O"),
// quantity times one plus waste; kinds "H" and "P" and other classes count nothing.
TEST_F(Enlace, ManoDeObraDeUnItem) {
  PresupuestoPrueba p = PresupuestoPrueba::Pequeno(base_);
  // Two lines for the same resource: the 9 of kind 'H' must add nothing, while the other adds 1 *
  // 1.10 = 1.1. With the 3 from the item's own lines that makes the 4.1 expected first; counting
  // the 'H' line would give 13.1.
  p.items[1].componentes.push_back({"R2", "OFICIAL", "9", "", 'H', 'R'});
  p.items[1].componentes.push_back({"R2", "OFICIAL", "1", "10%", 'R', 'R'});
  ASSERT_TRUE(p.Escribir());
  AsignarArchivosPresupuesto(base_);
  CargarIndicesPresupuesto(false);
  ArchivoRegistros rec, apu;
  ASSERT_TRUE(rec.Abrir(p.Ruta("REC"), RegRecursoBasico::Largo));
  ASSERT_TRUE(apu.Abrir(p.Ruta("APU"), RegAnalisisBasico::Largo));
  const std::string item = prueba::RegistroAnalisis(p.items[1]);
  std::string unidad = "?";
  EXPECT_DOUBLE_EQ(CantidadManoObraAnalisis(item, &unidad, rec, apu, false, false), 4.1);
  EXPECT_EQ(unidad, "HC");
  EXPECT_DOUBLE_EQ(CantidadManoObraAnalisis(item, &unidad, rec, apu, true, false), 3);
  EXPECT_DOUBLE_EQ(CantidadManoObraAnalisis(item, &unidad, rec, apu, false, true), 4.6);
  // Reset to show that a record with no labour leaves the caller's unit untouched, so a caller
  // must give it a value beforehand.
  unidad = "?";
  EXPECT_DOUBLE_EQ(CantidadManoObraAnalisis(prueba::RegistroAnalisis(p.items[0]), &unidad, rec, apu, true, true), 0);
  EXPECT_EQ(unidad, "?");
}

// A store linked to a usable budget loads the budget's indexes with its own; a budget the
// gate refuses loads nothing of its own.
TEST_F(Enlace, AlmacenVinculadoCargaLosIndicesDelPresupuesto) {
  RegistrarEnlacePresupuesto();
  PresupuestoPrueba p = PresupuestoPrueba::Pequeno(base_);
  ASSERT_TRUE(p.Escribir());
  AsignarRutasAlmacen(Datos() + QStringLiteral("ALMACEN"));
  // The link in the header is what the gate judges, while the next line sets the paths the loader
  // reads; the two are set separately and have to agree.
  CabeceraAlmacen().PresupuestoAsociado = base_;
  ServiciosAlmacen().AsignarArchivosPresupuesto(base_);
  CargarIndicesAlmacen(false);
  EXPECT_EQ(IndiceBuscarCodigo(IndicesPresupuesto().IndiceItems, "I2"), 3);
  EXPECT_EQ(IndiceBuscarCodigo(IndicesPresupuesto().IndiceActividades, "ACT2"), 2);

  // Emptied first, so that the 0 below means the refused budget was not loaded and is not confused
  // with keys left from the first load. Only the version line changes; the items file still holds
  // its records.
  ReiniciarIndicesPresupuesto();
  p.principal[0] = "OBRA 1.8.2";
  ASSERT_TRUE(p.Escribir());
  CargarIndicesAlmacen(false);
  EXPECT_EQ(IndiceContarCodigos(IndicesPresupuesto().IndiceItems), 0);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

// Yes to the copy question fills work, owner and contractor with the budget's work name,
// contractor and contracting party, and the comments with its description.
TEST_F(Enlace, CopiaLosDatosGeneralesDelPresupuesto) {
  RegistrarEnlacePresupuesto();
  Config().DirectorioDatos = Datos();
  NuevoAlmacenVacio();
  PresupuestoPrueba p = PresupuestoPrueba::Pequeno(base_);
  ASSERT_TRUE(p.Escribir());
  VentanaGeneral v;
  // Answers are queued before the click, since the click runs the whole dialogue before returning:
  // first the path for the chooser, then yes to the copy question.
  GuionUsuario::ResponderTexto(base_);
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea copiar los Datos Generales del Presupuesto Asociado?"));
  v.ClickVentana();
  const CamposGenerales c = v.Leer();
  EXPECT_EQ(c.Obra, QStringLiteral("Edificio Las Acacias"));
  EXPECT_EQ(c.Propietario, QStringLiteral("Constructora Andina"));
  EXPECT_EQ(c.Contratista, QStringLiteral("Municipio de Tunja"));
  EXPECT_EQ(c.Comentarios, QStringLiteral("Bloque de aulas, fase 2"));
  EXPECT_EQ(c.Presupuesto, base_);
  // Flags of this kind hold -1 for true: copying the data leaves the store marked as having
  // unsaved changes.
  EXPECT_EQ(Almacen().AlmacenSinGrabar, -1);
  EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("no está disponible")));
}

}  // namespace
}  // namespace velmara
