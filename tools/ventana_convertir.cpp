/*
 * Asks whether a store of an older version is to be converted and carries out the answer. The
 * dialog leaves its two answers in CicloAlmacen(), and ConvertirAlmacenAbierto reads them there
 * once the dialog has closed. Control then runs in a fixed order: question, whole-store lock,
 * optional copy of the old files, header text, conversion, message. A refusal or a failure at one
 * step returns false before the next begins, so a copy that could not be written stops the
 * conversion. RegistrarConversionAlmacen hooks this sequence into the store opening.
 */
#include "tools/ventana_convertir.h"

#include <QApplication>
#include <algorithm>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/documentos_escritorio.h"
#include "kernel/almacen.h"
#include "kernel/avance.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/puerta.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/ciclo_almacen.h"
#include "shell/tablas_programa.h"
#include "shell/ventana_avance.h"
#include "tools/conversion_almacen.h"

namespace velmara {

// The text ends in blank lines; the dialog trims them before it shows the label.
QString TextoConvertir(const QString& versionActual, const QString& versionAlmacen) {
  return QStringLiteral("El archivo que intenta abrir se creó con una versión anterior de ") +
         QStringLiteral("VELMARA") + QStringLiteral(".  ") +
         QStringLiteral("El programa puede convertir el archivo a la versión actual y opcionalmente ") +
         QStringLiteral("grabar una copia del archivo anterior antes de realizar la conversión.") +
         QStringLiteral("\n\n") + QStringLiteral("Actual: ") + versionActual + QStringLiteral(" - Archivo: ") +
         versionAlmacen + QStringLiteral("\n\n") + QStringLiteral("Por favor elija las acciones que desea realizar.") +
         QStringLiteral("\n\n");
}

// 6120 x 4830 twips, buttons of 4335 x 495, at 15 twips to a pixel.
Convertir::Convertir(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Convertir"));
  setWindowTitle(QStringLiteral("Convertir Proyecto "));
  setModal(true);
  // Both answers are cleared before anything can close the window: the close box does not pass
  // through Elegir, so what stands here is what the caller then reads, a refusal.
  EstadoCicloAlmacen& c = CicloAlmacen();
  c.ConvertirAceptado = 0;
  c.GrabarCopiaAntigua = 0;

  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(16, 14, 16, 14);
  capa->setSpacing(8);
  label1_ = new QLabel(TextoConvertir(c.VersionActual, c.VersionAlmacen).trimmed(), this);
  label1_->setWordWrap(true);
  QFont negrita = label1_->font();
  negrita.setBold(true);
  label1_->setFont(negrita);
  QPalette rojo = label1_->palette();
  rojo.setColor(QPalette::WindowText, QColor(192, 0, 0));
  label1_->setPalette(rojo);
  label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  capa->addWidget(label1_, 1);

  // 4335 / 15 = 289 and 495 / 15 = 33 pixels, taken as minimums so that a larger font can still
  // widen the button. Auto-default is off so that the focus moving to another button does not take
  // Enter away from command1_.
  auto boton = [&](const QString& texto) {
    auto* b = new QPushButton(texto, this);
    b->setMinimumSize(289, 33);
    b->setAutoDefault(false);
    capa->addWidget(b, 0, Qt::AlignHCenter);
    return b;
  };
  command1_ = boton(QStringLiteral("Grabar copia del archivo antiguo, convertirlo y abrirlo"));
  command2_ = boton(QStringLiteral("Sólo convertir el archivo y abrirlo"));
  command3_ = boton(QStringLiteral("Cancelar"));
  // The three buttons as wide as the widest text.
  const int ancho = std::max({289, command1_->sizeHint().width(), command2_->sizeHint().width(),
                              command3_->sizeHint().width()});
  for (QPushButton* b : {command1_, command2_, command3_}) b->setMinimumWidth(ancho);
  command1_->setDefault(true);
  ConectarOrden(command1_, QStringLiteral("Convertir|Convertir con copia"), [this] { Elegir(true, true); });
  ConectarOrden(command2_, QStringLiteral("Convertir|Convertir"), [this] { Elegir(true, false); });
  // Esc rejects the dialog, as Cancelar does.
  ConectarOrden(command3_, QStringLiteral("Convertir|Cancelar"), [this] { Elegir(false, false); });

  // Fixed size, inside the screen it opens on.
  QSize tamano(408, 322);
  // The order matters: first grow to what the contents ask for, then cut to the screen, so the
  // screen has the last word. 6120 x 4830 twips give 408 x 322; a hint of 450 x 300 would make it
  // 450 x 322.
  tamano = tamano.expandedTo(sizeHint());
  if (const QScreen* s = padre ? padre->screen() : QGuiApplication::primaryScreen())
    tamano = tamano.boundedTo(s->availableGeometry().size());
  setFixedSize(tamano);
  FijarContextoAyuda(this, 0);  // F1: its section of the manual, found by the window's name
}

// Stores the answers as -1 for yes and 0 for no, before the dialog closes: the caller looks at
// these two values and not at the dialog's result code.
void Convertir::Elegir(bool convertir, bool copia) {
  EstadoCicloAlmacen& c = CicloAlmacen();
  c.ConvertirAceptado = convertir ? -1 : 0;
  c.GrabarCopiaAntigua = copia ? -1 : 0;
  if (convertir) accept();
  else reject();
}

bool GrabarCopiaVersionAnterior(const QString& base, const QString& sufijo) {
  // The copy runs inside the progress window, with the wait pointer alive as long as the lambda;
  // its result comes back out, so the messages below appear after both have ended.
  const ResultadoCopiaVersion r =
      EjecutarConAvance(QStringLiteral("VELMARA"), QStringLiteral("Copiando el almacén..."), [&](Progreso& avance) {
        const PunteroEspera espera;
        return CopiarVersionAnterior(base, sufijo, &avance);
      });
  // The message can promise an untouched store because the caller returns on false before it
  // converts anything.
  if (!r.Correcto) {
    MsgBox(QStringLiteral("No fue posible grabar la copia del archivo anterior:\n") + r.Archivo + u'\n' + r.Motivo +
               QStringLiteral("\n\nEl almacén no se ha convertido ni modificado."),
           Msg::Critico, QStringLiteral("Convertir Proyecto "));
    return false;
  }
  MsgBox(QStringLiteral("Se grabó una copia del archivo anterior en: ") + r.Copia, Msg::Informacion);
  return true;
}

namespace {

// The header the converted store is written with: its own values, or the defaults when
// the old header holds none that can be read ("ERROR", "VELMARA 1.0", a damaged one);
// the store marked for a rebuild. The values in memory are left as they were.
std::string CabeceraConvertida(const QString& version) {
  // Works on the header in memory as a scratch area: saves it and the modified flag, loads the
  // values wanted, composes the text and puts both back. A return added between the saving and the
  // restoring would leave the wrong header in memory.
  const DatosCabecera antes = CabeceraAlmacen();
  const int modificadoAntes = Almacen().AlmacenModificado;
  // The tests run left to right, so the header is not read at all for the two version texts named
  // here; the defaults replace it then, and also when the reading does not succeed.
  const bool propia = version != QLatin1String("ERROR") && version != QLatin1String("VELMARA 1.0") &&
                      LeerCabeceraAlmacen() == ResultadoCabecera::Leida;
  if (!propia) DatosGeneralesPredeterminados();
  // Set before the text is composed, so that the mark goes into the written header; the flag in
  // memory gets its old value back below.
  Almacen().AlmacenModificado = -1;
  std::string texto = TextoCabeceraAlmacen();
  CabeceraAlmacen() = antes;
  Almacen().AlmacenModificado = modificadoAntes;
  return texto;
}

}  // namespace

// Returns true just when the conversion finished completely. A conversion saved but not fully
// applied also gives false, with a message of its own.
bool ConvertirAlmacenAbierto(const QString& version) {
  EstadoCicloAlmacen& c = CicloAlmacen();
  const QString base = Almacen().AlmacenActual;
  {
    // The block destroys the dialog before the lock is asked for and the progress windows come up.
    Convertir d(VentanaActiva());
    EjecutarDialogo(d);
  }
  if (c.ConvertirAceptado == 0) return false;

  // Every file of the store may be rewritten: nobody else may be working in it.
  BloqueoAlmacenCompleto bloqueo;
  // Taken after the question, so a refusal needs no lock, and held to the end of the function: the
  // copy, the header reading and the conversion all see files that nobody else is changing.
  if (!bloqueo.Tomar()) return false;

  const PasoVersion paso = BuscarVersionAlmacen(version);
  QString copia;
  if (c.GrabarCopiaAntigua != 0) {
    const QString sufijo = SufijoCopiaVersion(version, paso.sufijo);
    // With an empty suffix there is no name for a copy: the step is passed over, the conversion
    // goes on and copia stays empty.
    if (!sufijo.isEmpty()) {
      if (!GrabarCopiaVersionAnterior(base, sufijo)) return false;
      // Kept for the failure message alone. Base "D:/datos/obra" with suffix "v1" gives
      // "D:/datos/obra_v1".
      copia = base + u'_' + sufijo;
    }
  }

  // The request is filled in before any file is converted; its header text in particular is drawn
  // from the old header, which has to be still there to be read.
  PedidoConversion pedido;
  pedido.Base = base;
  pedido.VersionAlmacen = version;
  pedido.PrimerPaso = paso.paso;
  pedido.Cabecera = CabeceraConvertida(version);
  ResultadoConversionAlmacen r;
  {
    // Each step puts up the progress window; the user's clicks and keys wait meanwhile.
    BloqueoEntradaAvance bloqueo;
    // The bloqueo of this block hides the name of the store lock, but that one is still held. The
    // progress window is closed before the input block ends, and both are gone when a message box
    // needs the user's clicks.
    r = ConvertirArchivosAlmacen(pedido, AvanceProceso());
    AvanceProceso().Cerrar();
  }
  if (r.Correcto) return true;

  QString texto;
  // Two different failures: Pendiente means the converted data is saved and its application will
  // be completed at a later opening; otherwise the old store stands as it was. The user must be
  // told which, since the next step differs.
  if (r.Pendiente) {
    texto = QStringLiteral("La conversión del almacén\n[") + base +
            QStringLiteral("]\nquedó grabada completa, pero no se pudo terminar de aplicar:\n") + r.Archivo + u'\n' +
            r.Motivo +
            QStringLiteral("\n\nSe terminará la próxima vez que abra el almacén, cuando la carpeta permita escribir.");
  } else {
    texto = QStringLiteral("No fue posible convertir el almacén\n[") + base + QStringLiteral("]\n\n") + r.Archivo +
            u'\n' + r.Motivo + QStringLiteral("\n\nEl almacén no se ha modificado.");
  }
  if (!copia.isEmpty()) texto += QStringLiteral("\nLa copia del archivo anterior está en: ") + copia;
  MsgBox(texto, Msg::Critico, QStringLiteral("Convertir Proyecto "));
  return false;
}

void RegistrarConversionAlmacen() {
  // Nothing is converted here; the function is just stored, so this has to run before a store that
  // needs converting is opened.
  ServiciosAlmacen().ConvertirAlmacen = [](const QString& version) { return ConvertirAlmacenAbierto(version); };
}

}  // namespace velmara
