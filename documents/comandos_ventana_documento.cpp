// The document window's toolbar, its keys and the commands that live in the window:
// the views, the jumps to another kind, the master record of a cell.
#include <algorithm>

#include "documents/columnas_documento.h"
#include "documents/registros_documento.h"
#include "documents/sesion_documento.h"
#include "editor/comandos_dialogo.h"
#include "editor/comandos_editor.h"
#include "editor/dialogo_busca.h"
#include "kernel/estado_proceso.h"
#include "editor/teclas_editor.h"
#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "kernel/disenos.h"
#include "kernel/registros.h"
#include "kernel/configuracion.h"
#include "kernel/permisos.h"
#include "kernel/pila_retorno.h"
#include "kernel/textos.h"
#include "kernel/ventanas_datos.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {

namespace {
constexpr int kCtrl = Mayus::Ctrl;
constexpr int kCtrlShift = Mayus::Ctrl | Mayus::Shift;

// The document number F5 located last, offered again.
QString& TextoBuscadoDocumento() {
  static QString t;
  return t;
}
[[maybe_unused]] const bool kBuscadoRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "texto_buscado_documento", [] { TextoBuscadoDocumento().clear(); });

bool Tarjeta(int vista) { return vista == Vista::Ficha || vista == Vista::Creacion; }

void Pitar(ModeloEditor& e) {
  if (e.Ganchos.Pitido) e.Ganchos.Pitido();
}
}  // namespace

SesionDocumento::CasillasVisibles SesionDocumento::Visibles() const {
  CasillasVisibles c;
  const int vista = Editor().ModoEditor;
  const int t = o_.Tipo;
  if (t != DocSolicitudes && t != DocOrdenes) {
    c.Pagada = t == DocEntradas && Tarjeta(vista);
    return c;
  }
  if (vista == Vista::Tabla) return c;
  if (vistaDeApertura_ && t == DocSolicitudes) {
    c.Aprobada = c.Cumplida = true;
    return c;
  }
  c.Aprobada = true;
  c.Cumplida = vista == Vista::Ficha || vistaDeApertura_;
  c.Cerrada = vista == Vista::Ficha;
  return c;
}

void SesionDocumento::UbicarHerramientas() {
  // 1, 2. Places: two rows from x 130, a second block from x 520; entry 15 takes the
  // place of 14, entry 17 the place above it.
  for (int n = 1; n <= NumHerramientas; ++n) {
    Herramienta& h = Herramientas[size_t(n - 1)];
    if (n <= 4) h.x = 130 + 74 * (n - 1), h.y = 6;
    else if (n <= 9) h.x = 130 + 74 * (n - 5), h.y = 31;
    else if (n <= 11) h.x = 520 + 74 * (n - 10), h.y = 6;
    else h.x = 520 + 74 * (n - 12), h.y = 31;
    h.Visible = n < 16;
    h.Habilitada = true;
    h.Pulsada = false;
  }
  Herramientas[14].x = Herramientas[13].x;
  Herramientas[14].y = Herramientas[13].y;
  Herramientas[16].x = Herramientas[13].x;
  Herramientas[16].y = Herramientas[9].y;
  // 3. The current view's button pressed.
  const int vista = std::clamp(Editor().ModoEditor, 0, 2);
  Herramientas[size_t(vista)].Pulsada = true;
  Herramientas[size_t(vista)].Habilitada = false;
  if (vista != Vista::Tabla) Herramientas[16].Visible = true;
  if (vista == Vista::Creacion) Herramientas[10].Visible = false;
  // 4.
  Herramientas[13].Visible = false;
  if (!Config().VerComandosCrearVarios) Herramientas[14].Visible = Herramientas[16].Visible = false;
}

bool SesionDocumento::CambiarVistaHerramienta(int vista) {
  const bool cambio = LogicaVentanaEditor::CambiarVistaHerramienta(vista);
  if (cambio) vistaDeApertura_ = false;
  Sincronizar();
  return cambio;
}

void SesionDocumento::EjecutarHerramienta(int i) {
  ModeloEditor& e = Editor();
  auto Enviar = [this](int codigo, int shift) { EnviarCaja(codigo, shift); };
  switch (i) {
    case 6: {
      if (ImpresionSinAprobarRehusada()) break;
      GuardarCaja();
      if (ServiciosDocumentos().ImprimirDocumentos) ServiciosDocumentos().ImprimirDocumentos(*this);
      break;
    }
    case 10: Enviar(Tecla::Tab, kCtrlShift); break;
    case 11:
      if (TieneDerecho(o_.Tipo + 1, DerechoEliminar)) Enviar(Tecla::Suprimir, kCtrlShift);
      else MsgBox(QStringLiteral("No tiene permitido eliminar este tipo de Documento"), Msg::Informacion);
      break;
    case 12:
      if (e.ModoEditor == Vista::Tabla) Enviar('A', kCtrlShift);
      break;
    case 14: {
      int c = Tecla::Enter;
      TeclaCajaPropia(c, Mayus::Alt);
      break;
    }
    case 16:
      if (e.ModoEditor != Vista::Tabla) {
        GuardarCaja();
        CrearMaestroDesdeDocumento();
      }
      break;
    case 13:
    case 15:
    case 17:
    case 18:
    case 19: break;
    default: LogicaVentanaEditor::EjecutarHerramienta(i); return;
  }
  Sincronizar();
}

void SesionDocumento::TeclaVentana(int& codigo, int shift) {
  ModeloEditor& e = Editor();
  const int vista = e.ModoEditor;
  if (shift == kCtrl) {
    switch (codigo) {
      case 'P':
        codigo = 0;
        if (vista != Vista::Creacion) ClickHerramienta(6);
        return;
      case 'O': codigo = 0, SaltarATipoDocumento(DocSolicitudes); return;
      case 'M': codigo = 0, SaltarATipoDocumento(DocOrdenes); return;
      case 'E': codigo = 0, SaltarATipoDocumento(DocEntradas); return;
      case 'S': codigo = 0, SaltarATipoDocumento(DocSalidas); return;
      case 'J': codigo = 0, SaltarATipoDocumento(7); return;
      case 'B': codigo = 0, SaltarATipoDocumento(8); return;
      case Tecla::Abajo: codigo = 0, ComandoControlAbajo(); return;
      case Tecla::Arriba: codigo = 0, ComandoControlArriba(); return;
      case Tecla::Insertar:
        // The cards create the master of the cell; the table takes the key and does
        // nothing, so that no blank document without a number is ever inserted.
        codigo = 0;
        if (vista == Vista::Tabla) return;
        GuardarCaja();
        CrearMaestroDesdeDocumento();
        Sincronizar();
        return;
      default: break;
    }
  }
  if (shift == kCtrlShift && (codigo == 'K' || codigo == 'G' || codigo == 'P')) {
    // A centre's budget resources, saving and loading insumo templates.
    const int tecla = codigo;
    codigo = 0;
    GuardarCaja();
    if (tecla == 'K' && Tarjeta(vista) && o_.CuartoEsCentro() && ServiciosDocumentos().CargarRecursosCentro)
      ServiciosDocumentos().CargarRecursosCentro(*this);
    else if (tecla == 'G') GrabarPlantillaInsumos();
    else if (tecla == 'P') CargarPlantillaInsumos();
    Sincronizar();
    return;
  }
  LogicaVentanaEditor::TeclaVentana(codigo, shift);
}

bool SesionDocumento::TeclaDeVentana(int codigo, int shift) const {
  if (codigo == Tecla::Suprimir && shift == kCtrlShift) return true;
  if (TeclaRenglones(codigo, shift) != TeclaLinea::Ninguna) return true;
  // Keys the window checks before the editor's own: the card's duplicate, and filling a
  // column for a user who may not.
  if (codigo == 'D' && shift == kCtrlShift && Editor().ModoEditor != Vista::Tabla) return true;
  if (codigo == 'L' && shift == kCtrlShift && !TieneDerecho(o_.Tipo + 1, DerechoModificar)) return true;
  // Purging, sending, the equivalent entry, and annulling in the cards.
  if (shift == kCtrlShift && (codigo == 'E' || codigo == 'N' || codigo == 'T')) return true;
  if (shift == kCtrlShift && codigo == 'A' && Editor().ModoEditor != Vista::Tabla) return true;
  if (codigo == Tecla::F7 && shift == 0 && Editor().ModoEditor == Vista::Creacion) return true;
  return LogicaVentanaEditor::TeclaDeVentana(codigo, shift);
}

void SesionDocumento::TeclaCaja(int& codigo, int shift) {
  if (codigo == Tecla::Tab && shift == kCtrl) {
    codigo = 0;
    GuardarCaja();
    AbrirListaColumnaDocumento();
    return;
  }
  LogicaVentanaEditor::TeclaCaja(codigo, shift);
}

bool SesionDocumento::TeclaCajaPropia(int& codigo, int shift) {
  ModeloEditor& e = Editor();
  if (codigo == Tecla::Enter && shift == Mayus::Alt) {
    GuardarCaja();
    MenuVarios();
    return true;
  }
  if (codigo == Tecla::F7 && shift == 0 && e.ModoEditor == Vista::Creacion) return true;
  if (const TeclaLinea l = TeclaRenglones(codigo, shift); l != TeclaLinea::Ninguna) {
    EjecutarTeclaRenglones(l);
    return true;
  }
  if (codigo == Tecla::Suprimir && shift == kCtrlShift) return !PuedeEliminarDocumento();
  // The card's duplicate is a new document: no base, status, payment, print or sending marks.
  if (codigo == 'D' && shift == kCtrlShift && e.ModoEditor == Vista::Ficha) {
    GuardarCaja();
    if (!GrabarDocumento(true)) return true;
    if (MsgBox(QStringLiteral("En realidad desea duplicar este registro?"), Msg::SiNo | Msg::Pregunta,
               QStringLiteral("Duplicar Registro")) != RespSi)
      return true;
    const int32_t n = e.RegistroEnCursor();
    if (RegistrosDuplicar(2) > 0) e.IrARegistro(n + 1, e.ColumnaActual);
    Sincronizar();
    return true;
  }
  if (codigo == 'D' && shift == kCtrlShift && e.ModoEditor == Vista::Creacion) {
    DuplicarUltimoDocumento();
    Sincronizar();
    return true;
  }
  // Whole documents: purging, annulling in the cards, sending, the equivalent entry.
  if (shift == kCtrlShift && codigo == 'E') {
    if (const auto& purgar = ServiciosDocumentos().PurgarDocumentos) purgar(*this);
    return true;
  }
  if (shift == kCtrlShift && codigo == 'A' && e.ModoEditor != Vista::Tabla) {
    GuardarCaja();
    AnularDocumento();
    return true;
  }
  if (shift == kCtrlShift && codigo == 'N') {
    EnviarDocumento();
    return true;
  }
  if (shift == kCtrlShift && codigo == 'T') {
    GuardarCaja();
    if (GrabarDocumento(true)) GenerarEntradaEquivalente();
    return true;
  }
  // Filling a column changes stored documents.
  if (codigo == 'L' && shift == kCtrlShift && !TieneDerecho(o_.Tipo + 1, DerechoModificar)) {
    MsgBox(QStringLiteral("Su nivel de acceso no le permite modificar este tipo de Documento"), Msg::Informacion);
    return true;
  }
  return false;
}

void SesionDocumento::DuplicarUltimoDocumento() {
  ModeloEditor& e = Editor();
  if (e.ModoEditor != Vista::Creacion) return;
  if (e.NumRegistros == 0) return Pitar(e);
  if (MsgBox(QStringLiteral("En realidad desea duplicar el último registro?"), Msg::SiNo | Msg::Pregunta,
             QStringLiteral("Duplicar Registro")) != RespSi)
    return;
  e.CargarRenglones(e.NumRegistros);
  FilaDocumento& fila = Fila(1);
  // A new document: the kind's next number, and nothing of the other's status, base,
  // invoice or payment (its print and sending marks stay behind in its own record).
  fila[size_t(RegDocumento::Consecutivo - 1)] = SiguienteNumero();
  for (int c = RegDocumento::Anulado; c <= RegDocumento::CodigoZelto; ++c) fila[size_t(c - 1)].clear();
  fila.back() = " ";
  DocAsociadoActual.clear();
  RenglonesAsociado.clear();
  AlmacenEnvio.clear();
  CodigoEnvio.clear();
  EstadoEnvio.clear();
  Casillas = CasillasDocumento{};
  Casillas.AprobadaHabilitada = TieneDerecho(o_.Tipo + 1, DerechoAprobar);
  OrigenRenglones.assign(size_t(RenglonesDocumento), std::string());
  BloquearPreciosEntrada();
  CalcularTotales();
  e.CambiosPendientes = true;
  e.RefrescarEditor(0);
}

int SesionDocumento::CampoSiguienteFicha(int tecla, int shift, int c) const {
  const ModeloEditor& e = Editor();
  if (e.ModoEditor == Vista::Tabla || e.NumColumnas() != NumColumnasDocumento) return 0;
  const int t = o_.Tipo;
  const bool especial = o_.EdicionEspecial;
  constexpr int F = PrimeraColumnaRenglon, L = NumColumnasDocumento;
  constexpr int obs = RegDocumento::Observaciones, factura = RegDocumento::Factura;
  // The header's last field, after which the lines come (incomes end where transfers do).
  const int H = t == DocSolicitudes || t == DocOrdenes ? 4 : especial ? 8 : t == DocEntradas ? 5 : 6;
  // The first column from d on, in the move's direction, that the cursor may stand on.
  auto Libre = [&](int d, int paso) {
    for (int n = 0; n < L; ++n, d += paso) {
      if (d > L) d = 1;
      if (d < 1) d = L;
      if (!e.Col(d).Oculta && !e.Col(d).Bloqueada) return d;
    }
    return c;
  };
  // Tab and Right, Left and Shift+Tab walk the lines' free columns, round from the last
  // to the first and back. In the header the arrows leave the cursor in its field (they
  // move the caret only while the text is being edited, after F2 or Insert), so that a
  // selected value is never typed into by accident; Tab keeps the column order there.
  if (tecla == Tecla::Tab || tecla == Tecla::Derecha || tecla == Tecla::Izquierda) {
    if (c < F) return tecla == Tecla::Tab ? 0 : c;
    const int paso = tecla == Tecla::Izquierda || shift == Mayus::Shift ? -1 : 1;
    int d = c;
    for (int n = F; n <= L; ++n) {
      d += paso;
      if (d > L) d = F;
      if (d < F) d = L;
      if (!e.Col(d).Oculta && !e.Col(d).Bloqueada) return d;
    }
    return c;
  }
  if (tecla == Tecla::Enter || tecla == Tecla::Abajo) {
    int d;
    if (especial && c == 5) d = obs;
    else if (especial && c == obs) d = 6;
    else if (t == DocEntradas && c == 5) d = factura;
    else if (t == DocEntradas && c == factura) d = F;
    else if (c == H) d = F;
    else if (c == obs) d = 1;
    else if (tecla == Tecla::Enter) d = c == L ? obs : c + 1;
    else if (c > L - CamposPorRenglon) d = obs;  // Down on the last line
    else d = c < F ? c + 1 : c + CamposPorRenglon;
    return Libre(d, 1);
  }
  if (tecla == Tecla::Arriba) {
    int d;
    if (especial && c == 6) d = obs;
    else if (especial && c == obs) d = 5;
    else if (t == DocEntradas && c == factura) d = 5;
    else if (t == DocEntradas && c == F) d = factura;
    else if (c == 1) d = obs;
    else if (c == obs) d = ColumnaRenglon(RenglonesDocumento, 3);
    else if (c >= F - 4 && c < F + CamposPorRenglon) d = H;
    else d = c < F ? c - 1 : c - CamposPorRenglon;
    return Libre(d, -1);
  }
  // Home and End work on groups of five columns aligned with the lines (9-13, 14-18,
  // 19-23, 24-28 ...): End to the group's last column and from there to Observaciones;
  // Home to the group's first and from there to line 1, from the header's first rows to
  // Consecutivo, from the rest of the header to line 1's last column.
  const int grupo = c >= 9 ? 9 + (c - 9) / CamposPorRenglon * CamposPorRenglon : 0;
  if (tecla == Tecla::Fin) {
    int d;
    if (c <= 6) d = F;
    else if (c <= 8) d = c;
    else d = c == grupo + CamposPorRenglon - 1 ? obs : grupo + CamposPorRenglon - 1;
    return Libre(d, -1);
  }
  if (tecla == Tecla::Inicio) {
    int d;
    if (c <= H || c == F) d = 1;
    else if (c <= obs) d = F + CamposPorRenglon - 1;
    else d = c == grupo ? F : grupo;
    return Libre(d, 1);
  }
  return 0;
}

bool SesionDocumento::ImpresionSinAprobarRehusada(bool recienCreado) {
  if ((o_.Tipo != DocSolicitudes && o_.Tipo != DocOrdenes) || TieneDerecho(o_.Tipo + 1, DerechoImprimirSinAprobar))
    return false;
  // The table would print documents not approved; a card, the one it shows (a document
  // just created is the file's last record, already saved).
  ModeloEditor& e = Editor();
  bool aprobado = false;
  if (e.ModoEditor != Vista::Tabla && !recienCreado) {
    aprobado = Casillas.Aprobada;
  } else if (e.ModoEditor == Vista::Creacion && e.NumRegistros > 0) {
    const std::string reg = e.LeerRegistroEditor(e.NumRegistros);
    aprobado = RecortarEspacios(LeerCampo(reg, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Aprobado))) == "X";
  }
  if (aprobado) return false;
  MsgBox(QStringLiteral("Su nivel de acceso no le permite Imprimir elementos sin Aprobar"), Msg::Informacion);
  return true;
}

bool SesionDocumento::PuedeEliminarDocumento() {
  ModeloEditor& e = Editor();
  const int area = o_.Tipo + 1;
  const bool aprobado = !e.CeldasEditor.empty() &&
                        RecortarEspacios(Fila(e.ModoEditor == Vista::Tabla ? e.RegistroActual : 1)
                                             [size_t(RegDocumento::Aprobado - 1)]) == "X";
  if (aprobado && !TieneDerecho(area, DerechoModificarAprobados)) {
    MsgBox(QStringLiteral("No puede eliminar documentos aprobados"), Msg::Informacion);
    return false;
  }
  if (!TieneDerecho(area, DerechoEliminar)) {
    MsgBox(QStringLiteral("Su nivel de acceso no le permite eliminar este tipo de Documento"), Msg::Informacion);
    return false;
  }
  return true;
}

bool SesionDocumento::ComandoDocumento(ComandoEditor comando, int shift,
                                       const std::function<bool(ComandoEditor, int)>& editor) {
  ModeloEditor& e = Editor();
  const int area = o_.Tipo + 1;
  switch (comando) {
    case ComandoEditor::Buscar: {
      // Every column shown is searched, those the user may not change too (a Subtotal or
      // a Total on screen is found); a code also by what it stands for.
      ArchivoComando a = ArchivoDeComandos();
      a.DescripcionCampo = [o = o_](const std::string& reg, int c) { return DescripcionBusquedaDocumento(o, reg, c); };
      a.BuscarEnBloqueadas = true;
      std::vector<CampoComando> campos = CamposDeEditor(e);
      // The base document is searched in every view, though the search never starts on
      // it where it is hidden or locked.
      if (campos.size() >= size_t(RegDocumento::DocAsociado)) {
        CampoComando& base = campos[size_t(RegDocumento::DocAsociado - 1)];
        base.Bloqueada = base.Bloqueada || base.Oculta;
        base.Oculta = false;
      }
      const Hallazgo h = ComandoBuscar(a, campos, e.RegistroEnCursor(), e.ColumnaActual, shift != 0);
      if (h.Registro > 0) e.IrARegistro(int32_t(h.Registro), h.Columna);
      return true;
    }
    case ComandoEditor::Localizar: {
      // The last number located comes back with Shift, Ctrl or Alt, else it is asked.
      QString& buscado = TextoBuscadoDocumento();
      if (shift == 0 || buscado.isEmpty()) {
        const PeticionBusca p =
            PeticionLocalizarRegistro(QStringLiteral("Localizar un Documento\""), QStringLiteral("Consecutivo del Documento"));
        ValoresBusqueda v;
        v.TextoDialogoBuscar = buscado;
        const QString texto = PedirBusqueda(v, p).TextoDialogoBuscar;
        if (texto.isEmpty()) return true;
        buscado = texto;
      }
      const NumeroRegistro n = IndiceBuscarCodigo(e.IndiceCodigosEditor, ACp1252(buscado.toUpper()), 0);
      if (n > 0 && n <= e.NumRegistros) e.IrARegistro(int32_t(n), e.ColumnaActual);
      return true;
    }
    case ComandoEditor::Reemplazar: {
      ArchivoComando a = ArchivoDeComandos();
      if (!TieneDerecho(area, DerechoModificarAprobados))
        a.Reemplazable = [](const std::string& reg) {
          return RecortarEspacios(LeerCampo(reg, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Aprobado))) != "X";
        };
      const std::vector<CampoComando> campos = CamposDeEditor(e);
      e.CerrarArchivoEditor();
      if (ComandoReemplazar(a, campos) > 0) {
        MarcarAlmacenModificado();
        e.ArchivoModificado = true;
      }
      Releer();
      return true;
    }
    case ComandoEditor::Ordenar:
    case ComandoEditor::OrdenarPorColumna: {
      // Documents sort by their first six columns; a caption beyond them sorts nothing.
      constexpr int kColumnasOrden = 6;
      const bool primero = comando == ComandoEditor::OrdenarPorColumna;
      if (primero && e.ColumnaActual > kColumnasOrden) return true;
      std::vector<CampoComando> campos = CamposDeEditor(e);
      campos.resize(kColumnasOrden);
      QStringList titulos;
      for (int c = 0; c < kColumnasOrden; ++c) titulos << columnas_[size_t(c)].Titulo.trimmed();
      const ArchivoComando a = ArchivoDeComandos();
      e.CerrarArchivoEditor();
      if (ComandoOrdenar(a, campos, titulos, &e.OrdenColumnasListado, primero, e.ColumnaActual)) e.ArchivoModificado = true;
      Releer();
      return true;
    }
    case ComandoEditor::InsertarRegistros:
      // Documents are never inserted blank, without a number.
      return true;
    // Deleting, cutting and pasting documents take back or post them.
    case ComandoEditor::EliminarRegistros:
      EliminarDocumentos();
      return true;
    case ComandoEditor::CortarRegistro:
      if (PuedeEliminarDocumento()) CortarDocumento();
      return true;
    case ComandoEditor::PegarRegistro:
      return InsertarDocumentoCopiado();
    case ComandoEditor::Recodificar:
      if (!TieneDerecho(area, DerechoModificarCodigos)) {
        MsgBox(QStringLiteral("Su nivel de acceso no le permite modificar los códigos de este tipo de Documento"),
               Msg::Informacion);
        return true;
      }
      break;
    case ComandoEditor::MoverMarcados:
      if (!ArchivoDeComandos().Permite(CambioRegistros::Modificar)) return true;
      break;
    default: break;
  }
  return editor ? editor(comando, shift) : false;
}

void SesionDocumento::SaltarATipoDocumento(int tipo) {
  ModeloEditor& e = Editor();
  if (tipo == o_.Tipo) return;
  if (e.ModoEditor != Vista::Creacion) {
    GuardarCaja();
    if (!GrabarDocumento(true)) return;
  }
  VaciarPilaRetorno();
  if (!Descargar()) return;
  if (Cerrar) Cerrar();
  if (tipo <= 6) {
    VentanasDatos().TipoDocumentoActual = tipo;
    SolicitarAperturaDiferida(QStringLiteral("DOCUMENTOS"));
  } else {
    VentanasDatos().TipoPago = tipo;
    SolicitarAperturaDiferida(QStringLiteral("PAGOS"));
  }
}

void SesionDocumento::ComandoControlArriba() {
  ModeloEditor& e = Editor();
  if (e.ModoEditor != Vista::Ficha) return;
  GuardarCaja();
  if (!GrabarDocumento(true)) Pitar(e);
}

void SesionDocumento::ComandoControlAbajo() {
  ModeloEditor& e = Editor();
  if (e.ModoEditor != Vista::Ficha || VentanasDatos().AbiertoDesdeInforme) return;
  GuardarCaja();
  if (!GrabarDocumento(true)) {
    Pitar(e);
    return;
  }
  char letra = 0;
  switch (o_.Tipo) {
    case DocSolicitudes: letra = 'O'; break;
    case DocOrdenes: letra = 'M'; break;
    case DocEntradas: letra = 'E'; break;
    case DocSalidas: letra = 'S'; break;
    default: return;
  }
  AbrirMaestroDeCelda(letra);
}

bool SesionDocumento::AbrirMaestroDeCelda(char letra) {
  ModeloEditor& e = Editor();
  if (e.ModoEditor != Vista::Ficha || e.CeldasEditor.empty()) return false;
  const FilaDocumento& fila = Fila(1);
  const int c = e.ColumnaActual;
  char maestro = 0;
  std::string codigo;
  if (c == RegDocumento::ProveedorEmpleado) {
    maestro = o_.Tipo == DocSolicitudes || o_.Tipo == DocSalidas ? 'L' : 'P';
    codigo = fila[size_t(c - 1)];
  } else if (c >= PrimeraColumnaRenglon) {
    const int k = (c - PrimeraColumnaRenglon) / CamposPorRenglon + 1;
    const int f = (c - PrimeraColumnaRenglon) - CamposPorRenglon * (k - 1) + 1;
    if (f == 4 && o_.CuartoEsCentro()) {
      maestro = 'C';
      codigo = fila[size_t(ColumnaRenglon(k, 4) - 1)];
    } else {
      maestro = 'I';
      codigo = fila[size_t(ColumnaRenglon(k, 1) - 1)];
    }
  } else {
    return false;
  }
  const std::string numero(RecortarEspacios(fila[0]));
  return AbrirMaestroDesdeDocumento(numero, letra, RecortarEspacios(codigo), maestro, c, [this] {
    if (!Descargar()) return false;
    if (Cerrar) Cerrar();
    return true;
  });
}

}  // namespace velmara
