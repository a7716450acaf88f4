/*
 * Shows the dialog that replaces one code by another, or removes it, in the store's documents, for
 * supplies, employees, suppliers, cost centres or contracts. The user picks the kind with a radio
 * button and types the codes or takes them from a pick list, and the dialog shows the name found
 * for each. ClickReemplazar and ClickEliminar check the codes against the master records, ask for
 * confirmation and hand the stored spelling to Aplicar, which locks the whole store, runs the
 * rewrite and reports the outcome. The places of the pick lists are kept outside the dialog and
 * outlast it.
 */
#include "tools/ventana_codigos.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "editor/listas_estandar.h"
#include "editor/logica_ventana_editor.h"
#include "editor/ventana_lista.h"
#include "kernel/bloqueos.h"
#include "kernel/disenos.h"
#include "kernel/estado_proceso.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "kernel/puerta.h"
#include "platform/seleccion_caja.h"
#include "platform/cp1252.h"
#include "platform/documentos_escritorio.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/ventana_avance.h"

namespace velmara {

namespace {

// The contracts' pick list keeps its place here; the other kinds share the places of
// the master windows' lists.
PosicionLista& PosicionContratos() {
  // A static inside the function is built at the first call, so using it does not depend on the
  // order in which static objects are initialised.
  static PosicionLista p;
  return p;
}
// The variable exists to make Registrar run during static initialisation. The registered function
// puts the contracts' place back to its default value.
[[maybe_unused]] const bool kPosicionRegistrada = EstadoProceso::Registrar(
    CapaEstado::Ventanas, "lista_contratos_codigos", [] { PosicionContratos() = PosicionLista{}; });

// Returns a reference because ClickVentana writes the new place back through it when the list
// closes. For the four kinds with a master window, a pick made here therefore also moves the place
// that window's list uses.
PosicionLista& PosicionClase(ClaseCodigo c) {
  PosicionesListas& p = PosicionesListasVentanas();
  switch (c) {
    case ClaseCodigo::Insumo: return p.VentanaInsumos;
    case ClaseCodigo::Empleado: return p.VentanaEmpleados;
    case ClaseCodigo::Proveedor: return p.VentanaProveedores;
    case ClaseCodigo::Centro: return p.VentanaCentros;
    case ClaseCodigo::Contrato: break;
  }
  return PosicionContratos();
}

// The list of each kind: title, columns (field, caption, width, alignment, format) and
// what Explorar offers.
ListaColumnaEditor ListaClase(ClaseCodigo c) {
  ListaColumnaEditor l;
  l.Tipo = ListaColumnaEditor::Archivo;
  // The captions carry accented letters in UTF-8 and go through fromUtf8; the formats are plain
  // ASCII. A column without a format gets an empty string.
  auto col = [&l](TipoRegistro t, int campo, const char* titulo, int ancho, int alin = 0, const char* formato = nullptr) {
    AgregarColumnaLista(l, Diseno(t).Campo(campo), QString::fromUtf8(titulo), ancho, alin,
                        formato ? QString::fromLatin1(formato) : QString());
  };
  switch (c) {
    case ClaseCodigo::Insumo:
      l.Titulo = QStringLiteral(" Insumos ");
      // The path is read when this function is called, not when the description is built. The
      // other kinds do the same.
      l.Ruta = [] { return RutasAlmacen().RutaInsumos; };
      l.LargoRegistro = RegInsumo::Largo;
      col(TipoRegistro::Insumo, RegInsumo::Codigo, " Código ", 80);
      col(TipoRegistro::Insumo, RegInsumo::Descripcion, " Descripcion ", 200);
      col(TipoRegistro::Insumo, RegInsumo::Unidad, " Unidad ", 60);
      col(TipoRegistro::Insumo, RegInsumo::Grupo, " Grupo ", 60);
      col(TipoRegistro::Insumo, RegInsumo::Saldo, " Saldo ", 80, 1, "######0.00");
      l.ExtensionExplorar = QStringLiteral("ISU");
      l.FiltroExplorar = QStringLiteral("Insumos (*.ISU)|*.ISU");
      break;
    case ClaseCodigo::Empleado:
      l.Titulo = QStringLiteral(" Empleados ");
      l.Ruta = [] { return RutasAlmacen().RutaEmpleados; };
      l.LargoRegistro = RegEmpleado::Largo;
      col(TipoRegistro::Empleado, RegEmpleado::Codigo, " Código ", 80);
      col(TipoRegistro::Empleado, RegEmpleado::Nombres, " Nombres ", 160);
      col(TipoRegistro::Empleado, RegEmpleado::Apellidos, " Apellidos ", 160);
      col(TipoRegistro::Empleado, RegEmpleado::Cargo, " Cargo ", 160);
      l.ExtensionExplorar = QStringLiteral("EMP");
      l.FiltroExplorar = QStringLiteral("Empleados (*.EMP)|*.EMP");
      break;
    case ClaseCodigo::Proveedor:
      l.Titulo = QStringLiteral(" Proveedores ");
      l.Ruta = [] { return RutasAlmacen().RutaProveedores; };
      l.LargoRegistro = RegProveedor::Largo;
      col(TipoRegistro::Proveedor, RegProveedor::Codigo, " Código ", 80);
      col(TipoRegistro::Proveedor, RegProveedor::Empresa, " Empresa ", 160);
      col(TipoRegistro::Proveedor, RegProveedor::Telefono, " Teléfono", 80, 1);
      col(TipoRegistro::Proveedor, RegProveedor::Observaciones, " Observaciones", 200);
      l.ExtensionExplorar = QStringLiteral("PRO");
      l.FiltroExplorar = QStringLiteral("Proveedores (*.PRO)|*.PRO");
      break;
    case ClaseCodigo::Centro:
      l.Titulo = QStringLiteral(" Centros de Costos ");
      l.Ruta = [] { return RutasAlmacen().RutaCentros; };
      l.LargoRegistro = RegCentro::Largo;
      col(TipoRegistro::Centro, RegCentro::Codigo, " Código ", 80);
      col(TipoRegistro::Centro, RegCentro::Descripcion, " Descripción ", 160);
      col(TipoRegistro::Centro, RegCentro::Unidad, " Unidad ", 60);
      l.ExtensionExplorar = QStringLiteral("CEN");
      l.FiltroExplorar = QStringLiteral("Centros de Costos (*.CEN)|*.CEN");
      break;
    case ClaseCodigo::Contrato:
      l.Titulo = QStringLiteral(" Contratos ");
      l.Ruta = [] { return RutasAlmacen().RutaContratos; };
      l.LargoRegistro = RegContrato::Largo;
      col(TipoRegistro::Contrato, RegContrato::Codigo, " Código ", 80);
      col(TipoRegistro::Contrato, RegContrato::Contratista, " Contratista ", 80);
      col(TipoRegistro::Contrato, RegContrato::ContratoNo, " No. Contrato ", 80);
      col(TipoRegistro::Contrato, RegContrato::Observaciones, " Objeto ", 180);
      col(TipoRegistro::Contrato, RegContrato::TotalNominal, " Valor Total", 80, 1, "#######0.00");
      l.ExtensionExplorar = QStringLiteral("CON");
      l.FiltroExplorar = QStringLiteral("Contratos (*.CON)|*.CON");
      l.NumeroVentana = 4;
      break;
  }
  l.DesplazamientoX = 0;
  l.DesplazamientoY = 0;
  return l;
}

int Informar(const QString& texto) { return MsgBox(texto, Msg::Informacion, QStringLiteral("Reemplazar Códigos")); }

}  // namespace

frmCodigos::frmCodigos(QWidget* padre) : QDialog(PadreDialogo(padre)) {
  setWindowTitle(QStringLiteral("Reemplazar Códigos"));
  auto* marco = new QGroupBox(QStringLiteral(" Tipo de Código "), this);
  auto* opciones = new QHBoxLayout(marco);
  // Button i stands for ClaseCodigo(i). Clase and ElegirClase rely on this, so the buttons must
  // follow the order of the enumeration.
  for (int i = 0; i < NumeroClasesCodigo; ++i) {
    Option1_[size_t(i)] = new QRadioButton(DescribirClaseCodigo(ClaseCodigo(i)).Titulo, marco);
    opciones->addWidget(Option1_[size_t(i)]);
  }
  Option1_[0]->setChecked(true);

  auto* rejilla = new QGridLayout;
  const char* const etiquetas[2] = {"Donde encuentre ", "Reemplazar con"};
  // Row 0 holds the code to look for and row 1 its replacement; the same index serves the box, its
  // button and its name label.
  for (int i = 0; i < 2; ++i) {
    auto* l = new QLabel(QString::fromUtf8(etiquetas[i]), this);
    txtCodigo_[size_t(i)] = new QLineEdit(this);
    txtCodigo_[size_t(i)]->setMaxLength(9);
    // Room for nine of the wide letter W plus 12 pixels: with a W of 11 pixels the box is 9 * 11 +
    // 12 = 111 pixels wide.
    txtCodigo_[size_t(i)]->setFixedWidth(txtCodigo_[size_t(i)]->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 9 + 12);
    // Without this filter eventFilter would not see the boxes lose the focus and the names would
    // not follow what is typed.
    txtCodigo_[size_t(i)]->installEventFilter(this);
    cmdVentana_[size_t(i)] = new QPushButton(QStringLiteral(">>"), this);
    // Enter in a QDialog presses an auto-default button. Switching that off here and on the three
    // buttons below keeps Enter in a code box from opening a list or starting a change.
    cmdVentana_[size_t(i)]->setAutoDefault(false);
    cmdVentana_[size_t(i)]->setFixedWidth(cmdVentana_[size_t(i)]->fontMetrics().horizontalAdvance(QStringLiteral(">>")) + 20);
    lblNombre_[size_t(i)] = new QLabel(this);
    lblNombre_[size_t(i)]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblNombre_[size_t(i)]->setMinimumWidth(300);
    rejilla->addWidget(l, i, 0);
    rejilla->addWidget(txtCodigo_[size_t(i)], i, 1);
    rejilla->addWidget(cmdVentana_[size_t(i)], i, 2);
    rejilla->addWidget(lblNombre_[size_t(i)], i, 3);
    // i is captured by value, since the loop variable is gone by the time the button is pressed.
    ConectarOrden(cmdVentana_[size_t(i)], QStringLiteral("Codigos|Elegir"), [this, i] { ClickVentana(i); });
  }
  rejilla->setColumnStretch(3, 1);

  auto* reemplazar = new QPushButton(QStringLiteral("&Reemplazar"), this);
  auto* eliminar = new QPushButton(QStringLiteral("&Eliminar"), this);
  auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
  for (QPushButton* b : {reemplazar, eliminar, cerrar}) b->setAutoDefault(false);
  ConectarOrden(reemplazar, QStringLiteral("Codigos|Reemplazar"), [this] { ClickReemplazar(); });
  ConectarOrden(eliminar, QStringLiteral("Codigos|Eliminar"), [this] { ClickEliminar(); });
  ConectarOrden(cerrar, QStringLiteral("Codigos|Cerrar"), this, &QDialog::reject);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(reemplazar);
  botones->addWidget(eliminar);
  botones->addWidget(cerrar);

  auto* todo = new QVBoxLayout(this);
  todo->addWidget(marco);
  todo->addLayout(rejilla);
  todo->addSpacing(6);
  todo->addLayout(botones);
  // Comes after the layouts are filled, because sizeHint is worked out from them.
  setFixedSize(sizeHint());
  SeleccionarAlEntrarEnCajas(this);  // a value shown in a box is replaced by what is typed
}

ClaseCodigo frmCodigos::Clase() const {
  // The buttons share one parent, so Qt keeps at most one of them checked; the value after the
  // loop serves the case of none.
  for (int i = 0; i < NumeroClasesCodigo; ++i)
    if (Option1_[size_t(i)]->isChecked()) return ClaseCodigo(i);
  return ClaseCodigo::Insumo;
}

void frmCodigos::ElegirClase(ClaseCodigo clase) { Option1_[size_t(clase)]->setChecked(true); }

// Looks up both boxes again, whichever of them changed. It runs when a box loses the focus and
// after a pick from the list. The name comes in code page 1252 and is converted for display.
void frmCodigos::MostrarNombresCodigos() {
  const ClaseCodigo c = Clase();
  for (int i = 0; i < 2; ++i)
    lblNombre_[size_t(i)]->setText(DeCp1252(BuscarMaestroCodigo(c, txtCodigo_[size_t(i)]->text()).Nombre));
}

ParametrosVentana frmCodigos::ParametrosLista(int i) const {
  // Under the box, 24 pixels lower than its bottom edge.
  const QLineEdit* caja = txtCodigo_[size_t(i)];
  // With a box 22 pixels high the corner lies 46 pixels below the top of the box, in line with its
  // left edge.
  const QPoint esquina = caja->mapToGlobal(QPoint(0, caja->height() + 24));
  return ParametrosDeLista(ListaClase(Clase()), esquina);
}

void frmCodigos::ClickVentana(int i) {
  const ClaseCodigo c = Clase();
  ParametrosVentana p = ParametrosLista(i);
  PosicionLista& pos = PosicionClase(c);
  // Rows count from 1 here, so a stored place of 0 or less is raised to the first one.
  p.PrimerRegistroVentana = std::max(1, pos.Primero);
  p.RenglonActualVentana = std::max(1, pos.Renglon);
  // An empty answer and kRespuestaControlTab bring no code, so the box keeps its text. The
  // function holds this and i, so it must not be called once the dialog is gone.
  p.EtiquetaRetornoVentana = [this, i](const QString& s) {
    const QString t = s.trimmed();
    if (t.isEmpty() || t == kRespuestaControlTab) return;
    txtCodigo_[size_t(i)]->setText(t);
    MostrarNombresCodigos();
  };
  // A function set in MostrarLista takes the place of the window; both ways return the list's last
  // place.
  const auto& mostrar = ServiciosVentanasEditor().MostrarLista;
  const ResultadoVentana r = mostrar ? mostrar(p) : MostrarVentana(p, this);
  // Stored whether or not a code was chosen, so the next opening starts where the list was left.
  pos.Primero = r.PrimerRegistroVentana;
  pos.Renglon = r.RenglonActualVentana;
  txtCodigo_[size_t(i)]->setFocus();
}

// The checks run from cheap to costly: the typed texts, then the master records, then the question
// to the user. The result is true only when Aplicar has finished the rewrite.
bool frmCodigos::ClickReemplazar() {
  const QString c0 = txtCodigo_[0]->text().trimmed(), c1 = txtCodigo_[1]->text().trimmed();
  if (c0.isEmpty() || c1.isEmpty()) {
    Informar(QStringLiteral("Debe especificar ambos códigos"));
    return false;
  }
  if (c0 == c1) {
    Informar(QStringLiteral("Los códigos deben ser diferentes"));
    return false;
  }
  const ClaseCodigo c = Clase();
  const QString k = DescribirClaseCodigo(c).Titulo;
  const MaestroCodigo m0 = BuscarMaestroCodigo(c, c0);
  if (!m0.Encontrado) {
    Informar(QStringLiteral("El ") + k + QStringLiteral(" [") + c0 + QStringLiteral("] no existe"));
    return false;
  }
  const MaestroCodigo m1 = BuscarMaestroCodigo(c, c1);
  if (!m1.Encontrado) {
    Informar(QStringLiteral("El ") + k + QStringLiteral(" [") + c1 + QStringLiteral("] no existe"));
    return false;
  }
  // Two spellings of one code name the same record: nothing to replace.
  if (m0.Codigo == m1.Codigo) {
    Informar(QStringLiteral("Los códigos deben ser diferentes"));
    return false;
  }
  // These converted copies serve only the question. Aplicar gets the bytes as the master record
  // holds them, not the text typed in the box.
  const QString v0 = DeCp1252(m0.Codigo), v1 = DeCp1252(m1.Codigo);
  // An answer other than RespSi counts as a refusal, and nothing has been changed up to here.
  if (MsgBox(QStringLiteral("VELMARA se propone cambiar el ") + k + QStringLiteral(" [") + v0 + QStringLiteral("]\n") +
                 QStringLiteral("por el ") + k + QStringLiteral(" [") + v1 +
                 QStringLiteral("] en todos los documentos.\n\nDesea realizar el cambio?\n"),
             Msg::SiNo | Msg::Pregunta, QStringLiteral("Reemplazar Códigos")) != RespSi)
    return false;
  return Aplicar(c, m0.Codigo, m1.Codigo, QStringLiteral("Reemplazar Códigos"),
                 QStringLiteral("Se terminó de reemplazar los códigos"));
}

// Works from the first box alone; a code left in the second is ignored. Otherwise it takes the
// same steps as ClickReemplazar.
bool frmCodigos::ClickEliminar() {
  const QString c0 = txtCodigo_[0]->text().trimmed();
  if (c0.isEmpty()) {
    Informar(QStringLiteral("Debe especificar el código a Eliminar"));
    return false;
  }
  const ClaseCodigo c = Clase();
  const QString k = DescribirClaseCodigo(c).Titulo;
  const MaestroCodigo m0 = BuscarMaestroCodigo(c, c0);
  if (!m0.Encontrado) {
    Informar(QStringLiteral("El ") + k + QStringLiteral(" [") + c0 + QStringLiteral("] no existe"));
    return false;
  }
  if (MsgBox(QStringLiteral("VELMARA se propone Eliminar el ") + k + QStringLiteral(" [") + DeCp1252(m0.Codigo) +
                 QStringLiteral("]\nde todos los documentos.\n\nDesea realizar el cambio?\n"),
             Msg::SiNo | Msg::Pregunta, QStringLiteral("Eliminar Código")) != RespSi)
    return false;
  // The empty new code is what turns the shared rewrite into a removal.
  return Aplicar(c, m0.Codigo, std::string(), QStringLiteral("Eliminar Código"),
                 QStringLiteral("Se terminó de eliminar los códigos"));
}

// viejo and nuevo are codes as stored in the master records, and an empty nuevo means removal.
// caption titles the progress window, and fin is the text shown on success.
bool frmCodigos::Aplicar(ClaseCodigo clase, const std::string& viejo, const std::string& nuevo,
                         const QString& caption, const QString& fin) {
  // The whole store is rewritten: every process must be free, and none may start meanwhile.
  BloqueoAlmacenCompleto bloqueo;
  // Without the lock the method ends before a document is touched, and it shows no message of its
  // own.
  if (!bloqueo.Tomar()) return false;
  const ResultadoTransaccion r =
      EjecutarConAvance(caption, QStringLiteral("Revisando los documentos..."), [&](Progreso& avance) {
        // reloj lives exactly as long as the rewrite, so it is gone before the result is shown.
        PunteroEspera reloj;
        return ReescribirCodigoDocumentos(clase, viejo, nuevo, &avance);
      });
  // Released before either message box; otherwise the store would stay locked until the user
  // closed the message.
  bloqueo.Soltar();
  if (!r.Correcto) {
    MsgBox(r.Mensaje(), Msg::Critico);
    return false;
  }
  MsgBox(fin, Msg::Informacion, QStringLiteral("Reemplazar Códigos"));
  return true;
}

bool frmCodigos::eventFilter(QObject* o, QEvent* e) {
  // The event is only observed and then passed on. Returning true would keep the box from handling
  // its own loss of focus.
  if (e->type() == QEvent::FocusOut && (o == txtCodigo_[0] || o == txtCodigo_[1])) MostrarNombresCodigos();
  return QDialog::eventFilter(o, e);
}

void frmCodigos::keyPressEvent(QKeyEvent* e) {
  // F1 ends here and does not reach QDialog.
  if (e->key() == Qt::Key_F1) {
    MostrarAyuda(48);
    return;
  }
  QDialog::keyPressEvent(e);  // Esc closes
}

void frmCodigos::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Only the first showing places the dialog; a later one leaves it where the user moved it.
  if (ubicado_) return;
  ubicado_ = true;
  // A third of the free room of the screen to the left and above.
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  const QRect libre = s->availableGeometry();
  // The frame size counts the title bar and borders too, so the whole window is placed and not
  // just its contents.
  const QSize marco = frameGeometry().size();
  // With 1920 pixels free and a dialog 600 wide the left margin is (1920 - 600) / 3 = 440. A
  // dialog larger than the free area would give a negative margin, which is raised to 0 so that
  // its top left corner stays visible.
  move(libre.left() + std::max(0, (libre.width() - marco.width()) / 3),
       libre.top() + std::max(0, (libre.height() - marco.height()) / 3));
  MantenerEnPantalla(this);
}

void ClickReemplazarCodigos() {
  if (Permisos().NivelAcceso != 0) return;  // administrators only
  // This early check spares the user from filling in the dialog in vain. It does not replace the
  // lock in Aplicar, since another process may start while the dialog is open.
  if (!VerificarProcesosLibres()) return;
  frmCodigos d(VentanaActiva());
  EjecutarDialogo(d);
}

}  // namespace velmara
