#include "masters/ventana_maestro.h"

#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "editor/comandos_editor.h"
#include "editor/dialogo_busca.h"
#include "editor/teclas_editor.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/cambio_codigos.h"
#include "kernel/configuracion.h"
#include "kernel/estado_proceso.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/ordenar.h"
#include "kernel/permisos.h"
#include "kernel/pila_retorno.h"
#include "kernel/registros.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "kernel/ventanas_datos.h"
#include "masters/listas_maestros.h"
#include "platform/cp1252.h"
#include "platform/entorno.h"
#include "platform/mensajes.h"

namespace velmara {

// ---- "Comandos Varios" entries ----

namespace {
ComandoVariosMaestro Letra(const char* texto, char letra) {
  ComandoVariosMaestro c;
  c.Texto = QString::fromUtf8(texto);
  c.Accion = AccionVarios::Letra;
  c.Letra = letra;
  return c;
}
}  // namespace

ComandoVariosMaestro VariosDuplicar() { return Letra("Duplicar [Ctrl+May+D]", 'D'); }
ComandoVariosMaestro VariosMover() { return Letra("Mover Renglones [Ctrl+May+M]", 'M'); }
ComandoVariosMaestro VariosCopiar() { return Letra("Copiar Renglón [Ctrl+May+C]", 'C'); }
ComandoVariosMaestro VariosCortar() { return Letra("Cortar Renglón [Ctrl+May+X]", 'X'); }
ComandoVariosMaestro VariosPegar() { return Letra("Pegar Renglón [Ctrl+May+V]", 'V'); }
ComandoVariosMaestro VariosMultiplicar() { return Letra("Multiplicar Columna [Ctrl+May+F]", 'F'); }
ComandoVariosMaestro VariosLlenar() { return Letra("Llenar Columna [Ctrl+May+L]", 'L'); }
ComandoVariosMaestro VariosVolver() {
  ComandoVariosMaestro c;
  c.Texto = QStringLiteral("Volver al Documento [Ctrl+Arriba]");
  c.Accion = AccionVarios::Volver;
  return c;
}
ComandoVariosMaestro VariosOrden() {
  ComandoVariosMaestro c;
  c.Texto = QStringLiteral("Orden Predeterminado ");
  c.Accion = AccionVarios::OrdenPredeterminado;
  return c;
}
ComandoVariosMaestro VariosDeshacer() { return Letra("Deshacer Cambios [Ctrl+May+Z]", 'Z'); }

// ---- Services ----

ServiciosMaestros& ServiciosVentanasMaestros() {
  static ServiciosMaestros s;
  return s;
}
void ReiniciarServiciosMaestros() { ServiciosVentanasMaestros() = ServiciosMaestros{}; }
namespace {
[[maybe_unused]] const bool kServiciosRegistrados =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "servicios_maestros", &ReiniciarServiciosMaestros);
}  // namespace

// ---- Members ----

namespace {
std::map<int, MiembroMaestro>& Miembros() {
  static std::map<int, MiembroMaestro> m;
  return m;
}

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

std::string Recortado(std::string_view s) { return std::string(RecortarEspacios(s)); }

// The codes the rows on screen changed: (as loaded, as typed).
TablaCambiosCodigo ParesCambiados(const ModeloEditor& e) {
  TablaCambiosCodigo pares;
  for (const auto& [viejo, nuevo] : e.CambiosCodigo)
    if (!viejo.empty() && Recortado(viejo) != Recortado(nuevo)) pares.push_back({viejo, nuevo});
  return pares;
}

// A page whose codes changed is written in one transaction with every reference of the
// store that follows them, under the whole-store lock: all of it reaches the disk or none.
bool GrabarConCascada(const TablaCambiosCodigo& pares, const std::string& tipo,
                      const std::function<bool(TransaccionAlmacen&)>& escribirPagina) {
  std::optional<BloqueoAlmacenCompleto> bloqueo;
  if (!pares.empty() && !bloqueo.emplace().Tomar()) return false;  // the user was told
  const int modificadoAntes = Almacen().AlmacenModificado;
  TransaccionAlmacen tx(BaseTransaccionAlmacen());
  if (AplicarCambioCodigos(pares, tipo, tx) && escribirPagina(tx) && tx.Confirmar()) return true;
  tx.Descartar();
  Almacen().AlmacenModificado = modificadoAntes;  // nothing was written
  MsgBox(tx.Resultado().Mensaje(), Msg::Critico);
  return false;
}
}  // namespace

void RegistrarMiembroMaestro(MiembroMaestro miembro) {
  const int codigo = miembro.Codigo;
  Miembros()[codigo] = std::move(miembro);
}

const MiembroMaestro* MiembroDeVentana(int codigo) {
  auto it = Miembros().find(codigo);
  return it == Miembros().end() ? nullptr : &it->second;
}

// ---- The window ----

LogicaMaestro::LogicaMaestro(MiembroMaestro miembro) : m_(std::move(miembro)) {
  for (int i = 0; i < NumHerramientas; ++i) Herramientas[size_t(i)].Tooltip = kTooltips[i];
  Herramientas[10].Tooltip = m_.TextoMarcar;
  Herramientas[11].Tooltip = m_.TextoEliminar;
}

LogicaMaestro::~LogicaMaestro() {
  // A window torn down without its unload (a failed load) lets go of what it took.
  if (lockTomado_) LiberarProceso(m_.Codigo);
  ModeloEditor& e = Editor();
  if (e.Ganchos.Aviso || e.Ganchos.Comando) {
    e.CerrarArchivoEditor();
    e.Ganchos = GanchosEditor{};
  }
}

bool LogicaMaestro::Derecho(int derecho) const {
  if (m_.Area <= 0) return true;
  return TieneDerecho(m_.Area, derecho);
}

bool LogicaMaestro::PermiteCambio(CambioRegistros cambio) const {
  if (m_.Area <= 0) return true;
  if (cambio == CambioRegistros::Crear && !Derecho(DerechoCrear)) {
    MsgBox(QStringLiteral("Su nivel de acceso no le permite crear nuevos registros"), Msg::Informacion);
    return false;
  }
  if (cambio == CambioRegistros::Modificar && !Derecho(DerechoModificar)) {
    MsgBox(QStringLiteral("Su nivel de acceso no le permite modificar registros existentes"), Msg::Informacion);
    return false;
  }
  return true;
}

bool LogicaMaestro::Cargar() {
  ModeloEditor& e = Editor();
  // 1. The caption.
  titulo_ = m_.TituloSinObra ? m_.PrefijoTitulo : m_.PrefijoTitulo + CabeceraAlmacen().NombreObra;

  // 5. The layout routine, over an editor emptied of the previous window's values; a
  // caller that opens this window to create one record has set these two.
  const bool desdeInforme = VentanasDatos().EditorDesdeInforme || e.EditorDesdeInforme;
  const std::string propuesto = e.CodigoPropuesto;
  e.Reiniciar();
  e.EditorDesdeInforme = desdeInforme;
  e.CodigoPropuesto = propuesto;
  if (m_.ConfigurarEditor) m_.ConfigurarEditor(*this);
  e.Ganchos.Aviso = [this](const QString& palabra) { return Aviso(palabra); };
  e.Ganchos.Comando = [this](ComandoEditor c, int shift) {
    auto& s = ServiciosVentanasMaestros();
    return s.EjecutarComando ? s.EjecutarComando(c, shift, *this) : false;
  };
  e.Ganchos.Permitir = [this](CambioRegistros c) { return PermiteCambio(c); };
  if (!m_.TipoCambio.isEmpty())
    e.Ganchos.GrabarConCambioCodigos = [this](const std::function<bool(TransaccionAlmacen&)>& escribir) {
      return GrabarConCascada(ParesCambiados(Editor()), ACp1252(m_.TipoCambio), escribir);
    };

  // 6. The view the user left.
  const VistaVentana& v = EstadoVentanas()[m_.Codigo];
  e.ModoEditor = std::clamp(v.Modo, 0, 2);
  e.PrimerRegistroVisible = std::max(1, v.PrimerRegistro);
  e.RegistroActual = std::max(1, v.RegistroActual);
  e.ColumnaActual = std::clamp(v.LineaActual, 1, std::max(1, e.NumColumnas()));

  // 7. Rights.
  PermiteEliminar = m_.Area <= 0 || Permisos().NivelAcceso == 0 || Derecho(DerechoEliminar);
  e.PermiteEliminar = PermiteEliminar;

  // 8, 9. The column rules; a missing or empty file opens in creation.
  if (m_.AjustarColumnasVista) m_.AjustarColumnasVista(*this);
  const QFileInfo info(e.RutaArchivoActual);
  if (!info.exists() || info.size() < e.LargoRegistroActual) {
    e.ModoEditor = Vista::Creacion;
    e.PrimerRegistroVisible = e.RegistroActual = e.ColumnaActual = 1;
    if (m_.AjustarColumnasVista) m_.AjustarColumnasVista(*this);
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
  if (!TomarProceso(m_.Codigo)) return false;
  lockTomado_ = true;
  cargada_ = true;
  return true;
}

// ---- Toolbar ----

void LogicaMaestro::UbicarHerramientas() {
  const int x0 = m_.XHerramientas;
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
  if (Editor().EditorDesdeInforme) {
    for (int i : {0, 1, 4, 6, 7}) Herramientas[size_t(i)].Habilitada = false;
    for (int i = 9; i < NumHerramientas; ++i) Herramientas[size_t(i)].Visible = false;
  }
}

bool LogicaMaestro::NavegacionVisible() const { return m_.XNavegacion > 0 && Editor().ModoEditor != Vista::Creacion; }

void LogicaMaestro::ClickHerramienta(int i) {
  ModeloEditor& e = Editor();
  auto Enviar = [&](int codigo, int shift) {
    int c = codigo;
    TeclaCaja(c, shift);
  };
  switch (i) {
    case 0:
    case 1:
      if (e.NumRegistros <= 0) break;
      if (CambiarVista(i)) UbicarHerramientas();
      break;
    case 2:
      if (CambiarVista(2)) UbicarHerramientas();
      break;
    case 3:
      if (e.ModoEditor == Vista::Creacion) Enviar(Tecla::AvPag, 0);
      else {
        e.GuardarCelda(ACp1252(e.Caja.Texto), e.RegistroActual, e.ColumnaActual);
        e.GrabarEditor(true);
        e.RefrescarEditor(0);
      }
      break;
    case 4: Enviar(Tecla::F3, 0); break;
    case 5: Enviar(Tecla::Tab, kCtrl); break;
    case 6: ImprimirTabla(); break;
    case 7: AbrirListadoPersonalizado(); break;
    case 8:
      if (ServiciosVentanasMaestros().MostrarAyuda) ServiciosVentanasMaestros().MostrarAyuda(m_.ContextoAyuda);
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

void LogicaMaestro::Sincronizar() {
  if (Refrescar) Refrescar();
}

// ---- Views ----

void LogicaMaestro::ColumnaUsable(int desde) {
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

bool LogicaMaestro::CambiarVista(int vista) {
  ModeloEditor& e = Editor();
  if (m_.VistaDelEditor) {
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
  if (m_.AjustarColumnasVista) m_.AjustarColumnasVista(*this);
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

LineaRetorno LogicaMaestro::MostrarRetorno() const {
  LineaRetorno l;
  const ModeloEditor& e = Editor();
  if (e.ModoEditor == Vista::Tabla || m_.SinRetorno) return l;
  const auto& pila = Retorno().PilaRetorno;
  for (const EntradaRetorno& entrada : pila) l.Texto += QStringLiteral("[ ") + DeCp1252(entrada.Numero) + QStringLiteral(" ] - ");
  l.Visible = !l.Texto.isEmpty();
  l.Negro = e.ColorFondoInfo > 14099999;
  return l;
}

// ---- Keys ----

void LogicaMaestro::TeclaVentana(int& codigo, int shift) {
  ModeloEditor& e = Editor();
  if (codigo == 'W' && shift == kCtrlShift) {
    if (m_.TeclaPropia && m_.TeclaPropia(*this, codigo, shift)) codigo = 0;
    return;
  }
  if (codigo == Tecla::F1 && shift == 0) {
    codigo = 0;
    ClickHerramienta(8);
    return;
  }
  if (shift != kCtrl) return;
  const int vista = e.ModoEditor;
  switch (codigo) {
    case 'T':
    case 'U':
    case 'N': {
      const int destino = codigo == 'T' ? 0 : codigo == 'U' ? 1 : 2;
      codigo = 0;
      if (vista != destino && !e.EditorDesdeInforme) ClickHerramienta(destino);
      return;
    }
    case 'L':
      codigo = 0;
      if (vista != Vista::Creacion) ClickHerramienta(7);
      return;
    case 'F':
      codigo = 0;
      if (m_.CtrlF) ClickHerramienta(13);
      return;
    case 'P':
      codigo = 0;
      ClickHerramienta(6);
      return;
    case Tecla::Arriba:
      if (vista >= 0 && vista <= 2 && m_.CtrlArriba[size_t(vista)]) {
        codigo = 0;
        if (Retorno().NivelesRetorno() > 0 && Cerrar) Cerrar();
      }
      return;
    default: return;
  }
}

void LogicaMaestro::TeclaCaja(int& codigo, int shift) {
  ModeloEditor& e = Editor();
  // 1. The window's own keys (a window whose keys are all the editor's keeps only Esc).
  if (codigo == Tecla::Escape && shift == 0) {
    codigo = 0;
    if (Cerrar) Cerrar();
    return;
  }
  if (m_.TeclasAlEditor) {
  } else if (codigo == Tecla::Insertar && shift == kCtrl) {
    codigo = 0;
    return;
  } else if (codigo == Tecla::Tab && shift == kCtrl) {
    e.GuardarCelda(ACp1252(e.Caja.Texto), e.RegistroActual, e.ColumnaActual);
    AbrirListaColumna();
  } else if (codigo == 'T' && shift == kCtrlShift && m_.Transformar) {
    codigo = 0;
    e.GuardarCelda(ACp1252(e.Caja.Texto), e.RegistroActual, e.ColumnaActual);
    if (e.GrabarEditor(true)) m_.Transformar(*this);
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
    if (m_.AjustarColumnasVista) m_.AjustarColumnasVista(*this);
    UbicarHerramientas();
    e.RefrescarEditor(0);
  }
  // 5. Opened to create one record: the record saved goes back to the caller.
  if (tecla == Tecla::AvPag && shift == 0 && e.EditorDesdeInforme && !e.CambiosPendientes && Cerrar) Cerrar();
  Sincronizar();
}

// ---- Commands ----

void LogicaMaestro::MenuVarios() {
  QStringList textos;
  std::vector<bool> ocultos;
  const int vista = std::clamp(Editor().ModoEditor, 0, 2);
  for (const ComandoVariosMaestro& c : m_.Varios) {
    textos << c.Texto;
    ocultos.push_back(c.Oculto[size_t(vista)]);
  }
  auto& s = ServiciosVentanasMaestros();
  const int n = s.PedirComandoVarios ? s.PedirComandoVarios(textos, ocultos) : 0;
  EjecutarVarios(n);
}

void LogicaMaestro::EjecutarVarios(int entrada) {
  if (entrada < 1 || size_t(entrada) > m_.Varios.size()) return;
  ModeloEditor& e = Editor();
  const ComandoVariosMaestro& c = m_.Varios[size_t(entrada - 1)];
  switch (c.Accion) {
    case AccionVarios::Letra: {
      int codigo = c.Letra;
      TeclaCaja(codigo, kCtrlShift);
      break;
    }
    case AccionVarios::Volver: {
      const int vista = std::clamp(e.ModoEditor, 0, 2);
      if (m_.CtrlArriba[size_t(vista)] && Cerrar) Cerrar();
      break;
    }
    case AccionVarios::Transformar: {
      int codigo = 'T';
      TeclaCaja(codigo, kCtrlShift);
      break;
    }
    case AccionVarios::ActualizarContratos:
      e.GuardarCelda(ACp1252(e.Caja.Texto), e.RegistroActual, e.ColumnaActual);
      if (e.GrabarEditor(true) && m_.ActualizarContratos) m_.ActualizarContratos(*this);
      break;
    case AccionVarios::OrdenPredeterminado: AplicarOrdenPredeterminado(); break;
  }
  Sincronizar();
}

void LogicaMaestro::AplicarOrdenPredeterminado() {
  ModeloEditor& e = Editor();
  if (m_.LargoOrden <= 0) return;
  // 1. The rows on screen first.
  e.GuardarCelda(ACp1252(e.Caja.Texto), e.RegistroActual, e.ColumnaActual);
  if (!e.GrabarEditor(true)) return;
  // 2. "Fijar" or "Aplicar".
  auto& s = ServiciosVentanasMaestros();
  const int respuesta = s.PedirOrdenPredeterminado ? s.PedirOrdenPredeterminado() : 0;
  const CampoRegistro campo{m_.InicioOrden, m_.LargoOrden};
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
        MsgBox(QStringLiteral("No se pudo grabar el archivo ") + e.RutaArchivoActual, Msg::Critico);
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

void LogicaMaestro::AbrirListadoPersonalizado() {
  ModeloEditor& e = Editor();
  if (e.NumColumnas() >= 1) e.GuardarCelda(ACp1252(e.Caja.Texto), e.RegistroActual, e.ColumnaActual);
  e.GrabarEditor(false);
  e.CerrarArchivoEditor();
  PeticionListado p;
  p.NumeroListadoPersonalizado = m_.NumeroListado;
  p.TituloListado = m_.TituloListado;
  p.SoloMarcadosListado = -1;
  p.FiltrarPeriodoListado = 0;
  p.CampoFechaListado = 0;
  p.NumColumnas = std::min(m_.ColumnasListado, e.NumColumnas());
  p.RutaArchivoActual = e.RutaArchivoActual;
  p.LargoRegistroActual = e.LargoRegistroActual;
  p.FilasTitulo = e.FilasTitulo;
  p.ColumnasFijas = e.ColumnasFijas;
  p.PosicionMarca = e.PosicionMarca;
  p.RutaListado = e.RutaListado;
  p.InicioCamposActual.push_back(0);
  p.LargoCamposActual.push_back(0);
  p.AlineacionColumnas.push_back(0);
  p.ListadoTitulos.push_back({});
  for (int c = 1; c <= p.NumColumnas; ++c) {
    p.InicioCamposActual.push_back(e.Col(c).InicioCampo);
    p.LargoCamposActual.push_back(e.Col(c).LargoCampo);
    p.AlineacionColumnas.push_back(e.Col(c).Alineacion);
    std::vector<QString> titulos{QString()};
    for (const QString& t : e.Col(c).Titulos) titulos.push_back(t);
    p.ListadoTitulos.push_back(titulos);
  }
  auto& s = ServiciosVentanasMaestros();
  if (s.MostrarListados) s.MostrarListados(p);
  e.AbrirArchivoEditor();
  Sincronizar();
}

void LogicaMaestro::EnviarBaseDatos() {
  if (!m_.BaseDatos) return;
  if (!m_.EnviarEnCreacion && Editor().ModoEditor == Vista::Creacion) return;
  ModeloEditor& e = Editor();
  if (e.NumColumnas() >= 1) e.GuardarCelda(ACp1252(e.Caja.Texto), e.RegistroActual, e.ColumnaActual);
  ComandoEnviarBaseDatos(*m_.BaseDatos, *this);
  Sincronizar();
}

void LogicaMaestro::ImprimirTabla() {
  auto& s = ServiciosVentanasMaestros();
  if (s.ImprimirTabla) s.ImprimirTabla(m_.TipoListaImpresion, Editor());
}

QString LogicaMaestro::Aviso(const QString& palabra) {
  ModeloEditor& e = Editor();
  if (palabra == QLatin1String("CAMBIO") || palabra == QLatin1String("RECODIFICA")) {
    if (m_.TipoCambio.isEmpty()) return QString();
    const TablaCambiosCodigo pares = ParesCambiados(e);
    if (pares.empty()) return QString();
    if (palabra == QLatin1String("CAMBIO")) {
      const QString texto = m_.LineaCambio1 + u'\n' + m_.LineaCambio2 + QStringLiteral("\n\n") +
                            QStringLiteral("Para aplicar los cambios y mantener la integridad\n") +
                            QStringLiteral("del Almacén el sistema debe recorrer todos los \n") + m_.LineaCambio5 +
                            QStringLiteral("\n\nEn realidad desea aplicar los cambios?\n\n");
      if (MsgBox(texto, Msg::SiNo | Msg::Pregunta, QStringLiteral("Cambio de Códigos")) != RespSi)
        return QStringLiteral("CANCELAR");
      // The page's save carries the change through the store (GrabarConCascada).
      return QString();
    }
    AplicarCambioCodigos(pares, ACp1252(m_.TipoCambio));
    return QString();
  }
  if (m_.Aviso) m_.Aviso(*this, palabra);
  return QString();
}

// ---- Unload ----

bool LogicaMaestro::Descargar() {
  ModeloEditor& e = Editor();
  if (!cargada_) return true;
  // 1. The unsaved-changes question.
  if (!e.ConfirmarCierreEditor(false)) return false;
  // 2. The store learns what changed.
  if (e.ArchivoModificado) {
    if (IndiceCodigos* indice = IndiceDeArchivo(e.RutaArchivoActual)) IndiceCopiar(e.IndiceCodigosEditor, indice);
  }
  if (e.ArchivoModificado && !m_.ArchivoDelPrograma) {
    if (Almacen().AlmacenActual.isEmpty()) Almacen().AlmacenSinGrabar = -1;
    Almacen().CambiosSinRespaldo = -1;
    if (CambioCampoVigilado) Almacen().AlmacenModificado = -1;
  }
  // 3. The view kept for the next opening, and back to where the user came from.
  if (!e.EditorDesdeInforme) {
    if (Retorno().NivelesRetorno() <= 0) {
      VistaVentana& v = EstadoVentanas()[m_.Codigo];
      v.Modo = e.ModoEditor;
      v.PrimerRegistro = e.PrimerRegistroVisible;
      v.RegistroActual = std::max<int32_t>(1, std::min<int32_t>(e.RegistroActual, e.NumRegistros));
      v.LineaActual = e.ColumnaActual;
      if (ServiciosVentanasMaestros().HabilitarPrincipal) ServiciosVentanasMaestros().HabilitarPrincipal();
    } else if (!VolverDocumentoAnterior()) {
      // Nothing to go back to (the document was deleted meanwhile): the main window again.
      if (ServiciosVentanasMaestros().HabilitarPrincipal) ServiciosVentanasMaestros().HabilitarPrincipal();
    }
  }
  // 4. The lock.
  if (lockTomado_) LiberarProceso(m_.Codigo);
  lockTomado_ = false;
  // 5. The window's own.
  if (m_.AlDescargar) m_.AlDescargar(*this);
  e.Ganchos = GanchosEditor{};
  // The opening for a caller ends here: the next window opened from the menu is an ordinary one.
  e.EditorDesdeInforme = false;
  cargada_ = false;
  return true;
}

// ---- The editor as the exchange routines see it ----

QString LogicaMaestro::RutaArchivo() const { return Editor().RutaArchivoActual; }
int LogicaMaestro::LargoRegistro() const { return Editor().LargoRegistroActual; }
void LogicaMaestro::CerrarArchivo() { Editor().CerrarArchivoEditor(); }
void LogicaMaestro::AbrirArchivo() { Editor().AbrirArchivoEditor(); }
IndiceCodigos& LogicaMaestro::IndiceCodigosEditor() { return Editor().IndiceCodigosEditor; }
VistaMaestro LogicaMaestro::Vista() const { return VistaMaestro(Editor().ModoEditor); }

void LogicaMaestro::ReabrirEditor() {
  ModeloEditor& e = Editor();
  const bool modificado = e.ArchivoModificado;
  e.CerrarArchivoEditor();
  e.IniciarEditor();
  e.ArchivoModificado = modificado;
  e.ActivarEditor();
}

void LogicaMaestro::CambiarAVistaFicha() {
  ModeloEditor& e = Editor();
  e.ModoEditor = Vista::Ficha;
  e.PrimerRegistroVisible = 1;
  e.RegistroActual = std::max<int32_t>(1, e.NumRegistros);
  if (m_.AjustarColumnasVista) m_.AjustarColumnasVista(*this);
  ReabrirEditor();
  UbicarHerramientas();
}

void LogicaMaestro::IrAlUltimoRegistro() {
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

int64_t LogicaMaestro::RegistroActual() const { return Editor().RegistroEnCursor(); }

std::string LogicaMaestro::LeerCelda(int columna) const {
  std::string v;
  Editor().CeldaEditor(v, Editor().RegistroActual, columna, false);
  return v;
}

void LogicaMaestro::FijarCelda(int columna, const std::string& valor) {
  std::string v = valor;
  Editor().CeldaEditor(v, Editor().RegistroActual, columna, true);
}

bool LogicaMaestro::GrabarPagina(bool mostrarMensajes) { return Editor().GrabarEditor(mostrarMensajes); }
bool LogicaMaestro::GrabarPaginaEn(TransaccionAlmacen& tx, bool mostrarMensajes) {
  return Editor().GrabarPaginaEnTransaccion(tx, mostrarMensajes);
}

void LogicaMaestro::Redibujar(bool recargar) {
  Editor().RefrescarEditor(recargar ? 1 : 0);
  Sincronizar();
}

ArchivoComando LogicaMaestro::ArchivoDeComandos() {
  ArchivoComando a = ArchivoDeEditor(Editor(), [this](CambioRegistros c) { return PermiteCambio(c); });
  // The copy buffer's kind is the window's, so that a copy pastes only into its own kind.
  a.Clase = m_.ClaseArchivo.isEmpty() ? m_.Nombre : m_.ClaseArchivo;
  return a;
}

}  // namespace velmara
