#include "editor/logica_ventana_editor.h"

#include <QFileInfo>
#include <QPoint>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "editor/comandos_editor.h"
#include "editor/dialogo_busca.h"
#include "editor/listas_estandar.h"
#include "editor/teclas_editor.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/estado_proceso.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/maestros_otro_almacen.h"
#include "kernel/ordenar.h"
#include "kernel/permisos.h"
#include "kernel/pila_retorno.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "kernel/ventanas_datos.h"
#include "reporting/listado_personalizado.h"
#include "platform/cp1252.h"
#include "platform/entorno.h"
#include "platform/ventanas.h"
#include "platform/mensajes.h"

namespace velmara {

// ---- "Comandos Varios" entries ----

namespace {
ComandoVarios Letra(const char* texto, char letra) {
  ComandoVarios c;
  c.Texto = QString::fromUtf8(texto);
  c.Accion = AccionVarios::Letra;
  c.Letra = letra;
  return c;
}
}  // namespace

ComandoVarios VariosDuplicar() { return Letra("Duplicar [Ctrl+May+D]", 'D'); }
ComandoVarios VariosMover() { return Letra("Mover Renglones [Ctrl+May+M]", 'M'); }
ComandoVarios VariosCopiar() { return Letra("Copiar Renglón [Ctrl+May+C]", 'C'); }
ComandoVarios VariosCortar() { return Letra("Cortar Renglón [Ctrl+May+X]", 'X'); }
ComandoVarios VariosPegar() { return Letra("Pegar Renglón [Ctrl+May+V]", 'V'); }
ComandoVarios VariosMultiplicar() { return Letra("Multiplicar Columna [Ctrl+May+F]", 'F'); }
ComandoVarios VariosLlenar() { return Letra("Llenar Columna [Ctrl+May+L]", 'L'); }
ComandoVarios VariosVolver() {
  ComandoVarios c;
  c.Texto = QStringLiteral("Volver al Documento [Ctrl+Arriba]");
  c.Accion = AccionVarios::Volver;
  return c;
}
ComandoVarios VariosOrden() {
  ComandoVarios c;
  c.Texto = QStringLiteral("Orden Predeterminado ");
  c.Accion = AccionVarios::OrdenPredeterminado;
  return c;
}
ComandoVarios VariosDeshacer() { return Letra("Deshacer Cambios [Ctrl+May+Z]", 'Z'); }

// ---- Services ----

ServiciosVentanaEditor& ServiciosVentanasEditor() {
  static ServiciosVentanaEditor s;
  return s;
}
void ReiniciarServiciosVentanasEditor() { ServiciosVentanasEditor() = ServiciosVentanaEditor{}; }

ParametrosVentana ParametrosListaCampo(QPoint ventana, const QString& titulo, const QString& ruta, int largo, int numero) {
  ParametrosVentana p = ParametrosVentanaPredeterminados();
  p.RutaVentana = ruta;
  p.LargoRegistroVentana = largo;
  p.TituloVentana = titulo;
  p.NumeroVentana = numero;
  p.IzquierdaVentana = 320 + ventana.x();
  p.ArribaVentana = 170 + ventana.y();
  p.CentrarVentana = 0;
  p.RelieveVentana = -1;
  p.FilasTituloVentana = 1;
  p.ColumnaNumeroVentana = 0;
  p.FuenteVentana = p.FuenteTitulosVentana = QStringLiteral("Arial");
  p.TamanoFuenteTitulosVentana = 8;
  p.NegrillaVentana = p.NegrillaTitulosVentana = p.CursivaTitulosVentana = 0;
  p.ColorTitulosVentana = QBColor(12);
  p.ColorFondoTitulosVentana = QBColor(7);
  p.ColorDivisionesVentana = p.ColorTextoVentana = QBColor(0);
  p.ColorLineasVentana = QBColor(7);
  p.PermitirExplorar = 0;
  p.PosMarcaVentana = 0;
  p.MarcarEnVentana = 0;
  p.CerrarAlElegir = -1;
  p.PermitirOrdenar = 0;
  return p;
}

void MostrarListaCampo(ParametrosVentana& p, std::function<void(const QString&)> retorno, PosicionLista* posicion) {
  if (posicion) {
    p.PrimerRegistroVentana = std::max(1, posicion->Primero);
    p.RenglonActualVentana = std::max(1, posicion->Renglon);
  }
  p.EtiquetaRetornoVentana = std::move(retorno);
  auto& s = ServiciosVentanasEditor();
  if (!s.MostrarLista) return;
  const ResultadoVentana r = s.MostrarLista(p);
  if (posicion) {
    posicion->Primero = r.PrimerRegistroVentana;
    posicion->Renglon = r.RenglonActualVentana;
  }
}

// ---- Pick-list places ----

PosicionesListas& PosicionesListasVentanas() {
  static PosicionesListas p;
  return p;
}
void ReiniciarPosicionesListas() { PosicionesListasVentanas() = PosicionesListas{}; }

namespace {
[[maybe_unused]] const bool kServiciosRegistrados =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "servicios_ventanas_editor", [] {
      ReiniciarServiciosVentanasEditor();
      ReiniciarPosicionesListas();
    });
}  // namespace

// ---- The toolbar ----

namespace {
const QString kTooltips[NumHerramientas] = {
    QStringLiteral(" Modalidad tabla [Ctrl+T] "),
    QStringLiteral(" Modalidad 1 x 1 [Ctrl+U] "),
    QStringLiteral(" Modalidad creación [Ctrl+N] "),
    QStringLiteral(" Grabar [AvPág] "),
    QStringLiteral(" Buscar en la tabla [F3] "),
    QStringLiteral(" Ventana [Ctrl+Tab] "),
    QStringLiteral(" Imprimir la tabla [Ctrl+P] "),
    QStringLiteral(" Listados personalizados [Ctrl+L] "),
    QStringLiteral(" Ayuda [F1] "),
    QStringLiteral(" Ordenar la tabla [F7] "),
    QString(),
    QString(),
    QStringLiteral(" Enviar a Base de Datos "),
    QStringLiteral(" Factor Precios [Ctrl+F] "),
    QStringLiteral(" Mayúsculas/Minúsculas/Frase [Ctrl+Shift+A] "),
    QStringLiteral(" Recodificar [Ctrl+Shift+R] "),
    QStringLiteral(" Especificación de Obra [Ctrl+E] "),
    QStringLiteral(" Insertar Capítulo "),
    QStringLiteral(" Numeración Automática "),
    QStringLiteral(" Comandos Varios [Alt+Enter] "),
};

constexpr int kCtrl = Mayus::Ctrl;
constexpr int kCtrlShift = Mayus::Ctrl | Mayus::Shift;

// The gate's key of a "Comandos Varios" entry: by what it does; a family's own entries
// (ActualizarContratos with a code of their own in Letra) by that code.
QString ClaveVarios(const ComandoVarios& c) {
  switch (c.Accion) {
    case AccionVarios::Letra: return QStringLiteral("Editor|Varios Letra");
    case AccionVarios::Volver: return QStringLiteral("Editor|Varios Volver");
    case AccionVarios::Transformar: return QStringLiteral("Editor|Varios Transformar");
    case AccionVarios::OrdenPredeterminado: return QStringLiteral("Editor|Varios Orden");
    case AccionVarios::ActualizarContratos:
      return c.Letra == 0 ? QStringLiteral("Editor|Varios ActualizarContratos")
                          : QStringLiteral("Editor|Varios Propio %1").arg(c.Letra);
  }
  return {};
}

// The gate's key of a record command.
QString ClaveComandoEditor(ComandoEditor c) {
  const char* nombre = "";
  switch (c) {
    case ComandoEditor::Buscar: nombre = "Buscar"; break;
    case ComandoEditor::Reemplazar: nombre = "Reemplazar"; break;
    case ComandoEditor::Localizar: nombre = "Localizar"; break;
    case ComandoEditor::Ordenar: nombre = "Ordenar"; break;
    case ComandoEditor::OrdenarPorColumna: nombre = "OrdenarPorColumna"; break;
    case ComandoEditor::InsertarRegistros: nombre = "InsertarRegistros"; break;
    case ComandoEditor::EliminarRegistros: nombre = "EliminarRegistros"; break;
    case ComandoEditor::DialogoMarcar: nombre = "DialogoMarcar"; break;
    case ComandoEditor::MarcarHastaActual: nombre = "MarcarHastaActual"; break;
    case ComandoEditor::MarcarDesdeActual: nombre = "MarcarDesdeActual"; break;
    case ComandoEditor::Recodificar: nombre = "Recodificar"; break;
    case ComandoEditor::Multiplicar: nombre = "Multiplicar"; break;
    case ComandoEditor::CambiarMayusculas: nombre = "CambiarMayusculas"; break;
    case ComandoEditor::CopiarRegistro: nombre = "CopiarRegistro"; break;
    case ComandoEditor::CortarRegistro: nombre = "CortarRegistro"; break;
    case ComandoEditor::PegarRegistro: nombre = "PegarRegistro"; break;
    case ComandoEditor::MoverMarcados: nombre = "MoverMarcados"; break;
    case ComandoEditor::DuplicarRegistros: nombre = "DuplicarRegistros"; break;
  }
  return QStringLiteral("Editor|Comando ") + QLatin1String(nombre);
}

}  // namespace

// ---- The window ----

LogicaVentanaEditor::LogicaVentanaEditor(DescripcionVentanaEditor descripcion, AperturaVentana apertura)
    : d_(std::move(descripcion)), editor_(std::make_unique<ModeloEditor>()) {
  editor_->EditorDesdeInforme = apertura.DesdeInforme;
  editor_->CodigoPropuesto = apertura.CodigoPropuesto;
  for (int i = 0; i < NumHerramientas; ++i) Herramientas[size_t(i)].Tooltip = kTooltips[i];
  Herramientas[10].Tooltip = d_.TextoMarcar;
  Herramientas[11].Tooltip = d_.TextoEliminar;
}

LogicaVentanaEditor::~LogicaVentanaEditor() {
  // A window torn down without its unload (a failed load) lets go of what it took.
  FijarVentanaDatosAbierta(this, false);
  SoltarBloqueo();
  Editor().CerrarArchivoEditor();
}

void LogicaVentanaEditor::SoltarBloqueo() {
  if (!lockTomado_) return;
  lockTomado_ = false;
  // Where the store was, nothing is written, not even the log line of the release.
  if (almacenPerdido_) return;
  // Also when another store is open now: the lock (and its log line) belong to the
  // window's own store, and the lock of that number in the open store is not this window's.
  QString& actual = Almacen().AlmacenActual;
  const QString abierto = actual;
  actual = baseCargada_;
  LiberarProceso(d_.Codigo);
  actual = abierto;
}

bool LogicaVentanaEditor::AlmacenVigente() const {
  if (!cargada_ || d_.ArchivoDelPrograma) return true;
  return Almacen().AperturasAlmacen == aperturaCargada_ && RutasAlmacen().RutaPrincipal == almacenCargado_;
}

namespace {
QString NombreAlmacenCargado(const QString& cabecera) { return NombreAlmacenParaUsuario(QuitarExtension(cabecera)); }
}  // namespace

bool LogicaVentanaEditor::BloqueoVigente() const {
  // A window that took no lock (not loaded) has none to lose.
  if (!lockTomado_) return true;
  // Asked before the lock: the lock would be looked for, and taken, in the store open now.
  if (!AlmacenVigente()) {
    MsgBox(QStringLiteral("Esta ventana se abrió con el almacén\n[") + NombreAlmacenCargado(almacenCargado_) +
               QStringLiteral("]\nque ya no es el almacén abierto.\n\n"
                              "No se grabó ningún cambio. Cierre esta ventana sin grabar y\n"
                              "vuelva a abrirla desde el almacén abierto.\n"),
           Msg::Exclamacion, QStringLiteral("Almacén Cerrado"));
    return false;
  }
  // Then the gate of every write of the window: the store where it was opened, its files
  // (and those its saves post into) this user's to write.
  if (!PasarPuertaVentana(QStringLiteral("Editor|Escribir"))) return false;
  return AsegurarProceso(d_.Codigo);
}

ContextoOrden LogicaVentanaEditor::ContextoVentana(bool presupuesto) const {
  ContextoOrden c;
  if (d_.RutaArchivo) c.Propio << d_.RutaArchivo();
  if (d_.ArchivosMostrados) c.Leidos = d_.ArchivosMostrados();
  c.Escritos = ArchivosEscritos();
  if (presupuesto) c.PresupuestoVentana = PresupuestoLeido();
  // A window of the program's own file (the chart of accounts) belongs to no store.
  c.FueraDelAlmacen = d_.ArchivoDelPrograma;
  c.Area = d_.Area;
  return c;
}

namespace {
// The context of a row of the window: the budget files a save checks are worked out from
// the rows shown (the document window reads its centres for them), only for a row that
// names them.
bool NombraPresupuestoVentana(const QString& clave) {
  const OrdenPuerta* fila = BuscarOrden(clave);
  return fila && QByteArray(fila->Presupuesto).contains("@presupuesto");
}
}  // namespace

void LogicaVentanaEditor::TrasRechazo() const {
  // Its store was renamed, deleted or replaced elsewhere, and closed: nothing of it can be
  // saved any more, so a loaded window goes with it, without its question.
  if (cargada_ && !AlmacenVigente()) {
    almacenPerdido_ = true;
    if (Cerrar) Cerrar();
  }
}

bool LogicaVentanaEditor::PasarPuertaVentana(const QString& clave) const {
  if (PasarPuerta(clave, ContextoVentana(NombraPresupuestoVentana(clave)))) return true;
  TrasRechazo();
  return false;
}

OrdenEnCurso LogicaVentanaEditor::OrdenVentana(const QString& clave) const {
  return OrdenVentana(clave, ContextoVentana(NombraPresupuestoVentana(clave)));
}

OrdenEnCurso LogicaVentanaEditor::OrdenVentana(const QString& clave, const ContextoOrden& contexto) const {
  OrdenEnCurso orden(clave, contexto);
  if (!orden) TrasRechazo();
  return orden;
}

OrdenEnCurso LogicaVentanaEditor::OrdenComando(ComandoEditor c) const { return OrdenVentana(ClaveComandoEditor(c)); }

bool LogicaVentanaEditor::Derecho(int derecho) const {
  if (d_.Area <= 0) return true;
  return TieneDerecho(d_.Area, derecho);
}

bool LogicaVentanaEditor::PermiteCambio(CambioRegistros cambio, bool mostrar) const {
  if (d_.Area <= 0) return true;
  if (cambio == CambioRegistros::Crear && !Derecho(DerechoCrear)) {
    if (mostrar) MsgBox(TextoSinDerechoMaestro(DerechoCrear), Msg::Informacion);
    return false;
  }
  if (cambio == CambioRegistros::Modificar && !Derecho(DerechoModificar)) {
    if (mostrar) MsgBox(TextoSinDerechoMaestro(DerechoModificar), Msg::Informacion);
    return false;
  }
  return true;
}

QStringList ArchivosLeidosVentana(const DescripcionVentanaEditor& d) {
  QStringList rutas;
  if (d.RutaArchivo) rutas << d.RutaArchivo();
  if (d.ArchivosMostrados) rutas << d.ArchivosMostrados();
  return rutas;
}

QStringList LogicaVentanaEditor::ArchivosLeidos() const { return ArchivosLeidosVentana(d_); }

bool LogicaVentanaEditor::Cargar() {
  // The gate before anything is drawn or taken: a store renamed or deleted elsewhere opens
  // no window (nothing created), nor does a file of the window this user may not read.
  if (!PasarPuertaVentana(QStringLiteral("Editor|Abrir"))) return false;
  ModeloEditor& e = Editor();
  // 1. The caption.
  titulo_ = d_.TituloSinObra ? d_.PrefijoTitulo : d_.PrefijoTitulo + CabeceraAlmacen().NombreObra;

  // 5. The layout routine, over an editor in its start state; a caller that opens this
  // window to create one record said so.
  const bool desdeInforme = VentanasDatos().EditorDesdeInforme || e.EditorDesdeInforme;
  const std::string propuesto = e.CodigoPropuesto.empty() ? VentanasDatos().CodigoPropuesto : e.CodigoPropuesto;
  e.Reiniciar();
  if (d_.RegistroCopiadoPropio) e.RegistroCopiadoPropio.emplace();
  else e.RegistroCopiadoPropio.reset();
  e.EditorDesdeInforme = desdeInforme;
  e.CodigoPropuesto = propuesto;
  if (d_.ConfigurarEditor) d_.ConfigurarEditor(*this);
  e.Ganchos.Aviso = [this](const QString& palabra) { return Aviso(palabra); };
  e.Ganchos.Comando = [this](ComandoEditor c, int shift) {
    // Every record command passes the gate before anything else (its dialogs too).
    const OrdenEnCurso orden = OrdenComando(c);
    if (!orden) return true;
    auto& s = ServiciosVentanasEditor();
    return s.EjecutarComando ? s.EjecutarComando(c, shift, *this) : false;
  };
  e.Ganchos.Permitir = [this](CambioRegistros c, bool mostrar) { return PermiteCambio(c, mostrar); };
  e.Ganchos.FalloGrabacion = [this](const ResultadoTransaccion& r) { AvisarFalloGrabacion(r); };
  e.Ganchos.VerificarBloqueo = [this] { return BloqueoVigente(); };
  e.Ganchos.PuertaGrabar = [this] { return OrdenVentana(QStringLiteral("Editor|Grabar")); };
  e.Ganchos.ElegirCaracter = [] {
    auto& s = ServiciosVentanasEditor();
    return s.PedirCaracter ? s.PedirCaracter() : 0;
  };
  InstalarGanchos();

  // 6. The view the user left.
  const VistaVentana& v = EstadoVentanas()[d_.Codigo];
  e.ModoEditor = std::clamp(v.Modo, 0, 2);
  e.PrimerRegistroVisible = std::max(1, v.PrimerRegistro);
  e.RegistroActual = std::max(1, v.RegistroActual);
  e.ColumnaActual = std::clamp(v.LineaActual, 1, std::max(1, e.NumColumnas()));

  // 7. Rights.
  PermiteEliminar = d_.Area <= 0 || Permisos().NivelAcceso == 0 || Derecho(DerechoEliminar);
  e.PermiteEliminar = PermiteEliminar;

  // 8, 9. The column rules; a missing or empty file opens in creation.
  if (d_.AjustarColumnasVista) d_.AjustarColumnasVista(*this);
  const QFileInfo info(e.RutaArchivoActual);
  if (!info.exists() || info.size() < e.LargoRegistroActual) {
    e.ModoEditor = Vista::Creacion;
    e.PrimerRegistroVisible = e.RegistroActual = e.ColumnaActual = 1;
    if (d_.AjustarColumnasVista) d_.AjustarColumnasVista(*this);
  }

  // 10. The editor on its file.
  e.IniciarEditor();
  if (e.ModoEditor == Vista::Tabla && e.NumRegistros > 0) {
    // A remembered place past the end of a file that shrank meanwhile.
    if (e.PrimerRegistroVisible + e.RegistroActual - 1 > e.NumRegistros) {
      e.PrimerRegistroVisible = 1;
      e.RegistroActual = 1;
    }
  }

  // 12, 13. The toolbar.
  UbicarHerramientas();

  // 15. The find dialog searches forwards.
  UltimaBusqueda().BuscarHaciaAtras = false;

  // 16. A stale index of the file is read again.
  if (!VerificarIndiceVigente(e.RutaArchivoActual)) {
    int largo = 0;
    if (IndiceCodigos* indice = IndiceDeArchivo(e.RutaArchivoActual, &largo))
      IndiceCargar(false, e.RutaArchivoActual, e.LargoRegistroActual, 1, 9, indice);
  }

  // 17. The window's lock.
  if (!TomarProceso(d_.Codigo)) return false;
  lockTomado_ = true;
  cargada_ = true;
  baseCargada_ = Almacen().AlmacenActual;
  almacenCargado_ = RutasAlmacen().RutaPrincipal;
  aperturaCargada_ = Almacen().AperturasAlmacen;
  // From now until it unloads, nothing enables the main window behind it.
  FijarVentanaDatosAbierta(this, true);
  return true;
}

// ---- Toolbar ----

void LogicaVentanaEditor::UbicarHerramientas() {
  const int x0 = d_.XHerramientas;
  for (int i = 1; i <= NumHerramientas; ++i) {
    Herramienta& h = Herramientas[size_t(i - 1)];
    if (i <= 4) {
      h.x = x0 + 74 * (i - 1);
      h.y = 6;
    } else if (i <= 9) {
      h.x = x0 + 74 * (i - 5);
      h.y = 31;
    } else {
      h.x = 11;
      h.y = 135 + 27 * (i - 10);
    }
    h.Visible = true;
    h.Habilitada = true;
    h.Pulsada = false;
  }
  const int vista = Editor().ModoEditor;
  if (vista >= 0 && vista <= 2) {
    Herramientas[size_t(vista)].Pulsada = true;
    Herramientas[size_t(vista)].Habilitada = false;
  }
  Herramientas[19].y = Herramientas[16].y;
  for (int i : {13, 16, 17, 18}) Herramientas[size_t(i)].Visible = false;
  if (!OfreceEnviarBaseDatos()) Herramientas[12].Visible = false;
  if (Editor().EditorDesdeInforme) {
    for (int i : {0, 1, 4, 6, 7}) Herramientas[size_t(i)].Habilitada = false;
    for (int i = 9; i < NumHerramientas; ++i) Herramientas[size_t(i)].Visible = false;
  }
}

bool LogicaVentanaEditor::NavegacionVisible() const { return d_.XNavegacion > 0 && Editor().ModoEditor != Vista::Creacion; }

void LogicaVentanaEditor::EnviarCaja(int codigo, int shift) {
  int c = codigo;
  TeclaCaja(c, shift);
}

bool LogicaVentanaEditor::CambiarVistaHerramienta(int vista) {
  if (!CambiarVista(vista)) return false;
  UbicarHerramientas();
  return true;
}

void LogicaVentanaEditor::ClickHerramienta(int i) {
  if (i < 0 || i >= NumHerramientas) return;
  const OrdenEnCurso orden = OrdenVentana(QStringLiteral("Editor|Herramienta %1").arg(i));
  if (!orden) return;
  EjecutarHerramienta(i);
}

void LogicaVentanaEditor::EjecutarHerramienta(int i) {
  ModeloEditor& e = Editor();
  auto Enviar = [this](int codigo, int shift) { EnviarCaja(codigo, shift); };
  switch (i) {
    case 0:
    case 1:
      if (e.NumRegistros > 0) CambiarVistaHerramienta(i);
      break;
    case 2: CambiarVistaHerramienta(2); break;
    case 3:
      if (e.ModoEditor == Vista::Creacion) Enviar(Tecla::AvPag, 0);
      else {
        GuardarCaja();
        e.GrabarEditor(true);
        e.RefrescarEditor(0);
      }
      break;
    case 4: Enviar(Tecla::F3, 0); break;
    case 5: Enviar(Tecla::Tab, kCtrl); break;
    case 6: ImprimirTabla(); break;
    case 7: AbrirListadoPersonalizado(); break;
    case 8:
      if (ServiciosVentanasEditor().MostrarAyuda) ServiciosVentanasEditor().MostrarAyuda(d_.ContextoAyuda, d_.Nombre);
      break;
    case 9: Enviar(Tecla::F7, 0); break;
    case 10: Enviar(Tecla::Tab, kCtrlShift); break;
    case 11: Enviar(Tecla::Suprimir, kCtrlShift); break;
    case 12: EnviarBaseDatos(); break;
    case 13: Enviar('F', kCtrlShift); break;
    case 14: Enviar('A', kCtrlShift); break;
    case 15: Enviar('R', kCtrlShift); break;
    case 19: MenuVarios(); break;
    default: break;
  }
  Sincronizar();
}

void LogicaVentanaEditor::Sincronizar() {
  if (Refrescar) Refrescar();
}

void LogicaVentanaEditor::GuardarCaja() {
  ModeloEditor& e = Editor();
  e.GuardarCelda(ACp1252(e.Caja.Texto), e.RegistroActual, e.ColumnaActual);
}

// ---- Views ----

void LogicaVentanaEditor::ColumnaUsable(int desde) {
  ModeloEditor& e = Editor();
  const int n = e.NumColumnas();
  if (n <= 0) return;
  int c = std::clamp(desde, 1, n);
  for (int vuelta = 0; vuelta < n; ++vuelta) {
    if (!e.Col(c).Oculta && !e.Col(c).Bloqueada) break;
    c = c >= n ? 1 : c + 1;
  }
  e.ColumnaActual = c;
}

bool LogicaVentanaEditor::CambiarVista(int vista) {
  ModeloEditor& e = Editor();
  if (d_.VistaDelEditor) {
    const bool cambio = e.CambiarVistaEditor(vista);
    Sincronizar();
    return cambio;
  }
  // 1. Leave the current view. Rows that do not pass their checks keep the view, with
  // the message of the check.
  int32_t r = 1;
  if (e.ModoEditor == Vista::Creacion) {
    if (!e.ConfirmarCierreEditor(true)) return false;
    r = 1;
  } else {
    if (e.NumColumnas() >= 1) e.GuardarCelda(ACp1252(e.Caja.Texto), e.RegistroActual, e.ColumnaActual);
    if (!e.GrabarEditor(true)) return false;
    r = e.ModoEditor == Vista::Tabla ? e.PrimerRegistroVisible + e.RegistroActual - 1 : e.RegistroActual;
  }
  // 2. Place the new view.
  int32_t primero = 1, actual = 1;
  if (vista == Vista::Ficha) {
    actual = std::max<int32_t>(1, r);
  } else if (vista == Vista::Tabla) {
    const int32_t filas = std::max<int32_t>(1, std::min<int32_t>(e.RenglonesPagina, e.NumRegistros));
    int32_t pagina = r / filas + 1;
    if (r % filas == 0) pagina -= 1;
    primero = (pagina - 1) * filas + 1;
    if (primero + filas - 1 > e.NumRegistros) primero = std::max<int32_t>(1, e.NumRegistros - filas + 1);
    actual = r - primero + 1;
    if (e.ColumnaActual > e.NumColumnas()) e.ColumnaActual = 1;
  } else {
    e.ColumnaActual = 1;
  }
  // 3. The view and its column rules.
  e.ModoEditor = vista;
  if (d_.AjustarColumnasVista) d_.AjustarColumnasVista(*this);
  // The column: a step back, then forward to the first usable one.
  if (vista == Vista::Creacion) ColumnaUsable(1);
  else ColumnaUsable(e.ColumnaActual);
  // 4, 5. The place, and the editor reopened on it.
  e.PrimerRegistroVisible = primero;
  e.RegistroActual = actual;
  const bool modificado = e.ArchivoModificado;
  e.CerrarArchivoEditor();
  e.IniciarEditor();
  e.ArchivoModificado = modificado;
  e.ActivarEditor();
  Sincronizar();
  return true;
}

LineaRetorno LogicaVentanaEditor::MostrarRetorno() const {
  LineaRetorno l;
  const ModeloEditor& e = Editor();
  if (e.ModoEditor == Vista::Tabla || d_.SinRetorno) return l;
  const auto& pila = Retorno().PilaRetorno;
  for (const EntradaRetorno& entrada : pila) l.Texto += QStringLiteral("[ ") + DeCp1252(entrada.Numero) + QStringLiteral(" ] - ");
  l.Visible = !l.Texto.isEmpty();
  l.Negro = e.ColorFondoInfo > 14099999;
  l.FondoInfo = e.ColorFondoInfo;
  return l;
}

// ---- Keys ----

bool LogicaVentanaEditor::TeclaVistas(int& codigo, int shift, bool aunDesdeInforme) {
  ModeloEditor& e = Editor();
  if (codigo == Tecla::F1 && shift == 0) {
    codigo = 0;
    ClickHerramienta(8);
    return true;
  }
  if (shift != kCtrl) return false;
  const int vista = e.ModoEditor;
  switch (codigo) {
    // Taken here: the edit box would read Ctrl+U as clearing its line.
    case 'T':
    case 'U':
    case 'N': {
      const int destino = codigo == 'T' ? Vista::Tabla : codigo == 'U' ? Vista::Ficha : Vista::Creacion;
      codigo = 0;
      if (vista != destino && (aunDesdeInforme || !e.EditorDesdeInforme)) ClickHerramienta(destino);
      return true;
    }
    case 'L':
      codigo = 0;
      if (vista != Vista::Creacion) ClickHerramienta(7);
      return true;
    default: return false;
  }
}

void LogicaVentanaEditor::TeclaVentana(int& codigo, int shift) {
  ModeloEditor& e = Editor();
  if (codigo == 'W' && shift == kCtrlShift) {
    if (d_.TeclaPropia && d_.TeclaPropia(*this, codigo, shift)) codigo = 0;
    return;
  }
  if (TeclaVistas(codigo, shift) || shift != kCtrl) return;
  const int vista = e.ModoEditor;
  switch (codigo) {
    case 'F':
      codigo = 0;
      if (d_.CtrlF) ClickHerramienta(13);
      return;
    case 'P':
      codigo = 0;
      ClickHerramienta(6);
      return;
    case Tecla::Arriba:
      if (vista >= 0 && vista <= 2 && d_.CtrlArriba[size_t(vista)]) {
        codigo = 0;
        if (Retorno().NivelesRetorno() > 0 && Cerrar) Cerrar();
      }
      return;
    default: return;
  }
}

void LogicaVentanaEditor::TeclaCaja(int& codigo, int shift) {
  ModeloEditor& e = Editor();
  // 1. The window's own keys (a window whose keys are all the editor's keeps only Esc).
  if (codigo == Tecla::Escape && shift == 0) {
    codigo = 0;
    if (Cerrar) Cerrar();
    return;
  }
  if (d_.TeclasAlEditor) {
  } else if (codigo == Tecla::Insertar && shift == kCtrl && !d_.CtrlInsertar) {
    codigo = 0;
    return;
  } else if (codigo == Tecla::Tab && shift == kCtrl) {
    GuardarCaja();
    AbrirListaColumna();
  } else if (TeclaCajaPropia(codigo, shift)) {
    codigo = 0;
    Sincronizar();
    return;
  } else if (codigo == Tecla::Enter && shift == Mayus::Alt) {
    codigo = 0;
    MenuVarios();
    return;
  }
  // 2. The editor's keys.
  const int antes = e.ModoEditor;
  const int tecla = codigo;
  e.TeclaEditor(codigo, shift);
  // 3. A key that took the table view into creation.
  if (antes == Vista::Tabla && e.ModoEditor == Vista::Creacion) {
    if (d_.AjustarColumnasVista) d_.AjustarColumnasVista(*this);
    UbicarHerramientas();
    e.RefrescarEditor(0);
  }
  // 5. Opened to create one record: the record saved goes back to the caller.
  if (tecla == Tecla::AvPag && shift == 0 && e.EditorDesdeInforme && !e.CambiosPendientes && Cerrar) Cerrar();
  Sincronizar();
}

bool LogicaVentanaEditor::TeclaCajaPropia(int&, int) { return false; }

bool LogicaVentanaEditor::TeclaDeVentana(int codigo, int shift) const {
  return (codigo == Tecla::Insertar && shift == kCtrl) || (codigo == Tecla::Escape && shift == 0) ||
         (codigo == Tecla::Tab && shift == kCtrl) || (codigo == Tecla::Enter && shift == Mayus::Alt);
}

// ---- Commands ----

void LogicaVentanaEditor::MenuVarios() {
  QStringList textos;
  std::vector<bool> ocultos;
  const int vista = std::clamp(Editor().ModoEditor, 0, 2);
  for (const ComandoVarios& c : d_.Varios) {
    textos << c.Texto;
    ocultos.push_back(c.Oculto[size_t(vista)]);
  }
  auto& s = ServiciosVentanasEditor();
  const int n = s.PedirComandoVarios ? s.PedirComandoVarios(textos, ocultos) : 0;
  EjecutarVarios(n);
}

void LogicaVentanaEditor::EjecutarVarios(int entrada) {
  if (entrada < 1 || size_t(entrada) > d_.Varios.size()) return;
  ModeloEditor& e = Editor();
  const ComandoVarios& c = d_.Varios[size_t(entrada - 1)];
  const OrdenEnCurso orden = OrdenVentana(ClaveVarios(c));
  if (!orden) return;
  switch (c.Accion) {
    case AccionVarios::Letra: {
      int codigo = c.Letra;
      TeclaCaja(codigo, kCtrlShift);
      break;
    }
    case AccionVarios::Volver: {
      const int vista = std::clamp(e.ModoEditor, 0, 2);
      if (d_.CtrlArriba[size_t(vista)] && Cerrar) Cerrar();
      break;
    }
    case AccionVarios::OrdenPredeterminado: AplicarOrdenPredeterminado(); break;
    default: EjecutarVariosPropio(c); break;
  }
  Sincronizar();
}

void LogicaVentanaEditor::AplicarOrdenPredeterminado() {
  ModeloEditor& e = Editor();
  if (d_.LargoOrden <= 0) return;
  // 1. The rows on screen first.
  e.GuardarCelda(ACp1252(e.Caja.Texto), e.RegistroActual, e.ColumnaActual);
  if (!e.GrabarEditor(true)) return;
  // 2. "Fijar" or "Aplicar".
  auto& s = ServiciosVentanasEditor();
  const int respuesta = s.PedirOrdenPredeterminado ? s.PedirOrdenPredeterminado() : 0;
  if ((respuesta == 1 || respuesta == 2) && !BloqueoVigente()) return;
  const CampoRegistro campo{d_.InicioOrden, d_.LargoOrden};
  if (respuesta == 1) {
    // 3. Each record takes its place in the file as its order number, L digits with
    // leading zeros (a longer number keeps its first L digits). The whole file is
    // written at once: nothing changes when it cannot be.
    e.CerrarArchivoEditor();
    std::string bytes;
    const size_t L = size_t(e.LargoRegistroActual);
    if (!LeerArchivoCompleto(e.RutaArchivoActual, &bytes)) {
      MsgBox(QStringLiteral("No se pudo leer el archivo ") + e.RutaArchivoActual, Msg::Critico);
    } else {
      const size_t n = L > 0 ? bytes.size() / L : 0;
      for (size_t i = 0; i < n; ++i) {
        std::string reg = bytes.substr(i * L, L);
        std::string numero = std::to_string(i + 1);
        if (int(numero.size()) < campo.largo) numero.insert(0, size_t(campo.largo) - numero.size(), '0');
        FijarCampo(reg, campo, numero.substr(0, size_t(campo.largo)));
        bytes.replace(i * L, L, reg);
      }
      if (n > 0 && !GrabarArchivoCompleto(e.RutaArchivoActual, bytes))
        MsgBox(TextoFalloReemplazo(e.RutaArchivoActual, QStringLiteral("No se pudo grabar el archivo ") + e.RutaArchivoActual),
               Msg::Critico);
    }
    e.AbrirArchivoEditor();
  } else if (respuesta == 2) {
    // 4. The file sorted by that field (blank numbers first), the index read again.
    e.CerrarArchivoEditor();
    SortFileGeneralConList(e.RutaArchivoActual, e.LargoRegistroActual, {campo.inicio}, {campo.largo}, 0, 1);
    IndiceCargar(false, e.RutaArchivoActual, e.LargoRegistroActual, 1, 9, &e.IndiceCodigosEditor);
    e.IndiceCodigosEditor.AnotarHuella(e.RutaArchivoActual);
    e.ArchivoModificado = true;
    e.AbrirArchivoEditor();
    e.RefrescarEditor(-1);
    e.RefrescarEditor(0);
  }
  Sincronizar();
}

void LogicaVentanaEditor::AbrirListadoPersonalizado() {
  ModeloEditor& e = Editor();
  if (e.NumColumnas() >= 1) e.GuardarCelda(ACp1252(e.Caja.Texto), e.RegistroActual, e.ColumnaActual);
  e.GrabarEditor(false);
  e.CerrarArchivoEditor();
  PeticionListado p;
  p.NumeroListadoPersonalizado = d_.NumeroListado;
  p.TituloListado = d_.TituloListado;
  p.SoloMarcadosListado = -1;
  p.FiltrarPeriodoListado = 0;
  p.CampoFechaListado = 0;
  p.NumColumnas = std::min(d_.ColumnasListado, e.NumColumnas());
  p.RutaArchivoActual = e.RutaArchivoActual;
  p.Listado.LargoRegistro = e.LargoRegistroActual;
  p.Listado.FilasTitulo = e.FilasTitulo;
  p.Listado.ColumnasFijas = e.ColumnasFijas;
  p.PosicionMarca = e.PosicionMarca;
  p.RutaListado = e.RutaListado;
  for (int c = 1; c <= p.NumColumnas; ++c) {
    CampoListado campo;
    campo.Inicio = e.Col(c).InicioCampo;
    campo.Largo = e.Col(c).LargoCampo;
    campo.Alineacion = e.Col(c).Alineacion;
    campo.Titulos.assign(e.Col(c).Titulos.begin(), e.Col(c).Titulos.end());
    p.Listado.Campos.push_back(std::move(campo));
  }
  auto& s = ServiciosVentanasEditor();
  if (s.MostrarListados) s.MostrarListados(p);
  e.AbrirArchivoEditor();
  Sincronizar();
}

void LogicaVentanaEditor::ImprimirTabla() {
  auto& s = ServiciosVentanasEditor();
  if (s.ImprimirTabla) s.ImprimirTabla(d_.TipoListaImpresion, Editor());
}

QString LogicaVentanaEditor::Aviso(const QString& palabra) {
  if (d_.Aviso) d_.Aviso(*this, palabra);
  return QString();
}

// ---- Unload ----

bool LogicaVentanaEditor::Descargar() {
  ModeloEditor& e = Editor();
  if (!cargada_) return true;
  // A window whose store was closed under it (renamed or replaced elsewhere) goes without
  // writing anything there; one whose store was merely closed or left for another still
  // lets go of its lock in it.
  if (cargada_ && !d_.ArchivoDelPrograma && Almacen().AperturaPerdida == aperturaCargada_) almacenPerdido_ = true;
  // 1. The unsaved-changes question; none when the store has gone: nothing can be saved.
  if (almacenPerdido_) {
    e.CambiosPendientes = false;
    e.CerrarArchivoEditor();
  } else if (!e.ConfirmarCierreEditor(false)) {
    return false;
  }
  // 2. The store learns what changed (not the store opened since).
  const bool suAlmacen = !almacenPerdido_ && AlmacenVigente();
  if (e.ArchivoModificado && suAlmacen) {
    if (IndiceCodigos* indice = IndiceDeArchivo(e.RutaArchivoActual)) IndiceCopiar(e.IndiceCodigosEditor, indice);
  }
  if (e.ArchivoModificado && suAlmacen && !d_.ArchivoDelPrograma) {
    if (Almacen().AlmacenActual.isEmpty()) Almacen().AlmacenSinGrabar = -1;
    Almacen().CambiosSinRespaldo = -1;
    if (CambioCampoVigilado) MarcarAlmacenModificado();
  }
  // 3. The view kept for the next opening, and back to where the user came from. This
  // window no longer keeps the main window disabled (another data window still may).
  FijarVentanaDatosAbierta(this, false);
  if (!e.EditorDesdeInforme) {
    // Not while a report that opened this window is still open.
    const bool volver = Retorno().NivelesRetorno() > 0 && VuelveAlDocumentoAlCerrar(d_.Codigo) &&
                        !VentanasDatos().AbiertoDesdeInforme;
    if (!volver) {
      VistaVentana& v = EstadoVentanas()[d_.Codigo];
      v.Modo = e.ModoEditor;
      v.PrimerRegistro = e.PrimerRegistroVisible;
      v.RegistroActual = std::max<int32_t>(1, std::min<int32_t>(e.RegistroActual, e.NumRegistros));
      v.LineaActual = e.ColumnaActual;
      // Opened from a report, the report is still open and keeps the main window off.
      if (!VentanasDatos().AbiertoDesdeInforme && ServiciosVentanasEditor().HabilitarPrincipal)
        ServiciosVentanasEditor().HabilitarPrincipal();
    } else if (!VolverDocumentoAnterior()) {
      // Nothing to go back to (the document was deleted meanwhile): the main window again.
      if (ServiciosVentanasEditor().HabilitarPrincipal) ServiciosVentanasEditor().HabilitarPrincipal();
    }
  }
  // 4. The lock.
  SoltarBloqueo();
  // 5. The window's own.
  if (d_.AlDescargar) d_.AlDescargar(*this);
  // A record copied here is not pasted after the window is gone (nor into another store).
  if (e.RegistroCopiadoPropio) e.RegistroCopiadoPropio.emplace();
  e.Ganchos = GanchosEditor{};
  // The opening for a caller ends here: the next window opened from the menu is an ordinary one.
  e.EditorDesdeInforme = false;
  cargada_ = false;
  return true;
}

// ---- The editor as the exchange routines see it ----

QString LogicaVentanaEditor::RutaArchivo() const { return Editor().RutaArchivoActual; }
int LogicaVentanaEditor::LargoRegistro() const { return Editor().LargoRegistroActual; }
void LogicaVentanaEditor::CerrarArchivo() { Editor().CerrarArchivoEditor(); }
void LogicaVentanaEditor::AbrirArchivo() { Editor().AbrirArchivoEditor(); }
IndiceCodigos& LogicaVentanaEditor::IndiceCodigosEditor() { return Editor().IndiceCodigosEditor; }
VistaAnfitrion LogicaVentanaEditor::Vista() const { return VistaAnfitrion(Editor().ModoEditor); }

void LogicaVentanaEditor::ReabrirEditor() {
  ModeloEditor& e = Editor();
  const bool modificado = e.ArchivoModificado;
  e.CerrarArchivoEditor();
  e.IniciarEditor();
  e.ArchivoModificado = modificado;
  e.ActivarEditor();
}

void LogicaVentanaEditor::CambiarAVistaFicha() {
  ModeloEditor& e = Editor();
  e.ModoEditor = Vista::Ficha;
  e.PrimerRegistroVisible = 1;
  e.RegistroActual = std::max<int32_t>(1, e.NumRegistros);
  if (d_.AjustarColumnasVista) d_.AjustarColumnasVista(*this);
  ReabrirEditor();
  UbicarHerramientas();
}

void LogicaVentanaEditor::IrAlUltimoRegistro() {
  ModeloEditor& e = Editor();
  e.AbrirArchivoEditor();
  if (e.NumRegistros <= 0) return;
  if (e.ModoEditor == Vista::Tabla) {
    ReabrirEditor();
    e.IrARegistro(e.NumRegistros, 1);
  } else {
    e.RegistroActual = e.NumRegistros;
    ReabrirEditor();
  }
  e.AjustarBarraEditor();
  e.RefrescarEditor(1);
}

int64_t LogicaVentanaEditor::RegistroActual() const { return Editor().RegistroEnCursor(); }

std::string LogicaVentanaEditor::LeerCelda(int columna) const {
  std::string v;
  Editor().CeldaEditor(v, Editor().RegistroActual, columna, false);
  return v;
}

void LogicaVentanaEditor::FijarCelda(int columna, const std::string& valor) {
  std::string v = valor;
  Editor().CeldaEditor(v, Editor().RegistroActual, columna, true);
}

bool LogicaVentanaEditor::GrabarPagina(bool mostrarMensajes) { return Editor().GrabarEditor(mostrarMensajes); }
bool LogicaVentanaEditor::GrabarPaginaEn(TransaccionAlmacen& tx, bool mostrarMensajes) {
  return Editor().GrabarPaginaEnTransaccion(tx, mostrarMensajes);
}
void LogicaVentanaEditor::PaginaConfirmada() { Editor().PaginaConfirmadaEditor(); }

void LogicaVentanaEditor::Redibujar(bool recargar) {
  Editor().RefrescarEditor(recargar ? 1 : 0);
  Sincronizar();
}

ArchivoComando LogicaVentanaEditor::ArchivoDeComandos() {
  ArchivoComando a = ArchivoDeEditor(Editor(), [this](CambioRegistros c) { return PermiteCambio(c); });
  // The copy buffer's kind is the window's, so that a copy pastes only into its own kind.
  a.Clase = d_.ClaseArchivo.isEmpty() ? d_.Nombre : d_.ClaseArchivo;
  return a;
}

// ---- Pick lists ----

void LogicaVentanaEditor::AbrirListaColumna() {
  ModeloEditor& e = Editor();
  const ListaColumnaEditor* lista = nullptr;
  for (const ListaColumnaEditor& l : d_.Listas)
    if (l.Columna == e.ColumnaActual) lista = &l;
  if (!lista) return;
  switch (lista->Tipo) {
    case ListaColumnaEditor::BaseDatos:
      ModoTraerBD = true;
      AbrirLista(*lista);
      return;
    case ListaColumnaEditor::Presupuesto: {
      const QString presupuesto = CabeceraAlmacen().PresupuestoAsociado;
      if (presupuesto.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("No ha elegido el Presupuesto Asociado."), Msg::Exclamacion);
        return;
      }
      if (!ExisteArchivo(presupuesto + QStringLiteral(".REC"))) {
        MsgBox(QStringLiteral("El Presupuesto Asociado no se encontró."), Msg::Exclamacion);
        return;
      }
      AbrirLista(*lista);
      return;
    }
    case ListaColumnaEditor::Calendario: {
      auto& s = ServiciosVentanasEditor();
      if (!s.PedirFecha) return;
      const QPoint ventana = Posicion ? Posicion() : QPoint();
      const QRect& caja = e.Caja.Rect;
      const std::string fecha = s.PedirFecha(ACp1252(e.Caja.Texto), ventana.x() + e.RectLienzo.x() + caja.left() + 2,
                                             ventana.y() + e.RectLienzo.y() + caja.bottom() + 3);
      if (fecha.empty()) return;
      std::string v = fecha;
      e.CeldaEditor(v, e.RegistroActual, e.ColumnaActual, true);
      e.RefrescarEditor(0);
      if (Refrescar) Refrescar();
      return;
    }
    default: AbrirLista(*lista); return;
  }
}

void LogicaVentanaEditor::AbrirLista(const ListaColumnaEditor& l) {
  // The gate: the file the list shows, a store's or the linked budget's, readable (and, the
  // budget's, sound) before the list opens on it.
  ContextoOrden c = ContextoVentana(false);
  c.Leidos.clear();
  const QString listado = l.Ruta ? l.Ruta() : QString();
  if (l.Tipo == ListaColumnaEditor::Archivo) c.Leidos << listado;
  if (l.Tipo == ListaColumnaEditor::Presupuesto) c.PresupuestoVentana = QFileInfo(listado).suffix().toUpper();
  const OrdenEnCurso orden = OrdenVentana(QStringLiteral("Editor|Lista"), c);
  if (!orden) return;
  ParametrosVentana p = ParametrosDeLista(l, Posicion ? Posicion() : QPoint());
  const bool baseDatos = l.Tipo == ListaColumnaEditor::BaseDatos;
  p.CerrarAlElegir = baseDatos ? 0 : -1;
  p.PermitirExplorar = baseDatos ? -1 : 0;
  PosicionLista* posicion = l.Posicion ? &(PosicionesListasVentanas().*(l.Posicion)) : nullptr;
  if (posicion) {
    p.PrimerRegistroVentana = std::max(1, posicion->Primero);
    p.RenglonActualVentana = std::max(1, posicion->Renglon);
  }
  const int etiqueta = l.Etiqueta;
  p.EtiquetaRetornoVentana = [this, etiqueta](const QString& texto) { EtiquetaVentana(etiqueta, texto); };

  auto& s = ServiciosVentanasEditor();
  RutaRespuestaVentana().clear();  // an answer names the file the list shows then
  ResultadoVentana r;
  r.RutaVentana = p.RutaVentana;
  if (s.MostrarLista) r = s.MostrarLista(p);
  if (posicion) {
    posicion->Primero = r.PrimerRegistroVentana;
    posicion->Renglon = r.RenglonActualVentana;
  }
  if (baseDatos) {
    ModoTraerBD = false;
    ListaBaseDatosCerrada(r.RutaVentana.isEmpty() ? p.RutaVentana : r.RutaVentana);
  }
  if (Refrescar) Refrescar();
}

void LogicaVentanaEditor::EtiquetaVentana(int i, const QString& texto) {
  CodigoTraido = texto;
  const QString recortado = texto.trimmed();
  if (recortado.isEmpty() || recortado == kRespuestaControlTab) return;
  if (recortado == kRespuestaOrdenamiento) {
    // The list sorted its file: the codes' index follows the new order.
    RecargarIndiceVentana(RutaRespuestaVentana());
    return;
  }
  CodigoElegido(i, ACp1252(recortado));
}

void LogicaVentanaEditor::CodigoElegido(int i, const std::string& codigo) {
  ModeloEditor& e = Editor();
  if (ModoTraerBD) {
    TraerDeBaseDatos(codigo);
    if (Refrescar) Refrescar();
    return;
  }
  if (d_.Elegido && d_.Elegido(*this, i, codigo)) {
    if (Refrescar) Refrescar();
    return;
  }
  std::string v = codigo;
  e.CeldaEditor(v, e.RegistroActual, e.ColumnaActual, true);
  e.RefrescarEditor(0);
  if (Refrescar) Refrescar();
}

bool LogicaVentanaEditor::SinFicha() const {
  const ModeloEditor& e = Editor();
  return e.ModoEditor == Vista::Tabla || e.CeldasEditor.empty();
}

GanchosRenglones LogicaVentanaEditor::GanchosLineas() {
  GanchosRenglones g;
  g.HayFicha = [this] { return !SinFicha(); };
  g.Redibujar = [this] { Editor().RefrescarEditor(0); };
  g.Cambiado = [this] { Editor().CambiosPendientes = true; };
  return g;
}

void LogicaVentanaEditor::AvisarFalloGrabacion(const ResultadoTransaccion& r) const {
  if (r.Correcto || r.Motivo.isEmpty()) return;
  MsgBox(r.Mensaje(), Msg::Critico, QStringLiteral("Grabar ") + d_.Nombre);
}

std::function<int(const velmara::Aviso& aviso)> LogicaVentanaEditor::AvisosMotor() const {
  return [](const velmara::Aviso& aviso) { return MostrarAviso(aviso); };
}

}  // namespace velmara
