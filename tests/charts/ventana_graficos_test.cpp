// The menu entry, the chart window and its options dialog, driven as the user would.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "charts/menus_graficos.h"
#include "charts/preparar_grafico.h"
#include "charts/ventana_graficos.h"
#include "charts/ventana_opciones_grafico.h"
#include "kernel/cajas_dialogos.h"
#include "charts/pintar_grafico.h"
#include "editor/fechas_cronograma.h"
#include "kernel/archivos.h"
#include "kernel/permisos.h"
#include "kernel/rutas_presupuesto.h"
#include "platform/documentos_escritorio.h"
#include "platform/mensajes.h"
#include "reporting/ventana_informe.h"
#include "shell/tiras_imagenes.h"
#include "tests/apoyo/bytes_carpetas.h"
#include "tests/charts/graficos_prueba.h"

namespace velmara::prueba {
namespace {

class VentanaGraficos : public GraficosPrueba {
 protected:
  void SetUp() override {
    GraficosPrueba::SetUp();
    Config().DirectorioSkin = QStringLiteral("Skin01");
    SembrarImagenesPrograma(QStringLiteral("Skin01"));
    ServiciosGrafico().MostrarVentanaGraficos = [this] { ++abiertas_; };
  }
  void TearDown() override {
    if (Graficos* v = VentanaInformeAbierta<Graficos>()) {
      v->close();
      delete v;
    }
    GraficosPrueba::TearDown();
  }
  // A detailed cost-centre summary of one record: exits, general and labour payments.
  void Resumen(const std::string& salidas, const std::string& generales, const std::string& mo) {
    std::string r(200, ' ');
    r.replace(10, 2, "C1");
    r.replace(128, salidas.size(), salidas);
    r.replace(140, generales.size(), generales);
    r.replace(152, mo.size(), mo);
    ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaResumenCentrosDetallado, r));
  }
  Graficos* Abrir() {
    Graficos* v = MostrarVentanaInforme<Graficos>([](Graficos* w) { w->Cargar(); });
    QApplication::processEvents();
    return v;
  }
  // The cost composition chart of a small summary, opened in its own window.
  Graficos* AbrirComposicion() {
    ServiciosGrafico().MostrarVentanaGraficos = nullptr;
    Resumen("100", "50.5", "0");
    EstadoGrafico().TipoGrafico = 1;
    return Abrir();
  }
  int abiertas_ = 0;
};

TEST_F(VentanaGraficos, DerechosYAlmacenSinImputaciones) {
  Permisos().NivelAcceso = -1;
  for (auto& fila : Permisos().MatrizPermisos) fila.fill(0);
  mnuInformeGrafico_Click(0);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Su nivel de acceso no le permite acceder a GRAFICOS DEL ALMACEN")));
  mnuInformeGrafico_Click(12);
  EXPECT_TRUE(
      GuionUsuario::SeMostro(QStringLiteral("Su nivel de acceso no le permite acceder a GRAFICOS DEL PRESUPUESTO")));
  Permisos().MatrizPermisos[AreaInformesAlmacen][DerechoAccesoGeneral] = -1;
  mnuInformeGrafico_Click(4);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No hay imputaciones registradas ")));
  EXPECT_EQ(abiertas_, 0);
}

TEST_F(VentanaGraficos, CancelarNoAbreYNoAbreSinRecalcular) {
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaPagosGenerales, ""));
  GuionUsuario::Responder(RespCancelar, QStringLiteral("Desea recalcular el presupuesto?"));
  mnuInformeGrafico_Click(4);
  EXPECT_EQ(abiertas_, 0);
  // Without exits there is no insumo chart; contractors come from payments.
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea recalcular el presupuesto?"));
  mnuInformeGrafico_Click(3);
  EXPECT_EQ(abiertas_, 0);
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea recalcular el presupuesto?"));
  mnuInformeGrafico_Click(6);
  EXPECT_EQ(abiertas_, 1);
  EXPECT_EQ(EstadoGrafico().TipoGrafico, 6);
}

TEST_F(VentanaGraficos, GraficosDelPresupuesto) {
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaSalidas, ""));
  PresupuestoPrueba p(Datos() + QStringLiteral("PRESU"));
  ASSERT_TRUE(p.Escribir());
  CabeceraAlmacen().PresupuestoAsociado = p.Base();
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea recalcular el presupuesto?"));
  mnuInformeGrafico_Click(8);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Debe definir actividades en el cronograma")));
  EXPECT_EQ(abiertas_, 0);
  // With activities: the period dialog offers the schedule's dates; accepted, the chart opens.
  Presupuesto({{"A1", "ACTIVIDAD", "0", "10", "40", "1", "1000", "1", "1000"}}, 20, 1);
  Cronograma().FechaInicioAvance.clear();
  CabeceraAlmacen().FechaInicioComparacion.clear();
  CabeceraAlmacen().FechaFinComparacion.clear();
  FijarGuionDialogos([](QDialog& d) { static_cast<FechasCrono&>(d).ClickAceptar(); });
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea recalcular el presupuesto?"));
  mnuInformeGrafico_Click(12);
  FijarGuionDialogos(nullptr);
  EXPECT_EQ(abiertas_, 1);
  EXPECT_EQ(EstadoGrafico().TipoGrafico, 11);
  EXPECT_EQ(Cronograma().FechaInicioAvance, "20240101");
  EXPECT_EQ(Cronograma().FechaCorteAvance, "20240110");
}

TEST_F(VentanaGraficos, DemasiadosDatos) {
  Presupuesto({{"A1", "ACTIVIDAD", "0", "250", "40", "1", "1000", "1", "1000"}}, 250, 1);
  EstadoGrafico().TipoGrafico = 11;
  PrepararGrafico();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Hay demasiados datos en el gráfico")));
  EXPECT_EQ(EstadoGrafico().Datos.NumeroCategorias, 200);
  EXPECT_EQ(EstadoGrafico().Opciones.EstiloGrafico, EstiloPoligono);
  EXPECT_EQ(EstadoGrafico().Datos.PuntosSerie[2], 100);
}

// A margin with which the chart in its window loses its figure (the bars' area, the pie)
// is refused naming the largest that still shows it; the options keep their margins and the
// chart, drawn again, its figure. Before, a horizontal margin of 1234567890123 cm was taken:
// the pie became two coloured bands and the legend lost every figure.
TEST_F(VentanaGraficos, MargenConElQueNoCabeElGraficoSeRechaza) {
  Graficos* v = AbrirComposicion();
  ASSERT_NE(v, nullptr);
  const QSizeF caja = v->picGrafico()->size();
  for (const int estilo : {EstiloBarras, EstiloTorta}) {
    SCOPED_TRACE(estilo);
    EstadoGrafico().Opciones.EstiloGrafico = estilo;
    for (const int eje : {0, 1}) {
      SCOPED_TRACE(eje);
      const OpcionesGrafico antes = EstadoGrafico().Opciones;
      const double mayor = MayorMargenGrafico(eje, caja.width(), caja.height(), MedidorGrafico(1));
      ASSERT_GT(mayor, 0.5);
      GrafiOpciones d(v);
      d.Text1[size_t(1 + eje)]->setText(QStringLiteral("1234567890123"));
      GuionUsuario::Limpiar();
      EXPECT_FALSE(d.AplicarCambios());
      ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
      EXPECT_EQ(GuionUsuario::UltimoTexto(),
                QStringLiteral("El valor 1234567890123 no es válido en [%1]: con él no queda lugar para el gráfico.\n"
                               "El mayor valor que cabe es %2.")
                    .arg(eje == 0 ? QStringLiteral("Margen Horiz. (cm)") : QStringLiteral("Margen Vert. (cm)"),
                         TextoMedida(mayor)));
      EXPECT_EQ(EstadoGrafico().Opciones.MargenHorizontal, antes.MargenHorizontal);
      EXPECT_EQ(EstadoGrafico().Opciones.MargenVertical, antes.MargenVertical);
      // The largest that fits is taken, and the figure still shows.
      d.Text1[size_t(1 + eje)]->setText(TextoMedida(mayor));
      GuionUsuario::Limpiar();
      EXPECT_TRUE(d.AplicarCambios()) << GuionUsuario::UltimoTexto().toStdString();
      const GraficoCalculado g = CalcularGrafico(DescripcionGrafico(caja.width(), caja.height()), MedidorGrafico(1));
      const QRectF figura = estilo == EstiloTorta ? g.Elipse : g.Area;
      EXPECT_GE(std::min(figura.width(), figura.height()), kFiguraMinimaGrafico);
      EstadoGrafico().Opciones = antes;
    }
  }
  v->close();
}

TEST_F(VentanaGraficos, EstilosPorTipoYMargenes) {
  const struct {
    int tipo;
    bool barras, poligono, torta, sectores;
  } casos[] = {{1, true, false, true, false}, {5, true, true, true, false}, {10, false, false, false, true}};
  for (const auto& c : casos) {
    EstadoGrafico().TipoGrafico = c.tipo;
    EstadoGrafico().Opciones = OpcionesPredeterminadas();
    EstadoGrafico().Opciones.EstiloGrafico = c.tipo == 10 ? EstiloSectores : EstiloBarras;
    GrafiOpciones d;
    const bool habilitados[] = {c.barras, c.poligono, c.torta, c.sectores};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.Option1[size_t(i)]->isEnabled(), habilitados[i]) << c.tipo << " " << i;
  }
  EstadoGrafico().TipoGrafico = 3;
  EstadoGrafico().Opciones = OpcionesPredeterminadas();
  GrafiOpciones d;
  d.Text1[2]->setText(QStringLiteral("0"));
  EXPECT_FALSE(d.AplicarCambios());
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Debe indicar un valor positivo para el Margen Vertical")));
  // Torta hides the grid boxes; back to Barras shows them again with their states.
  d.Text1[2]->setText(QStringLiteral("2"));
  d.Check1[2]->setChecked(true);
  d.Option1[2]->click();
  d.show();
  EXPECT_FALSE(d.Check1[2]->isVisible());
  EXPECT_TRUE(d.Check1[7]->isVisible());
  EXPECT_EQ(d.Check1[5]->text(), QStringLiteral("Tabla de convenciones"));
  EXPECT_TRUE(d.AplicarCambios());
  EXPECT_EQ(EstadoGrafico().Opciones.EstiloGrafico, EstiloTorta);
  EXPECT_EQ(EstadoGrafico().Opciones.MargenVertical, 2);
  d.Option1[0]->click();
  EXPECT_TRUE(d.Check1[2]->isVisible());
  EXPECT_TRUE(d.Check1[2]->isChecked());
}

TEST_F(VentanaGraficos, CopiaDeDatosYSinRedibujoPequeno) {
  Graficos* v = AbrirComposicion();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->windowTitle(), QStringLiteral("Composición del Costo Total"));
  EXPECT_EQ(EstadoGrafico().Opciones.EstiloGrafico, EstiloTorta);
  QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("Salidas de Almacén\t 100\rPagos Generales\t 50.5\rPagos Mano de Obra\t 0\r"));
  // The data file of the preparation.
  EXPECT_EQ(LeerBytes(Datos() + QStringLiteral("OBRA.D01")),
            "3\r\n1\r\nSalidas de Almac\xe9n\r\n100\r\nPagos Generales\r\n50.5\r\nPagos Mano de Obra\r\n0\r\n");
  v->resize(900, 700);
  QApplication::processEvents();
  const int antes = v->VecesDibujado();
  v->resize(600, 400);
  QApplication::processEvents();
  EXPECT_EQ(v->VecesDibujado(), antes);
  v->resize(800, 600);
  QApplication::processEvents();
  EXPECT_GT(v->VecesDibujado(), antes);
  // Ctrl+G saves the options of this kind only.
  QTest::keyClick(v, Qt::Key_G, Qt::ControlModifier);
  EXPECT_TRUE(QFile::exists(Datos() + QStringLiteral("OBRA.F01")));
  EXPECT_FALSE(QFile::exists(Datos() + QStringLiteral("OBRA.F02")));
  // Restoring asks, then deletes it.
  GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de restaurar"));
  RestaurarOpciones(v);
  EXPECT_FALSE(QFile::exists(Datos() + QStringLiteral("OBRA.F01")));
  // Ctrl+C: the picture in the program folder and on the clipboard.
  QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El gráfico se copió en el portapapeles de Windows")));
  QImage copiada;
  EXPECT_TRUE(copiada.load(Programa() + QStringLiteral("GRAFICO.BMP")));
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());
  // A picture that cannot be written leaves the last one whole, and says so.
  const std::string bmp = LeerBytes(Programa() + QStringLiteral("GRAFICO.BMP"));
  ConDiscoLleno(1000, [v] {
    v->CopiarImagen();
    return 0;
  });
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No fue posible grabar el archivo")));
  EXPECT_EQ(LeerBytes(Programa() + QStringLiteral("GRAFICO.BMP")), bmp);
}

TEST_F(VentanaGraficos, LecturaDelPoligonoConElBoton) {
  ServiciosGrafico().MostrarVentanaGraficos = nullptr;
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, Centro("C1", "100") + Centro("C2", "300") + Centro("C3", "200")));
  EstadoGrafico().TipoGrafico = 4;
  Graficos* v = Abrir();
  ASSERT_NE(v, nullptr);
  EstadoGrafico().Opciones.EstiloGrafico = EstiloPoligono;
  v->Redibujar();
  LienzoGrafico* l = v->picGrafico();
  const GraficoCalculado& g = l->Grafico();
  ASSERT_TRUE(g.EsPoligono);
  const double x = g.IzquierdaArea + g.Desplazamiento + g.EscalaX * 2;
  l->Lectura(x, true);
  EXPECT_TRUE(l->lblInfo()->isVisibleTo(l));
  EXPECT_TRUE(l->lblInfo()->text().startsWith(QStringLiteral(" Presupuesto: ")));
  EXPECT_TRUE(l->lblInfo()->text().contains(QStringLiteral("200")));
  l->Lectura(x, false);
  EXPECT_FALSE(l->lblInfo()->isVisibleTo(l));
}

// The progress chart of the whole project open, its budget damaged outside the program
// (A2's record cut short, or the activities emptied while the items name them): drawn again
// ("Costo Total " ticked), it names the file in one box, shows no figure of the budget
// and writes no data file; no file changes.
TEST_F(VentanaGraficos, AbiertoNoRedibujaUnPresupuestoDanado) {
  ServiciosGrafico().MostrarVentanaGraficos = nullptr;
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, Centro("C1", "100", "I1") + Centro("C2", "300", "I2")));
  Presupuesto({{"A1", "PRELIMINARES", "0", "12", "60", "1", "9000000", "1", "8000000"},
               {"A2", "ESTRUCTURA", "5", "20", "20", "1", "20000000", "1", "18000000"}},
              30, 3);
  const QString act = ResolverNombre(RutasPresupuesto().RutaACT);
  const std::string sano = LeerBytes(act);
  const struct {
    const char* nombre;
    std::string act;
    const char* motivo;
  } casos[] = {
      {"A2 cortada", sano.substr(0, sano.size() - 30),
       "su tamaño (330 bytes) no corresponde a un número entero de registros de 180 bytes"},
      {"actividades vaciadas", "", "está vacío (0 bytes), pero el item [I1] nombra la actividad [A1]"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_TRUE(EscribirBytes(act, sano));
    EstadoGrafico().TipoGrafico = 7;
    Graficos* v = Abrir();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(EstadoGrafico().Datos.NumeroCategorias, 4);
    ASSERT_TRUE(EscribirBytes(act, c.act));
    const std::string antes = BytesCarpetas({Datos()});
    GuionUsuario::Limpiar();
    v->Check1()->click();
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u) << GuionUsuario::UltimoTexto().toStdString();
    const MensajeMostrado& m = GuionUsuario::Mostrados()[0];
    EXPECT_EQ(m.titulo, QStringLiteral("Presupuesto dañado"));
    EXPECT_TRUE(m.texto.contains(act + u'\n' + QString::fromUtf8(c.motivo) + QStringLiteral(".\n"))) << m.texto.toStdString();
    EXPECT_EQ(EstadoGrafico().Datos.NumeroCategorias, 0);
    EXPECT_EQ(BytesCarpetas({Datos()}), antes);
    v->Check1()->setChecked(false);
    v->close();
    QApplication::processEvents();
  }
}

// "Avance e Inversión por Centros" shows the centre list with its caption and "Costo Total "
// in its strip. In the window as it opens on a 1024 x 768 or a 1280 x 1024 screen (nine
// tenths of it), the caption stands clear of the check box, of the tools and of the list,
// each text has the room it needs, and the list stays inside the strip.
TEST_F(VentanaGraficos, ListaDeCentrosYCostoTotalNoSeCruzan) {
  ServiciosGrafico().MostrarVentanaGraficos = nullptr;
  std::string primero = Centro("C1", "100", "I1");
  FijarCampo(primero, Diseno(TipoRegistro::Centro).Campo(RegCentro::Descripcion), "CIMENTACION Y ESTRUCTURA");
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, primero + Centro("C2", "300", "I2")));
  Presupuesto({{"A1", "PRELIMINARES", "0", "12", "60", "1", "9000000", "1", "8000000"},
               {"A2", "ESTRUCTURA", "5", "20", "20", "1", "20000000", "1", "18000000"}},
              30, 3);
  EstadoGrafico().TipoGrafico = 8;
  Graficos* v = Abrir();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->windowTitle(), QStringLiteral("Avance e Inversión por Centros"));
  QLabel* rotulo = v->Label1();
  QComboBox* lista = v->Combo1();
  QCheckBox* casilla = v->Check1();
  ASSERT_TRUE(rotulo->isVisibleTo(v) && lista->isVisibleTo(v) && casilla->isVisibleTo(v));
  for (const QSize pantalla : {QSize(1024, 768), QSize(1280, 1024)}) {
    SCOPED_TRACE(pantalla.width());
    v->resize(int(pantalla.width() * 0.9), int(pantalla.height() * 0.9));
    QApplication::processEvents();
    Capturar(*v, QStringLiteral("avance_centros_%1.png").arg(pantalla.width()));
    const QRect r = rotulo->geometry(), l = lista->geometry(), k = casilla->geometry();
    const QRect herramienta = v->Franja()->imgTool(v->Franja()->NumeroBotones())->geometry();
    EXPECT_FALSE(r.intersects(k)) << r.x() << " " << k.right();
    EXPECT_FALSE(r.intersects(l));
    EXPECT_FALSE(k.intersects(herramienta));
    EXPECT_GT(r.left(), std::max(k.right(), herramienta.right()));
    EXPECT_LE(l.right(), v->Franja()->width());
    EXPECT_GE(r.width(), rotulo->fontMetrics().horizontalAdvance(rotulo->text()));
    EXPECT_GE(k.width(), casilla->sizeHint().width());
    EXPECT_GE(l.width(), 150);
  }
}

// Each tool of the strip, clicked: it runs its own command, and the strip's description
// outlives the command (the sanitizer build checks the memory it reads).
TEST_F(VentanaGraficos, CadaHerramientaDeLaFranjaHaceLoSuyo) {
  Graficos* v = AbrirComposicion();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->Franja()->NumeroBotones(), 5);
  ASSERT_TRUE(SembrarAyuda());
  QStringList dialogos, paginas;
  FijarGuionDialogos([&dialogos](QDialog& d) {
    dialogos << d.objectName();
    d.reject();
  });
  FijarVisorAyuda([&paginas](const QString& ruta, const QString&) {
    paginas << QFileInfo(ruta).fileName();
    return true;
  });
  auto pulsar = [v](int i) { QTest::mouseClick(v->Franja()->imgTool(i), Qt::LeftButton); };
  pulsar(1);
  EXPECT_EQ(dialogos, QStringList{QStringLiteral("GrafiOpciones")});
  pulsar(2);
  EXPECT_TRUE(QFile::exists(Datos() + QStringLiteral("OBRA.F01")));
  pulsar(3);
  EXPECT_EQ(dialogos.value(1), QStringLiteral("PrnMsg"));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de restaurar"));
  pulsar(4);
  EXPECT_FALSE(QFile::exists(Datos() + QStringLiteral("OBRA.F01")));
  pulsar(5);
  EXPECT_EQ(paginas.size(), 1);
  FijarGuionDialogos(nullptr);
  FijarVisorAyuda(nullptr);
}

// The chart window's keys, row by row: what each ran (the options dialog, the saved options,
// the print question, the picture or the data on the clipboard, the help) and whether the
// window closed. A key of another report window does nothing.
TEST_F(VentanaGraficos, LasTeclasDeLaVentanaDeGraficos) {
  const struct {
    const char* tecla;
    Qt::Key qt;
    Qt::KeyboardModifiers mods;
    const char* hace;  // "" nothing
  } filas[] = {
      {"Ctrl+O", Qt::Key_O, Qt::ControlModifier, "GrafiOpciones"},
      {"Ctrl+G", Qt::Key_G, Qt::ControlModifier, "Grabar"},
      {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, "PrnMsg"},
      {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "El gráfico se copió en el portapapeles de Windows"},
      {"Ctrl+Shift+C", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, "Datos"},
      {"F1", Qt::Key_F1, Qt::NoModifier, "Ayuda"},
      {"Esc", Qt::Key_Escape, Qt::NoModifier, "Cierra"},
      // No row of this window.
      {"Ctrl+Shift+O", Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier, ""},
      {"Ctrl+Shift+P", Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, ""},
      {"Alt+G", Qt::Key_G, Qt::AltModifier, ""},
      {"Ctrl+I", Qt::Key_I, Qt::ControlModifier, ""},
      {"F3", Qt::Key_F3, Qt::NoModifier, ""},
      {"Ctrl+F", Qt::Key_F, Qt::ControlModifier, ""},
      {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, ""},
  };
  ASSERT_TRUE(SembrarAyuda());
  QStringList hecho;
  FijarGuionDialogos([&hecho](QDialog& d) {
    hecho << d.objectName();
    d.reject();
  });
  FijarVisorAyuda([&hecho](const QString&, const QString&) {
    hecho << QStringLiteral("Ayuda");
    return true;
  });
  const QString opciones = Datos() + QStringLiteral("OBRA.F01");
  for (const auto& f : filas) {
    SCOPED_TRACE(f.tecla);
    const QString esperado = QString::fromUtf8(f.hace);
    QFile::remove(opciones);
    Graficos* v = AbrirComposicion();
    ASSERT_NE(v, nullptr);
    QApplication::clipboard()->clear();
    hecho.clear();
    GuionUsuario::Limpiar();
    QTest::keyClick(v->focusWidget() ? v->focusWidget() : v, f.qt, f.mods);
    for (const MensajeMostrado& m : GuionUsuario::Mostrados()) hecho << m.texto;
    if (QFile::exists(opciones)) hecho << QStringLiteral("Grabar");
    if (QApplication::clipboard()->text() == TextoDatosGrafico()) hecho << QStringLiteral("Datos");
    if (!v->isVisible()) hecho << QStringLiteral("Cierra");
    EXPECT_EQ(hecho, esperado.isEmpty() ? QStringList{} : QStringList{esperado});
    v->close();
    delete v;
  }
  FijarGuionDialogos(nullptr);
  FijarVisorAyuda(nullptr);
}

}  // namespace
}  // namespace velmara::prueba
