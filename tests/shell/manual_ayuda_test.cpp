// The manual behind F1 and the help menu: every window the program has finds its page, every
// page loads whole, the menu paths and captions the pages name are the program's own, and
// the help window opens on the page of the window the user was in.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QMessageBox>
#include <QPainter>
#include <QAbstractTextDocumentLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <QTextDocument>
#include <QTextCursor>
#include <QTextBlock>
#include <QImageReader>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "app/conexiones.h"
#include "contracts/ventanas/ventana_registro.h"
#include "editor/dialogo_fecha.h"
#include "editor/logica_ventana_editor.h"
#include "editor/modelo_ventana.h"
#include "editor/ventana_lista.h"
#include "masters/centros.h"
#include "masters/cotizaciones.h"
#include "masters/cuentas.h"
#include "masters/insumos.h"
#include "masters/proveedores.h"
#include "masters/puc.h"
#include "masters/servicios_maestros.h"
#include "platform/carpetas.h"
#include "platform/documentos_escritorio.h"
#include "platform/entorno.h"
#include "platform/medidas_ventana.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/ayuda.h"
#include "shell/barra_herramientas.h"
#include "shell/registro_dialogos.h"
#include "shell/velmaraf.h"
#include "shell/ventana_ayuda.h"
#include "shell/ventana_firmas.h"
#include "shell/ventana_login.h"
#include "shell/ventana_sombreados.h"
#include "tests/shell/principal_apoyo.h"

namespace velmara {
namespace prueba {
std::vector<std::tuple<int, QString, QStringList>> VentanasDocumentosDescritas();
}
namespace {

// A browser that remembers every resource it could not load.
class NavegadorComprobado : public QTextBrowser {
 public:
  QStringList faltantes;
  QVariant loadResource(int tipo, const QUrl& url) override {
    QVariant v = QTextBrowser::loadResource(tipo, url);
    if (!v.isValid() || (v.typeId() == QMetaType::QByteArray && v.toByteArray().isEmpty()))
      faltantes << url.toString();
    return v;
  }
};

// The data windows as the program describes them: (help context, window name) and the
// captions of their toolbars.
struct VentanaDescrita {
  int contexto;
  QString nombre;
  QStringList textos;
  std::map<QString, QString> teclas;  // caption -> the key it shows
};

QString SinAtajo(QString t) {
  t.remove(u'&');
  t = t.trimmed();
  static const QRegularExpression atajo(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
  t.remove(atajo);
  return t.trimmed();
}

// The key a caption shows between brackets (" Grabar [AvPág] "), empty when it shows none.
QString TeclaDe(const QString& t) {
  static const QRegularExpression atajo(QStringLiteral("\\[([^\\]]*)\\]$"));
  return atajo.match(t.trimmed()).captured(1).trimmed();
}

void Agregar(VentanaDescrita* d, const QString& texto) {
  if (texto.trimmed().isEmpty()) return;
  d->textos << SinAtajo(texto);
  d->teclas[SinAtajo(texto)] = TeclaDe(texto);
}

VentanaDescrita Describir(const LogicaVentanaEditor& v) {
  VentanaDescrita r{v.Descripcion().ContextoAyuda, v.Descripcion().Nombre, {}, {}};
  for (const Herramienta& h : v.Herramientas) Agregar(&r, h.Tooltip);
  return r;
}
VentanaDescrita Describir(const DescripcionVentanaEditor& d) { return Describir(LogicaVentanaEditor(d, AperturaVentana{})); }

std::vector<VentanaDescrita> VentanasDeDatos() {
  std::vector<VentanaDescrita> r;
  for (const DescripcionVentanaEditor& d :
       {static_cast<DescripcionVentanaEditor>(MiembroInsumos()), static_cast<DescripcionVentanaEditor>(MiembroEmpleados()),
        static_cast<DescripcionVentanaEditor>(MiembroProveedores()), static_cast<DescripcionVentanaEditor>(MiembroCentros()),
        static_cast<DescripcionVentanaEditor>(MiembroCuentasEntrada()),
        static_cast<DescripcionVentanaEditor>(MiembroCuentasSalida()),
        static_cast<DescripcionVentanaEditor>(MiembroCotizaciones()), static_cast<DescripcionVentanaEditor>(MiembroPuc()),
        DescripcionVentanaRegistro(FamiliaRegistro::Contratos, 0), DescripcionVentanaRegistro(FamiliaRegistro::Pagos, 7),
        DescripcionVentanaRegistro(FamiliaRegistro::Pagos, 8)})
    r.push_back(Describir(d));
  // The six document kinds share one window.
  for (const auto& [contexto, nombre, textos] : prueba::VentanasDocumentosDescritas()) {
    VentanaDescrita d{contexto, nombre, {}, {}};
    for (const QString& t : textos) Agregar(&d, t);
    r.push_back(d);
  }
  return r;
}

// Every page of the manual, the tutor and the quick guide, as seeded into the program folder.
QStringList Paginas() {
  QStringList r;
  for (const QString& carpeta : {CarpetaAyuda(), CarpetaPrograma() + QStringLiteral("guia/")}) {
    QDirIterator it(carpeta, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) r << it.next();
  }
  r.sort();
  return r;
}

QString Leer(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The texts of the marked-up spans of a class in a page, tags inside taken away.
QStringList Marcados(const QString& html, const QString& clase) {
  QStringList r;
  const QRegularExpression re(QStringLiteral("<span class=\"") + clase + QStringLiteral("\">(.*?)</span>"),
                              QRegularExpression::DotMatchesEverythingOption);
  for (auto it = re.globalMatch(html); it.hasNext();) {
    QString t = it.next().captured(1);
    t.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    t.replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    r << t.simplified();
  }
  return r;
}

// The window a page describes (its meta "ventana"), empty for pages about the program.
QString VentanaDePagina(const QString& html) {
  static const QRegularExpression re(QStringLiteral("<meta name=\"ventana\" content=\"([^\"]*)\""));
  return re.match(html).captured(1);
}

class ManualAyuda : public prueba::EntornoAyuda {};

TEST_F(ManualAyuda, CadaVentanaDelProgramaTieneSuPagina) {
  std::vector<std::pair<int, QString>> pedidos = {{0, {}}, {1, QStringLiteral("Velmaraf")},
                                                  {VentanaFirmas::ContextoAyuda, QStringLiteral("Firmas")},
                                                  {TemaAyudaVentana, QStringLiteral("Ventana")}};
  for (const VentanaDescrita& v : VentanasDeDatos()) pedidos.emplace_back(v.contexto, v.nombre);
  {
    Velmaraf principal;
    EXPECT_EQ(principal.objectName(), QStringLiteral("Velmaraf"));
  }
  for (const auto& [contexto, nombre] : pedidos) {
    const PaginaAyuda p = BuscarPaginaAyuda(contexto, nombre);
    ASSERT_TRUE(QFileInfo(p.ruta).isFile()) << contexto << " " << nombre.toStdString();
    if (!p.seccion.isEmpty())
      EXPECT_TRUE(Leer(p.ruta).contains(QStringLiteral("id=\"") + p.seccion + u'"')) << p.seccion.toStdString();
  }
  // Every line of the table leads to a page there is.
  const QStringList lineas = Leer(CarpetaAyuda() + QStringLiteral("contextos.txt")).split(u'\n');
  int usadas = 0;
  for (const QString& l : lineas) {
    if (l.trimmed().isEmpty() || l.trimmed().startsWith(u'#')) continue;
    const QStringList partes = l.split(u'|');
    ASSERT_EQ(partes.size(), 3) << l.toStdString();
    const QString pagina = partes[2].trimmed().section(u'#', 0, 0), seccion = partes[2].trimmed().section(u'#', 1);
    EXPECT_TRUE(QFileInfo(CarpetaAyuda() + pagina).isFile()) << l.toStdString();
    if (!seccion.isEmpty())
      EXPECT_TRUE(Leer(CarpetaAyuda() + pagina).contains(QStringLiteral("id=\"") + seccion + u'"')) << l.toStdString();
    ++usadas;
  }
  EXPECT_GT(usadas, 5);
  // A number without a page of its own opens the contents.
  EXPECT_EQ(BuscarPaginaAyuda(9999).ruta, CarpetaAyuda() + kPaginaContenido);
  // The window's own line wins over its number's.
  EXPECT_NE(BuscarPaginaAyuda(7, QStringLiteral("Insumos")).ruta, BuscarPaginaAyuda(7, MiembroPuc().Nombre).ruta);
}

TEST_F(ManualAyuda, CadaPaginaCargaConSusEnlacesYFiguras) {
  const QStringList paginas = Paginas();
  ASSERT_GE(paginas.size(), 3);
  EXPECT_TRUE(paginas.contains(CarpetaAyuda() + kPaginaContenido));
  EXPECT_TRUE(paginas.contains(CarpetaAyuda() + kPaginaTutor));
  EXPECT_TRUE(paginas.contains(CarpetaPrograma() + kRelativoGuia));
  static const QRegularExpression enlace(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
  static const QRegularExpression imagen(QStringLiteral("<img [^>]*>"));
  for (const QString& pagina : paginas) {
    SCOPED_TRACE(pagina.toStdString());
    NavegadorComprobado n;
    n.setSource(QUrl::fromLocalFile(pagina));
    EXPECT_TRUE(n.faltantes.isEmpty()) << n.faltantes.join(u' ').toStdString();
    EXPECT_FALSE(n.documentTitle().isEmpty());
    const QString html = Leer(pagina);
    for (auto it = enlace.globalMatch(html); it.hasNext();) {
      const QString destino = it.next().captured(1);
      ASSERT_FALSE(destino.contains(u':')) << "only pages of the manual: " << destino.toStdString();
      const QString archivo = destino.section(u'#', 0, 0), seccion = destino.section(u'#', 1);
      const QString ruta = archivo.isEmpty() ? pagina : QFileInfo(pagina).dir().absoluteFilePath(archivo);
      ASSERT_TRUE(QFileInfo(ruta).isFile()) << destino.toStdString();
      if (!seccion.isEmpty())
        EXPECT_TRUE(Leer(ruta).contains(QStringLiteral("id=\"") + seccion + u'"')) << destino.toStdString();
    }
    // Every picture says in words what it shows.
    for (auto it = imagen.globalMatch(html); it.hasNext();) {
      const QString img = it.next().captured(0);
      EXPECT_TRUE(img.contains(QRegularExpression(QStringLiteral("alt=\"[^\"]{8,}\"")))) << img.toStdString();
    }
  }
}

// The menu entry at a path "Menu ▸ Submenu ▸ Entry", captions as shown without "&".
QAction* EntradaDeRuta(const QMenuBar* barra, const QString& ruta) {
  const QStringList partes = ruta.split(QStringLiteral(" ▸ "));
  QList<QAction*> acciones = barra->actions();
  QAction* hallada = nullptr;
  for (const QString& parte : partes) {
    hallada = nullptr;
    for (QAction* a : acciones)
      if (a->isVisible() && SinAtajo(a->text()) == parte) hallada = a;
    if (!hallada) return nullptr;
    acciones = hallada->menu() ? hallada->menu()->actions() : QList<QAction*>{};
  }
  return hallada;
}

TEST_F(ManualAyuda, LosCaminosYBotonesNombradosSonLosDelPrograma) {
  ConectarPartesPrograma();
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  // The captions of each described window; the main window's are everyone's.
  std::map<QString, QStringList> textos;
  for (const VentanaDescrita& d : VentanasDeDatos()) textos[d.nombre] << d.textos;
  QStringList principales;
  for (QAbstractButton* b : v->findChildren<QAbstractButton*>()) principales << SinAtajo(b->text());
  for (QWidget* w : v->findChildren<QWidget*>()) principales << SinAtajo(w->toolTip());
  // The toolbar's captions show as tooltips when the mouse rests on a button.
  for (int i = 1; i <= 10; ++i) principales << SinAtajo(BarraHerramientas::TextoBoton(i));
  for (QAction* a : v->findChildren<QAction*>()) principales << SinAtajo(a->text()) << SinAtajo(a->toolTip());
  {
    VentanaAyuda ayuda;
    for (QAbstractButton* b : ayuda.findChildren<QAbstractButton*>()) textos[QStringLiteral("VentanaAyuda")] << SinAtajo(b->text());
  }
  {
    VentanaFirmas firmas;
    for (QAbstractButton* b : firmas.findChildren<QAbstractButton*>()) textos[QStringLiteral("Firmas")] << SinAtajo(b->text());
  }
  int menus = 0, botones = 0;
  for (const QString& pagina : Paginas()) {
    SCOPED_TRACE(pagina.toStdString());
    const QString html = Leer(pagina);
    for (const QString& ruta : Marcados(html, QStringLiteral("menu"))) {
      QAction* a = EntradaDeRuta(v->menuBar(), ruta);
      ASSERT_NE(a, nullptr) << ruta.toStdString();
      if (!a->menu()) EXPECT_TRUE(EntradaConstruida(a->objectName())) << ruta.toStdString();
      ++menus;
    }
    const QString ventana = VentanaDePagina(html);
    for (const QString& boton : Marcados(html, QStringLiteral("boton"))) {
      const bool propio = textos.count(ventana) && textos[ventana].contains(boton);
      EXPECT_TRUE(propio || principales.contains(boton)) << ventana.toStdString() << ": " << boton.toStdString();
      ++botones;
    }
  }
  EXPECT_GT(menus, 10);
  EXPECT_GT(botones, 5);
}

// Every entry of the main window's menus that the user can see is named, by its whole path,
// on some page of the manual. (The recent stores are paths, not entries of their own: the
// main window's page names them as a group; a fresh program has none.)
TEST_F(ManualAyuda, CadaEntradaVisibleDelMenuEstaEnUnaPagina) {
  ConectarPartesPrograma();
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  std::set<QString> nombradas;
  for (const QString& pagina : Paginas())
    for (const QString& ruta : Marcados(Leer(pagina), QStringLiteral("menu"))) nombradas.insert(ruta);
  QStringList faltan;
  int vistas = 0;
  std::function<void(const QList<QAction*>&, const QString&)> recorrer = [&](const QList<QAction*>& acciones,
                                                                          const QString& camino) {
    for (QAction* a : acciones) {
      if (!a->isVisible() || a->isSeparator() || a->objectName().startsWith(QLatin1String("mnuListArchivos"))) continue;
      const QString ruta = camino.isEmpty() ? SinAtajo(a->text()) : camino + QStringLiteral(" ▸ ") + SinAtajo(a->text());
      if (a->menu()) {
        recorrer(a->menu()->actions(), ruta);
        continue;
      }
      ++vistas;
      if (!nombradas.count(ruta)) faltan << ruta;
    }
  };
  recorrer(v->menuBar()->actions(), {});
  EXPECT_GT(vistas, 100);
  EXPECT_TRUE(faltan.isEmpty()) << faltan.join(u'\n').toStdString();
}

// The help window shows every picture of every page whole, at its reading width and at the
// least width it takes beside another window: each picture ends inside the page (one wider
// than its line leaves it is shown smaller, its proportions kept); at the reading width
// nothing scrolls sideways.
TEST_F(ManualAyuda, LasFigurasCabenEnLaVentanaDeAyuda) {
  VentanaAyuda a;
  a.show();
  QTextBrowser* navegador = a.Navegador();
  int conFiguras = 0, reducidas = 0;
  for (const int ancho : {480, 860}) {
    a.resize(ancho, 600);
    for (const QString& pagina : Paginas()) {
      if (!Leer(pagina).contains(QStringLiteral("<img "))) continue;
      SCOPED_TRACE(QStringLiteral("%1 a %2 pixeles").arg(QFileInfo(pagina).fileName()).arg(ancho).toStdString());
      ++conFiguras;
      ASSERT_TRUE(a.MostrarPagina(pagina));
      QApplication::processEvents();
      // At its reading width a page does not scroll sideways (at the least width, a table of
      // many columns may: its words do not break).
      if (ancho == 860) EXPECT_EQ(navegador->horizontalScrollBar()->maximum(), 0);
      QTextDocument* d = navegador->document();
      int figuras = 0;
      for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
          const QTextFragment f = it.fragment();
          if (!f.charFormat().isImageFormat()) continue;
          ++figuras;
          const QTextImageFormat formato = f.charFormat().toImageFormat();
          const QString archivo = navegador->source().resolved(QUrl(formato.name())).toLocalFile();
          const QSize propio = QImageReader(archivo).size();
          ASSERT_TRUE(propio.isValid()) << archivo.toStdString();
          // As the page draws it: at the size its format gives, or its own.
          const qreal w = formato.width() > 0 ? formato.width() : propio.width();
          const qreal h = formato.height() > 0 ? formato.height() : propio.height();
          QTextCursor c(d);
          c.setPosition(f.position());
          const int izquierda = navegador->cursorRect(c).left();
          EXPECT_LE(izquierda + w, navegador->viewport()->width()) << archivo.toStdString();
          EXPECT_NEAR(w / h, qreal(propio.width()) / propio.height(), 0.01) << archivo.toStdString();
          EXPECT_LE(w, propio.width());
          if (w < propio.width()) ++reducidas;
        }
      EXPECT_EQ(figuras, int(Leer(pagina).count(QStringLiteral("<img "))));
    }
  }
  EXPECT_GE(conFiguras, 2);
  EXPECT_GT(reducidas, 0);  // at 480 pixels the pictures of the windows are shown smaller
}

// At the least width of the help each picture shown smaller is painted as a smooth reduction
// of the file's picture (not the file's picture squeezed as it is painted, which drops whole
// columns of its letters: the inventory's "50 45 5" a blur); a click on it shows it at its own
// size, the page scrolling sideways, and another click smaller again.
TEST_F(ManualAyuda, LasFigurasReducidasSeLeen) {
  VentanaAyuda a;
  a.show();
  a.resize(480, 600);
  QTextBrowser* navegador = a.Navegador();
  ASSERT_TRUE(a.MostrarPagina(CarpetaAyuda() + kPaginaTutor));
  QApplication::processEvents();
  QTextDocument* d = navegador->document();
  struct Figura {
    int posicion;
    QSize dibujo;
    QImage propia;
  };
  // The pictures of the page as laid out now: their place in the text, their size, the file's.
  auto Figuras = [&] {
    std::vector<Figura> r;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
      for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
        if (const QTextFragment f = it.fragment(); f.charFormat().isImageFormat()) {
          const QTextImageFormat formato = f.charFormat().toImageFormat();
          r.push_back({f.position(), QSize(int(formato.width()), int(formato.height())),
                       QImage(navegador->source().resolved(QUrl(formato.name())).toLocalFile())});
        }
    return r;
  };
  // What the page paints at a picture's place: from its left edge, its foot on the line's base.
  auto Pintada = [&](const Figura& f) {
    const QTextBlock b = d->findBlock(f.posicion);
    d->documentLayout()->blockBoundingRect(b);  // laid out, wherever it is in the page
    const QTextLine linea = b.layout()->lineForTextPosition(f.posicion - b.position());
    const QPointF origen = b.layout()->position() + QPointF(linea.cursorToX(f.posicion - b.position()),
                                                            linea.y() + linea.ascent() - f.dibujo.height());
    QImage r(f.dibujo, QImage::Format_RGB32);
    r.fill(Qt::white);
    if (!linea.isValid()) return r;
    QPainter p(&r);
    p.translate(-origen);
    d->drawContents(&p, QRectF(origen, f.dibujo));
    return r;
  };
  int reducidas = 0;
  for (const Figura& f : Figuras()) {
    ASSERT_FALSE(f.propia.isNull());
    if (f.dibujo.width() >= f.propia.width()) continue;
    ++reducidas;
    // Each pixel against the file's picture reduced by averaging the pixels it covers.
    const QImage pintada = Pintada(f);
    const QImage suave = f.propia.convertToFormat(QImage::Format_RGB32)
                             .scaled(f.dibujo, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double suma = 0;
    for (int y = 0; y < suave.height(); ++y)
      for (int x = 0; x < suave.width(); ++x) {
        const QRgb p = pintada.pixel(x, y), q = suave.pixel(x, y);
        suma += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
      }
    EXPECT_LT(suma / (3.0 * suave.width() * suave.height()), 0.25) << f.posicion;
  }
  ASSERT_GT(reducidas, 0);
  // Clicks on the first picture shown smaller.
  const std::vector<Figura> antes = Figuras();
  const auto primera = std::find_if(antes.begin(), antes.end(),
                                    [](const Figura& f) { return f.dibujo.width() < f.propia.width(); });
  QTextCursor c(d);
  c.setPosition(primera->posicion);
  navegador->setTextCursor(c);
  navegador->ensureCursorVisible();
  QApplication::processEvents();
  const int lateral = navegador->horizontalScrollBar()->maximum();
  auto Clic = [&] {
    QTextCursor en(d);
    en.setPosition(primera->posicion);
    const QRect linea = navegador->cursorRect(en);
    QTest::mouseClick(navegador->viewport(), Qt::LeftButton, {}, QPoint(linea.left() + 20, linea.bottom() - 10));
    QApplication::processEvents();
    for (const Figura& f : Figuras())
      if (f.posicion == primera->posicion) return f.dibujo.width();
    return 0;
  };
  EXPECT_EQ(Clic(), primera->propia.width());
  EXPECT_GT(navegador->horizontalScrollBar()->maximum(), lateral);
  EXPECT_EQ(Clic(), primera->dibujo.width());
  EXPECT_EQ(navegador->horizontalScrollBar()->maximum(), lateral);
}

// The keys a page gives a menu entry or a button: right after its name ("<menu> (<tecla>)",
// "<menu>, con <tecla>") or in the next cell of its table row when that cell holds a key or
// nothing (an empty cell: no key).
struct TeclaNombrada {
  QString clase, nombre, tecla;
};

std::vector<TeclaNombrada> TeclasNombradas(const QString& html) {
  static const QRegularExpression junto(QStringLiteral(
      "<span class=\"(menu|boton)\">([^<]+)</span>(?:</a>)?\\s*(?:\\(|,\\s*(?:con\\s+)?)<span class=\"tecla\">([^<]+)</span>"));
  static const QRegularExpression fila(QStringLiteral(
      "<span class=\"(menu|boton)\">([^<]+)</span>(?:</a>)?\\)?</td>\\s*<td>((?:(?:Ctrl|May|Alt)\\+)*"
      "(?:F\\d\\d?|[A-Z0-9]|AvPág|RePág|Tab|Enter|Esc|Supr|Insertar|Inicio|Fin)|)</td>"));
  std::vector<TeclaNombrada> r;
  for (const QRegularExpression* re : {&junto, &fila})
    for (auto it = re->globalMatch(html); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      QString nombre = m.captured(2);
      nombre.replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
      r.push_back({m.captured(1), nombre.simplified(), m.captured(3).trimmed()});
    }
  return r;
}

// A key as the program's captions write it, the shift key named either way ("Ctrl+May+A" in a
// menu of the program, "Ctrl+Shift+A" in a tooltip).
QString MismaTecla(QString tecla) { return tecla.replace(QStringLiteral("Shift+"), QStringLiteral("May+")); }

TEST_F(ManualAyuda, LasTeclasNombradasSonLasDelPrograma) {
  ConectarPartesPrograma();
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  std::map<QString, std::map<QString, QString>> propias;
  for (const VentanaDescrita& d : VentanasDeDatos()) propias[d.nombre].insert(d.teclas.begin(), d.teclas.end());
  VentanaDescrita principal{};
  for (int i = 1; i <= 10; ++i) Agregar(&principal, BarraHerramientas::TextoBoton(i));
  int vistas = 0;
  for (const QString& pagina : Paginas()) {
    SCOPED_TRACE(pagina.toStdString());
    const QString html = Leer(pagina);
    const QString ventana = VentanaDePagina(html);
    for (const auto& [clase, nombre, tecla] : TeclasNombradas(html)) {
      ++vistas;
      if (clase == QLatin1String("menu")) {
        QAction* a = EntradaDeRuta(v->menuBar(), nombre);
        ASSERT_NE(a, nullptr) << nombre.toStdString();
        EXPECT_EQ(MismaTecla(a->shortcut().toString(QKeySequence::PortableText)).toStdString(), tecla.toStdString())
            << nombre.toStdString();
        continue;
      }
      const std::map<QString, QString>& botones =
          propias[ventana].count(nombre) ? propias[ventana] : principal.teclas;
      const auto b = botones.find(nombre);
      ASSERT_NE(b, botones.end()) << ventana.toStdString() << ": " << nombre.toStdString();
      EXPECT_EQ(MismaTecla(b->second).toStdString(), tecla.toStdString())
          << ventana.toStdString() << ": " << nombre.toStdString();
    }
  }
  EXPECT_GT(vistas, 20);
}

// The help names the shift key as the program's menus do ("Duplicar [Ctrl+May+D]"), never by
// its English name.
TEST_F(ManualAyuda, LaTeclaMayusculasSeLlamaComoEnElPrograma) {
  int conMay = 0;
  for (const QString& pagina : Paginas()) {
    const QString html = Leer(pagina);
    const QStringList lineas = html.split(u'\n');
    for (int i = 0; i < lineas.size(); ++i)
      EXPECT_FALSE(lineas[i].contains(QStringLiteral("Shift"), Qt::CaseInsensitive))
          << QFileInfo(pagina).fileName().toStdString() << ":" << i + 1 << ": " << lineas[i].toStdString();
    conMay += int(html.count(QStringLiteral("Ctrl+May+")));
  }
  EXPECT_GE(conMay, 10);
}

// F1 in each window opens the help window on that window's page.
TEST_F(ManualAyuda, F1AbreLaVentanaDeAyudaEnSuPagina) {
  ConectarPartesPrograma();
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  InstalarServiciosMaestros();
  struct Caso {
    const char* nombre;
    std::function<void()> accion;
    int contexto;
    QString ventana;
    QString titulo = {};  // the heading of the section F1 lands on names the window so
  };
  VentanaFirmas* firmas = new VentanaFirmas(v);
  VentanaSombreados* sombreados = new VentanaSombreados(v);
  IniciarQuikStart();
  QuickStart* asistente = new QuickStart(v);
  // The first window of a protected program, before the main window shows.
  VentanaClaveAcceso* clave = new VentanaClaveAcceso([](const QString&) { return false; });
  // The date dialog of the reports that count up to a day, under their caption.
  fechaDlg* corte = new fechaDlg(QStringLiteral("20260331"), QStringLiteral("Fecha de Corte"), v);
  const std::vector<Caso> casos = {
      {"F1 de la ventana principal", [v] { v->Entrada(QStringLiteral("atajoAyuda"))->trigger(); }, 1, QStringLiteral("Velmaraf")},
      {"Ayuda > Contenido", [v] { v->EjecutarEntrada(QStringLiteral("mnuAyudaContenido")); }, 0, {}},
      {"Botón de ayuda de la barra", [v] { v->Barra()->PulsarBoton(9); }, 0, {}},
      {"F1 de Insumos", [] { ServiciosVentanasEditor().MostrarAyuda(7, QStringLiteral("Insumos")); }, 7, QStringLiteral("Insumos")},
      {"F1 de una lista", [] { ServiciosVentanas().MostrarAyuda(TemaAyudaVentana); }, TemaAyudaVentana, QStringLiteral("Ventana")},
      {"F1 de Firmas", [firmas] { QTest::keyClick(firmas, Qt::Key_F1); }, VentanaFirmas::ContextoAyuda, QStringLiteral("Firmas")},
      {"F1 de Colores de sombreado",
       [sombreados] {
         sombreados->show();  // the help comes over the dialog the user is in
         QTest::keyClick(sombreados, Qt::Key_F1);
       },
       41, sombreados->objectName()},
      {"F1 del Asistente de Inicio",
       [asistente] {
         asistente->show();
         QTest::keyClick(asistente, Qt::Key_F1);
       },
       0, asistente->objectName()},
      {"F1 de Fecha de Corte",
       [corte] {
         corte->show();
         QTest::keyClick(corte, Qt::Key_F1);
       },
       8, corte->objectName(), QStringLiteral("Fecha de Corte")},
      {"F1 de la Clave de acceso",
       [clave] {
         clave->show();
         QTest::keyClick(clave->Campo(), Qt::Key_F1);
       },
       kContextoClaveAcceso, QStringLiteral("frmClave"), QStringLiteral("La clave al iniciar")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    CerrarVentanaAyuda();
    GuionUsuario::Limpiar();
    c.accion();
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    VentanaAyuda* a = VentanaAyudaAbierta();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isVisible());
    const PaginaAyuda p = BuscarPaginaAyuda(c.contexto, c.ventana);
    EXPECT_EQ(a->PaginaActual(), p.ruta);
    EXPECT_EQ(a->SeccionActual(), p.seccion);
    if (!c.titulo.isEmpty()) {
      const QRegularExpression encabezado(QStringLiteral("<h[1-3] id=\"") + p.seccion + QStringLiteral("\">([^<]*)</h"));
      EXPECT_TRUE(encabezado.match(Leer(p.ruta)).captured(1).contains(c.titulo)) << p.ruta.toStdString();
    }
    QApplication::processEvents();
    prueba::CapturarPantalla(QStringLiteral("ayuda_%1").arg(c.contexto));
  }
  clave->hide();
  corte->hide();
  // The tutor and the guide open in the same window.
  EXPECT_TRUE(v->EjecutarEntrada(QStringLiteral("mnuTutor")));
  EXPECT_EQ(VentanaAyudaAbierta()->PaginaActual(), CarpetaAyuda() + kPaginaTutor);
  EXPECT_TRUE(v->EjecutarEntrada(QStringLiteral("mnuGuia")));
  EXPECT_EQ(VentanaAyudaAbierta()->PaginaActual(), CarpetaPrograma() + kRelativoGuia);
  delete firmas;
  delete sombreados;
  delete asistente;
  delete clave;
  delete corte;
  ReiniciarServiciosMaestros();
  ReiniciarServiciosVentanasEditor();
  DesconectarPartesPrograma();
}

// F1 in the box a menu entry opens with (its question, or what it shows before anything
// else) opens that entry's section, as F1 in a window of its own would; a box of no such
// entry opens the page of the window it speaks for.
TEST_F(ManualAyuda, F1EnLaCajaConQueEmpiezaUnaEntrada) {
  ConectarPartesPrograma();
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  Presentacion().PresentacionTerminada = -1;  // no splash and no assistant at activation
  v->show();
  InstalarServiciosVentanas();
  GuionUsuario::Desactivar();
  // Each box that comes: F1 in it, what the help shows then, and the box left unanswered.
  struct F1EnCajas : QObject {
    QStringList vistas;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (auto* caja = qobject_cast<QMessageBox*>(o); caja && e->type() == QEvent::Show)
        QMetaObject::invokeMethod(this, [this, c = QPointer<QMessageBox>(caja)] {
          if (!c) return;
          QTest::keyClick(c, Qt::Key_F1);
          const VentanaAyuda* a = VentanaAyudaAbierta();
          vistas << (a ? QFileInfo(a->PaginaActual()).fileName() + u'#' + a->SeccionActual() : QString());
          // Closed again: the next entry starts from the main window alone.
          CerrarVentanaAyuda();
          c->reject();
        }, Qt::QueuedConnection);
      else if (auto* d = qobject_cast<QDialog*>(o); d && !caja && e->type() == QEvent::Show && d->isModal())
        QMetaObject::invokeMethod(this, [this, d = QPointer<QDialog>(d)] {
          if (!d) return;
          vistas << QStringLiteral("diálogo ") + d->windowTitle();
          d->reject();
        }, Qt::QueuedConnection);
      return QObject::eventFilter(o, e);
    }
  } cajas;
  qApp->installEventFilter(&cajas);
  // Every entry the help's table gives a section, each from the main window, where its menu is.
  QStringList entradas;
  QFile tabla(CarpetaAyuda() + QStringLiteral("contextos.txt"));
  ASSERT_TRUE(tabla.open(QIODevice::ReadOnly));
  for (const QString& linea : QString::fromUtf8(tabla.readAll()).split(u'\n'))
    if (const QStringList c = linea.trimmed().split(u'|'); c.size() == 3 && c[1].startsWith(QStringLiteral("mnu")))
      entradas << c[1];
  ASSERT_GE(entradas.size(), 4);
  for (const QString& entrada : entradas) {
    SCOPED_TRACE(entrada.toStdString());
    cajas.vistas.clear();
    QApplication::setActiveWindow(v);
    QApplication::processEvents();
    v->EjecutarEntrada(entrada);
    QApplication::processEvents();
    ASSERT_FALSE(cajas.vistas.isEmpty()) << "no box";
    const PaginaAyuda p = BuscarPaginaAyuda(0, entrada);
    EXPECT_EQ(cajas.vistas.front().toStdString(), (QFileInfo(p.ruta).fileName() + u'#' + p.seccion).toStdString());
    EXPECT_FALSE(p.seccion.isEmpty());
  }
  // Outside an entry: the main window's page.
  cajas.vistas.clear();
  QApplication::setActiveWindow(v);
  QApplication::processEvents();
  MsgBox(QStringLiteral("Un aviso"), Msg::Informacion);
  ASSERT_EQ(cajas.vistas.size(), 1);
  EXPECT_EQ(cajas.vistas.front(), QFileInfo(BuscarPaginaAyuda(1, QStringLiteral("Velmaraf")).ruta).fileName() + u'#' +
                                      BuscarPaginaAyuda(1, QStringLiteral("Velmaraf")).seccion);
  qApp->removeEventFilter(&cajas);
  GuionUsuario::Activar();
  CerrarVentanaAyuda();
  DesconectarPartesPrograma();
}

// On a 1024x768 screen the help fits beside a small dialog ("Fecha de Corte", "Período de
// proceso") at the least width its controls take, the dialog whole in sight.
TEST_F(ManualAyuda, LaAyudaCabeJuntoAUnDialogoPequeno) {
  VentanaAyuda a;
  const QSize minimo = a.minimumSizeHint();
  const QMargins marco(1, 24, 1, 5);
  const QRect util(0, 0, 1024, 768);
  for (const QSize dialogo : {QSize(260, 170), QSize(340, 220)}) {
    SCOPED_TRACE(dialogo.width());
    const QRect centrado(QPoint((1024 - dialogo.width()) / 2, (768 - dialogo.height()) / 2), dialogo);
    QPoint movido;
    const QRect r = VentanaJuntoA(util, QSize(860, 700), marco, centrado, minimo.expandedTo(QSize(480, 360)), &movido);
    EXPECT_FALSE(QRect(r.topLeft(), r.size().grownBy(marco)).intersects(QRect(movido, dialogo)));
    EXPECT_GE(r.width(), minimo.width());
  }
}

TEST_F(ManualAyuda, VentanaDeAyudaNavegaBuscaYEntregaLaPaginaAlNavegador) {
  VentanaAyuda a;
  ASSERT_TRUE(a.MostrarPagina(CarpetaAyuda() + kPaginaContenido));
  EXPECT_FALSE(a.BotonAtras()->isEnabled());
  ASSERT_TRUE(a.MostrarPagina(CarpetaAyuda() + kPaginaTutor));
  EXPECT_TRUE(a.BotonAtras()->isEnabled());
  a.BotonAtras()->click();
  EXPECT_EQ(a.PaginaActual(), CarpetaAyuda() + kPaginaContenido);
  EXPECT_TRUE(a.BotonAdelante()->isEnabled());
  a.BotonAdelante()->click();
  EXPECT_EQ(a.PaginaActual(), CarpetaAyuda() + kPaginaTutor);
  a.Contenido();
  EXPECT_EQ(a.PaginaActual(), CarpetaAyuda() + kPaginaContenido);
  // Find in the page: a word the contents has, found twice around; one it has not.
  EXPECT_TRUE(a.BuscarEnPagina(QStringLiteral("Insumos")));
  EXPECT_TRUE(a.BuscarEnPagina(QStringLiteral("Insumos")));
  EXPECT_FALSE(a.BuscarEnPagina(QStringLiteral("zzqxj")));
  // "Abrir en el navegador" hands the same page file to the desktop.
  ASSERT_TRUE(a.AbrirEnNavegador());
  ASSERT_EQ(PeticionesEscritorio().size(), 1);
  EXPECT_EQ(PeticionesEscritorio()[0], QUrl::fromLocalFile(CarpetaAyuda() + kPaginaContenido).toString());
  // A page outside the help folders never goes out.
  const QString ajena = Datos() + QStringLiteral("ajena.html");
  QDir().mkpath(Datos());
  ASSERT_TRUE(prueba::EscribirBytes(ajena, "<html><head><title>x</title></head></html>"));
  ASSERT_TRUE(a.MostrarPagina(ajena));
  EXPECT_FALSE(a.AbrirEnNavegador());
  EXPECT_EQ(PeticionesEscritorio().size(), 1);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

// An older page left in the program folder is replaced by the program's; a missing contents
// page says the help is not installed, without naming a file.
TEST_F(ManualAyuda, SembrarRenuevaLasPaginasYSinEllasLoDice) {
  const QString contenido = CarpetaAyuda() + kPaginaContenido;
  const std::string propio = prueba::LeerBytes(contenido);
  ASSERT_TRUE(prueba::EscribirBytes(contenido, "<html>vieja</html>"));
  ASSERT_TRUE(SembrarAyuda());
  EXPECT_EQ(prueba::LeerBytes(contenido), propio);
  // No viewer installed: the page goes to the desktop.
  EXPECT_TRUE(MostrarAyuda(0));
  ASSERT_EQ(PeticionesEscritorio().size(), 1);
  EXPECT_EQ(PeticionesEscritorio()[0], QUrl::fromLocalFile(contenido).toString());
  // A help folder that cannot be filled: nothing to show.
  QDir(CarpetaAyuda()).removeRecursively();
  ASSERT_TRUE(prueba::EscribirBytes(CarpetaPrograma() + QStringLiteral("ayuda"), "x"));  // a file where the folder goes
  EXPECT_FALSE(MostrarAyuda(3));
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, kAyudaNoInstalada);
  GuionUsuario::Limpiar();
}

}  // namespace
}  // namespace velmara
