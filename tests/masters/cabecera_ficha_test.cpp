// The header line of every master window's card ("5 / 5    [000000005 - …]", the record's
// place and the last record's code and description) at every size of "Fuente de Edición":
// a line longer than its room (a description as long as its field) ends in "…" inside the
// frame the card's picture draws, and the canvas's tooltip over the line tells it whole; a
// line that fits shows whole, with no tooltip. And every text of the card and the table.
#include <QApplication>
#include <QHelpEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>
#include <QToolTip>
#include <string>

#include "editor/escala_vista.h"
#include "editor/tipos_campo.h"
#include "editor/lienzo_editor.h"
#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "kernel/estado_ventanas.h"
#include "kernel/registros.h"
#include "masters/registro_maestros.h"
#include "masters/ventana_maestros.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "tests/apoyo/textos_dibujados.h"
#include "tests/masters/ventana_prueba.h"

namespace velmara::prueba {
namespace {

class CabeceraFicha : public VentanaInsumosPrueba {
 protected:
  void SetUp() override {
    VentanaInsumosPrueba::SetUp();
    ASSERT_TRUE(SembrarCarpetaPrograma());
    Config().DirectorioSkin = QStringLiteral("Skin01");
    RegistrarVentanasMaestros();
  }
  void TearDown() override {
    Config().FuenteTamanoEdicion = 9;
    VentanaInsumosPrueba::TearDown();
  }
};

// A text as long as the field, of the words a long description has.
std::string Largo(int largo) {
  std::string t;
  while (int(t.size()) < largo) t += "TUBERIA PVC PRESION RDE 21 TORRE NORTE ";
  t.resize(size_t(largo));
  t.back() = 'X';
  return t;
}

TEST_F(CabeceraFicha, LaLineaDeCabeceraTerminaDentroDelMarco) {
  const std::vector<const MiembroMaestro*> miembros = MiembrosMaestros();
  ASSERT_FALSE(miembros.empty());
  int cortadas = 0;
  for (const MiembroMaestro* m : miembros) {
    SCOPED_TRACE(m->Nombre.toStdString());
    // The window's own layout of its records: the code and the field its header names.
    CampoRegistro codigo, descripcion;
    int largo = 0;
    {
      VentanaMaestro w(*m);
      ASSERT_TRUE(w.Cargar());
      const ModeloEditor& e = w.Logica().Editor();
      codigo = {e.InicioCodigo, e.LargoCodigo};
      descripcion = {e.Col(2).InicioCampo, e.Col(2).LargoCampo};
      largo = e.LargoRegistroActual;
      w.Logica().Editor().CambiosPendientes = false;
      w.close();
    }
    for (const bool larga : {true, false}) {
      std::string primero = RegistroEnBlanco(largo), ultimo = primero;
      FijarCampo(primero, codigo, "000000001");
      FijarCampo(primero, descripcion, "CEMENTO");
      FijarCampo(ultimo, codigo, "000000005");
      FijarCampo(ultimo, descripcion, larga ? Largo(descripcion.largo) : std::string("ARENA"));
      ASSERT_TRUE(EscribirBytes(m->RutaArchivo(), primero + ultimo));
      for (int tamano = kFuenteEdicionMinima; tamano <= kFuenteEdicionMaxima; ++tamano) {
        SCOPED_TRACE(std::to_string(tamano) + (larga ? " larga" : " corta"));
        Config().FuenteTamanoEdicion = tamano;
        EstadoVentanas()[m->Codigo] = {Vista::Ficha, 1, 2, 1, 0};
        VentanaMaestro w(*m);
        UltimaVentana() = &w.Logica();
        ASSERT_TRUE(w.Cargar());
        w.show();
        QApplication::processEvents();
        ModeloEditor& e = w.Logica().Editor();
        e.ActivarEditor();
        w.Actualizar();
        ASSERT_EQ(e.ModoEditor, Vista::Ficha);
        const QString entera = e.TextoCabeceraFicha();
        ASSERT_TRUE(entera.startsWith(QStringLiteral("2 / 2"))) << entera.toStdString();
        const QRect caja = e.CajaCabeceraFicha();
        // The frame's border lies right of the line's room, on the picture.
        ASSERT_GT(e.DerechaMarcoFicha, caja.right());
        const QRect borde(caja.right() + 1, caja.top(), e.DerechaMarcoFicha + 2 - caja.right(), caja.height());
        EXPECT_GT(PuntosDelMarco(e.Marco, Ampliar(borde, e.EscalaVista)), 0);

        // What the line writes: the whole text when it fits its room, else its beginning and
        // "…"; nowhere over the picture's frame.
        DispositivoGrabador d;
        {
          QPainter p(&d);
          p.setFont(e.FuenteCeldas());
          e.DibujarCabeceraFicha(p);
        }
        ASSERT_EQ(d.Textos().size(), 1u);
        const TextoDibujado& t = d.Textos()[0];
        const bool cabe = QFontMetrics(e.FuenteCeldas()).horizontalAdvance(entera) <= caja.width();
        EXPECT_TRUE(cabe || larga);
        cortadas += !cabe;
        if (cabe) {
          EXPECT_EQ(t.texto, entera);
        } else {
          EXPECT_TRUE(t.texto.endsWith(u'…')) << t.texto.toStdString();
          EXPECT_TRUE(entera.startsWith(t.texto.chopped(1))) << t.texto.toStdString();
        }
        EXPECT_GE(t.lugar.left(), caja.left() - 0.01);
        EXPECT_LE(t.lugar.right(), caja.right() + 1.01);
        EXPECT_EQ(PuntosDelMarco(e.Marco, Ampliar(t.lugar.toAlignedRect(), e.EscalaVista)), 0);

        // On the canvas nothing of the line lies right of its room, up to the frame and beyond.
        const QRect fuera = Ampliar(QRect(caja.right() + 1, caja.top(), e.AnchoLienzo - caja.right() - 1, caja.height()),
                                    e.EscalaVista);
        int distintos = 0;
        for (int y = std::max(0, fuera.top()); y <= std::min(fuera.bottom(), e.Lienzo.height() - 1); ++y)
          for (int x = fuera.left(); x <= std::min(fuera.right(), e.Lienzo.width() - 1); ++x)
            distintos += e.Lienzo.pixel(x, y) != e.Marco.pixel(x, y);
        EXPECT_EQ(distintos, 0);

        // The canvas's tooltip over the line tells it whole where it shows cut.
        EXPECT_EQ(e.TextoEnteroEn(caja.center()), cabe ? QString() : entera);
        QWidget* lienzo = w.Vista()->Lienzo();
        const QPoint punto = Ampliar(caja.center(), e.EscalaVista);
        QHelpEvent ayuda(QEvent::ToolTip, punto, lienzo->mapToGlobal(punto));
        QCoreApplication::sendEvent(lienzo, &ayuda);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), cabe ? QString() : entera);
        QToolTip::hideText();
        e.CambiosPendientes = false;
        w.close();
      }
    }
  }
  EXPECT_GT(cortadas, 0);
}

// The text a field of `largo` characters is filled with: the column's mark, then words.
std::string Relleno(int columna, int largo) {
  const std::string marca = "C" + std::to_string(columna) + " ";
  return marca + Largo(largo - int(marca.size()));
}

// The columns whose record text shows as typed: texts of six characters or more.
std::vector<int> ColumnasDeTexto(ModeloEditor& e) {
  std::vector<int> r;
  for (int c = 1; c <= e.NumColumnas(); ++c) {
    const ColumnaEditor& col = e.Col(c);
    if (col.LargoCampo < 6 || EsFormatoCifra(col.Formato) || e.ClaseDeCelda(c) != ModeloEditor::ClaseCelda::Texto)
      continue;
    if (std::string(RecortarEspacios(col.Formato)) == "FFFFFFFF") continue;
    r.push_back(c);
  }
  return r;
}

// Every text of every master window's card and table at every size (a code, a description
// or any text of a record, each as long as its field) shows whole where it fits, else its
// beginning ending in "…" inside its box, and the canvas's tooltip over the box then tells it
// whole. Before, a text longer than its box was cut at the box's edge mid-word, with neither.
TEST_F(CabeceraFicha, CadaTextoEnteroOConPuntosSuspensivosYSuTooltip) {
  const std::vector<const MiembroMaestro*> miembros = MiembrosMaestros();
  ASSERT_FALSE(miembros.empty());
  int cortados = 0;
  for (const MiembroMaestro* m : miembros) {
    SCOPED_TRACE(m->Nombre.toStdString());
    // The record: every text field full, each marked with its column.
    std::string registro;
    {
      VentanaMaestro w(*m);
      ASSERT_TRUE(w.Cargar());
      ModeloEditor& e = w.Logica().Editor();
      registro = RegistroEnBlanco(e.LargoRegistroActual);
      for (int c : ColumnasDeTexto(e)) FijarCampo(registro, {e.Col(c).InicioCampo, e.Col(c).LargoCampo}, Relleno(c, e.Col(c).LargoCampo));
      e.CambiosPendientes = false;
      w.close();
    }
    ASSERT_TRUE(EscribirBytes(m->RutaArchivo(), registro));
    for (const int vista : {Vista::Ficha, Vista::Tabla}) {
      for (int tamano = kFuenteEdicionMinima; tamano <= kFuenteEdicionMaxima; ++tamano) {
        SCOPED_TRACE(std::to_string(tamano) + (vista == Vista::Ficha ? " ficha" : " tabla"));
        Config().FuenteTamanoEdicion = tamano;
        EstadoVentanas()[m->Codigo] = {vista, 1, 1, 1, 0};
        VentanaMaestro w(*m);
        UltimaVentana() = &w.Logica();
        ASSERT_TRUE(w.Cargar());
        ModeloEditor& e = w.Logica().Editor();
        e.ActivarEditor();
        w.Actualizar();
        ASSERT_EQ(e.ModoEditor, vista);
        DispositivoGrabador d;
        {
          QPainter p(&d);
          if (vista == Vista::Ficha) e.DibujarTextosFicha(p);
          else e.DibujarTextosTabla(p);
        }
        for (int c : ColumnasDeTexto(e)) {
          const ColumnaEditor& col = e.Col(c);
          if (col.Oculta || (vista == Vista::Ficha && (e.LugarEnFicha(c) <= 0 || col.LineasCampo > 0))) continue;
          const QString entero = QString::fromStdString(e.TextoCelda(1, c));
          const QString marca = QStringLiteral("C%1 ").arg(c);
          ASSERT_TRUE(entero.startsWith(marca)) << entero.toStdString();
          int dibujados = 0;
          for (const TextoDibujado& t : d.Textos()) {
            if (!t.texto.startsWith(marca)) continue;
            ++dibujados;
            SCOPED_TRACE(t.texto.toStdString());
            const QPoint centro = t.lugar.center().toPoint();
            if (t.texto == entero) {
              EXPECT_EQ(e.TextoEnteroEn(centro), QString());
              continue;
            }
            ++cortados;
            EXPECT_TRUE(t.texto.endsWith(u'…'));
            EXPECT_TRUE(entero.startsWith(t.texto.chopped(1)));
            EXPECT_EQ(e.TextoEnteroEn(centro), entero);
          }
          EXPECT_EQ(dibujados, 1) << entero.toStdString();
        }
        e.CambiosPendientes = false;
        w.close();
      }
    }
  }
  EXPECT_GT(cortados, 0);
}

}  // namespace
}  // namespace velmara::prueba
