#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "kernel/cabecera.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "platform/mensajes.h"
#include "shell/ciclo_almacen.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/fotos.h"
#include "tools/importacion_maestros.h"
#include "tools/menus_importar.h"

namespace velmara::prueba {
namespace {

class ImportacionAlmacenPrueba : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("otro")));
    origen_ = Datos() + QStringLiteral("otro/FUENTE");
    ASSERT_TRUE(EscribirBytes(origen_ + QStringLiteral(".CAO"), "VELMARA 1.83\r\n"));
  }
  // An insumo: code, description, unit, group, class, price, and a balance outside the copied fields.
  static std::string Ins(const std::string& codigo, const std::string& descripcion, const std::string& precio,
                         const std::string& clase = "MAT", const std::string& saldo = "") {
    std::string r = RegistroEnBlanco(RegInsumo::Largo);
    FijarCampo(r, {1, 9}, codigo);
    FijarCampo(r, {11, 90}, descripcion);
    FijarCampo(r, {101, 6}, "KG");
    FijarCampo(r, {107, 3}, "001");
    FijarCampo(r, {110, 8}, clase);
    FijarCampo(r, {188, 10}, precio);
    FijarCampo(r, {288, 12}, saldo);
    return r;
  }
  // The menu entry with scripted answers: store, mode, confirmation.
  void Correr(int tipo, int modo) {
    GuionUsuario::ResponderTexto(origen_);
    GuionUsuario::Responder(modo);
    GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de importar los "));
    ClickImportarVelmara(tipo);
  }
  static QString Isu() { return RutasAlmacen().RutaInsumos; }
  QString origen_;
};

// Identity compared trimmed and without case; a price written otherwise updates the stored
// record's copied fields only; colliding codes get consecutive new codes; a blank code stays
// blank; a second run adds nothing more for records that kept their codes.
TEST_F(ImportacionAlmacenPrueba, AgregarInsumos) {
  const std::string guardado1 = Ins("1", "CEMENTO", "10", "MAT", "55");
  ASSERT_TRUE(EscribirBytes(Isu(), guardado1 + Ins("2", "ARENA", "5") + Ins("3", "GRAVA", "7") +
                                       Ins("12", "AGUA", "1")));
  ASSERT_TRUE(EscribirBytes(origen_ + QStringLiteral(".ISU"),
                            Ins("1", " cemento ", "10", "OTRA") +  // same: skipped even with another class
                                Ins("2", "arena", "5.00", "OTRA", "99") +  // price differs: updated in place
                                Ins("3", "LADRILLO", "9") +                // collides: new code 13
                                Ins("12", "TUBO", "4") +                   // collides: new code 14
                                Ins("20", "CAL", "3") +                    // free: keeps its code
                                Ins("", "SIN CODIGO", "1")));               // blank code: added blank
  CargarIndicesAlmacen(false);
  Correr(1, 1);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("La importación se realizó exitosamente")));
  std::string actualizado = Ins("2", "arena", "5.00", "OTRA");
  std::string esperado = guardado1 + actualizado + Ins("3", "GRAVA", "7") + Ins("12", "AGUA", "1") +
                         Ins("000000013", "LADRILLO", "9") + Ins("000000014", "TUBO", "4") + Ins("20", "CAL", "3") +
                         Ins("", "SIN CODIGO", "1");
  EXPECT_EQ(LeerBytes(Isu()), esperado);
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceInsumos, "000000014"), 6);
  // Again: the records that kept their codes add nothing, the renamed ones come again.
  GuionUsuario::Limpiar();
  Correr(1, 1);
  esperado += Ins("000000021", "LADRILLO", "9") + Ins("000000022", "TUBO", "4") + Ins("", "SIN CODIGO", "1");
  EXPECT_EQ(LeerBytes(Isu()), esperado);
}

// Replace mode with unique codes: the target holds exactly the source's copied fields.
TEST_F(ImportacionAlmacenPrueba, ReemplazarCentros) {
  auto centro = [](const std::string& codigo, const std::string& descripcion, const std::string& extra) {
    std::string r = RegistroEnBlanco(RegCentro::Largo);
    FijarCampo(r, {1, 9}, codigo);
    FijarCampo(r, {11, 90}, descripcion);
    FijarCampo(r, {107, 10}, extra);  // quantity: not copied
    FijarCampo(r, {125, 12}, "100");
    return r;
  };
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, centro("9", "VIEJO", "1")));
  ASSERT_TRUE(EscribirBytes(origen_ + QStringLiteral(".CEN"), centro("1", "MURO", "5") + centro("2", "LOSA", "6")));
  Correr(4, 2);
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaCentros), centro("1", "MURO", "") + centro("2", "LOSA", ""));
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceCentros, "9"), 0);
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceCentros, "2"), 2);
}

// Refusals before anything changes: an older store, the open store, a source without the
// kind's file (in replace mode too), an empty header.
TEST_F(ImportacionAlmacenPrueba, Rechazos) {
  const std::string antes = Ins("1", "CEMENTO", "10");
  ASSERT_TRUE(EscribirBytes(Isu(), antes));
  ASSERT_TRUE(EscribirBytes(origen_ + QStringLiteral(".ISU"), Ins("5", "X", "1")));
  {
    SCOPED_TRACE("version anterior");
    ASSERT_TRUE(EscribirBytes(origen_ + QStringLiteral(".CAO"), "VELMARA 1.63\r\n"));
    GuionUsuario::ResponderTexto(origen_);
    ClickImportarVelmara(1);
    ASSERT_FALSE(GuionUsuario::Mostrados().empty());
    EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Versión anterior"));
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("corresponde a una versión anterior del programa.")));
  }
  {
    // A later version is told as the opening tells it, never to be converted.
    SCOPED_TRACE("version posterior");
    GuionUsuario::Limpiar();
    ASSERT_TRUE(EscribirBytes(origen_ + QStringLiteral(".CAO"), "VELMARA 2.00\r\n"));
    GuionUsuario::ResponderTexto(origen_);
    ClickImportarVelmara(1);
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 2u);
    EXPECT_EQ(GuionUsuario::UltimoTexto(),
              QStringLiteral("No se puede abrir el archivo \n[") + origen_ +
                  QStringLiteral("]\n\nEl archivo no es un almacén válido, o fué creado con una versión de\n"
                                 "VELMARA más reciente que la que está utilizando\n"));
    EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("versión anterior")));
  }
  {
    SCOPED_TRACE("cabecera vacia");
    GuionUsuario::Limpiar();
    ASSERT_TRUE(EscribirBytes(origen_ + QStringLiteral(".CAO"), ""));
    GuionUsuario::ResponderTexto(origen_);
    ClickImportarVelmara(1);
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Ocurrió un ERROR inesperado al leer el archivo principal")));
    EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Versión anterior"));
  }
  ASSERT_TRUE(EscribirBytes(origen_ + QStringLiteral(".CAO"), "VELMARA 1.83\r\n"));
  {
    SCOPED_TRACE("sin archivo del tipo");
    GuionUsuario::Limpiar();
    Correr(2, 2);
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("no tiene el archivo de Empleados")));
  }
  EXPECT_EQ(LeerBytes(Isu()), antes);
}

// The open store is refused as soon as it is chosen, by its own name or another one (a link
// to its folder): neither the mode nor the confirmation is asked, and no file changes.
TEST_F(ImportacionAlmacenPrueba, ElAlmacenAbiertoSeRechazaAlElegirlo) {
  ASSERT_TRUE(GrabarCabeceraAlmacen());
  ASSERT_TRUE(EscribirBytes(Isu(), Ins("1", "CEMENTO", "10")));
  const QString enlace = Datos() + QStringLiteral("otro/enlace");
  ASSERT_TRUE(QFile::link(QFileInfo(base_).absolutePath(), enlace));
  const QString otroNombre = enlace + u'/' + QFileInfo(base_).fileName();
  for (const QString& elegido : {base_, otroNombre}) {
    SCOPED_TRACE(elegido.toStdString());
    GuionUsuario::Limpiar();
    const Foto antes = TomarFoto(Datos());
    GuionUsuario::ResponderTexto(elegido);
    ClickImportarVelmara(1);
    GuionUsuario::ComprobarRespuestasUsadas();
    EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("Está seguro de importar")));
    EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No es posible importar desde el almacén que está abierto."));
    EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Importar Insumos"));
    EXPECT_EQ(Diferencias(antes, TomarFoto(Datos())), "");
  }
}

// A damaged source store, for every kind the import reads and in both modes: a file cut
// short of a whole record, or a code holding control bytes, refuses the import whole with a
// message naming the file and the damage; neither store changes and nothing goes to the
// trash.
TEST_F(ImportacionAlmacenPrueba, OrigenDanadoSeRechazaEntero) {
  struct Dano {
    const char* nombre;
    std::function<std::string(std::string)> aplicar;
    const char* texto;
  };
  const std::vector<Dano> danos = {
      {"corto", [](std::string b) { return b.substr(0, b.size() - 100); }, "no corresponde a un número entero de registros de "},
      {"control",
       [](std::string b) {
         b.replace(0, 9, std::string("ZZZ\0\x01garb", 9));
         return b;
       },
       "el código del registro 1 contiene caracteres de control"},
      {"control en el segundo",
       [](std::string b) {
         b[b.size() / 2 + 4] = '\x1f';
         return b;
       },
       "el código del registro 2 contiene caracteres de control"},
  };
  for (int tipo = 1; tipo <= 5; ++tipo) {
    const TipoImportacion& t = *TipoDeImportacion(tipo);
    // The open store holds one record of the kind; the source two.
    auto registro = [&](const std::string& codigo) {
      std::string r = RegistroEnBlanco(t.Largo);
      FijarCampo(r, {1, 9}, codigo);
      FijarCampo(r, {11, 20}, "DESCRIPCION " + codigo);
      return r;
    };
    ASSERT_TRUE(EscribirBytes(RutasAlmacen().*t.Ruta, registro("1")));
    const QString fuente = origen_ + u'.' + t.Extension;
    for (const Dano& d : danos) {
      ASSERT_TRUE(EscribirBytes(fuente, d.aplicar(registro("00005") + registro("00006"))));
      for (int modo : {1, 2}) {
        SCOPED_TRACE(t.Nombre.toStdString() + " " + d.nombre + " modo " + std::to_string(modo));
        GuionUsuario::Limpiar();
        const Foto almacen = TomarFoto(Datos()), otro = TomarFoto(Datos() + QStringLiteral("otro/"));
        Correr(tipo, modo);
        GuionUsuario::ComprobarRespuestasUsadas();
        EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("exitosamente")));
        EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El archivo ") + QDir::toNativeSeparators(fuente) +
                                           QStringLiteral("\restá dañado: ")));
        EXPECT_TRUE(GuionUsuario::SeMostro(QString::fromUtf8(d.texto))) << GuionUsuario::UltimoTexto().toStdString();
        EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Importar ") + t.Nombre);
        // The access log tells that the kind's lock was taken; nothing else may change.
        auto sinLog = [](Foto f) {
          f.erase(QStringLiteral("OBRA.LOG"));
          return f;
        };
        EXPECT_EQ(Diferencias(sinLog(almacen), sinLog(TomarFoto(Datos()))), "");
        EXPECT_EQ(Diferencias(otro, TomarFoto(Datos() + QStringLiteral("otro/"))), "");
      }
    }
  }
}

// The full summary and the one after an import, compared whole.
TEST_F(ImportacionAlmacenPrueba, Resumen) {
  CabeceraAlmacen().NombreObra = QStringLiteral("EDIFICIO");
  CabeceraAlmacen().PropietarioObra = QStringLiteral("DUEÑO");
  CabeceraAlmacen().NombreContratista = QStringLiteral("CONSTRUCTOR");
  ASSERT_TRUE(EscribirBytes(Isu(), Ins("1", "A", "1") + Ins("2", "B", "1")));
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaSalidas, std::string(3900 * 3, ' ')));
  MostrarResumenAlmacen(1);
  const MensajeMostrado& m = GuionUsuario::Mostrados().back();
  EXPECT_EQ(m.titulo, base_);
  EXPECT_EQ(m.texto, QStringLiteral("Obra:  EDIFICIO\rPropietario:  DUEÑO\rContratista:  CONSTRUCTOR\r\r"
                                    "2 Insumos \r0 Empleados \r0 Proveedores/Contratistas \r0 Centros \r0 Contratos \r"
                                    "0 Cuentas de Entrada \r0 Cuentas de Salida \r\r0 Cotizaciones \r\r"
                                    "0 Solicitudes de Insumos \r0 Ordenes de Compra\r0 Entradas de Almacén\r"
                                    "3 Salidas  de Almacén\r0 Traslados de Insumos\r0 Ingresos de Insumos\r\r"
                                    "0 Pagos de Mano de Obra\r0 Pagos Generales\r\r Revisión: VELMARA 1.83\r"));
  MostrarResumenAlmacen(0);
  EXPECT_EQ(GuionUsuario::Mostrados().back().texto,
            QStringLiteral("La importación se realizó exitosamente\r\r2 Insumos \r0 Centros \r0 Cuentas de Salida \r\r"));
  // Untitled: the temporary name.
  Almacen().AlmacenActual.clear();
  Almacen().AlmacenTemporal = Datos() + QStringLiteral("~~TMP0");
  MostrarResumenAlmacen(1);
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, Datos() + QStringLiteral("~~TMP0"));
  // The shell's entry shows this summary once the tools are plugged in.
  RegistrarMenusImportarVerificar();
  ServiciosAlmacen().MostrarResumenAlmacen(0);
  EXPECT_TRUE(GuionUsuario::Mostrados().back().texto.startsWith(QStringLiteral("La importación")));
  ReiniciarServiciosAlmacen();
}

}  // namespace
}  // namespace velmara::prueba

namespace velmara::prueba {
namespace {

// A write that fails part way: the records written before stay, the index holds them, and
// the message names the count.
TEST_F(ImportacionAlmacenPrueba, FalloDeEscritura) {
  Almacen().AlmacenActual.clear();  // untitled: no lock file to write under the limit
  const std::string antes = Ins("1", "CEMENTO", "10");
  ASSERT_TRUE(EscribirBytes(origen_ + QStringLiteral(".ISU"), Ins("2", "A", "1") + Ins("3", "B", "1") + Ins("4", "C", "1")));
  for (int fallo = 0; fallo < 3; ++fallo) {
    SCOPED_TRACE(fallo);
    ASSERT_TRUE(EscribirBytes(Isu(), antes));
    GuionUsuario::Limpiar();
    ConDiscoLleno(rlim_t(1 + fallo) * RegInsumo::Largo, [&] {
      Correr(1, 1);
      return 0;
    });
    EXPECT_EQ(LeerBytes(Isu()).size(), size_t(1 + fallo) * RegInsumo::Largo);
    EXPECT_EQ(IndiceContarCodigos(IndicesAlmacen().IndiceInsumos), NumeroRegistro(1 + fallo));
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se importaron ") + QString::number(fallo) +
                                       QStringLiteral(" registros antes del error.")));
    EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("La importación se realizó exitosamente")));
  }
}

}  // namespace
}  // namespace velmara::prueba
