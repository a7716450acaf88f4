/*
 * Runs two dialogs over one shared set of values, FormatoMOActual: one checks the choices and
 * writes a labour workbook, the other checks a filled workbook and turns it into payments. The
 * menu functions at the end are the way in: they require employee and centre records, fill in a
 * missing folder or file name, and then show the dialog. The period lives in the store's header
 * and is saved there as soon as it is chosen, while folder, workbook and cut-off date last as long
 * as the program. Each action tests its inputs in order, stops at the first failure with a
 * message, and starts the long work last. Closing either dialog enables the main window again.
 */
#include "contracts/ventanas/ventana_formato_mo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "contracts/formato_mo.h"
#include "editor/calendario.h"
#include "editor/dialogo_periodo.h"
#include "editor/estado_editor.h"
#include "editor/listas_estandar.h"
#include "editor/modelo_ventana.h"
#include "editor/ventana_calendario.h"
#include "editor/ventana_lista.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/cajas_dialogos.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/fechas.h"
#include "kernel/rutas.h"
#include "kernel/puerta.h"
#include "platform/carpetas.h"
#include "platform/seleccion_caja.h"
#include "platform/cp1252.h"
#include "platform/dialogo_archivo.h"
#include "platform/documentos_escritorio.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/ventana_informe.h"
#include "shell/velmaraf.h"

namespace velmara {
namespace {

QString Barras(const QString& f) { return QString::fromStdString(FormatearFecha(f.toStdString(), "/")); }

// Auto-default is switched off because a focused button in a QDialog would otherwise take the
// Enter key away from the dialog's default button.
QPushButton* BotonElegir(QWidget* padre) {
  auto* b = new QPushButton(QStringLiteral(">>"), padre);
  b->setAutoDefault(false);
  b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(">>")) + 24);
  return b;
}

QLabel* Caja(QWidget* padre) {
  auto* l = new QLabel(padre);
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // The minimum width of forty X characters gives the box room for a path or a period before any
  // text is set.
  l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QLatin1Char('X')) * 40);
  return l;
}

// Both dialogs call this from closeEvent, because the main window stays disabled while they are
// open.
void Devolver() { HabilitarVentanaPrincipal(); }

// The employees file holds at least one record, and the centres file too.
bool RevisarMaestros() {
  const TablaRutasAlmacen& r = RutasAlmacen();
  // A file shorter than one whole record counts as empty, so a file that exists but holds nothing
  // is refused like a missing one.
  if (!ExisteArchivo(r.RutaEmpleados) || QFileInfo(r.RutaEmpleados).size() < RegEmpleado::Largo) {
    MsgBox(QStringLiteral("No existe ningún Empleado en el almacén.\r"));
    return false;
  }
  if (!ExisteArchivo(r.RutaCentros) || QFileInfo(r.RutaCentros).size() < RegCentro::Largo) {
    MsgBox(QStringLiteral("No existe ningún Centro de Costos en el almacén.\r"));
    return false;
  }
  return true;
}

// The employees or centres to mark for the sheet, listed beside the button pressed.
ListaColumnaEditor ListaEleccion(QWidget* ventana, QPushButton* boton, bool empleados) {
  ListaColumnaEditor l = ListaDelCatalogo(empleados ? ListaEstandar::Empleados : ListaEstandar::Centros);
  // The salary goes in as the fourth column, so the standard employee list must already have at
  // least three. Its start and length come from the record layout, which keeps the column right if
  // the layout moves.
  if (empleados)
    l.Columnas.insert(l.Columnas.begin() + 3,
                      {Diseno(TipoRegistro::Empleado).Campo(RegEmpleado::SalarioOrdinario).inicio,
                       Diseno(TipoRegistro::Empleado).Campo(RegEmpleado::SalarioOrdinario).largo,
                       QStringLiteral(" Salario "), 80, 0, QStringLiteral("########0.00")});
  l.NumeroVentana = empleados ? 46 : 14;
  // Employees and centres are marked at different positions of their records, so the position has
  // to match the list being shown.
  l.PosicionMarca = empleados ? kMarcaEleccionEmpleado : kMarcaEleccionCentro;
  // The list opens 10 pixels right of the button and 20 below its top. The offsets are relative to
  // the window: a point at screen x 550 with the window at x 300 gives 250.
  const QPoint g = boton->mapToGlobal(QPoint(boton->width() + 10, 20));
  l.DesplazamientoX = g.x() - ventana->x();
  l.DesplazamientoY = g.y() - ventana->y();
  return l;
}

}  // namespace

ValoresFormatoMO& FormatoMOActual() {
  // The static local is built on the first call and returned by reference, so whatever a dialog
  // writes here is seen by the next one opened.
  static ValoresFormatoMO v;
  return v;
}

// ---- Generar

GenerarMO::GenerarMO(QWidget* padre) : QDialog(padre) {
  setWindowTitle(QStringLiteral("Generar Formato de Registro de Mano de Obra"));
  auto* rejilla = new QGridLayout;
  // The index of a title is also the index of its button and its box; Mostrar and the connections
  // below rely on this order: employees, centres, period, folder.
  const QString titulos[4] = {QStringLiteral("Elegir Empleados "), QStringLiteral("Elegir Centros de Costos "),
                              QStringLiteral("Período de Registro "), QStringLiteral("Carpeta Destino ")};
  for (int i = 0; i < 4; ++i) {
    rejilla->addWidget(new QLabel(titulos[i], this), i, 0);
    cmdVentana_[i] = BotonElegir(this);
    rejilla->addWidget(cmdVentana_[i], i, 1);
    label2_[i] = Caja(this);
    rejilla->addWidget(label2_[i], i, 2);
  }
  ConectarOrden(cmdVentana_[0], QStringLiteral("GenerarMO|Empleados"), this, &GenerarMO::ElegirEmpleados);
  ConectarOrden(cmdVentana_[1], QStringLiteral("GenerarMO|Centros"), this, &GenerarMO::ElegirCentros);
  ConectarOrden(cmdVentana_[2], QStringLiteral("GenerarMO|Periodo"), this, &GenerarMO::ElegirPeriodo);
  ConectarOrden(cmdVentana_[3], QStringLiteral("GenerarMO|Carpeta"), this, &GenerarMO::ElegirCarpeta);
  transponer_ = new QCheckBox(QStringLiteral("Transponer Formato "), this);
  rejilla->addWidget(transponer_, 4, 0, 1, 3);
  auto* generar = new QPushButton(QStringLiteral("&Generar"), this);
  auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
  // Enter starts the generation; the close button gives up its auto-default so that focus on it
  // does not change that.
  generar->setDefault(true);
  cerrar->setAutoDefault(false);
  ConectarOrden(generar, QStringLiteral("GenerarMO|Generar"), this, &GenerarMO::Generar);
  ConectarOrden(cerrar, QStringLiteral("GenerarMO|Cerrar"), this, &QDialog::close);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(generar);
  botones->addWidget(cerrar);
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(rejilla);
  todo->addLayout(botones);
  const DatosCabecera& c = CabeceraAlmacen();
  // Two dates of eight characters joined by a hyphen make 17 characters, the same shape
  // ElegirPeriodo expects back from the period dialog.
  periodo_ = c.DesdeFormatoManoObra + u'-' + c.HastaFormatoManoObra;
  // Transposing is offered for format type 1 alone; for other types Generar picks the simplified
  // layout without looking at the box.
  transponer_->setVisible(Config().TipoFormatoManoObra == 1);
  // The boxes are filled before adjustSize so that the window is sized and centred for the texts
  // it really shows.
  Mostrar();
  adjustSize();
  CentrarFormulario(this);
}

// Reads the four values again from where they are kept (marks, header, shared values), so each
// chooser can call it after a change without saying what changed. In ContarMarcados, 1 counts
// employees and 2 counts centres.
void GenerarMO::Mostrar() {
  label2_[0]->setText(QStringLiteral("%1 Elegidos").arg(ContarMarcados(1)));
  label2_[1]->setText(QStringLiteral("%1 Elegidos").arg(ContarMarcados(2)));
  const DatosCabecera& c = CabeceraAlmacen();
  label2_[2]->setText(Barras(c.DesdeFormatoManoObra) + QStringLiteral(" - ") + Barras(c.HastaFormatoManoObra));
  label2_[3]->setText(FormatoMOActual().CarpetaFormatoMO);
}

void GenerarMO::ElegirEmpleados() {
  if (ElegirMarcados(ListaEleccion(this, cmdVentana_[0], true), this, nullptr)) Mostrar();
}

void GenerarMO::ElegirCentros() {
  if (ElegirMarcados(ListaEleccion(this, cmdVentana_[1], false), this, nullptr)) Mostrar();
}

void GenerarMO::ElegirPeriodo() {
  const ResultadoPeriodo r = PedirPeriodo(periodo_, false, this);
  // Fewer than 17 characters cannot hold both dates: left(8) and right(8) would overlap or miss
  // the hyphen. AAAAAAAA-BBBBBBBB gives AAAAAAAA as the start and BBBBBBBB as the end.
  if (!r.DialogoAceptado || r.PeriodoElegido.size() < 17) return;
  periodo_ = r.PeriodoElegido;
  DatosCabecera& c = CabeceraAlmacen();
  c.DesdeFormatoManoObra = periodo_.left(8);
  c.HastaFormatoManoObra = periodo_.right(8);
  // The period is saved with the store at once, so it remains even if the dialog is closed without
  // generating.
  GrabarCabeceraAlmacen();
  Mostrar();
}

void GenerarMO::ElegirCarpeta() {
  const QString c = MostrarDialogoCarpeta(this, QStringLiteral("Elija la carpeta"), QString());
  // An empty answer is a cancelled dialog, and the earlier folder stays.
  if (c.isEmpty()) return;
  FormatoMOActual().CarpetaFormatoMO = CarpetaConBarra(c);
  Mostrar();
}

// Checks the marks, the folder and the target file before any work, and then builds the workbook
// and opens it. Each refusal returns with the dialog still open, so the user can correct the
// choice and press again.
void GenerarMO::Generar() {
  const QString titulo = QStringLiteral("Información Insuficiente");
  if (ContarMarcados(1) == 0) {
    MsgBox(QStringLiteral("Debe elegir Empleados para generar el formato"), Msg::Exclamacion, titulo);
    return;
  }
  if (ContarMarcados(2) == 0) {
    MsgBox(QStringLiteral("Debe elegir Centros de Costos para generar el formato"), Msg::Exclamacion, titulo);
    return;
  }
  const QString carpeta = FormatoMOActual().CarpetaFormatoMO.trimmed();
  if (carpeta.isEmpty()) {
    MsgBox(QStringLiteral("Debe elegir una carpeta para grabar el formato"), Msg::Informacion);
    return;
  }
  // The folder may have been removed since it was chosen, or may come from a default nobody
  // confirmed, so it is tested at the moment of use.
  if (!QFileInfo(carpeta).isDir()) {
    MsgBox(QStringLiteral("La carpeta indicada no se encontró"), Msg::Informacion);
    return;
  }
  GrabarCabeceraAlmacen();
  const DatosCabecera& c = CabeceraAlmacen();
  // The name is made from the folder, the store and the period, so generating the same period
  // again leads to the same file and to the replace question below.
  const QString ruta = NombreFormatoMO(carpeta, Almacen().AlmacenActual, c.DesdeFormatoManoObra, c.HastaFormatoManoObra);
  // Another user's workbook that this one may not replace is refused before the question.
  if (const QString negativa = NegativaReemplazo(ruta); !negativa.isEmpty()) {
    MsgBox(negativa, Msg::Critico, QStringLiteral("Generar Formato de Mano de Obra"));
    return;
  }
  // The old workbook stays until the new one is complete.
  if (QFileInfo::exists(ruta) &&
      MsgBox(QStringLiteral("El archivo ") + ruta + QStringLiteral(" ya existe; desea Reemplazarlo?"),
             Msg::SiNo | Msg::Pregunta) != RespSi)
    return;
  // The type decides first: any type other than 1 gives the simplified layout even if the hidden
  // box were checked. With type 1 the box chooses between transposed and normal.
  const DisenoFormatoMO d = Config().TipoFormatoManoObra != 1 ? DisenoFormatoMO::Simplificado
                            : transponer_->isChecked()      ? DisenoFormatoMO::Transpuesto
                                                            : DisenoFormatoMO::Normal;
  QString error;
  bool ok = false;
  {
    // The inner block ends the wait pointer's life before a message or the finished document
    // appears.
    PunteroEspera espera;
    ok = GenerarFormatoMO(ruta, d, c.DesdeFormatoManoObra, c.HastaFormatoManoObra, &AvanceProceso(), &error);
  }
  // The workbook is opened after a complete run; on failure the generator's own error text is
  // shown instead.
  if (!ok) {
    MsgBox(error, Msg::Exclamacion, QStringLiteral("Generar Formato de Mano de Obra"));
    return;
  }
  AbrirDocumentoPermitido(ruta, ClaseDocumento::Hoja);
}

void GenerarMO::closeEvent(QCloseEvent* e) {
  // The main window is enabled before the dialog goes away, so that it can take the focus back.
  Devolver();
  QDialog::closeEvent(e);
}

// ---- Procesar

ProcesarMO::ProcesarMO(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("ProcesarMO"));
  setWindowTitle(QStringLiteral("Procesar Formato de Registro de Mano de Obra"));
  ValoresFormatoMO& v = FormatoMOActual();
  // An empty or invalid date, as on the first opening, becomes today's; a valid one from an
  // earlier opening is kept.
  if (!ValidarFecha(v.FechaCorte.toStdString())) v.FechaCorte = QString::fromStdString(FechaHoy());
  auto* rejilla = new QGridLayout;
  rejilla->addWidget(new QLabel(QStringLiteral("Formato de Registro "), this), 0, 0);
  cmdVentana_[0] = BotonElegir(this);
  rejilla->addWidget(cmdVentana_[0], 0, 1);
  label2_ = Caja(this);
  label2_->setText(v.ArchivoFormatoMO);
  rejilla->addWidget(label2_, 0, 2, 1, 2);
  rejilla->addWidget(new QLabel(QStringLiteral("Fecha de Corte "), this), 1, 0);
  cmdVentana_[1] = BotonElegir(this);
  rejilla->addWidget(cmdVentana_[1], 1, 1);
  text1_ = new QLineEdit(v.FechaCorte, this);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setAlignment(Qt::AlignRight);
  // Eight characters is the length of a date as it is stored, without separators.
  text1_->setMaxLength(8);
  text1_->setFixedWidth(text1_->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 16);
  rejilla->addWidget(text1_, 1, 2);
  rejilla->setColumnStretch(3, 1);
  ConectarOrden(cmdVentana_[0], QStringLiteral("ProcesarMO|Archivo"), this, &ProcesarMO::ElegirArchivo);
  ConectarOrden(cmdVentana_[1], QStringLiteral("ProcesarMO|Fecha"), this, &ProcesarMO::ElegirFecha);
  auto* procesar = new QPushButton(QStringLiteral("&Procesar"), this);
  auto* abrir = new QPushButton(QStringLiteral("&Abrir formato "), this);
  auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
  // Enter processes the workbook; the other two buttons give up auto-default so they cannot take
  // that key over when focused.
  procesar->setDefault(true);
  abrir->setAutoDefault(false);
  cerrar->setAutoDefault(false);
  ConectarOrden(procesar, QStringLiteral("ProcesarMO|Procesar"), this, &ProcesarMO::Procesar);
  ConectarOrden(abrir, QStringLiteral("ProcesarMO|Abrir"), this, &ProcesarMO::AbrirExcel);
  ConectarOrden(cerrar, QStringLiteral("ProcesarMO|Cerrar"), this, &QDialog::close);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(procesar);
  botones->addWidget(abrir);
  botones->addWidget(cerrar);
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(rejilla);
  todo->addLayout(botones);
  adjustSize();
  CentrarFormulario(this);
  SeleccionarAlEntrarEnCajas(this);  // a value shown in a box is replaced by what is typed
}

void ProcesarMO::ElegirArchivo() {
  ValoresFormatoMO& v = FormatoMOActual();
  const QString r = MostrarDialogoAbrir(this, QStringLiteral("Procesar Formato Mano de Obra"),
                                        QStringLiteral("Formato Mano de Obra (*.xls *.xlsx *.XLS *.XLSX)"),
                                        QFileInfo(v.ArchivoFormatoMO).absolutePath());
  if (r.isEmpty()) return;
  v.ArchivoFormatoMO = r;
  label2_->setText(r);
}

// The calendar starts at whatever the box holds, and an empty answer leaves the box as it was. The
// shared cut-off date is not touched here; Procesar takes it from the box.
void ProcesarMO::ElegirFecha() {
  PeticionFechaReg p;
  p.Fecha = text1_->text();
  p.Fuente = ServiciosFechas().FuenteSerif;
  p.Tamano = 7;
  p.Compacto = -1;
  const QString f = MostrarCalendario(p, this);
  if (!f.isEmpty()) text1_->setText(f);
}

void ProcesarMO::AbrirExcel() { AbrirDocumentoPermitido(FormatoMOActual().ArchivoFormatoMO, ClaseDocumento::Hoja); }

void ProcesarMO::Procesar() {
  ValoresFormatoMO& v = FormatoMOActual();
  const QString archivo = v.ArchivoFormatoMO.trimmed();
  // The pattern that ClickProcesarFormatoMO puts in as a default means no workbook has been chosen
  // yet. Both places must build it the same way, or the default would pass this test and be
  // reported as a file not found.
  if (archivo.isEmpty() || archivo == CarpetaConBarra(CarpetaDeRuta(Almacen().AlmacenActual)) + QStringLiteral("*.XLS")) {
    MsgBox(QStringLiteral("Debe elegir un archivo para procesar el formato"), Msg::Informacion);
    return;
  }
  if (!ExisteArchivo(archivo)) {
    MsgBox(QStringLiteral("El archivo indicado no se encontró"), Msg::Informacion);
    return;
  }
  v.FechaCorte = text1_->text();
  // The cut-off date through the table of the dialogs' boxes.
  const ValorCaja corte = LeerCaja("ProcesarMO", "Text1", v.FechaCorte);
  if (!corte.Valido) {
    MostrarAviso(corte.Rechazo);
    // The cursor goes back to the date box so the rejected value can be retyped.
    VolverACaja(text1_);
    return;
  }
  // From here on the text returned by the check is used in place of the typed one, both in the
  // question and in the processing.
  v.FechaCorte = corte.Texto;
  QString pregunta;
  // Type 1 workbooks are examined first, which can refuse the file and also supplies the period
  // for the question. Other types go straight to a question that names the payment date alone.
  if (Config().TipoFormatoManoObra == 1) {
    QString desde, hasta, titulo;
    const QString falla = RevisarFormatoMO(archivo, &desde, &hasta, &titulo);
    if (!falla.isEmpty()) {
      MsgBox(falla, Msg::Exclamacion, titulo);
      return;
    }
    pregunta = QStringLiteral("El formato elegido corresponde al período:\n") + Barras(desde) + QStringLiteral(" - ") +
               Barras(hasta) + QStringLiteral("\n\nY la fecha programa para los pagos es:\n");
  } else {
    pregunta = QStringLiteral("La fecha programa para los pagos es:\n");
  }
  pregunta += Barras(v.FechaCorte) + QStringLiteral("\n\nEstá seguro de generar los Pagos?\n");
  // Last point at which the user can back out before the processing call; any answer but yes
  // leaves without starting it.
  if (MsgBox(pregunta, Msg::SiNo | Msg::Pregunta, QStringLiteral("Procesar Formato")) != RespSi) return;
  PreguntasProcesarMO preguntas;
  // Lets the processing ask, in the middle of its run, whether to generate despite the errors it
  // found; yes returns true.
  preguntas.GenerarConErrores = [](const QString& t) {
    return MsgBox(t, Msg::SiNo | Msg::Pregunta, QStringLiteral("Generar Pagos")) == RespSi;
  };
  ResultadoProcesarMO r;
  {
    PunteroEspera espera;
    r = ProcesarFormatoMO(archivo, v.FechaCorte.toStdString(), preguntas, &AvanceProceso());
  }
  // The same box reports success and failure: the text comes from the processing, and the result
  // chooses the icon.
  MsgBox(r.Mensaje, r.Correcto ? Msg::Informacion : Msg::Critico, QStringLiteral("Procesar Formato"));
}

void ProcesarMO::closeEvent(QCloseEvent* e) {
  Devolver();
  QDialog::closeEvent(e);
}

// ---- the menu

namespace {
// Its own window over the disabled main window (a child would be disabled with it).
template <typename V>
V* MostrarSobrePrincipal() {
  return MostrarVentanaInforme<V>([](V*) {});
}
QString CarpetaAlmacen() { return CarpetaConBarra(CarpetaDeRuta(Almacen().AlmacenActual)); }
}  // namespace

GenerarMO* ClickGenerarFormatoMO() {
  if (!RevisarMaestros()) return nullptr;
  QString& c = FormatoMOActual().CarpetaFormatoMO;
  // A folder chosen earlier in the session is respected. Otherwise the store's folder is proposed,
  // and if the store's path has no folder the value stays empty for the next line to fill with the
  // data directory.
  if (c.trimmed().isEmpty()) c = CarpetaDeRuta(Almacen().AlmacenActual).isEmpty() ? QString() : CarpetaAlmacen();
  if (c.trimmed().isEmpty()) c = CarpetaConBarra(Config().DirectorioDatos);
  return MostrarSobrePrincipal<GenerarMO>();
}

ProcesarMO* ClickProcesarFormatoMO() {
  if (!RevisarMaestros()) return nullptr;
  QString& a = FormatoMOActual().ArchivoFormatoMO;
  // A pattern instead of a file name gives the open dialog its starting folder, and Procesar
  // recognises it as nothing chosen.
  if (a.trimmed().isEmpty()) a = CarpetaAlmacen() + QStringLiteral("*.XLS");
  return MostrarSobrePrincipal<ProcesarMO>();
}

void RegistrarMenusFormatoMO() {
  // The menu has no use for the window pointer that the function returns, so the lambda drops it.
  RegistrarOrdenMenu(QStringLiteral("mnuGenerarFormatoMO"), [] { ClickGenerarFormatoMO(); });
  RegistrarOrdenMenu(QStringLiteral("mnuProcesarFormatoMO"), [] { ClickProcesarFormatoMO(); });
}

}  // namespace velmara
