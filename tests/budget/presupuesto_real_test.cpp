#include "budget/presupuesto_real.h"

#include <QDir>
#include <QFile>

#include "budget/analisis_reales.h"
#include "budget/principal.h"
#include "kernel/cabecera.h"
#include "kernel/disenos.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/transaccion.h"
#include "tests/apoyo/apoyo.h"
#include "tests/apoyo/bytes_carpetas.h"
#include "tests/apoyo/fallar_escrituras.h"

namespace velmara {
namespace {

using prueba::LeerBytes;
using A = RegAnalisisReal;
using R = RegAnalisisBasico;

std::string Trabajo(const std::string& insumo, const std::string& centro, const std::string& roReal) {
  std::string r = RegistroEnBlanco(A::Largo);
  FijarCampo(r, A::Insumo, insumo);
  FijarCampo(r, A::Descripcion, "DESC " + insumo);
  FijarCampo(r, A::Unidad, "KG");
  FijarCampo(r, A::Grupo, "MAT");
  FijarCampo(r, A::Clasificacion, "CLF");
  FijarCampo(r, A::Centro, centro);
  FijarCampo(r, A::RendimientoReal, roReal);
  r.back() = '\n';
  return r;
}

class PresupuestoReal : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("nuevo")));
    ASSERT_TRUE(QDir().mkpath(Programa()));
    AsignarRutasAlmacen(Datos() + QStringLiteral("OBRA"));
    RutasAlmacen().RutaTrabajoApusReales = Programa() + QStringLiteral("APUSR2.TMP");
    base_ = Datos() + QStringLiteral("nuevo/Real");
    DatosCabecera& c = CabeceraAlmacen();
    c.NombreObra = QStringLiteral("Edificio Ñandú");
    c.PropietarioObra = QStringLiteral("Propietario");
    c.NombreContratista = QStringLiteral("Contratista");
    const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
    std::string isu = RegistroEnBlanco(RegInsumo::Largo);
    FijarCampo(isu, di.Campo(RegInsumo::Codigo), "INS1");
    FijarCampo(isu, di.Campo(RegInsumo::PrecioNeto), "  123.5");
    const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
    std::string cen = RegistroEnBlanco(RegCentro::Largo);
    FijarCampo(cen, dc.Campo(RegCentro::Codigo), "C1");
    FijarCampo(cen, dc.Campo(RegCentro::Descripcion), "MUROS");
    FijarCampo(cen, dc.Campo(RegCentro::Unidad), "M2");
    ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaInsumos, isu));
    ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaCentros, cen));
    // In listing order: the records of one centre stand together.
    std::string t = Trabajo("INS1", "C1", "2.5") + Trabajo("INS2", "C1", ".75") + Trabajo("INS1", "C2", "4") +
                    Trabajo("INS1", "C3", "---") + Trabajo("INS9", "", "---");
    for (int i = 1; i <= 23; ++i) t += Trabajo("X" + std::to_string(100 + i), "C4", std::to_string(i));
    ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaTrabajoApusReales, t));
  }
  static std::vector<std::string> Registros(const std::string& t, int largo) {
    std::vector<std::string> r;
    for (size_t i = 0; i + size_t(largo) <= t.size(); i += size_t(largo)) r.push_back(t.substr(i, size_t(largo)));
    return r;
  }
  QString base_;
};

// One resource per insumo, one item per centre with its insumos' real yields; an old
// budget of the same name keeps nothing; a centre past 22 insumos is cut and named.
TEST_F(PresupuestoReal, RecursosItemsYPrincipal) {
  const std::string viejo(255 * 40, 'Z');
  ASSERT_TRUE(prueba::EscribirBytes(base_ + QStringLiteral(".REC"), viejo));
  ASSERT_TRUE(prueba::EscribirBytes(base_ + QStringLiteral(".ITM"), std::string(2815 * 9, 'Z')));
  ASSERT_TRUE(prueba::EscribirBytes(base_ + QStringLiteral(".LMO"), "x"));
  PrincipalPresupuesto().NombreObraPresupuesto = "LINKED";

  const ResultadoPresupuestoReal r = EscribirPresupuestoReal(base_);
  ASSERT_EQ(r.error, QString());
  ASSERT_EQ(r.avisos.size(), 1);
  EXPECT_TRUE(r.avisos[0].contains(QStringLiteral("C4"))) << r.avisos[0].toStdString();
  EXPECT_FALSE(QFile::exists(base_ + QStringLiteral(".LMO")));
  // The held values of the linked budget are given back.
  EXPECT_EQ(PrincipalPresupuesto().NombreObraPresupuesto, "LINKED");

  const auto rec = Registros(LeerBytes(base_ + QStringLiteral(".REC")), 255);
  ASSERT_EQ(rec.size(), 3u + 23);
  EXPECT_EQ(LeerCampoRecortado(rec[0], RegRecursoBasico::Codigo), "INS1");
  EXPECT_EQ(LeerCampoRecortado(rec[0], RegRecursoBasico::Descripcion), "DESC INS1");
  EXPECT_EQ(LeerCampoRecortado(rec[0], RegRecursoBasico::Unidad), "KG");
  EXPECT_EQ(LeerCampoRecortado(rec[0], RegRecursoBasico::Clase), "MAT");
  EXPECT_EQ(LeerCampoRecortado(rec[0], RegRecursoBasico::Clasificacion), "CLF");
  EXPECT_EQ(LeerCampo(rec[0], RegRecursoBasico::Precio), "123.5       ");
  EXPECT_EQ(LeerCampoRecortado(rec[1], RegRecursoBasico::Codigo), "INS2");
  EXPECT_EQ(LeerCampoRecortado(rec[1], RegRecursoBasico::Precio), "");
  EXPECT_EQ(LeerCampoRecortado(rec[2], RegRecursoBasico::Codigo), "INS9");

  const auto itm = Registros(LeerBytes(base_ + QStringLiteral(".ITM")), R::Largo);
  ASSERT_EQ(itm.size(), 4u);
  auto componentes = [](const std::string& item) {
    std::string s;
    for (int j = 1; j <= R::NumeroComponentes; ++j) {
      const std::string_view c = LeerCampoRecortado(item, R::Componente(j, R::CodigoComp));
      if (c.empty()) break;
      s += std::string(c) + "=" + std::string(LeerCampoRecortado(item, R::Componente(j, R::CantidadComp))) + " ";
    }
    return s;
  };
  EXPECT_EQ(LeerCampoRecortado(itm[0], R::Codigo), "C1");
  EXPECT_EQ(LeerCampoRecortado(itm[0], R::Descripcion), "MUROS");
  EXPECT_EQ(LeerCampoRecortado(itm[0], R::Unidad), "M2");
  EXPECT_EQ(componentes(itm[0]), "INS1=2.5 INS2=.75 ");
  EXPECT_EQ(LeerCampoRecortado(itm[0], R::Componente(1, R::DescripcionComp)), "DESC INS1");
  EXPECT_EQ(std::string(LeerCampo(itm[0], R::Componente(1, R::TipoLinea))) + std::string(LeerCampo(itm[0], R::Componente(1, R::TipoCodigo))),
            "RR");
  EXPECT_EQ(LeerCampoRecortado(itm[0], R::Componente(1, R::Desperdicio)), "");
  EXPECT_EQ(LeerCampoRecortado(itm[0], R::Cantidad), "");
  EXPECT_EQ(LeerCampoRecortado(itm[0], R::PrecioUnitario), "");
  // A centre no longer in the file keeps only its code.
  EXPECT_EQ(LeerCampoRecortado(itm[1], R::Codigo), "C2");
  EXPECT_EQ(LeerCampoRecortado(itm[1], R::Descripcion), "");
  EXPECT_EQ(componentes(itm[1]), "INS1=4 ");
  EXPECT_EQ(componentes(itm[2]), "INS1=--- ");
  EXPECT_EQ(LeerCampoRecortado(itm[3], R::Codigo), "C4");
  EXPECT_EQ(LeerCampoRecortado(itm[3], R::Componente(22, R::CodigoComp)), "X122");

  // The main file reads back with the store's names.
  RutasPresupuesto().RutaPresupuesto = base_ + QStringLiteral(".ZLT");
  EXPECT_EQ(LeerVersionPresupuesto(base_ + QStringLiteral(".ZLT")), QStringLiteral("OBRA 1.8.4"));
  ASSERT_EQ(AbrirPresupuesto(), QString());
  EXPECT_EQ(PrincipalPresupuesto().NombreObraPresupuesto, "Edificio \xD1" "and\xFA");
  EXPECT_EQ(PrincipalPresupuesto().ContratistaObra, "Propietario");
  EXPECT_EQ(PrincipalPresupuesto().ContratanteObra, "Contratista");
  EXPECT_EQ(PrincipalPresupuesto().Entero12, 1);
}

// A main file that cannot be written stops the generation: no resource or item is written.
TEST_F(PresupuestoReal, FalloDelPrincipalDetieneTodo) {
  ASSERT_TRUE(QDir().mkpath(base_ + QStringLiteral(".ZLT")));  // a folder in its place
  ASSERT_TRUE(prueba::EscribirBytes(base_ + QStringLiteral(".REC"), "viejo"));
  const ResultadoPresupuestoReal r = EscribirPresupuestoReal(base_);
  EXPECT_FALSE(r.error.isEmpty());
  EXPECT_EQ(LeerBytes(base_ + QStringLiteral(".REC")), "viejo");
  EXPECT_FALSE(QFile::exists(base_ + QStringLiteral(".ITM")));
}

// Into a folder this user may not write: the box of a failed write of the budget's main
// file names the file the user chose, never the save's own work files, and nothing of the
// folder changes (the old budget's .LMO included).
TEST_F(PresupuestoReal, CarpetaSinEscrituraNombraElPrincipal) {
  const QString carpeta = Datos() + QStringLiteral("nuevo/");
  ASSERT_TRUE(prueba::EscribirBytes(base_ + QStringLiteral(".LMO"), "lmo"));
  ASSERT_TRUE(QFile::setPermissions(base_ + QStringLiteral(".LMO"), QFileDevice::Permissions(0x6666)));
  const std::string antes = prueba::BytesCarpetas({carpeta});
  ResultadoPresupuestoReal r;
  {
    prueba::SinEscritura guardia(Raiz(), carpeta);
    ASSERT_TRUE(guardia.Vale());
    r = EscribirPresupuestoReal(base_);
  }
  EXPECT_EQ(r.error, QStringLiteral("Ocurrió un error al tratar de acceder a \n%1.ZLT\n\nEl archivo está protegido "
                                    "contra escritura.\nNo se han grabado los cambios.\n")
                         .arg(base_));
  EXPECT_EQ(prueba::BytesCarpetas({carpeta}), antes);
}

// The main file, the resources and the items are replaced together: with each write
// failing in turn every file of the folder stays byte for byte as it was and the failure
// names the file.
TEST_F(PresupuestoReal, RecursosEItemsTodoONada) {
  ASSERT_TRUE(prueba::EscribirBytes(base_ + QStringLiteral(".REC"), std::string(255 * 2, 'R')));
  ASSERT_TRUE(prueba::EscribirBytes(base_ + QStringLiteral(".ITM"), std::string(2815 * 2, 'I')));
  auto Archivos = [&] {
    return std::make_pair(prueba::LeerBytes(base_ + QStringLiteral(".REC")), prueba::LeerBytes(base_ + QStringLiteral(".ITM")));
  };
  const auto antes = Archivos();
  ResultadoPresupuestoReal r;
  // The whole folder: a failed run leaves no new main file beside the old resources either.
  const int paso = prueba::FallarCadaEscritura(
      {.carpetas = {Datos() + QStringLiteral("nuevo/")}, .tope = 11},
      [&] {
        r = EscribirPresupuestoReal(base_);
        return r.error.isEmpty();
      },
      [&](int) {
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("Ocurrió un error al tratar de acceder a \n%1.").arg(base_)))
            << r.error.toStdString();
        EXPECT_FALSE(r.error.contains(QStringLiteral(".~"))) << r.error.toStdString();
      });
  EXPECT_GE(paso, 4);  // at least the journal and the three files
  const auto despues = Archivos();
  EXPECT_NE(despues.first, antes.first);
  EXPECT_NE(despues.second, antes.second);
  EXPECT_TRUE(QDir(Datos() + QStringLiteral("nuevo")).entryList({QStringLiteral("Real.~t*")}, QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
}  // namespace velmara
