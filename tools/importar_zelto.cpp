/*
 * Takes the budget imports from the menu entry to the closing message, and supplies the mode
 * dialog and the rights check that the other master imports share. Each import goes in a fixed
 * order: rights to add, budget file, mode with its own rights, confirmation, then the work under a
 * progress window. The chosen budget and the mode travel in the state behind Importacion(), not as
 * arguments, so both questions must be answered before the import runs. The full budget import
 * also changes the store header's link for the run and must put it back when it fails.
 */
#include "tools/importar_zelto.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/documentos_escritorio.h"
#include "budget/aiu.h"
#include "budget/archivos_presupuesto.h"
#include "budget/enlace_presupuesto.h"
#include "budget/importar_presupuesto.h"
#include "budget/principal.h"
#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "kernel/clases_recursos.h"
#include "kernel/indices_almacen.h"
#include "kernel/permisos.h"
#include "kernel/puerta.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "platform/dialogo_archivo.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/ciclo_almacen.h"
#include "shell/menus_logica.h"
#include "shell/ventana_avance.h"

namespace velmara {

namespace {

// An option whose label beside it selects it too.
QRadioButton* Opcion(QWidget* padre, QGridLayout* rejilla, int fila, const QString& texto) {
  // QRadioButton does not wrap its text, so the words go into a wrapping label beside a bare
  // button.
  auto* b = new QRadioButton(padre);
  auto* l = new QLabel(texto, padre);
  l->setWordWrap(true);
  l->setBuddy(b);
  // SeleccionPorEtiqueta finds the button through this property, so the name must be the same in
  // both places; the buddy link does not make a click on the label select anything.
  l->setProperty("opcion", QVariant::fromValue(static_cast<QObject*>(b)));
  rejilla->addWidget(b, fila, 0, Qt::AlignTop);
  rejilla->addWidget(l, fila, 1);
  return b;
}

// Holds no button of its own: each label carries its button, so one filter serves both options.
class SeleccionPorEtiqueta : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    // A label without the property yields a null pointer, which the cast passes on, and nothing is
    // checked.
    if (e->type() == QEvent::MouseButtonRelease)
      if (auto* b = qobject_cast<QRadioButton*>(o->property("opcion").value<QObject*>())) b->setChecked(true);
    // False lets the label go on handling the event after the option is selected.
    return false;
  }
};

}  // namespace

// Starts with the add option checked, so accepting at once gives mode 1 and existing records are
// replaced only by an explicit choice.
ImpoModo::ImpoModo(QWidget* padre, const TextosImpoModo& textos) : QDialog(padre) {
  setObjectName(QStringLiteral("ImpoModo"));
  setWindowTitle(textos.Caption);
  auto* marco = new QGroupBox(textos.Marco, this);
  auto* rejilla = new QGridLayout(marco);
  rejilla->setColumnStretch(1, 1);
  auto* filtro = new SeleccionPorEtiqueta(this);
  agregar_ = Opcion(marco, rejilla, 0, textos.Agregar);
  borrar_ = Opcion(marco, rejilla, 1, textos.Borrar);
  // Must come after both Opcion calls, since findChildren sees only labels already inside the
  // frame. The note and the icon belong to the dialog itself and get no filter.
  for (QLabel* l : marco->findChildren<QLabel*>()) l->installEventFilter(filtro);
  agregar_->setChecked(true);
  auto* nota = new QLabel(textos.Nota, this);
  nota->setWordWrap(true);
  auto* icono = new QLabel(this);
  icono->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  aceptar->setDefault(true);
  ConectarOrden(cancelar, QStringLiteral("ImpoModo|Cancelar"), [this] { reject(); });
  ConectarOrden(aceptar, QStringLiteral("ImpoModo|Aceptar"), [this] { ClickAceptar(); });
  auto* izquierda = new QVBoxLayout;
  izquierda->addWidget(marco);
  izquierda->addWidget(nota);
  auto* derecha = new QVBoxLayout;
  derecha->addWidget(icono, 0, Qt::AlignHCenter);
  derecha->addStretch();
  derecha->addWidget(cancelar);
  derecha->addWidget(aceptar);
  auto* todo = new QHBoxLayout(this);
  todo->addLayout(izquierda, 1);
  todo->addLayout(derecha);
  resize(560, sizeHint().height());
  FijarContextoAyuda(this, 0);  // F1: its section of the manual, found by the window's name
  BordeFijo(this);
}

// The only place that sets modo_; leaving the dialog any other way keeps its initial 0, which
// callers read as cancelled.
void ImpoModo::ClickAceptar() {
  modo_ = borrar_->isChecked() ? 2 : 1;
  accept();
}

int PreguntarModoImportacion(const TextosImpoModo& textos) {
  int modo = 0;
  if (GuionUsuario::Activo()) {
    bool aceptado = false;
    GuionUsuario::TomarRespuesta(QStringLiteral("ImpoModo"), textos.Caption, &modo, nullptr, &aceptado);
    // A scripted answer other than 1 or 2 counts as a cancellation.
    if (modo != 1 && modo != 2) modo = 0;
  } else {
    ImpoModo d(VentanaActiva(), textos);
    CentrarFormulario(&d);
    EjecutarDialogo(d);
    modo = d.Modo();
  }
  // Written on a cancellation too, so the shared state then holds 0 and not the mode of an earlier
  // import.
  Importacion().ModoImportacion = modo;
  return modo;
}

bool PermiteImportarMaestros(std::initializer_list<int> areas, int modo, const QString& titulo) {
  // An area barred to the user is refused as its window's menu entry refuses it.
  for (int area : areas)
    if (area > 0 && !AccesoAreaConAviso(area)) return false;
  // Reached only when every area has passed the access test above. Mode 1 looks at the right to
  // create alone; mode 2 looks at it in all areas and then at the right to delete, so two areas
  // take up to four tests. The first right missing shows its message and ends the check.
  for (int derecho : {DerechoCrear, DerechoEliminar}) {
    if (derecho == DerechoEliminar && modo != 2) continue;
    for (int area : areas) {
      if (area <= 0 || TieneDerecho(area, derecho)) continue;
      MsgBox(TextoSinDerechoMaestro(derecho), Msg::Informacion, titulo);
      return false;
    }
  }
  return true;
}

// A cancelled question skips the rights check and its message. A refused mode remains in
// ModoImportacion, so callers must go by the 0 returned here.
int PreguntarModoPermitido(std::initializer_list<int> areas, const QString& titulo) {
  const int modo = PreguntarModoImportacion();
  return modo != 0 && PermiteImportarMaestros(areas, modo, titulo) ? modo : 0;
}

namespace {

// The budget file of the dialog kind into PresupuestoElegido; nothing at work when
// cancelled. The budget chosen passes the gate (`orden`) before anything is asked about it
// (its files readable and sound), and the import is at work under that row from then on:
// each later answer and each file it reads of the budget are judged against it.
OrdenEnCurso ElegirPresupuesto(int tipo, const QString& orden) {
  // The dialog works on a copy, so cancelling leaves the remembered budget as it was.
  QString elegido = Importacion().PresupuestoElegido;
  if (!ElegirArchivo(tipo, &elegido, DirectorioDatosActual(), Almacen().AlmacenActual)) return {};
  Importacion().PresupuestoElegido = elegido;
  ContextoOrden c;
  c.PresupuestoFijado = true;
  c.Presupuesto = elegido;
  return OrdenEnCurso(orden, c);
}

// A failure without text shows nothing here but still returns false, so the caller must not
// announce success.
bool Mostrar(const ResultadoImportacion& r, const QString& titulo) {
  if (!r.Correcto && !r.Error.isEmpty())
    MsgBox(r.Error, Msg::Critico, r.Danado ? QString::fromUtf8(TituloPresupuestoDanado) : titulo);
  return r.Correcto;
}

}  // namespace

void ClickImportarPresupuesto() {
  const QString titulo = QStringLiteral("Importar Presupuesto");
  // Resources become insumos, items cost centres.
  const auto areas = {int(AreaInsumos), int(AreaCentros)};
  // Both modes need the right to create, so it is tested before a file is chosen; the right to
  // delete waits until the mode is known.
  if (!PermiteImportarMaestros(areas, 1, titulo)) return;
  const OrdenEnCurso orden = ElegirPresupuesto(8, QStringLiteral("Zelto|Presupuesto elegido"));
  if (!orden) return;
  // The value serves only as permission to go on; the mode itself stays in ModoImportacion.
  if (PreguntarModoPermitido(areas, titulo) == 0) return;
  const QString elegido = Importacion().PresupuestoElegido;
  if (MsgBox(QStringLiteral("Está seguro de importar el Presupuesto\r") + elegido + QStringLiteral("?\r\r"),
             Msg::AceptarCancelar | Msg::Pregunta, titulo) != RespAceptar)
    return;
  // The comparison is exact, so an older and a newer budget are both turned away, before the
  // header is touched.
  if (LeerVersionPresupuesto(elegido + QStringLiteral(".ZLT")) != QStringLiteral("OBRA 1.8.4")) {
    MsgBox(QStringLiteral("El proyecto ") + elegido + QStringLiteral(" no corresponde a esta versión de VELMARA.\n"
                                                                     "Debe abrir el proyecto y convertirlo antes de "
                                                                     "poder utilizarlo.\n"),
           Msg::Informacion, QStringLiteral("Versión diferente"));
    return;
  }
  DatosCabecera& h = CabeceraAlmacen();
  // The header keeps the link it had until the user links this one (below): an import that
  // fails leaves it as it found it; only a "No" to the link leaves none.
  const QString vinculoAntes = h.PresupuestoAsociado;
  const int pendienteAntes = h.RecalcularPresupuesto;
  // The paths must point at the former budget before it is opened. A link that is empty or all
  // blanks counts as none: the paths are assigned but nothing is opened.
  auto comoEstaba = [&] {
    h.PresupuestoAsociado = vinculoAntes;
    h.RecalcularPresupuesto = pendienteAntes;
    // The budget the store links, open again in memory.
    AsignarArchivosPresupuesto(vinculoAntes);
    if (!vinculoAntes.trimmed().isEmpty()) {
      AsignarClasesRecursos();
      (void)AbrirPresupuesto();
    }
  };
  auto sinVincular = [&] {
    h.PresupuestoAsociado.clear();
    h.RecalcularPresupuesto = pendienteAntes;
  };
  h.PresupuestoAsociado = elegido;
  h.RecalcularPresupuesto = -1;
  // The refresh and the imports in one transaction under the progress window; a box one of
  // them must show still takes its answer.
  const ResultadoImportacion r = ImportarPresupuestoConAvance(
      titulo, {{PasoImportacion::Recursos, PasoImportacion::Items, PasoImportacion::CrearIndirectos}, true, false},
      [&] {
        // Same order as in comoEstaba: paths first, then resource classes, then opening, now for
        // the chosen budget.
        AsignarArchivosPresupuesto(elegido);
        AsignarClasesRecursos();
        const QString aviso = AbrirPresupuesto();
        if (!aviso.isEmpty()) MsgBox(aviso, Msg::Critico, titulo);
      });
  if (!AvisarImportacion(r, titulo, false)) {
    comoEstaba();
    // The menus depend on the link, so they are refreshed only after it has been restored.
    HabilitarMenusPrincipal();
    return;
  }
  // The pointer is filled by RegistrarMenusImportarVerificar; 0 asks for the short summary.
  if (ServiciosAlmacen().MostrarResumenAlmacen) ServiciosAlmacen().MostrarResumenAlmacen(0);
  AvisarOmitidosPresupuesto(r, titulo);
  if (MsgBox(QStringLiteral("Desea vincular este Almacén con el Presupuesto\rZELTO que acaba de importar?\r\r"),
             Msg::SiNo | Msg::Pregunta, QStringLiteral("Vincular al Presupuesto")) == RespSi) {
    h.PresupuestoAsociado = elegido;
    // The store is marked as changed only when the link was really written to its header.
    if (GrabarCabeceraAlmacen(ParteCabecera::Vinculo)) Almacen().CambiosSinRespaldo = -1;
  } else {
    sinVincular();
  }
  // The budget reports and charts follow the link at once, made or not.
  HabilitarMenusPrincipal();
}

namespace {

// Common path of the two partial imports. They differ in dialog kind, rights area, texts and the
// routine called, which receives only the progress and so takes the budget and mode from shared
// state. The header's link is not changed here.
void ImportarParte(int tipo, int area, const QString& titulo, const QString& pregunta, const QString& importando,
                   const QString& orden, ResultadoImportacion (*importar)(Progreso*)) {
  if (!PermiteImportarMaestros({area}, 1, titulo)) return;
  const OrdenEnCurso enCurso = ElegirPresupuesto(tipo, orden);
  if (!enCurso) return;
  if (PreguntarModoPermitido({area}, titulo) == 0) return;
  if (MsgBox(pregunta + QStringLiteral("\rde ") + Importacion().PresupuestoElegido + QStringLiteral("?\r\r"),
             Msg::AceptarCancelar | Msg::Pregunta, titulo) != RespAceptar)
    return;
  const ResultadoImportacion r = EjecutarConAvance(titulo, importando, [&](Progreso& avance) {
    ResultadoImportacion hecho = importar(&avance);
    // Reported whatever the result, so the bar also ends full after a failure.
    avance.Paso(100);
    return hecho;
  });
  // Mostrar has already told of a failure, so only success gets this message, with the omitted
  // elements added.
  if (Mostrar(r, titulo))
    MsgBox(QStringLiteral("La importación se realizó exitosamente") + TextoOmitidosPresupuesto(r), Msg::Informacion);
}

}  // namespace

// Resources become insumos, so the rights asked are those of that area.
void ClickImportarRecursos() {
  ImportarParte(9, AreaInsumos, QStringLiteral("Importar Recursos Básicos"),
                QStringLiteral("Está seguro de importar los Recursos Básicos"),
                TituloEtapa(EtapaImportacion::Recursos), QStringLiteral("Zelto|Recursos elegidos"),
                &ImportarRecursosPresupuesto);
}

// Items and chapters become cost centres, which decides the area whose rights are tested.
void ClickImportarItems() {
  ImportarParte(10, AreaCentros, QStringLiteral("Importar Items y Capítulos"),
                QStringLiteral("Está seguro de importar los Items y Capítulos"),
                TituloEtapa(EtapaImportacion::Items), QStringLiteral("Zelto|Items elegidos"),
                &ImportarItemsPresupuesto);
}

}  // namespace velmara
