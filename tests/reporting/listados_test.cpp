#include "reporting/ventana_listados.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>

#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "kernel/servicios_cuadricula.h"
#include "platform/carpetas.h"
#include "platform/cuadricula_vista.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/config_impresion.h"
#include "tests/apoyo/teclas_informe.h"
#include "reporting/menus_informes.h"
#include "shell/configuracion_ini.h"
#include "shell/tiras_imagenes.h"
#include "shell/ventana_sombreados.h"
#include "tests/apoyo/apoyo.h"

namespace velmara::prueba {
namespace {

// A file of 40-byte records: code 1/5, name 6/10, date 16/8, quantity 24/5, group 29/3,
// note 32/3; the mark at 40.
constexpr int L = 40;
std::string Registro(const char* codigo, const char* nombre, const char* fecha, const char* cantidad, const char* grupo,
                     bool marcado = true) {
  std::string r(L, ' ');
  auto poner = [&](int ini, int largo, const char* v) {
    const std::string s(v);
    r.replace(size_t(ini - 1), std::min<size_t>(size_t(largo), s.size()), s.substr(0, size_t(largo)));
  };
  poner(1, 5, codigo);
  poner(6, 10, nombre);
  poner(16, 8, fecha);
  poner(24, 5, cantidad);
  poner(29, 3, grupo);
  r[L - 1] = marcado ? 'M' : ' ';
  return r;
}

class VentanaListados : public EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    Config().DirectorioSkin = QStringLiteral("Skin01");
    SembrarImagenesPrograma(QStringLiteral("Skin01"));
    ruta = Datos() + QStringLiteral("OBRA.ISU");
    ASSERT_TRUE(EscribirBytes(ruta, Registro("B2", "BLOQUE", "20240110", "5", "MAT") +
                                        Registro("A1", "ARENA", "19891231", "12", "MAT") +
                                        Registro("C3", "CAL", "20240301", "7", "OTR", false) +
                                        Registro("D4", "DISCO", "20510101", "1", "EQU")));
    p.NumeroListadoPersonalizado = 1;
    p.TituloListado = QStringLiteral("Insumos");
    p.NumColumnas = 6;
    p.RutaArchivoActual = ruta;
    p.Listado.LargoRegistro = L;
    p.Listado.Campos = {{1, 5, {"Código"}},           {6, 10, {"Nombre"}}, {16, 8, {"Fecha"}},
                        {24, 5, {"Cantidad"}, "", 1}, {29, 3, {"Grupo"}},  {32, 3, {"Nota"}}};
    p.PosicionMarca = L;
    p.RutaListado = Datos() + QStringLiteral("OBRA.LST");
    // The editor's own column order, which the listing borrows.
    OrdenColumnasListado() = {0, 2, 1, 3, 4, 5, 6};
    VisibleColumnaListado() = {0, -1, -1, -1, -1, -1, -1};
  }
  static void Tecla(VentanaInforme& v, int tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, tecla, m);
    QCoreApplication::sendEvent(v.Vista(), &e);
  }
  static std::vector<std::string> Fila(const Cuadricula& g, int f) {
    std::vector<std::string> v;
    for (int c = 0; c < g.Cols(); ++c) v.push_back(g.TextMatrix(f, c).toStdString());
    return v;
  }
  static std::vector<std::string> Columna0(const Cuadricula& g) {
    std::vector<std::string> v;
    for (int f = g.FixedRows(); f < g.Rows(); ++f) v.push_back(g.TextMatrix(f, 0).toStdString());
    return v;
  }
  QString ruta;
  PeticionListado p;
};

using V = std::vector<std::string>;

// A list without column file shows its fields in their natural order and writes the file;
// only marked records are listed; the editor's file is never written.
TEST_F(VentanaListados, SinArchivoDeColumnasOrdenNaturalYArchivoEscrito) {
  const std::string antes = LeerBytes(ruta);
  Listados v(p);
  v.CargarListado();
  EXPECT_EQ(LeerBytes(CarpetaPrograma() + QStringLiteral("COLDAT51.DAT")), "1\r\n-1\r\n2\r\n-1\r\n3\r\n-1\r\n4\r\n-1\r\n5\r\n-1\r\n6\r\n-1\r\n");
  EXPECT_EQ(Fila(v.Grilla(), 0), (V{"Código", "Nombre", "Fecha", "Cantidad", "Grupo", "Nota"}));
  EXPECT_EQ(Columna0(v.Grilla()), (V{"B2", "A1", "D4"}));
  EXPECT_EQ(v.Label1()->text(), QStringLiteral("Listado de Insumos"));
  EXPECT_TRUE(v.windowTitle().startsWith(QStringLiteral(" LISTADO - INSUMOS [")));
  EXPECT_EQ(v.NumeroListado(), 51);
  EXPECT_EQ(v.NumeroBotones(), 8);
  EXPECT_FALSE(v.imgTool(8)->isVisibleTo(&v));
  EXPECT_EQ(v.BotonesHerramienta()[3].top, 42);
  EXPECT_EQ(v.BotonesHerramienta()[3].left, v.BotonesHerramienta()[0].left);
  EXPECT_EQ(LeerBytes(ruta), antes);
}

// A short column file is deleted; the positions it did not give stay hidden this time.
TEST_F(VentanaListados, ArchivoDeColumnasCortoSeBorra) {
  const QString coldat = CarpetaPrograma() + QStringLiteral("COLDAT51.DAT");
  ASSERT_TRUE(EscribirBytes(coldat, "3\r\n-1\r\n1\r\n0\r\n2\r\n"));
  Listados v(p);
  v.CargarListado();
  EXPECT_FALSE(ExisteArchivo(coldat));
  EXPECT_EQ(Fila(v.Grilla(), 0), (V{"Fecha"}));
}

// A click on the first data row of the fourth grid column proposes 4, 2, 3, 1, 5, 6
// whatever the column order; accepting sorts the copy, never the editor's file.
TEST_F(VentanaListados, ClicEnLaPrimeraFilaProponeLaColumnaPrimero) {
  std::vector<int> propuesta;
  EnganchesInforme().frmOrden = [&](const PeticionOrden& pet, const QString&) {
    propuesta = pet.Orden;
    EXPECT_FALSE(pet.ModoConfigurarColumnas);
    EXPECT_EQ(pet.Titulos[1], QStringLiteral("Nombre"));
    RespuestaOrden r;
    r.Orden = {2, 1, 3, 4, 5, 6};
    r.Visible = pet.Visible;
    r.SentidoOrden = 1;
    return r;
  };
  const std::string antes = LeerBytes(ruta);
  Listados v(p);
  v.CargarListado();
  v.Grilla().Row(1);
  v.Grilla().Col(3);
  const QModelIndex celda = v.Vista()->model()->index(0, 3);
  emit v.Vista()->clicked(celda);
  EXPECT_EQ(propuesta, (std::vector<int>{4, 2, 3, 1, 5, 6}));
  EXPECT_EQ(Columna0(v.Grilla()), (V{"A1", "B2", "D4"}));
  EXPECT_EQ(LeerBytes(ruta), antes);
  // F7 proposes the column order as it is.
  Tecla(v, Qt::Key_F7);
  EXPECT_EQ(propuesta, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// "TODO" with the period filter lists 19900101 to 20501231.
TEST_F(VentanaListados, TodoListaDe1990A2050) {
  p.FiltrarPeriodoListado = -1;
  p.CampoFechaListado = 3;
  ValoresInformes().PeriodoElegido = QStringLiteral("TODO");
  Listados v(p);
  v.CargarListado();
  EXPECT_EQ(Columna0(v.Grilla()), (V{"B2"}));
}

// Configured columns are kept in the column file and shown; the editor's own order is
// the same after the window closes, whatever was sorted or configured.
TEST_F(VentanaListados, ConfigurarColumnasYOrdenDelEditorIntacto) {
  EnganchesInforme().frmOrden = [](const PeticionOrden& pet, const QString& titulo) {
    EXPECT_TRUE(pet.ModoConfigurarColumnas);
    EXPECT_EQ(titulo, QStringLiteral("Configuración de Columnas"));
    RespuestaOrden r;
    r.Orden = {5, 1, 2, 3, 4, 6};
    r.Visible = {-1, -1, 0, 0, 0, 0};
    r.SentidoOrden = 1;
    return r;
  };
  const std::vector<int> editor = OrdenColumnasListado();
  {
    Listados v(p);
    v.CargarListado();
    Tecla(v, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(Fila(v.Grilla(), 0), (V{"Grupo", "Código"}));
    v.close();
  }
  EXPECT_EQ(OrdenColumnasListado(), editor);
  EXPECT_EQ(LeerBytes(CarpetaPrograma() + QStringLiteral("COLDAT51.DAT")),
            "5\r\n-1\r\n1\r\n-1\r\n2\r\n0\r\n3\r\n0\r\n4\r\n0\r\n6\r\n0\r\n");
  // The next opening (as after a restart) shows the same layout.
  Listados otra(p);
  otra.CargarListado();
  EXPECT_EQ(Fila(otra.Grilla(), 0), (V{"Grupo", "Código"}));
}

// With no marked record the grid holds only its header row.
TEST_F(VentanaListados, SinMarcadosSoloEncabezado) {
  ASSERT_TRUE(EscribirBytes(ruta, Registro("C3", "CAL", "20240301", "7", "OTR", false)));
  Listados v(p);
  v.CargarListado();
  // The grid keeps one empty row under its header (it cannot have fixed rows only), but
  // the user sees only the header: that row is hidden, so it shows no selected cell.
  EXPECT_EQ(v.Grilla().Rows(), 2);
  EXPECT_EQ(Columna0(v.Grilla()), V{""});
  EXPECT_TRUE(v.Vista()->isRowHidden(0));
  v.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(v.Vista()->rowAt(0), -1);  // no row drawn under the header
  if (const QByteArray carpeta = qgetenv("VELMARA_CAPTURAS"); !carpeta.isEmpty())
    v.grab().save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/listado_vacio.png"));
  v.close();
  // One marked record fills that same row, which shows again.
  ASSERT_TRUE(EscribirBytes(ruta, Registro("C3", "CAL", "20240301", "7", "OTR", true)));
  Listados otra(p);
  otra.CargarListado();
  EXPECT_EQ(Columna0(otra.Grilla()), V{"C3"});
  EXPECT_FALSE(otra.Vista()->isRowHidden(0));
}

// The autofit leaves room for the whole text of every cell as the grid draws it: its
// font, a blank at each side and the column line.
TEST_F(VentanaListados, AutoajusteMuestraElTextoEntero) {
  const int inicios[] = {1, 6, 36, 44, 49, 52}, largos[] = {5, 30, 8, 5, 3, 3};
  for (size_t f = 0; f < 6; ++f) p.Listado.Campos[f].Inicio = inicios[f], p.Listado.Campos[f].Largo = largos[f];
  p.Listado.LargoRegistro = 60;
  p.PosicionMarca = 60;
  std::string r(60, ' ');
  const std::string nombre = "Ladrillo macizo 25x12x6";
  r.replace(0, 5, "00002");
  r.replace(5, nombre.size(), nombre);
  r[59] = 'M';
  ASSERT_TRUE(EscribirBytes(ruta, r));
  for (const char* fuente : {"MS Sans Serif", "Arial"}) {
    SCOPED_TRACE(fuente);
    Impresion().FuenteListado = QString::fromUtf8(fuente);
    Impresion().TamanoFuenteListado = 8;
    ASSERT_TRUE(GrabarConfigListado(51));
    Listados v(p);
    v.CargarListado();
    v.show();
    QCoreApplication::processEvents();
    const Cuadricula& g = v.Grilla();
    VistaCuadricula* vista = v.Vista();
    const QFontMetrics m(vista->font());
    for (int c = g.FixedCols(); c < g.Cols(); ++c) {
      for (int f = g.FixedRows(); f < g.Rows(); ++f) {
        const QString t = g.TextMatrix(f, c);
        const int necesario = m.horizontalAdvance(t) + 2 * m.horizontalAdvance(u' ') + 1;
        EXPECT_GE(vista->columnWidth(c - g.FixedCols()), necesario) << t.toStdString();
      }
    }
    v.close();
  }
}

}  // namespace
}  // namespace velmara::prueba

namespace velmara::prueba {
namespace {

// The listing window drawn with the default colours; with VELMARA_CAPTURAS set, saved.
TEST_F(VentanaListados, SeDibujaConSuFranja) {
  ConfiguracionPredeterminada();
  Listados v(p);
  v.CargarListado();
  v.show();
  QCoreApplication::processEvents();
  const QImage imagen = v.grab().toImage();
  ASSERT_FALSE(imagen.isNull());
  EXPECT_GE(imagen.width(), 630);
  EXPECT_EQ(QColor(imagen.pixel(3, 3)), ColorDesdeValor(Config().FondoPanel));
  if (const QByteArray carpeta = qgetenv("VELMARA_CAPTURAS"); !carpeta.isEmpty())
    imagen.save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/listado.png"));
  v.close();
}

}  // namespace
}  // namespace velmara::prueba


namespace velmara::prueba {
namespace {

// A column layout that cannot be written is told; the former file stays whole.
TEST_F(VentanaListados, ColumnasSinPermisoConservanElArchivo) {
  EnganchesInforme().frmOrden = [](const PeticionOrden&, const QString&) {
    RespuestaOrden r;
    r.Orden = {2, 1, 3, 4, 5, 6};
    r.Visible = {-1, -1, -1, -1, -1, 0};
    r.SentidoOrden = 1;
    return r;
  };
  Listados v(p);
  v.CargarListado();
  const QString coldat = CarpetaPrograma() + QStringLiteral("COLDAT51.DAT");
  const std::string antes = LeerBytes(coldat);
  QFile::setPermissions(Programa(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
  QString conDueno;
  {
    SinPrivilegios usuario(Raiz(), {Programa(), Datos()});
    ASSERT_TRUE(usuario.Vale());
    conDueno = RutaConDueno(coldat);  // the file is another user's for the one the test became
    v.ConfigurarColumnasListado();
  }
  QFile::setPermissions(Programa(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // Named with its owner, as any file of another user's that this one may not write.
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No fue posible grabar el archivo:\n%1\nAcceso denegado.").arg(conDueno)))
      << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_EQ(LeerBytes(coldat), antes);
  // The new layout shows this time.
  EXPECT_EQ(Fila(v.Grilla(), 0).size(), 5u);
}

// The listing window's keys, row by row: what each ran (the period dialog, the sort, the
// column configuration, the find question, the print dialog, the font dialog, the copy,
// the help) and whether the window closed. Ctrl+Q (its labels, never enabled) and a key
// of another report window do nothing.
TEST_F(VentanaListados, LasTeclasDelListado) {
  const struct {
    const char* tecla;
    Qt::Key qt;
    Qt::KeyboardModifiers mods;
    const char* hace;  // "" nothing
  } filas[] = {
      {"Ctrl+I", Qt::Key_I, Qt::ControlModifier, "Período de proceso"},
      {"F7", Qt::Key_F7, Qt::NoModifier, "Ordenar"},
      {"Ctrl+L", Qt::Key_L, Qt::ControlModifier, "Configuración de Columnas"},
      {"F3", Qt::Key_F3, Qt::NoModifier, "Buscar"},
      {"Shift+F3 (nothing searched)", Qt::Key_F3, Qt::ShiftModifier, "Buscar"},
      {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, "Imprimir"},
      {"Ctrl+F", Qt::Key_F, Qt::ControlModifier, "Fuente"},
      {"F1", Qt::Key_F1, Qt::NoModifier, "Ayuda"},
      {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "Copia"},
      {"Esc", Qt::Key_Escape, Qt::NoModifier, "Cierra"},
      {"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier, ""},
      // No row of this window.
      {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, ""},
      {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, ""},
      {"Shift+F7", Qt::Key_F7, Qt::ShiftModifier, ""},
      {"Ctrl+Shift+L", Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, ""},
      {"Ctrl+Shift+I", Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier, ""},
  };
  ASSERT_TRUE(SembrarAyuda());
  HechoPorTecla h;
  EnganchesInforme().frmOrden = [&h](const PeticionOrden& pet, const QString&) {
    h.hecho << (pet.ModoConfigurarColumnas ? QStringLiteral("Configuración de Columnas") : QStringLiteral("Ordenar"));
    return RespuestaOrden{};
  };
  const std::string antes = LeerBytes(ruta);
  for (const auto& f : filas) {
    SCOPED_TRACE(f.tecla);
    const QString esperado = QString::fromUtf8(f.hace);
    Listados v(p);
    v.CargarListado();
    v.show();
    v.Grilla().Seleccionar(1, 0, 1, 1);
    h.Antes(esperado);
    Tecla(v, f.qt, f.mods);
    EXPECT_EQ(h.Despues(v), HechoPorTecla::Esperado(esperado));
    EXPECT_EQ(LeerBytes(ruta), antes);
    v.close();
  }
  ReiniciarEnganchesInforme();
}

}  // namespace
}  // namespace velmara::prueba
