// The figures of the pick lists and choosers. Every list the program opens is found as a user
// finds it: each entry of the main window's menus, each command of the windows they open,
// and in the data windows Ctrl+Tab on every column of every view. Each column of those lists
// that shows a figure (an amount, a quantity, a value computed from two columns) shows the
// largest figure its fields give whole, inside its column, at every size the program offers
// for these windows: in the rows' own letter as the list lays its columns out, and in a
// smaller one where the user left the column narrower. F2 on a row tells each computed
// column as the row shows it.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetricsF>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/modelo_ventana.h"
#include "editor/ventana2.h"
#include "editor/ventana_lista.h"
#include "kernel/configuracion.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "platform/cp1252.h"
#include "platform/documentos_escritorio.h"
#include "platform/mensajes.h"
#include "tests/apoyo/textos_dibujados.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/shell/recorrido_ventanas.h"

namespace velmara::prueba {
namespace {

// A list as its window was asked for, where the walk found it, and whether it has the detail.
struct ListaHallada {
  QString camino;
  ParametrosVentana p;
  bool conDetalle = false;
};

// A list is told apart by its title and its columns (field, format, caption).
QString ClaveLista(const ParametrosVentana& p) {
  QString clave = p.TituloVentana;
  for (size_t c = 0; c < size_t(p.NumColumnasVentana); ++c)
    clave += QStringLiteral("|%1/%2 %3 %4")
                 .arg(p.InicioColumnaVentana[c])
                 .arg(p.LargoColumnaVentana[c])
                 .arg(p.FormatosVentana[c].trimmed(), p.TitulosVentana.empty() ? QString() : p.TitulosVentana[0][c]);
  return clave;
}

// The records that give each figure column of the list its largest figures: the first with
// nines filling every figure field, the second with the negative largest (a minus and nines)
// in every one and, for a computed column, its first operand so and its second nines, the
// widest difference the two fields give.
std::vector<std::string> RegistrosMayores(const ModeloVentana& m) {
  const ParametrosVentana& p = m.P();
  std::string positivo = RegistroEnBlanco(p.LargoRegistroVentana), negativo = positivo;
  auto Campo = [&](int c) { return CampoRegistro{p.InicioColumnaVentana[size_t(c - 1)], p.LargoColumnaVentana[size_t(c - 1)]}; };
  auto Nueves = [](int n, bool menos) { return menos ? '-' + std::string(size_t(std::max(0, n - 1)), '9') : std::string(size_t(n), '9'); };
  for (int c = 1; c <= p.NumColumnasVentana; ++c) {
    if (!m.ColumnaCifraVentana(c) || m.ColumnaCalculadaVentana(c)) continue;
    FijarCampo(positivo, Campo(c), Nueves(Campo(c).largo, false));
    FijarCampo(negativo, Campo(c), Nueves(Campo(c).largo, true));
  }
  for (int c = 1; c <= p.NumColumnasVentana; ++c) {
    if (!m.ColumnaCalculadaVentana(c)) continue;
    const ColumnaCalculada cc = LeerColumnaCalculada(ACp1252(p.FormatosVentana[size_t(c - 1)]));
    if (!cc.valida || cc.a < 1 || cc.b < 1 || cc.a > p.NumColumnasVentana || cc.b > p.NumColumnasVentana) continue;
    FijarCampo(negativo, Campo(cc.a), Nueves(Campo(cc.a).largo, true));
    FijarCampo(negativo, Campo(cc.b), Nueves(Campo(cc.b).largo, cc.operacion == "+"));
  }
  return {positivo, negativo};
}

class CifrasListas : public ProgramaARecorrer, public ::testing::WithParamInterface<const char*> {
 protected:
  // Every pick list the walk through the windows under the menu opens, by its key.
  std::map<QString, ListaHallada> ListasDelMenu(const QString& menu) {
    std::map<QString, ListaHallada> listas;
    Velmaraf* v = ArrancarParaRecorrer();
    EXPECT_NE(v, nullptr);
    if (!v) return listas;
    // A contract and a payment of it, so that the contracts' history opens too.
    EXPECT_GT(AgregarRegistro(RutasAlmacen().RutaContratos, RegContrato::Largo,
                              NuevoContrato("000000001", "", {{"", "1", "100"}})), 0);
    EXPECT_GT(AgregarRegistro(RutasAlmacen().RutaPagosGenerales, RegPago::Largo,
                              NuevoPago("000000001", "20240110", "000000001", {{"", "1", "100"}}, {}, "", "")), 0);
    Recorrido recorrido;
    recorrido.ListasDeColumnas = true;
    recorrido.AlMirar = [&](QWidget* w, bool) {
      auto* lista = dynamic_cast<Ventana*>(w);
      if (!lista) return;
      const ParametrosVentana& p = lista->Modelo().P();
      listas.try_emplace(ClaveLista(p), ListaHallada{recorrido.camino.join(QStringLiteral(" ▸ ")), p,
                                                     dynamic_cast<Ventana2*>(w) != nullptr});
    };
    // The real boxes and choosers, closed by the walk as they come.
    GuionUsuario::Desactivar();
    RecorrerMenu(v, v->menuBar(), recorrido, menu);
    recorrido.CerrarRestantes(v);
    GuionUsuario::Activar();
    return listas;
  }
};

// Column c's figure on page row r, as the list's rows wrote it: the text written over that
// row inside the column's span; null when none was.
const TextoDibujado* CifraEscrita(const std::vector<TextoDibujado>& textos, const ModeloVentana& m, int r, int c) {
  const double arriba = m.YRenglon(r), abajo = arriba + m.AltoRenglonVentana();
  const double izquierda = m.XColumna(c), derecha = izquierda + m.AnchoColumna(c);
  for (const TextoDibujado& t : textos) {
    const double base = t.lugar.bottom();
    if (base > arriba && base <= abajo + 0.01 && t.lugar.center().x() > izquierda && t.lugar.center().x() < derecha) return &t;
  }
  return nullptr;
}

// The lists a menu's walk must reach, by title and column: those whose figures were cut.
struct ListaEsperada {
  const char* menu;
  const char* titulo;
  const char* columna;
};
const ListaEsperada kEsperadas[] = {
    {"Almacen", " Contratos ", " Valor Total"},
    {"Almacen", " Recursos Básicos ", " Precio "},
    {"Documentos", " Contratos ", " Total Nominal "},
    {"Informes ▸ Historiales", " Contratos ", " Valor Total"},
};

TEST_P(CifrasListas, CadaCifraDeCadaListaSeVeEntera) {
  const QString menu = QString::fromUtf8(GetParam());
  const std::map<QString, ListaHallada> listas = ListasDelMenu(menu);
  for (const ListaEsperada& e : kEsperadas) {
    if (menu != QString::fromUtf8(e.menu)) continue;
    const bool hallada = std::any_of(listas.begin(), listas.end(), [&](const auto& l) {
      const ParametrosVentana& p = l.second.p;
      return p.TituloVentana == QString::fromUtf8(e.titulo) && !p.TitulosVentana.empty() &&
             std::count(p.TitulosVentana[0].begin(), p.TitulosVentana[0].end(), QString::fromUtf8(e.columna)) > 0;
    });
    EXPECT_TRUE(hallada) << e.titulo << "|" << e.columna;
  }

  const QString ruta = Datos() + QStringLiteral("CIFRAS.DAT");
  int columnas = 0;
  for (const auto& [clave, lista] : listas) {
    std::printf("  %s: %s\n", qUtf8Printable(lista.camino), qUtf8Printable(clave));
    const ModeloVentana hallada(lista.p);
    bool conCifras = false;
    for (int c = 1; c <= lista.p.NumColumnasVentana; ++c) conCifras = conCifras || hallada.ColumnaCifraVentana(c);
    if (!conCifras) continue;
    for (int tamano = kFuenteEdicionMinima; tamano <= kFuenteEdicionMaxima; ++tamano) {
      // As the list lays its columns out (no widths left by the user), then with every figure
      // column left at half its width.
      for (const bool angostadas : {false, true}) {
        SCOPED_TRACE(lista.camino.toStdString() + " | " + clave.toStdString() + " | " + std::to_string(tamano) +
                     (angostadas ? " angostadas" : ""));
        ParametrosVentana p = lista.p;
        p.RutaVentana = ruta;
        p.TamanoFuenteVentana = tamano;
        p.PrimerRegistroVentana = p.RenglonActualVentana = 1;
        p.EtiquetaRetornoVentana = [](const QString&) {};
        const ModeloVentana modelo(p);
        const std::vector<std::string> registros = RegistrosMayores(modelo);
        std::string bytes;
        for (const std::string& r : registros) bytes += r;
        ASSERT_TRUE(EscribirBytes(ruta, bytes));
        QFile::remove(RutaInfoVentana(p.NumeroVentana));
        if (angostadas) {
          ParametrosVentana q = p;
          for (int c = 1; c <= p.NumColumnasVentana; ++c)
            if (modelo.ColumnaCifraVentana(c)) q.AnchosVentana[size_t(c - 1 + p.ColumnaNumeroVentana)] /= 2;
          ASSERT_TRUE(GrabarInfoVentana(q));
        }
        std::unique_ptr<Ventana> w = lista.conDetalle ? std::make_unique<Ventana2>(p) : std::make_unique<Ventana>(p);
        w->show();
        ModeloVentana& m = w->Modelo();
        ASSERT_GE(m.RenglonesPaginaVentana(), int(registros.size()));
        DispositivoGrabador d;
        {
          QPainter g(&d);
          w->Lienzo()->DibujarRenglonesVentana(g);
        }
        const QFont letra = w->Lienzo()->FuenteRenglones(false);
        for (int c = 1; c <= p.NumColumnasVentana; ++c) {
          if (!m.ColumnaCifraVentana(c)) continue;
          ++columnas;
          const double izquierda = m.XColumna(c), derecha = izquierda + m.AnchoColumna(c) - 1;
          for (size_t r = 0; r < registros.size(); ++r) {
            const QString cifra = DeCp1252(m.TextoColumnaVentana(registros[r], c, w->CalculaColumnas()));
            SCOPED_TRACE(cifra.toStdString());
            if (r == 0 && !m.ColumnaCalculadaVentana(c)) {
              EXPECT_EQ(cifra, QString(m.LargoCifraVentana(c), u'9'));
            }
            const TextoDibujado* t = CifraEscrita(d.Textos(), m, int(r) + 1, c);
            ASSERT_NE(t, nullptr) << "column " << c << " wrote nothing";
            EXPECT_EQ(t->texto, cifra) << "column " << c;
            EXPECT_GE(t->lugar.left(), izquierda - 0.01);
            EXPECT_LE(t->lugar.right(), derecha + 0.01);
            if (!t->recorte.isEmpty()) {
              EXPECT_GE(t->recorte.left(), izquierda - 0.01);
              EXPECT_LE(t->recorte.right(), derecha + 0.01);
            }
            // Laid out by the list, the figure keeps the rows' letter, neither smaller nor narrower.
            if (!angostadas) {
              EXPECT_NEAR(t->lugar.width(), QFontMetricsF(letra).horizontalAdvance(cifra), 0.5) << "column " << c;
            }
            // F2 on the row tells a computed column as the row shows it.
            if (m.ColumnaCalculadaVentana(c) && !angostadas && tamano == kFuenteEdicionMinima) {
              m.P().RenglonActualVentana = int(r) + 1;
              GuionUsuario::Limpiar();
              QTest::keyClick(w->Lienzo(), Qt::Key_F2);
              ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
              QString linea;
              for (const auto& fila : m.P().TitulosVentana) linea += fila[size_t(c - 1)] + QStringLiteral(": ");
              EXPECT_TRUE(GuionUsuario::Mostrados()[0].texto.split(u'\n').contains(linea + cifra))
                  << GuionUsuario::Mostrados()[0].texto.toStdString();
            }
          }
        }
        w->close();
      }
    }
  }
  std::printf("  %d figure columns\n", columnas);
}

INSTANTIATE_TEST_SUITE_P(Menus, CifrasListas,
                         ::testing::Values("Archivo", "Almacen", "Documentos", "Informes ▸ Generales",
                                           "Informes ▸ Historiales", "Informes ▸ Presupuesto", "Gráficos",
                                           "Herramientas"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           QString n = QString::fromUtf8(i.param);
                           n.replace(QStringLiteral("á"), QStringLiteral("a"));
                           n.replace(QStringLiteral(" ▸ "), QStringLiteral("_")).replace(u' ', u'_');
                           return n.toStdString();
                         });

}  // namespace
}  // namespace velmara::prueba
