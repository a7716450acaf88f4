// The gate at the moment of writing, through the program as the user meets it: a command
// that waited on a question, or a key of a window, writes nothing into a store that moved
// meanwhile, tells it in one box, and the program goes on.
#include <QTest>
#include <QWindow>

#include "documents/columnas_documento.h"
#include "editor/caja_edicion.h"
#include "editor/lienzo_editor.h"
#include "tests/puerta/reglas_puerta.h"

namespace velmara::prueba {
namespace {

class MomentoEscritura : public AlmacenMovidoConVentana {
 protected:
  // Every file of the store moved away from outside (another user's file manager).
  void MoverAfuera() {
    ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("afuera/")));
    for (const QString& n : QDir(Carpeta()).entryList(QDir::Files | QDir::Hidden))
      ASSERT_TRUE(QFile::rename(Carpeta() + n, Datos() + QStringLiteral("afuera/") + n)) << n.toStdString();
  }
  std::vector<MensajeMostrado> Preguntas() const {
    std::vector<MensajeMostrado> p;
    for (const MensajeMostrado& m : GuionUsuario::Mostrados())
      if (m.clase != QLatin1String("MsgBox") || BotonesEstilo(m.estilo).size() > 1) p.push_back(m);
    return p;
  }
  std::vector<MensajeMostrado> Cajas() const {
    std::vector<MensajeMostrado> c;
    for (const MensajeMostrado& m : GuionUsuario::Mostrados())
      if (m.clase == QLatin1String("MsgBox") && BotonesEstilo(m.estilo).size() == 1) c.push_back(m);
    return c;
  }
};

// An exit typed in its creation view while the store's files are moved away: the code of an
// insumo the store has is not taken for a missing one (no "Desea crearlo?"), the store's box
// is the one told, the store closes and the program goes on. Before, the false question
// came, and its "Sí" ended the program.
TEST_F(MomentoEscritura, UnCodigoTecleadoTrasMoverseElAlmacen) {
  Velmaraf* v = Preparar(false);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(v->EjecutarEntrada(QStringLiteral("mnuSalidas")));
  QApplication::processEvents();
  VentanaEditor* w = Abierta<VentanaEditor>();
  ASSERT_NE(w, nullptr);
  LogicaVentanaEditor& l = w->Logica();
  ASSERT_TRUE(l.CambiarVista(Vista::Creacion));
  ModeloEditor& e = l.Editor();
  e.ColumnaActual = ColumnaRenglon(1, 1);
  e.UbicarCajaEdicion();
  w->Actualizar();
  MoverAfuera();
  const std::string afuera = BytesCarpetas({Datos() + QStringLiteral("afuera/")});
  GuionUsuario::Limpiar();
  GuionUsuario::Estricto(true);
  for (const char k : {'A', '1'}) QTest::keyClick(w->windowHandle(), k);
  QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_TRUE(Preguntas().empty()) << Preguntas().front().texto.toStdString();
  const auto cajas = Cajas();
  ASSERT_EQ(cajas.size(), 1u) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_EQ(cajas[0].titulo, QStringLiteral("Almacén no Encontrado"));
  EXPECT_TRUE(Almacen().AlmacenActual.isEmpty());
  EXPECT_TRUE(QDir(Carpeta()).entryList(QDir::Files | QDir::Hidden).isEmpty());
  EXPECT_EQ(BytesCarpetas({Datos() + QStringLiteral("afuera/")}), afuera);
  CerrarTodo();
}

}  // namespace
}  // namespace velmara::prueba
