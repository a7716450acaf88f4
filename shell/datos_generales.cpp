#include "shell/datos_generales.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <string>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/cajas_dialogos.h"
#include "kernel/configuracion.h"
#include "kernel/numeros.h"
#include "kernel/puerta.h"
#include "kernel/numeros_campo.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"
#include "platform/botones_dialogo.h"
#include "platform/cp1252.h"
#include "platform/dialogo_archivo.h"
#include "platform/entorno.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "platform/seleccion_caja.h"
#include "platform/documentos_escritorio.h"
#include "shell/ciclo_almacen.h"
#include "shell/menus_logica.h"
#include "shell/tablas_programa.h"
#include "kernel/estado_proceso.h"

namespace velmara {

namespace {

// Trimmed, with every character below code 32 turned into a blank.
QString Imprimible(const QString& t) {
  return DeCp1252(ReemplazarCaracteresNoImprimibles(ACp1252(t.trimmed())));
}

QString TextoPorcentaje(double v) {
  const QString t = QString::fromStdString(TextoDeNumero(v));
  return v >= 0 ? u' ' + t : t;
}

void AsignarPresupuesto(const QString& base) {
  if (ServiciosAlmacen().AsignarArchivosPresupuesto) ServiciosAlmacen().AsignarArchivosPresupuesto(base);
}

}  // namespace

ServiciosGenerales& ServiciosDatosGenerales() { return TablaServicios<ServiciosGenerales>(&ReiniciarServiciosDatosGenerales); }

void ReiniciarServiciosDatosGenerales() {
  ServiciosGenerales& s = ServiciosDatosGenerales();
  s = ServiciosGenerales{};
  s.CopiarDatosPresupuesto = [](const QString&, CamposGenerales*) {
    AvisarNoDisponible();
    return false;
  };
  s.ReimportarPresupuesto = [](const QString&) {
    AvisarNoDisponible();
    return false;
  };
}

QString FechaUltimaModificacion() {
  const TablaRutasAlmacen& r = RutasAlmacen();
  const QString* rutas[] = {&r.RutaPrincipal,     &r.RutaInsumos,     &r.RutaEmpleados,  &r.RutaProveedores,
                            &r.RutaCentros,       &r.RutaCuentasEntrada, &r.RutaCuentasSalida, &r.RutaCotizaciones,
                            &r.RutaSolicitudes,   &r.RutaOrdenes,     &r.RutaIngresos,   &r.RutaEntradas,
                            &r.RutaSalidas,       &r.RutaTraslados,   &r.RutaPagosGenerales, &r.RutaPagosMO};
  QString mayor = QStringLiteral("00000000");
  for (const QString* p : rutas) {
    const QString f = ObtenerFechaArchivo(ResolverNombre(*p)).left(8);
    if (f.size() == 8 && f > mayor) mayor = f;
  }
  return mayor.left(4) + u'-' + mayor.mid(4, 2) + u'-' + mayor.mid(6, 2);
}

// ---- Logic ----------------------------------------------------------------------------------

CamposGenerales LogicaGeneral::Cargar() {
  apertura_ = Almacen().AperturasAlmacen;
  CicloAlmacen().FechaModificacion = FechaUltimaModificacion();
  const DatosCabecera& h = CabeceraAlmacen();
  vinculoCargado_ = h.PresupuestoAsociado;
  CamposGenerales c;
  c.Obra = h.NombreObra;
  c.Propietario = h.PropietarioObra;
  c.Contratista = h.NombreContratista;
  c.Fecha = CicloAlmacen().FechaModificacion;
  c.Comentarios = h.Comentarios;
  c.Presupuesto = h.PresupuestoAsociado;
  c.Retegarantia = TextoPorcentaje(h.PorcentajeRetegarantia);
  c.Moneda = h.SimboloMoneda;
  c.Anticipo = h.AnticipoCostoTotal != 0 ? 1 : 0;
  c.Amortizacion = h.AmortizacionCostoTotal != 0 ? 1 : 0;
  c.Retegarantias = h.RetegarantiaCostoTotal != 0 ? 1 : 0;
  importar_ = false;
  return c;
}

bool LogicaGeneral::ElegirPresupuesto(CamposGenerales* campos) {
  DatosCabecera& h = CabeceraAlmacen();
  QString elegido = h.PresupuestoAsociado;
  if (!ElegirArchivo(11, &elegido, DirectorioDatosActual(), Almacen().AlmacenActual)) return false;
  h.PresupuestoAsociado = elegido;
  campos->Presupuesto = elegido;
  if (elegido == vinculoCargado_ || elegido.trimmed().isEmpty()) return true;
  // The chosen path is the link now: the one gate tells whether it can be linked.
  if (!PresupuestoAsociadoConAviso()) return true;
  if (MsgBox(QStringLiteral("Desea copiar los Datos Generales del Presupuesto Asociado?"), Msg::SiNoCancelar,
             QStringLiteral("Copiar Datos Generales ")) == RespSi) {
    if (ServiciosDatosGenerales().CopiarDatosPresupuesto &&
        ServiciosDatosGenerales().CopiarDatosPresupuesto(elegido, campos))
      Almacen().AlmacenSinGrabar = -1;
  }
  return true;
}

bool LogicaGeneral::Aceptar(const CamposGenerales& campos) {
  DatosCabecera& h = CabeceraAlmacen();
  EstadoAlmacen& a = Almacen();
  // A percentage is one of the whole, "5%" as much as 5: a typing slip never reaches the
  // payments.
  cajaRechazada_ = false;
  const ValorCaja retegarantia = LeerCaja("General", "Text7", campos.Retegarantia);
  if (!retegarantia.Valido) {
    MostrarAviso(retegarantia.Rechazo);
    cajaRechazada_ = true;
    return false;
  }
  const double porcentaje = retegarantia.Valor;
  h.PresupuestoAsociado = campos.Presupuesto.trimmed();
  const QString p = h.PresupuestoAsociado;
  if (!p.isEmpty()) {
    const QString zlt = p + QStringLiteral(".ZLT");
    if (!ExisteArchivo(ResolverNombre(zlt))) {
      MsgBox(QStringLiteral("El presupuesto asociado no existe!"), Msg::Exclamacion);
      return false;
    }
    if (!AccesoCarpetaConAviso(zlt)) return false;
    if (!PresupuestoAsociadoConAviso()) return false;
  }
  importar_ = false;
  if (p != vinculoCargado_ && !p.isEmpty()) {
    const int r = MsgBox(QStringLiteral("Desea importar el Presupuesto Asociado?\n\n"
                                        "IMPORTANTE: Tenga presente que al importar el presupuesto\n"
                                        "se reemplazarán todos los Insumos y Centros de Costos\n"
                                        "existentes en el almacén, con Insumos y Centros de Costos\n"
                                        "equivalentes a los Recursos Básicos e Items existentes en\n"
                                        "el presupuesto asociado y esta operación no es reversible.\n\n"
                                        "Si ha creado Insumos o Centros de Costos adicionales a los\n"
                                        "del presupuesto, no se recomienda importar el presupuesto.\n\n"
                                        "En su lugar utilice las opciones de importación del menú\n"
                                        "Archivo.\n"),
                         Msg::SiNoCancelar | Msg::Pregunta, QStringLiteral("Importar Presupuesto"));
    if (r == RespCancelar) return false;
    importar_ = r == RespSi;
  }
  // A changed link is a change of the header, like any other field.
  if (p != vinculoCargado_) a.AlmacenSinGrabar = -1;
  auto texto = [&](const QString& campo, QString& valor) {
    if (campo.trimmed() != valor) {
      valor = Imprimible(campo);
      a.AlmacenSinGrabar = -1;
    }
  };
  texto(campos.Obra, h.NombreObra);
  texto(campos.Propietario, h.PropietarioObra);
  texto(campos.Contratista, h.NombreContratista);
  texto(campos.Comentarios, h.Comentarios);
  texto(campos.Moneda, h.SimboloMoneda);
  if (porcentaje != h.PorcentajeRetegarantia) {
    h.PorcentajeRetegarantia = porcentaje;
    a.AlmacenSinGrabar = -1;
  }
  Config().SignoMonedaInformes = Config().UsarSignoInformes != 0 ? h.SimboloMoneda : QString();
  auto bandera = [&](int opcion, int& valor) {
    const int nuevo = opcion == 0 ? 0 : 1;
    if (nuevo != (valor != 0 ? 1 : 0)) a.AlmacenSinGrabar = -1;
    valor = nuevo;
  };
  bandera(campos.Anticipo, h.AnticipoCostoTotal);
  bandera(campos.Amortizacion, h.AmortizacionCostoTotal);
  bandera(campos.Retegarantias, h.RetegarantiaCostoTotal);
  AsignarPresupuesto(p);
  return true;
}

void LogicaGeneral::Cancelar() {
  importar_ = false;
  // The window closed with its store (renamed or replaced elsewhere): the store open now
  // is another one, whose link is not this window's to put back.
  if (Almacen().AperturasAlmacen != apertura_) return;
  DatosCabecera& h = CabeceraAlmacen();
  if (h.PresupuestoAsociado != vinculoCargado_) {
    h.PresupuestoAsociado = vinculoCargado_;
    AsignarPresupuesto(vinculoCargado_);
    if (!vinculoCargado_.trimmed().isEmpty() && ServiciosAlmacen().CargarIndicesPresupuesto)
      ServiciosAlmacen().CargarIndicesPresupuesto();
    h.CarpetaPresupuesto = CarpetaDeRuta(vinculoCargado_);
  }
}

void LogicaGeneral::Predeterminar(const CamposGenerales& campos) {
  if (MsgBox(QStringLiteral("En realidad desea que estos Datos Generales\n"
                            "sean usados por defecto en los nuevos almacenes?\n"),
             Msg::SiNo, QStringLiteral("Predeterminar")) != RespSi)
    return;
  DatosCabecera& h = CabeceraAlmacen();
  const QString o = h.NombreObra, p = h.PropietarioObra, c = h.NombreContratista;
  h.NombreObra = campos.Obra.trimmed();
  h.PropietarioObra = campos.Propietario.trimmed();
  h.NombreContratista = campos.Contratista.trimmed();
  GrabarDatosGenerales();
  h.NombreObra = o;
  h.PropietarioObra = p;
  h.NombreContratista = c;
}

void LogicaGeneral::Actualizar(const CamposGenerales& campos) {
  const QString p = campos.Presupuesto.trimmed();
  if (p.isEmpty()) {
    MsgBox(QStringLiteral("Debe elegir un presupuesto asociado"), Msg::Exclamacion);
    return;
  }
  if (!ExisteArchivo(ResolverNombre(p + QStringLiteral(".ZLT")))) {
    MsgBox(QStringLiteral("El presupuesto asociado no existe!"), Msg::Exclamacion);
    return;
  }
  // (The button's gate checked the budget's files already; this stays for a call from
  // elsewhere.)
  if (!PresupuestoConAviso(p) || !PresupuestoSanoConAviso(p)) return;
  if (MsgBox(QStringLiteral("VELMARA se dispone a importar de nuevo \n"
                            "el Presupuesto Asociado, y esta operación es\n"
                            "irreversible.\n\n"
                            "Está seguro de realizar la importación del presupuesto\n[") +
                 p + QStringLiteral("] ?\n"),
             Msg::AceptarCancelar, QStringLiteral("Importar Presupuesto Asociado")) != RespAceptar)
    return;
  CabeceraAlmacen().PresupuestoAsociado = p;
  if (ServiciosDatosGenerales().ReimportarPresupuesto && ServiciosDatosGenerales().ReimportarPresupuesto(p))
    MsgBox(QStringLiteral("La importación se realizó exitosamente"), Msg::Informacion);
}

// ---- Window ---------------------------------------------------------------------------------

namespace {
QPlainTextEdit* CampoMultilinea(QWidget* padre, const char* nombre, int alto) {
  auto* t = new QPlainTextEdit(padre);
  t->setObjectName(QString::fromLatin1(nombre));
  t->setTabChangesFocus(true);
  t->setFixedHeight(alto);
  // The tooltip shows the whole text, as the mouse passes over it.
  QObject::connect(t, &QPlainTextEdit::textChanged, t, [t] { t->setToolTip(t->toPlainText()); });
  return t;
}

// The gate's context of a command that reads the budget typed in the window.
ContextoOrden ContextoPresupuesto(const QString& base) {
  ContextoOrden c;
  c.PresupuestoFijado = true;
  c.Presupuesto = base;
  return c;
}

QGroupBox* GrupoCosto(QWidget* padre, const QString& titulo, const char* nombre, QRadioButton** botones) {
  auto* g = new QGroupBox(titulo, padre);
  auto* capas = new QHBoxLayout(g);
  for (int i = 0; i < 2; ++i) {
    botones[i] = new QRadioButton(i == 0 ? QStringLiteral("Costo directo ") : QStringLiteral("Costo total "), g);
    botones[i]->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(nombre)).arg(i));
    capas->addWidget(botones[i]);
  }
  return g;
}
}  // namespace

VentanaGeneral::VentanaGeneral(QWidget* padre)
    : QDialog(padre ? padre : VentanaPrincipal(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("General"));
  setWindowTitle(QStringLiteral("Datos Generales del Almacén"));
  auto* capas = new QVBoxLayout(this);
  auto* rejilla = new QGridLayout;
  text1_ = CampoMultilinea(this, "Text1", 44);
  text2_ = CampoMultilinea(this, "Text2", 44);
  text3_ = CampoMultilinea(this, "Text3", 44);
  text5_ = CampoMultilinea(this, "Text5", 60);
  text4_ = new QLineEdit(this);
  text4_->setObjectName(QStringLiteral("Text4"));
  text4_->setReadOnly(true);
  text4_->setStyleSheet(QStringLiteral("background-color: #FFFF80;"));
  text4_->setMaximumWidth(110);
  text6_ = new QLineEdit(this);
  text6_->setObjectName(QStringLiteral("Text6"));
  connect(text6_, &QLineEdit::textChanged, text6_, [this] { text6_->setToolTip(text6_->text()); });
  text7_ = new QLineEdit(this);
  text7_->setObjectName(QStringLiteral("Text7"));
  text7_->setMaximumWidth(110);
  text8_ = new QLineEdit(this);
  text8_->setObjectName(QStringLiteral("Text8"));
  text8_->setMaximumWidth(110);
  auto* ventana = new QPushButton(QStringLiteral(">>"), this);
  ventana->setObjectName(QStringLiteral("cmdVentana"));
  ventana->setAutoDefault(false);
  ventana->setFixedWidth(36);

  int f = 0;
  auto fila = [&](const QString& rotulo, QWidget* w) {
    auto* l = new QLabel(rotulo, this);
    l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    rejilla->addWidget(l, f, 0);
    rejilla->addWidget(w, f, 1, 1, 2);
    ++f;
  };
  fila(QStringLiteral("Obra "), text1_);
  fila(QStringLiteral("Propietario "), text2_);
  fila(QStringLiteral("Contratista "), text3_);
  fila(QStringLiteral("Fecha modificación"), text4_);
  fila(QStringLiteral("Comentarios "), text5_);
  {
    auto* l = new QLabel(QStringLiteral("Presupuesto Asociado "), this);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rejilla->addWidget(l, f, 0);
    rejilla->addWidget(text6_, f, 1);
    rejilla->addWidget(ventana, f, 2);
    ++f;
  }
  fila(QStringLiteral("% Retegarantías  "), text7_);
  fila(QStringLiteral("Símbolo de Moneda"), text8_);
  rejilla->setColumnStretch(1, 1);
  capas->addLayout(rejilla);
  capas->addWidget(GrupoCosto(this, QStringLiteral("Calcular Anticipo sobre "), "Option3", anticipo_));
  capas->addWidget(GrupoCosto(this, QStringLiteral("Calcular Amortización sobre "), "Option1", amortizacion_));
  capas->addWidget(GrupoCosto(this, QStringLiteral("Calcular Retegarantías sobre "), "Option2", retegarantia_));

  auto* predeterminar = new QPushButton(QStringLiteral("&Predeterminar"), this);
  auto* actualizar = new QPushButton(QStringLiteral("&Refrescar"), this);
  actualizar->setToolTip(QStringLiteral("Actualiza los Insumos y Centros de costos a partir del presupuesto asociado"));
  const auto [botones, aceptar, cancelar] = FilaAceptarCancelar(this, {predeterminar, actualizar});
  predeterminar->setObjectName(QStringLiteral("cmdPredeterminar"));
  actualizar->setObjectName(QStringLiteral("cmdActualizar"));
  aceptar->setObjectName(QStringLiteral("cmdAceptar"));
  cancelar->setObjectName(QStringLiteral("cmdCancelar"));
  capas->addLayout(botones);
  // The window has its content's size, at least 520 pixels wide, and keeps it: a window
  // the user could stretch gets a resize strip from the desktop under its buttons.
  const QMargins m = capas->contentsMargins();
  capas->addStrut(520 - m.left() - m.right());
  capas->setSizeConstraint(QLayout::SetFixedSize);

  // Every button behind the gate; the budget it reads is the one typed in the window.
  ConectarOrden(ventana, QStringLiteral("General|Presupuesto"), [this] { ClickVentana(); });
  ConectarOrden(aceptar, QStringLiteral("General|Aceptar"), [this] { ClickAceptar(); }, [this] {
    // A link changed here may be imported at once: its budget is read and the store's
    // insumos, centres and accounts written. A link kept is checked by what uses it.
    const QString p = text6_->text().trimmed();
    if (p.isEmpty() || p == logica_.VinculoCargado()) return ContextoPresupuesto(QString());
    ContextoOrden c = ContextoPresupuesto(p);
    const TablaRutasAlmacen& r = RutasAlmacen();
    c.Escritos = {r.RutaInsumos, r.RutaCentros, r.RutaCuentasSalida, r.RutaCopiaRecursosItems};
    return c;
  });
  ConectarOrden(cancelar, QStringLiteral("General|Cancelar"), [this] { ClickCancelar(); });
  ConectarOrden(predeterminar, QStringLiteral("General|Predeterminar"), [this] { ClickPredeterminar(); });
  ConectarOrden(actualizar, QStringLiteral("General|Refrescar"), [this] { ClickActualizar(); },
                [this] { return ContextoPresupuesto(text6_->text().trimmed()); });

  Mostrar(logica_.Cargar());
  // Each field shows a value (the sample texts of a new store among them): entering it
  // selects it, so that what the user types replaces it.
  SeleccionarAlEntrarEnCajas(this);
  // Tab follows the fields from top to bottom, the budget's ">>" beside its box.
  QWidget* const orden[] = {text1_, text2_, text3_, text4_, text5_, text6_, ventana, text7_, text8_};
  for (size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);
  text1_->setFocus();
  FijarContextoAyuda(this, 0);  // F1: its section of the manual, found by the window's name
}

CamposGenerales VentanaGeneral::Leer() const {
  CamposGenerales c;
  c.Obra = text1_->toPlainText();
  c.Propietario = text2_->toPlainText();
  c.Contratista = text3_->toPlainText();
  c.Fecha = text4_->text();
  c.Comentarios = text5_->toPlainText();
  c.Presupuesto = text6_->text();
  c.Retegarantia = text7_->text();
  c.Moneda = text8_->text();
  c.Anticipo = anticipo_[1]->isChecked() ? 1 : 0;
  c.Amortizacion = amortizacion_[1]->isChecked() ? 1 : 0;
  c.Retegarantias = retegarantia_[1]->isChecked() ? 1 : 0;
  return c;
}

void VentanaGeneral::Mostrar(const CamposGenerales& c) {
  text1_->setPlainText(c.Obra);
  text2_->setPlainText(c.Propietario);
  text3_->setPlainText(c.Contratista);
  text4_->setText(c.Fecha);
  text5_->setPlainText(c.Comentarios);
  text6_->setText(c.Presupuesto);
  text7_->setText(c.Retegarantia);
  text8_->setText(c.Moneda);
  anticipo_[c.Anticipo != 0 ? 1 : 0]->setChecked(true);
  amortizacion_[c.Amortizacion != 0 ? 1 : 0]->setChecked(true);
  retegarantia_[c.Retegarantias != 0 ? 1 : 0]->setChecked(true);
}

void VentanaGeneral::ClickVentana() {
  CamposGenerales c = Leer();
  if (logica_.ElegirPresupuesto(&c)) Mostrar(c);
}

void VentanaGeneral::ClickAceptar() {
  if (logica_.Aceptar(Leer())) {
    accept();
  } else if (logica_.PorcentajeRechazado()) {
    text7_->setFocus();
    text7_->selectAll();
  }
}

void VentanaGeneral::ClickCancelar() {
  logica_.Cancelar();
  QDialog::reject();
}

void VentanaGeneral::ClickPredeterminar() { logica_.Predeterminar(Leer()); }
void VentanaGeneral::ClickActualizar() { logica_.Actualizar(Leer()); }

bool MostrarDatosGenerales() {
  VentanaGeneral v;
  if (GuionUsuario::Activo()) {
    // Closed with its store, when the store goes from under it (EjecutarDialogo says so
    // for the window shown).
    const DialogoEnCurso enCurso(v);
    if (ServiciosDatosGenerales().GuionVentana) ServiciosDatosGenerales().GuionVentana(v);
  } else {
    CentrarFormulario(&v);
    EjecutarDialogo(v);
  }
  return v.Logica().ImportarPresupuesto();
}

void ClickGenerales() {
  if (!PasaPruebaDerechos(1)) {
    MsgBox(TextoRechazo(QStringLiteral("Datos Generales")), Msg::Critico);
    return;
  }
  const bool importar = MostrarDatosGenerales();
  // The import of the link just accepted is a command of its own, the refresh's: its budget
  // and the store's files it writes pass the gate before it, and its writes are its own. The
  // link goes with its import: a refused import leaves the general data as they were.
  if (importar && ServiciosAlmacen().NuevoAlmacen) {
    bool rechazada = true;
    {
      const OrdenEnCurso orden(QStringLiteral("General|Refrescar"),
                               ContextoPresupuesto(CabeceraAlmacen().PresupuestoAsociado));
      if (orden) {
        ServiciosAlmacen().NuevoAlmacen();
        rechazada = orden.Rechazada();
      }
    }
    if (rechazada) RechazarOrden({});
  }
  // The budget reports and charts follow the link at once, imported or not (also when the
  // link stayed but its budget came back or went away meanwhile).
  HabilitarMenusPrincipal();
  ActualizarTituloPrincipal();
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "datos_generales", &ReiniciarServiciosDatosGenerales);
}  // namespace

}  // namespace velmara
