// Every box of a dialog that takes a number, a percentage or a date, from the one table of
// such boxes: each row's real window opened headless and driven as a user drives it, the
// box typed into and pasted into with the largest value that fits, one more, thirteen
// digits, -1, "101%", "5%", 12.345, letters and nothing; a value the row refuses is refused
// with its words, the keyboard back in the box with its text selected and nothing kept (the
// settings file, the labels file, the print settings, the store's header compared byte for
// byte); one it takes is taken. A day, month or year of a date dialog that no list holds is
// refused at every Aceptar, twice in a row. A row added to the table is walked here without
// a word; a window that takes numbers in a box the table lacks fails.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <map>
#include <memory>

#include "charts/datos_grafico.h"
#include "charts/pintar_grafico.h"
#include "charts/preparar_grafico.h"
#include "charts/ventana_opciones_grafico.h"
#include "contracts/ventanas/ventana_formato_mo.h"
#include "documents/recursos_centro.h"
#include "documents/ventanas/ventana_cargar_centro.h"
#include "editor/dialogo_columna.h"
#include "editor/dialogo_fecha.h"
#include "editor/dialogo_periodo.h"
#include "editor/dialogo_rango.h"
#include "editor/dialogo_trans.h"
#include "editor/dialogo_varios.h"
#include "editor/fechas_cronograma.h"
#include "editor/fechas_dialogos.h"
#include "kernel/cabecera.h"
#include "kernel/cajas_dialogos.h"
#include "kernel/configuracion.h"
#include "kernel/numeros.h"
#include "platform/carpetas.h"
#include "platform/confirmar_impresion.h"
#include "platform/cp1252.h"
#include "platform/impresora.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/config_impresion.h"
#include "reporting/etiquetas.h"
#include "reporting/etiquetas_ventana.h"
#include "reporting/imprimir_tabla.h"
#include "reporting/paginas.h"
#include "reports/ventana_contratos_por_vencer.h"
#include "shell/ciclo_almacen.h"
#include "shell/configuracion_ini.h"
#include "shell/datos_generales.h"
#include "shell/ventana_configura.h"
#include "shell/ventana_fuente_edicion.h"
#include "tests/apoyo/apoyo.h"

namespace velmara::prueba {
namespace {

// A window of the table as the walk drives it.
struct VentanaCajas {
  // Opens it as its menu or command would, not yet shown.
  std::function<QWidget*()> abrir;
  // Its accept, as the user gives it.
  std::function<void(QWidget*)> aceptar;
  // Whether it took what the boxes hold (closed accepted, or went on to its work).
  std::function<bool(QWidget*)> tomado;
  // What it keeps, as bytes, and putting that back after a value was taken.
  std::function<std::string()> estado;
  std::function<void(const std::string&)> reponer;
  // The largest value a box whose range the window works out takes now (NAN: the row's own).
  std::function<double(QWidget*, const CajaDialogo&)> maximo = [](QWidget*, const CajaDialogo&) { return NAN; };
  // Boxes of the window that take no number, by their names.
  QStringList textos;
  // An input box rather than a window: the text is the scripted answer.
  bool entrada = false;
  // The answers to the questions a window asks once it takes the values, queued first.
  std::function<void()> alTomar = [] {};
};

QPushButton* BotonDeTexto(QWidget* w, const QString& texto) {
  for (QPushButton* b : w->findChildren<QPushButton*>())
    if (b->text() == texto) return b;
  return nullptr;
}

void Pulsar(QWidget* w, const QString& texto) {
  QPushButton* b = BotonDeTexto(w, texto);
  ASSERT_NE(b, nullptr) << texto.toStdString();
  b->click();
}

bool Aceptado(QWidget* w) { return static_cast<QDialog*>(w)->result() == QDialog::Accepted; }

class TablaCajas : public EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    ini_ = Programa() + QStringLiteral("VELMARA.INI");
    Config().RutaConfiguracion = ini_;
    ConfiguracionPredeterminada();
    Config().DirectorioDatos = Datos().chopped(1);
    FijarSalidaPdf(Datos() + QStringLiteral("salida.pdf"));
    FijarGuionDialogos(nullptr);
    ReiniciarCicloAlmacen();
    ReiniciarCabeceraAlmacen();
    NuevoAlmacenVacio();
    // The grid "Imprimir Tabla" prints: a header row over forty rows, codes in a fixed column.
    grilla_.Rows(41);
    grilla_.Cols(4);
    grilla_.FixedRows(1);
    grilla_.FixedCols(1);
    for (int c = 0; c < 4; ++c) {
      grilla_.ColWidth(c, 1500);
      grilla_.TextMatrix(0, c, QStringLiteral("Columna %1").arg(c));
    }
    for (int r = 1; r <= 40; ++r)
      for (int c = 0; c < 4; ++c) grilla_.TextMatrix(r, c, QStringLiteral("%1-%2").arg(r).arg(c));
    Impresion().GrillaImpresion = &grilla_;
    ConfigImpresion& ci = ConfigImpresionActual();
    ci.FilaInicial = 0;
    ci.FilaFinal = 40;
    ci.ColumnaInicial = 0;
    ci.ColumnaFinal = 3;
    ci.MargenIzquierdo = ci.MargenDerecho = ci.MargenSuperior = ci.MargenInferior = 2;
    EstadoGrafico().TipoGrafico = 3;
    EstadoGrafico().Opciones = OpcionesPredeterminadas();
    // A labour format to process, so that "Procesar" reaches its date.
    formato_ = Datos() + QStringLiteral("formato.xls");
    ASSERT_TRUE(EscribirBytes(formato_, "x"));
    Config().TipoFormatoManoObra = 0;
  }
  void TearDown() override {
    Impresion().GrillaImpresion = nullptr;
    FijarGuionDialogos(nullptr);
    EntornoPrueba::TearDown();
  }

  std::string Ini() const { return LeerBytes(ini_); }
  void ReponerIni(const std::string& b) {
    ASSERT_TRUE(EscribirBytes(ini_, b));
    LeerConfiguracion();
  }

  std::map<QString, VentanaCajas> Ventanas() {
    std::map<QString, VentanaCajas> v;
    auto ini = [this] { return Ini(); };
    auto reponerIni = [this](const std::string& b) { ReponerIni(b); };
    v[QStringLiteral("Configura")] = {
        [] { return new VentanaConfigura; }, [](QWidget* w) { static_cast<VentanaConfigura*>(w)->ClickAceptar(); },
        Aceptado, ini, reponerIni,
        [](QWidget*, const CajaDialogo& c) {
          const QSizeF hoja = HojaImprimibleCm();
          const QString caja = QString::fromUtf8(c.Caja);
          return caja == QStringLiteral("Text1(5)") ? hoja.width() : hoja.height();
        },
        {QStringLiteral("Text1(2)"), QStringLiteral("Text1(3)"), QStringLiteral("Text1(4)"), QStringLiteral("Text1(8)")}};
    v[QStringLiteral("FuenteEdicion")] = {[] { return new VentanaFuenteEdicion; },
                                          [](QWidget* w) { static_cast<VentanaFuenteEdicion*>(w)->ClickAceptar(); },
                                          Aceptado, ini, reponerIni};
    v[QStringLiteral("General")] = {
        [] { return new VentanaGeneral; }, [](QWidget* w) { static_cast<VentanaGeneral*>(w)->ClickAceptar(); },
        Aceptado, [] { return std::to_string(CabeceraAlmacen().PorcentajeRetegarantia); },
        [](const std::string& b) { CabeceraAlmacen().PorcentajeRetegarantia = std::stod(b); }, {},
        {QStringLiteral("Text4"), QStringLiteral("Text6"), QStringLiteral("Text8")}};
    v[QStringLiteral("Vigencia Mínima")] = {
        [] {
          auto* k = new KontratosxVencer;
          k->Cargar();
          return k;
        },
        [](QWidget* w) { static_cast<KontratosxVencer*>(w)->ModificarVigencia(); },
        [this](QWidget*) { return Ini() != original_; }, ini, reponerIni};
    v[QStringLiteral("Vigencia Mínima")].entrada = true;
    auto margenes = [] {
      const ConfigImpresion& ci = ConfigImpresionActual();
      return QStringLiteral("%1 %2 %3 %4 %5 %6")
          .arg(ci.MargenIzquierdo)
          .arg(ci.MargenDerecho)
          .arg(ci.MargenSuperior)
          .arg(ci.MargenInferior)
          .arg(ci.AmpliacionHorizontal)
          .arg(ci.AmpliacionVertical)
          .toStdString();
    };
    auto reponerMargenes = [](const std::string& b) {
      const QStringList m = QString::fromStdString(b).split(u' ');
      ConfigImpresion& ci = ConfigImpresionActual();
      ci.MargenIzquierdo = m[0].toDouble();
      ci.MargenDerecho = m[1].toDouble();
      ci.MargenSuperior = m[2].toDouble();
      ci.MargenInferior = m[3].toDouble();
      ci.AmpliacionHorizontal = m[4].toDouble();
      ci.AmpliacionVertical = m[5].toDouble();
    };
    v[QStringLiteral("frmMargens")] = {
        [] { return new frmMargens; }, [](QWidget* w) { static_cast<frmMargens*>(w)->cmdAceptar->click(); }, Aceptado,
        margenes, reponerMargenes, [](QWidget* w, const CajaDialogo& c) {
          auto* d = static_cast<frmMargens*>(w);
          std::array<double, 4> m;
          for (int i = 0; i < 4; ++i) m[size_t(i)] = MargenDeTexto(d->Text1[i]->text());
          return MayorMargenQueCabe(QString::fromUtf8(c.Caja).mid(6, 1).toInt(), m);
        }};
    // Imprimir Tabla takes its enlargements when a preview or a print is asked for.
    v[QStringLiteral("PrintGridDlg")] = {
        [] {
          auto* d = new PrintGridDlg;
          d->chkAjusteH->setChecked(false);
          return d;
        },
        [this](QWidget* w) { tomado_ = static_cast<PrintGridDlg*>(w)->AplicarOpcionesImpresion(); },
        [this](QWidget*) { return tomado_; }, margenes, reponerMargenes,
        [](QWidget*, const CajaDialogo& c) { return MayorAmpliacionQueCabe(QString::fromUtf8(c.Caja).mid(10, 1).toInt()); }};
    v[QStringLiteral("PrnMsg")] = {[] {
                                     ValoresImpresionDocumento().MostrarCopias = true;
                                     ValoresImpresionDocumento().NumeroCopias = 1;
                                     return new PrnMsg;
                                   },
                                   [](QWidget* w) { static_cast<PrnMsg*>(w)->cmdAceptar->click(); }, Aceptado,
                                   [] { return std::to_string(ValoresImpresionDocumento().NumeroCopias); },
                                   [](const std::string& b) { ValoresImpresionDocumento().NumeroCopias = std::stoi(b); }};
    v[QStringLiteral("Labels")] = {[] {
                                     auto* l = new Labels;
                                     l->AlternarMedidas();
                                     return l;
                                   },
                                   [](QWidget* w) { static_cast<Labels*>(w)->Aceptar(); }, Aceptado,
                                   [] { return LeerBytes(RutaConfigEtiquetas()); },
                                   [](const std::string& b) {
                                     if (b.empty()) QFile::remove(RutaConfigEtiquetas());
                                     else EscribirBytes(RutaConfigEtiquetas(), b);
                                     LeerConfigEtiquetas();
                                   }};
    v[QStringLiteral("GrafiOpciones")] = {
        [] { return new GrafiOpciones; }, [](QWidget* w) { static_cast<GrafiOpciones*>(w)->ClickAceptar(); }, Aceptado,
        [] {
          const OpcionesGrafico& o = EstadoGrafico().Opciones;
          return QStringLiteral("%1 %2 %3").arg(o.MargenHorizontal).arg(o.MargenVertical).arg(o.PorcentajeDetallar).toStdString();
        },
        [](const std::string& b) {
          const QStringList m = QString::fromStdString(b).split(u' ');
          OpcionesGrafico& o = EstadoGrafico().Opciones;
          o.MargenHorizontal = m[0].toDouble();
          o.MargenVertical = m[1].toDouble();
          o.PorcentajeDetallar = m[2].toDouble();
        },
        [](QWidget*, const CajaDialogo& c) {
          const QString caja = QString::fromUtf8(c.Caja);
          if (caja == QStringLiteral("Text1_3")) return double(NAN);
          return MayorMargenGrafico(caja == QStringLiteral("Text1_1") ? 0 : 1, 640, 440, MedidorGrafico(1));
        },
        {QStringLiteral("Text1_0")}};
    auto nada = [] { return std::string(); };
    auto sinReponer = [](const std::string&) {};
    v[QStringLiteral("frmNuevos")] = {[] { return new frmNuevos; },
                                      [](QWidget* w) { static_cast<frmNuevos*>(w)->ClickAceptar(); }, Aceptado, nada,
                                      sinReponer};
    v[QStringLiteral("frmFactor")] = {[] { return new frmFactor; },
                                      [](QWidget* w) { static_cast<frmFactor*>(w)->ClickAceptar(); }, Aceptado, nada,
                                      sinReponer};
    v[QStringLiteral("frmTrans")] = {[] {
                                       PeticionTrans p;
                                       p.Valores.FactorConversion = 8;
                                       return new frmTrans(p);
                                     },
                                     [](QWidget* w) { static_cast<frmTrans*>(w)->ClickAceptar(); }, Aceptado, nada,
                                     sinReponer, [](QWidget*, const CajaDialogo&) { return double(NAN); },
                                     {QStringLiteral("txtUnd")}};
    v[QStringLiteral("frmRango")] = {[] {
                                       PeticionRango p;
                                       p.MostrarCodigo = true;
                                       p.Digitos = 6;
                                       return new frmRango(p);
                                     },
                                     [](QWidget* w) { static_cast<frmRango*>(w)->ClickAceptar(); }, Aceptado, nada,
                                     sinReponer, [](QWidget* w, const CajaDialogo&) {
                                       return std::pow(10.0, static_cast<frmRango*>(w)->CajaCodigo()->maxLength()) - 1;
                                     }};
    v[QStringLiteral("FechasCrono")] = {
        [] { return new FechasCrono({QStringLiteral("20250101"), QStringLiteral("20251231")}, QString()); },
        [](QWidget* w) { static_cast<FechasCrono*>(w)->ClickAceptar(); }, Aceptado, nada, sinReponer};
    v[QStringLiteral("ProcesarMO")] = {[this] {
                                         FormatoMOActual().ArchivoFormatoMO = formato_;
                                         return new ProcesarMO;
                                       },
                                       [](QWidget* w) { static_cast<ProcesarMO*>(w)->Procesar(); },
                                       [](QWidget*) { return GuionUsuario::SeMostro(QStringLiteral("generar los Pagos")); },
                                       nada, sinReponer};
    // A date it takes goes on to the question before the payments.
    v[QStringLiteral("ProcesarMO")].alTomar = [] {
      GuionUsuario::Responder(RespNo, QStringLiteral("Está seguro de generar los Pagos?"));
    };
    v[QStringLiteral("CargarCentro")] = {[] {
                                           CentroCarga c;
                                           c.Nombre = "CENTRO";
                                           c.Unidad = "M2";
                                           c.Cantidad = "10";
                                           return new CargarCentro(c, {});
                                         },
                                         [](QWidget* w) { static_cast<CargarCentro*>(w)->ClickAplicar(0); }, Aceptado,
                                         nada, sinReponer};
    v[QStringLiteral("fechaDlg")] = {[] { return new fechaDlg(QStringLiteral("20261215"), QStringLiteral("Fecha de Corte")); },
                                     [](QWidget* w) { Pulsar(w, QStringLiteral("&Aceptar")); }, Aceptado, nada,
                                     sinReponer};
    v[QStringLiteral("PeriodoDlg")] = {[] { return new PeriodoDlg(QStringLiteral("20261201-20261215"), false); },
                                       [](QWidget* w) { Pulsar(w, QStringLiteral("&Aceptar")); }, Aceptado, nada,
                                       sinReponer};
    return v;
  }

  QString ini_, formato_;
  std::string original_;
  Cuadricula grilla_;
  bool tomado_ = false;
};

// The box of a row in its window.
QWidget* Caja(QWidget* w, const CajaDialogo& c) {
  for (QWidget* h : w->findChildren<QWidget*>(QString::fromUtf8(c.Caja)))
    if (qobject_cast<QLineEdit*>(h) || qobject_cast<QComboBox*>(h)) return h;
  return nullptr;
}
QLineEdit* Texto(QWidget* caja) {
  if (auto* l = qobject_cast<QComboBox*>(caja)) return l->lineEdit();
  return qobject_cast<QLineEdit*>(caja);
}

// Shows the window in front, as the user has it.
void Delante(QWidget* w) {
  w->show();
  QApplication::setActiveWindow(w);
  w->activateWindow();
  QApplication::processEvents();
}

// The texts the walk gives a number box: the largest the row takes now, one more, and the
// texts of the brief.
QStringList Textos(const CajaDialogo& c, double maximo) {
  QStringList t;
  if (std::isfinite(maximo) && maximo < 1e15) {
    const double mayor = c.Entero || c.Origen == OrigenCaja::Cuenta ? std::floor(maximo) : std::floor(maximo * 100) / 100;
    t << TextoMedida(mayor) << TextoMedida(c.Entero || c.Origen == OrigenCaja::Cuenta ? mayor + 1 : mayor + 0.01);
  } else {
    t << QStringLiteral("999999999999999");
  }
  t << QStringLiteral("1234567890123") << QStringLiteral("-1") << QStringLiteral("101%") << QStringLiteral("5%")
    << QStringLiteral("12.345") << QStringLiteral("abc") << QString();
  if (c.Lectura == LecturaCaja::Fecha)
    t = QStringList{QStringLiteral("20260315"), QStringLiteral("20260230"), QStringLiteral("1234567890123"),
                    QStringLiteral("-1"),       QStringLiteral("101%"),     QStringLiteral("5%"),
                    QStringLiteral("12.345"),   QStringLiteral("abc"),      QString()};
  return t;
}

TEST_F(TablaCajas, CadaCajaDeLaTablaRechazaLoQueNoCabeYTomaLoQueCabe) {
  original_ = Ini();
  std::map<QString, VentanaCajas> ventanas = Ventanas();
  for (const CajaDialogo& c : CajasDialogos()) {
    const QString nombre = QString::fromUtf8(c.Ventana), caja = QString::fromUtf8(c.Caja);
    SCOPED_TRACE((nombre + u'|' + caja).toStdString());
    ASSERT_TRUE(ventanas.count(nombre)) << "ventana sin recorrido";
    VentanaCajas v = ventanas[nombre];
    // Only a row whose range the window works out takes its largest from the window.
    if (!std::isnan(c.Maximo)) v.maximo = [](QWidget*, const CajaDialogo&) { return double(NAN); };
    if (c.Lectura == LecturaCaja::Lista) {
      // A day, month or year typed that its list lacks: refused at every Aceptar, twice.
      std::unique_ptr<QWidget> w(v.abrir());
      Delante(w.get());
      auto* lista = qobject_cast<QComboBox*>(Caja(w.get(), c));
      ASSERT_NE(lista, nullptr);
      for (const QString& fuera : {QStringLiteral("x"), QStringLiteral("99999")}) {
        lista->setFocus();
        lista->lineEdit()->selectAll();
        QTest::keyClicks(lista, fuera);
        GuionUsuario::Limpiar();
        QTest::keyClick(lista, Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        v.aceptar(w.get());
        ASSERT_EQ(GuionUsuario::Mostrados().size(), 3u);
        for (const MensajeMostrado& m : GuionUsuario::Mostrados())
          EXPECT_TRUE(m.texto.startsWith(QStringLiteral("Debe elegir un"))) << m.texto.toStdString();
        EXPECT_FALSE(v.tomado(w.get()));
      }
      // The last item of its list is taken.
      lista->setCurrentIndex(lista->count() - 1);
      GuionUsuario::Limpiar();
      v.aceptar(w.get());
      EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
      EXPECT_TRUE(v.tomado(w.get()));
      continue;
    }
    for (const bool pegado : {false, true}) {
      if (v.entrada && pegado) continue;  // an input box's answer is one text either way
      std::unique_ptr<QWidget> w(v.abrir());
      const QStringList textos = Textos(c, v.maximo(w.get(), c));
      w.reset();
      for (const QString& dado : textos) {
        SCOPED_TRACE((dado + (pegado ? QStringLiteral(" pegado") : QString())).toStdString());
        std::unique_ptr<QWidget> w(v.abrir());
        if (!v.entrada) Delante(w.get());
        const std::string antes = v.estado();
        QString visto = dado;
        QWidget* box = v.entrada ? nullptr : Caja(w.get(), c);
        if (!v.entrada) {
          ASSERT_NE(box, nullptr);
          QLineEdit* t = Texto(box);
          box->setFocus();
          t->selectAll();
          if (pegado) {
            t->insert(dado);
          } else if (dado.isEmpty()) {
            QTest::keyClick(t, Qt::Key_Delete);
          } else {
            QTest::keyClicks(t, dado);
          }
          visto = t->text();
        }
        const double maximo = v.maximo(w.get(), c);
        const ValorCaja esperado = LeerCaja(c, visto, maximo);
        GuionUsuario::Limpiar();
        if (v.entrada) GuionUsuario::ResponderTexto(visto.isEmpty() ? QStringLiteral(" ") : visto, true, QString::fromUtf8(c.Caja));
        if (esperado.Valido) v.alTomar();
        v.aceptar(w.get());
        if (v.entrada && visto.trimmed().isEmpty()) {
          // An empty answer ends the command: nothing kept, nothing said.
          EXPECT_EQ(v.estado(), antes);
          continue;
        }
        if (!esperado.Valido) {
          bool visto1 = false;
          for (const MensajeMostrado& m : GuionUsuario::Mostrados())
            visto1 = visto1 || m.texto == esperado.Rechazo.Texto;
          EXPECT_TRUE(visto1) << "esperado: " << esperado.Rechazo.Texto.toStdString() << " mostrado: "
                              << GuionUsuario::UltimoTexto().toStdString();
          EXPECT_FALSE(v.tomado(w.get()));
          EXPECT_EQ(v.estado(), antes);
          if (box && w->isVisible()) {
            EXPECT_EQ(QApplication::focusWidget(), box->focusProxy() ? box->focusProxy() : box);
            EXPECT_EQ(Texto(box)->selectedText(), Texto(box)->text());
          }
        } else {
          EXPECT_TRUE(v.tomado(w.get())) << GuionUsuario::UltimoTexto().toStdString();
          for (const MensajeMostrado& m : GuionUsuario::Mostrados())
            EXPECT_TRUE(m.estilo & (Msg::SiNo | Msg::Pregunta)) << "sin aviso al tomarlo: " << m.texto.toStdString();
          // What the settings file keeps is read back without a word.
          if (v.estado() != antes && (nombre == QStringLiteral("Configura") || nombre == QStringLiteral("FuenteEdicion"))) {
            GuionUsuario::Limpiar();
            LeerConfiguracion();
            EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
          }
          v.reponer(antes);
        }
        GuionUsuario::Limpiar();
        if (w) w->close();
      }
    }
  }
}

// Every box of the table's windows that the user types into is a row of the table or a box
// of text: a number box the table lacks fails here.
TEST_F(TablaCajas, NingunaCajaDeNumeroFaltaEnLaTabla) {
  std::map<QString, VentanaCajas> ventanas = Ventanas();
  for (auto& [nombre, v] : ventanas) {
    if (v.entrada) continue;
    SCOPED_TRACE(nombre.toStdString());
    std::unique_ptr<QWidget> w(v.abrir());
    int filas = 0;
    for (QWidget* h : w->findChildren<QWidget*>()) {
      const bool caja = qobject_cast<QLineEdit*>(h) ? !qobject_cast<QComboBox*>(h->parentWidget())
                                                     : qobject_cast<QComboBox*>(h) && static_cast<QComboBox*>(h)->isEditable();
      if (!caja) continue;
      if (CajaDeDialogo(nombre.toStdString(), h->objectName().toStdString())) {
        ++filas;
        continue;
      }
      EXPECT_TRUE(v.textos.contains(h->objectName())) << "caja sin fila: " << h->objectName().toStdString();
    }
    EXPECT_GT(filas, 0);
  }
}

}  // namespace
}  // namespace velmara::prueba
