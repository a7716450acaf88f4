// Two copies of the program of one user (the second started with "M") on one store,
// neither holding a window, each in a process of its own: what one saves in the store's
// header (its general data, a period of a report or a history, the rebuild mark, the
// budget link, the pending recalculation) is not undone by the other's next write of the
// header, and the other shows it when it next opens "Datos Generales". "Cambiar Nombre" in
// one takes every file of the store to the new name, and the other then writes nothing
// where the store was.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "budget/enlace_presupuesto.h"
#include "editor/dialogo_fecha.h"
#include "editor/dialogo_periodo.h"
#include "histories/ventana_historial.h"
#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "reporting/ventana_informe.h"
#include "shell/datos_generales.h"
#include "tests/kernel/procesos_hijos.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"
#include "tests/shell/almacenes_con_salida.h"
#include "tools/importar_zelto.h"

namespace velmara::prueba {
namespace {

const char kComentario[] = "COMENTARIO GRABADO POR LA OTRA COPIA";
const char kPropietario[] = "PROPIETARIO DE ESTA COPIA";
// In a line's expected bytes: the linked budget's base.
const char kPresupuesto[] = "<presupuesto>";

// What a command that writes the header needs: the main window, the budget to link, and
// what happens while the command waits for the user (the other copy saves then).
struct Contexto {
  Velmaraf* v = nullptr;
  QString presupuesto;
  std::function<void()> mientras;
  CamposGenerales vistos;  // what "Datos Generales" showed when it opened
};

// The last visible window of the class a command opened, or null.
template <class W>
W* Abierta() {
  QApplication::processEvents();
  W* w = nullptr;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<W*>(t); d && d->isVisible()) w = d;
  return w;
}

// Closes the report windows a command left open, as the user does (the main window
// comes back), and deletes them.
void CerrarInformes() {
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* w = dynamic_cast<VentanaInforme*>(t); w && w->isVisible()) w->close();
  BorrarVentanas<VentanaInforme>();
}

// A date asked by a command: the other copy saves while it is on the screen.
void FechaPedida(Contexto& c, const char* fecha) {
  FijarGuionDialogos([&c, fecha](QDialog& d) {
    auto* f = dynamic_cast<fechaDlg*>(&d);
    if (!f) return d.reject();
    c.mientras();
    f->Listas().Mostrar(QString::fromLatin1(fecha));
    f->ClickAceptar();
  });
}

// The commands that write the header, each as the user runs it, and the lines it stores
// (number, bytes).
struct Escritor {
  const char* nombre;
  std::function<bool(Contexto&)> hacer;  // true when the command went as it should
  std::map<int, std::string> lineas;
  bool vinculado = false;  // run on the store linked to the budget
};

const std::vector<Escritor>& Escritores() {
  static const std::vector<Escritor> e = {
      {"DatosGenerales",
       [](Contexto& c) {
         ServiciosDatosGenerales().GuionVentana = [&c](VentanaGeneral& w) {
           c.vistos = w.Leer();
           c.mientras();
           CamposGenerales f = w.Leer();
           f.Propietario = QString::fromLatin1(kPropietario);
           w.Mostrar(f);
           w.ClickAceptar();
         };
         c.v->EjecutarEntrada(QStringLiteral("mnuGenerales"));
         ServiciosDatosGenerales().GuionVentana = nullptr;
         const bool cambiado = Almacen().AlmacenSinGrabar != 0;
         c.v->EjecutarEntrada(QStringLiteral("mnuGrabar"));
         return cambiado && Almacen().AlmacenSinGrabar == 0;
       },
       {{3, kPropietario}}},
      {"PeriodoDeUnHistorial",
       [](Contexto& c) {
         GuionUsuario::Responder(RespSi, QStringLiteral("Historial"));
         c.v->EjecutarEntrada(QStringLiteral("mnuHistorial(0)"));
         VentanaHistorial* w = Abierta<VentanaHistorial>();
         if (!w) return false;
         FijarGuionDialogos([&c](QDialog& d) {
           auto* p = dynamic_cast<PeriodoDlg*>(&d);
           if (!p) return d.reject();
           c.mientras();
           p->Listas(0).Mostrar(QStringLiteral("20230101"));
           p->Listas(1).Mostrar(QStringLiteral("20230131"));
           p->ClickAceptar();
         });
         w->CambiarPeriodo();
         FijarGuionDialogos(nullptr);
         CerrarInformes();
         return true;
       },
       {{7, "20230101"}, {8, "20230131"}}},
      {"CorteDelInventario",
       [](Contexto& c) {
         FechaPedida(c, "20240630");
         GuionUsuario::Responder(RespSi, QStringLiteral("La fecha de corte indicada"));
         c.v->EjecutarEntrada(QStringLiteral("mnuInventario"));
         FijarGuionDialogos(nullptr);
         const bool abierto = Abierta<VentanaInforme>() != nullptr;
         CerrarInformes();
         return abierto;
       },
       {{22, "20240630"}}},
      {"ReconstruirElAlmacen",
       [](Contexto& c) {
         FechaPedida(c, "20240731");
         GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el almacén AHORA?"));
         c.v->EjecutarEntrada(QStringLiteral("mnuReconstruir"));
         FijarGuionDialogos(nullptr);
         // Done: with its success, or with the store's exits it could not impute.
         return GuionUsuario::SeMostro(QStringLiteral("El almacén se reconstruyó")) ||
                GuionUsuario::SeMostro(QStringLiteral("Durante la reconstrucción se encontraton SALIDAS"));
       },
       {{22, "20240731"}}},
      // Every command that leaves balances for a rebuild stores the mark this way.
      {"MarcaDeReconstruccion",
       [](Contexto& c) {
         c.mientras();
         return MarcarAlmacenModificado();
       },
       {{20, "-1"}}},
      {"RecalcularPresupuesto",
       [](Contexto& c) {
         c.mientras();
         GuionUsuario::Responder(RespNo, QStringLiteral("Desea actualizar las cantidades de obra"));
         ClickRecalcularPresupuesto();
         return CabeceraAlmacen().RecalcularPresupuesto == 0;
       },
       {{21, " 0"}},
       true},
      {"VincularPresupuestoImportado",
       [](Contexto& c) {
         c.mientras();
         GuionUsuario::ResponderTexto(c.presupuesto);
         GuionUsuario::Responder(1);
         GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de importar el Presupuesto"));
         GuionUsuario::Responder(RespSi, QStringLiteral("Desea vincular este Almacén"));
         ClickImportarPresupuesto();
         return CabeceraAlmacen().PresupuestoAsociado == c.presupuesto;
       },
       {{6, kPresupuesto}, {21, " 0"}}},
  };
  return e;
}

std::string NombreEscritor(const ::testing::TestParamInfo<int>& p) { return Escritores()[size_t(p.param)].nombre; }

std::vector<std::string> Lineas(const QString& ruta) {
  std::vector<std::string> l;
  EXPECT_TRUE(LeerLineasTexto(ruta, &l));
  return l;
}

std::string Unir(const std::vector<std::string>& lineas) {
  std::string s;
  for (const std::string& l : lineas) s += l + "\r\n";
  return s;
}

class DosCopias : public VentanaDatosAbierta {
 protected:
  void TearDown() override {
    ServiciosDatosGenerales().GuionVentana = nullptr;
    BorrarVentanas<VentanaInforme>();
    VentanaDatosAbierta::TearDown();
  }

  // Store A open in this copy, a small budget beside it (linked when asked), and the other
  // copy started with the store open there too.
  Velmaraf* Preparar(bool vinculado) {
    Velmaraf* v = ArrancarConAlmacenes({QStringLiteral("A")});
    if (!v) return nullptr;
    presupuesto_ = Datos() + QStringLiteral("PPTO");
    EXPECT_TRUE(PresupuestoPrueba::Pequeno(presupuesto_).Escribir());
    if (vinculado) {
      CabeceraAlmacen().PresupuestoAsociado = presupuesto_;
      CabeceraAlmacen().RecalcularPresupuesto = -1;
      EXPECT_TRUE(GrabarAlmacen(0));
    }
    EXPECT_TRUE(AbrirAlmacen(Base(QStringLiteral("A"))));
    GuionUsuario::Limpiar();
    if (!otra_.Iniciar(QStringLiteral("CabeceraOtraCopia.DISABLED_Copia"),
                       {{{QStringLiteral("VELMARA_PRUEBA_ALMACEN"), Base(QStringLiteral("A"))},
                         {QStringLiteral("VELMARA_PRUEBA_PRESUPUESTO"), presupuesto_}}}))
      return nullptr;
    EXPECT_EQ(otra_.Ordenar("ABIERTO"), std::vector<std::string>{"1"});
    return v;
  }

  // The header as it was, with each line given and the other copy's comment.
  std::vector<std::string> Esperadas(std::vector<std::string> l, const std::map<int, std::string>& lineas,
                                     bool conComentario) const {
    if (conComentario) l[4] = kComentario;
    for (const auto& [n, bytes] : lineas) l[size_t(n - 1)] = bytes == kPresupuesto ? presupuesto_.toStdString() : bytes;
    return l;
  }

  ProcesosHijos otra_;
  QString presupuesto_;
};

// This copy runs the command; the other copy saves a new comment in "Datos Generales"
// while the command waits for the user (or, without a question, just before). The header
// then holds the comment and the command's lines, every other line as it was; this copy's
// "Datos Generales" then shows the comment.
class EscritorDeCabecera : public DosCopias, public ::testing::WithParamInterface<int> {};

TEST_P(EscritorDeCabecera, NoDeshaceLoQueGraboLaOtraCopia) {
  const Escritor& e = Escritores()[size_t(GetParam())];
  Velmaraf* v = Preparar(e.vinculado);
  ASSERT_NE(v, nullptr);
  const QString cabecera = RutasAlmacen().RutaPrincipal;
  const std::vector<std::string> antes = Lineas(cabecera);
  ASSERT_EQ(antes.size(), 60u);
  int veces = 0;
  Contexto c{v, presupuesto_, [&] {
               ++veces;
               EXPECT_EQ(otra_.Ordenar(std::string("GENERALES ") + kComentario), std::vector<std::string>{"1"});
             },
             {}};
  EXPECT_TRUE(e.hacer(c));
  EXPECT_EQ(veces, 1);
  EXPECT_EQ(LeerBytes(cabecera), Unir(Esperadas(antes, e.lineas, true)));

  CamposGenerales vistos;
  ServiciosDatosGenerales().GuionVentana = [&](VentanaGeneral& w) {
    vistos = w.Leer();
    w.ClickCancelar();
  };
  EXPECT_TRUE(v->EjecutarEntrada(QStringLiteral("mnuGenerales")));
  EXPECT_EQ(vistos.Comentarios, QString::fromLatin1(kComentario));
  EXPECT_TRUE(otra_.Terminar());
}

INSTANTIATE_TEST_SUITE_P(Escritores, EscritorDeCabecera, ::testing::Range(0, int(Escritores().size())),
                         NombreEscritor);

// The other copy runs the command; this copy, which read the header before, then saves its
// own owner in "Datos Generales": the header holds the command's lines and the owner, and
// this copy's window showed what the other copy had stored (a new link among them).
class EscritorEnLaOtraCopia : public DosCopias, public ::testing::WithParamInterface<int> {};

TEST_P(EscritorEnLaOtraCopia, NoLoDeshaceElGrabarDeEstaCopia) {
  const Escritor& e = Escritores()[size_t(GetParam())];
  Velmaraf* v = Preparar(e.vinculado);
  ASSERT_NE(v, nullptr);
  const QString cabecera = RutasAlmacen().RutaPrincipal;
  const std::vector<std::string> antes = Lineas(cabecera);
  ASSERT_EQ(antes.size(), 60u);
  EXPECT_EQ(otra_.Ordenar("ESCRITOR " + std::to_string(GetParam())), std::vector<std::string>{"1"});
  Contexto c{v, presupuesto_, [] {}, {}};
  EXPECT_TRUE(Escritores()[0].hacer(c));
  std::map<int, std::string> lineas = e.lineas;
  lineas[3] = kPropietario;
  EXPECT_EQ(LeerBytes(cabecera), Unir(Esperadas(antes, lineas, false)));
  if (e.lineas.count(6)) {
    EXPECT_EQ(c.vistos.Presupuesto, presupuesto_);
  }
  EXPECT_TRUE(otra_.Terminar());
}

INSTANTIATE_TEST_SUITE_P(Escritores, EscritorEnLaOtraCopia, ::testing::Range(1, int(Escritores().size())),
                         NombreEscritor);

// The other copy had the store open when this one gave it a new name: every file of the
// store is under the new name with its bytes (the value lists, the payment-sheet format,
// the view state and a kept report among them), only the audit log stays; the other copy's
// next command tells that the store is gone, and it creates nothing under either name.
TEST_F(DosCopias, CambiarNombreLlevaCadaArchivoYLaOtraCopiaNoEscribe) {
  Velmaraf* v = ArrancarConAlmacenes({QStringLiteral("A")});
  ASSERT_NE(v, nullptr);
  const QString carpeta = Carpeta(QStringLiteral("A"));
  for (const char* f : {"OBRA.FPG", "OBRA.LMD", "OBRA.HED"})
    ASSERT_TRUE(EscribirBytes(carpeta + QLatin1String(f), std::string("archivo ") + f));
  // Value lists the fixture's records give none of: one value each.
  ASSERT_TRUE(EscribirBytes(carpeta + QStringLiteral("OBRA.CLN"), std::string("CLASE UNO").append(11, ' ')));
  ASSERT_TRUE(EscribirBytes(carpeta + QStringLiteral("OBRA.UNC"), std::string("M2").append(18, ' ')));
  ASSERT_TRUE(EscribirBytes(carpeta + QStringLiteral("OBRA.IKP"), std::string("ADMINISTRACION").append(16, ' ')));
  ASSERT_TRUE(AbrirAlmacen(Base(QStringLiteral("A"))));
  ASSERT_TRUE(otra_.Iniciar(QStringLiteral("CabeceraOtraCopia.DISABLED_Copia"),
                            {{{QStringLiteral("VELMARA_PRUEBA_ALMACEN"), Base(QStringLiteral("A"))}}}));
  ASSERT_EQ(otra_.Ordenar("ABIERTO"), std::vector<std::string>{"1"});
  std::map<QString, std::string> antes;
  for (const QString& n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden)) antes[n] = LeerBytes(carpeta + n);
  for (const char* e : {"CLN", "UNC", "IKP", "FPG", "LMD", "HED"})
    ASSERT_TRUE(antes.count(QStringLiteral("OBRA.") + QLatin1String(e))) << e;

  GuionUsuario::Limpiar();
  GuionUsuario::ResponderTexto(carpeta + QStringLiteral("NUEVA"));
  ClickRenombrar();
  ASSERT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se ha cambiado el nombre del almacén")));
  std::map<QString, std::string> esperados;
  for (const auto& [n, bytes] : antes)
    esperados[n.endsWith(QStringLiteral(".LOG")) ? n : QStringLiteral("NUEVA") + n.mid(4)] = bytes;
  auto despues = [&] {
    std::map<QString, std::string> m;
    for (const QString& n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden)) m[n] = LeerBytes(carpeta + n);
    return m;
  };
  EXPECT_EQ(despues(), esperados);

  EXPECT_EQ(otra_.Ordenar("ORDEN mnuInsumos"), std::vector<std::string>{"Almacén no Encontrado"});
  EXPECT_EQ(despues(), esperados);
  EXPECT_TRUE(otra_.Terminar());
  EXPECT_EQ(despues(), esperados);
}

// Run only by the tests above, in a process of its own: the other copy of the program,
// started with "M" on the store VELMARA_PRUEBA_ALMACEN. Its orders:
//   "ABIERTO"            answers 1 when the store opened;
//   "GENERALES <texto>"  "Datos Generales", its comments changed to the text, "Aceptar",
//                        then "Grabar Almacén"; answers 1 when it was saved;
//   "ESCRITOR <n>"       the command of the table's row n; answers 1 when it went well;
//   "ORDEN <entrada>"    the main window's entry; answers the titles of the boxes shown.
TEST(CabeceraOtraCopia, DISABLED_Copia) {
  ConectarPartesPrograma();
  std::unique_ptr<Velmaraf> v = IniciarPrograma(QStringLiteral("M"));
  ASSERT_NE(v, nullptr);
  ServiciosAlmacen().MostrarResumenAlmacen = [](int) {};
  const bool abierto = AbrirAlmacen(qEnvironmentVariable("VELMARA_PRUEBA_ALMACEN"));
  for (std::string orden = ProcesosHijos::LeerOrden(); orden != "FIN"; orden = ProcesosHijos::LeerOrden()) {
    GuionUsuario::Limpiar();
    const size_t blanco = orden.find(' ');
    const std::string verbo = orden.substr(0, blanco);
    const std::string resto = blanco == std::string::npos ? std::string() : orden.substr(blanco + 1);
    if (verbo == "ABIERTO") {
      ProcesosHijos::Responder(abierto ? "1" : "0");
    } else if (verbo == "GENERALES") {
      ServiciosDatosGenerales().GuionVentana = [&resto](VentanaGeneral& w) {
        CamposGenerales f = w.Leer();
        f.Comentarios = QString::fromStdString(resto);
        w.Mostrar(f);
        w.ClickAceptar();
      };
      v->EjecutarEntrada(QStringLiteral("mnuGenerales"));
      ServiciosDatosGenerales().GuionVentana = nullptr;
      v->EjecutarEntrada(QStringLiteral("mnuGrabar"));
      const bool grabado =
          Almacen().AlmacenSinGrabar == 0 && CabeceraAlmacen().Comentarios == QString::fromStdString(resto);
      ProcesosHijos::Responder(grabado ? "1" : "0");
    } else if (verbo == "ESCRITOR") {
      Contexto c{v.get(), qEnvironmentVariable("VELMARA_PRUEBA_PRESUPUESTO"), [] {}, {}};
      ProcesosHijos::Responder(Escritores()[size_t(std::stoi(resto))].hacer(c) ? "1" : "0");
    } else if (verbo == "ORDEN") {
      v->EjecutarEntrada(QString::fromStdString(resto));
      QStringList titulos;
      for (const MensajeMostrado& m : GuionUsuario::Mostrados()) titulos << m.titulo;
      ProcesosHijos::Responder(titulos.join(u'|').toStdString());
    } else {
      ProcesosHijos::Responder("?");
    }
  }
  BorrarVentanas<VentanaInforme>();
  v.reset();
  DesconectarPartesPrograma();
}

}  // namespace
}  // namespace velmara::prueba
