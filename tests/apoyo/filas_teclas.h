// A window's key table as data, and the run that walks it: one row per key (or toolbar
// entry) as the window's table lists it, and for each view (table, "1 x 1", creation)
// where the cursor starts, where it lands and what the command did to the cells on
// screen, to the files and to the user. A view the row does not name is a row that does
// nothing there, and is checked as such. Every case runs on a real window, headless,
// opened afresh on the store, the key typed into its edit box (or the entry clicked).
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "editor/caja_edicion.h"
#include "editor/lienzo_editor.h"
#include "editor/ventana_editor.h"
#include "kernel/indices_almacen.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "tests/documents/fotos.h"

namespace velmara::prueba {

// What a row does in one view.
enum class Efecto {
  Nada,      // nothing: the view, record, cursor, what the cells show and the files stay
  Mueve,     // the cursor (and the record) land where the row says; cells and files stay
  Celdas,    // what the cells on screen show changes, not the files
  Archivos,  // the files change
  Dialogo,   // the row's dialog opens and is cancelled: nothing else changes
  Aviso,     // the row's notice is shown; nothing else changes
  Accion,    // the window hands the row's word to a service the test records
  Vista,     // the window takes the view the row names
};

struct EnVista {
  bool ofrecida = false;      // the row names this view
  int desde = 0;              // the column the cursor starts on (0: where the view opens)
  Efecto efecto = Efecto::Nada;
  int columna = 0;            // where the cursor lands (0: where it started)
  int registro = 0;           // the record it lands on (0: the one it started on)
  const char* texto = "";     // the dialog's caption, the notice, the word
  int vista = -1;             // the view the window takes (-1: it stays)
  const char* pregunta = nullptr;  // a question the command asks, and its answer
  int respuesta = RespNo;
  int desdeRegistro = 0;      // the record (the table's row) it starts on (0: the bench's)
  bool comprobada = true;     // false: another table's row covers the key in this view
};

// Row builders, one per effect (desde: the start column).
inline EnVista Nada(int desde = 0) { return {true, desde, Efecto::Nada}; }
inline EnVista Mueve(int desde, int columna, int registro = 0) { return {true, desde, Efecto::Mueve, columna, registro}; }
inline EnVista Celdas(int desde, int columna = 0, int registro = 0) {
  return {true, desde, Efecto::Celdas, columna, registro};
}
inline EnVista Archivos(int desde, int columna = 0, int registro = 0) {
  return {true, desde, Efecto::Archivos, columna, registro};
}
inline EnVista Dialogo(const char* titulo, int desde = 0) { return {true, desde, Efecto::Dialogo, 0, 0, titulo}; }
inline EnVista Aviso(const char* texto, int desde = 0) { return {true, desde, Efecto::Aviso, 0, 0, texto}; }
inline EnVista Accion(const char* palabra, int desde = 0) { return {true, desde, Efecto::Accion, 0, 0, palabra}; }
inline EnVista AVista(int vista, int desde = 0) { return {true, desde, Efecto::Vista, 0, 0, "", vista}; }
// The question the command asks first, answered (No: nothing else happens).
inline EnVista Pregunta(const char* pregunta, int desde = 0, int respuesta = RespNo) {
  EnVista v = Nada(desde);
  v.pregunta = pregunta;
  v.respuesta = respuesta;
  return v;
}
inline EnVista Preguntando(const char* pregunta, int respuesta, EnVista v) {
  v.pregunta = pregunta;
  v.respuesta = respuesta;
  return v;
}
// The row does not have the view: the key does nothing there.
inline EnVista NoEsta(int desde = 0) { return {false, desde, Efecto::Nada}; }
// Another of the window's tables gives the key its meaning in this view: not checked here.
inline EnVista Otra() {
  EnVista v;
  v.comprobada = false;
  return v;
}
// Starting on another record (the table's row).
inline EnVista EnRegistro(int registro, EnVista v) {
  v.desdeRegistro = registro;
  return v;
}

// The cells on screen: [row][column], the mark last.
using CeldasPagina = std::vector<std::vector<std::string>>;

struct FilaTeclas {
  const char* fila;  // the row as the table names it ("Ctrl+Enter")
  Qt::Key tecla = Qt::Key_unknown;
  Qt::KeyboardModifiers mods = Qt::NoModifier;
  int boton = 0;     // a toolbar entry (1..20) instead of a key
  std::array<EnVista, 3> vistas;  // table, "1 x 1", creation
  // The dialog the row opens, answered (empty: cancelled).
  std::function<void(QDialog&)> responder = {};
  // What else the row's command did, checked after the common checks (the window, what
  // the cells showed before the key, the captions of the dialogs it opened).
  std::function<void(VentanaEditor&, const CeldasPagina& antes, const QStringList& dialogos)> comprobar = {};
  // Run once the cursor stands on its column, before the key (something typed).
  std::function<void(VentanaEditor&)> preparar = {};
};

inline const char* NombreVista(int v) { return v == 0 ? "tabla" : v == 1 ? "1 x 1" : "creación"; }

// The window and the store a table runs on.
struct BancoTeclas {
  // The window of the view, on the record given, open and drawn; null when none opened.
  std::function<VentanaEditor*(int vista, int registro)> abrir;
  QString datos;                 // the store's folder
  int registro = 2;              // the record the cursor starts on (the table's row too)
  std::vector<QString>* acciones = nullptr;  // the words the test's services recorded
  // Ignored by the byte comparisons (a log the save appends to, the window's lock).
  std::vector<QString> sinComparar;
};

// What the cells on screen show (a number as its format writes it), and the marks.
inline CeldasPagina TextosPagina(ModeloEditor& e) {
  CeldasPagina t = e.CeldasEditor;
  for (size_t r = 0; r < t.size(); ++r)
    for (int c = 1; c <= e.NumColumnas() && size_t(c) < t[r].size(); ++c) t[r][size_t(c - 1)] = e.TextoCelda(int(r) + 1, c);
  return t;
}
namespace detalle {
inline Foto FotoBanco(const BancoTeclas& b) {
  Foto f = TomarFoto(b.datos);
  for (const QString& n : b.sinComparar) f.erase(n);
  return f;
}
}  // namespace detalle

// Walks the rows in every view; a view the window cannot show (the table and "1 x 1" of an
// empty file) is skipped.
inline void RecorrerTabla(const BancoTeclas& b, const std::vector<FilaTeclas>& filas) {
  const Foto original = TomarFoto(b.datos), comparado = detalle::FotoBanco(b);
  for (const FilaTeclas& f : filas) {
    for (int vista = 0; vista < 3; ++vista) {
      const EnVista& x = f.vistas[size_t(vista)];
      if (!x.comprobada) continue;
      SCOPED_TRACE(testing::Message() << f.fila << " en " << NombreVista(vista) << " desde " << x.desde);
      VentanaEditor* w = b.abrir(vista, x.desdeRegistro > 0 ? x.desdeRegistro : b.registro);
      ASSERT_NE(w, nullptr);
      ModeloEditor& e = w->Logica().Editor();
      ASSERT_EQ(e.ModoEditor, vista);
      if (x.desde > 0) {
        e.ColumnaActual = x.desde;
        e.UbicarCajaEdicion();
        w->Actualizar();
        ASSERT_EQ(e.ColumnaActual, x.desde) << "the cursor cannot stand there";
      }
      if (f.preparar) {
        f.preparar(*w);
        w->Actualizar();
      }
      const int columna0 = e.ColumnaActual;
      const int32_t registro0 = e.RegistroEnCursor();
      const CeldasPagina textos0 = TextosPagina(e);
      const Foto foto0 = detalle::FotoBanco(b);
      const size_t mostrados0 = GuionUsuario::Mostrados().size();
      const size_t acciones0 = b.acciones ? b.acciones->size() : 0;
      QStringList dialogos;
      FijarGuionDialogos([&](QDialog& d) {
        dialogos << d.windowTitle();
        if (f.responder && x.ofrecida) f.responder(d);
        else d.reject();
      });
      if (x.ofrecida && x.pregunta) GuionUsuario::Responder(x.respuesta, QString::fromUtf8(x.pregunta));

      if (f.boton > 0) {
        // A button the view does not offer cannot be pressed.
        w->AccionHerramienta(f.boton - 1)->trigger();
      } else {
        QTest::keyClick(w->Vista()->CajaEnUso(), f.tecla, f.mods);
      }
      QApplication::processEvents();
      FijarGuionDialogos(nullptr);

      const Efecto ef = x.ofrecida ? x.efecto : Efecto::Nada;
      const bool mueve = x.ofrecida && ef != Efecto::Nada;
      EXPECT_EQ(e.ModoEditor, ef == Efecto::Vista ? x.vista : vista);
      const int32_t registro = mueve && x.registro > 0 ? x.registro : registro0;
      if (ef != Efecto::Vista) {
        EXPECT_EQ(e.RegistroEnCursor(), registro);
        EXPECT_EQ(e.ColumnaActual, mueve && x.columna > 0 ? x.columna : columna0);
      }
      // The page shows another record after a card's move: not compared.
      const bool mismaPagina = vista == Vista::Tabla || registro == registro0;
      const CeldasPagina textos1 = TextosPagina(e);
      if (ef == Efecto::Celdas) {
        EXPECT_NE(textos1, textos0) << "what the cells show did not change";
      } else if (ef != Efecto::Archivos && ef != Efecto::Vista && mismaPagina) {
        EXPECT_EQ(textos1, textos0) << "what the cells show changed";
      }
      const Foto foto1 = detalle::FotoBanco(b);
      if (ef == Efecto::Archivos) {
        EXPECT_NE(Diferencias(foto1, foto0), "") << "the files did not change";
      } else {
        EXPECT_EQ(Diferencias(foto1, foto0), "");
      }
      const auto& mostrados = GuionUsuario::Mostrados();
      for (size_t i = mostrados0; i < mostrados.size(); ++i) {
        const QString& t = mostrados[i].texto;
        const bool esperado = (x.ofrecida && x.pregunta && t.contains(QString::fromUtf8(x.pregunta))) ||
                              (ef == Efecto::Aviso && t.contains(QString::fromUtf8(x.texto)));
        EXPECT_TRUE(esperado) << "shown: " << t.toStdString();
      }
      if (ef == Efecto::Aviso || (x.ofrecida && x.pregunta)) {
        const QString buscado = QString::fromUtf8(ef == Efecto::Aviso ? x.texto : x.pregunta);
        bool visto = false;
        for (size_t i = mostrados0; i < mostrados.size(); ++i) visto = visto || mostrados[i].texto.contains(buscado);
        EXPECT_TRUE(visto) << "not shown: " << buscado.toStdString();
      }
      if (ef == Efecto::Dialogo) {
        EXPECT_EQ(dialogos.value(0).toStdString(), std::string(x.texto));
      } else if (!f.responder || !x.ofrecida) {
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u',').toStdString();
      }
      if (b.acciones) {
        const std::vector<QString> nuevas(b.acciones->begin() + std::ptrdiff_t(acciones0), b.acciones->end());
        if (ef == Efecto::Accion) {
          EXPECT_EQ(nuevas.size(), 1u);
          EXPECT_EQ(nuevas.empty() ? std::string() : nuevas.front().toStdString(), std::string(x.texto));
        } else {
          EXPECT_TRUE(nuevas.empty()) << nuevas.front().toStdString();
        }
      }
      if (x.ofrecida && ef != Efecto::Nada && f.comprobar) f.comprobar(*w, textos0, dialogos);
      GuionUsuario::ComprobarRespuestasUsadas();

      // The window closed without its question (what was typed dropped), the store as it was.
      if (e.ModoEditor == vista) e.RefrescarEditor(1);
      w->Actualizar();
      e.CambiosPendientes = false;
      QPointer<VentanaEditor> cerrada(w);
      w->close();
      QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      delete cerrada.data();
      if (Diferencias(detalle::FotoBanco(b), comparado) != "") {
        ReponerFoto(b.datos, original);
        CargarIndicesAlmacen(false);
      }
      GuionUsuario::Limpiar();
    }
  }
}

}  // namespace velmara::prueba
