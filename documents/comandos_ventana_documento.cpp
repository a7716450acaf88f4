// The document window's toolbar, its keys and the commands that live in the window:
// the views, the jumps to another kind, the master record of a cell.
#include <algorithm>

#include "documents/columnas_documento.h"
#include "documents/registros_documento.h"
#include "documents/sesion_documento.h"
#include "editor/teclas_editor.h"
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

bool SesionDocumento::CambiarModoDocumento(int vista) {
  if (!CambiarVista(vista)) return false;
  vistaDeApertura_ = false;
  UbicarHerramientas();
  Sincronizar();
  return true;
}

void SesionDocumento::ClickHerramienta(int i) {
  ModeloEditor& e = Editor();
  auto Enviar = [&](int codigo, int shift) {
    int c = codigo;
    TeclaCaja(c, shift);
  };
  switch (i) {
    case 0:
    case 1:
      if (e.NumRegistros > 0) CambiarModoDocumento(i);
      break;
    case 2: CambiarModoDocumento(Vista::Creacion); break;
    case 6: {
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
    default: LogicaVentanaEditor::ClickHerramienta(i); return;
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
        // The master of the cell is created from the card views; the key does nothing else.
        codigo = 0;
        if (vista != Vista::Tabla) {
          GuardarCaja();
          CrearMaestroDesdeDocumento();
          Sincronizar();
        }
        return;
      default: break;
    }
  }
  LogicaVentanaEditor::TeclaVentana(codigo, shift);
}

bool SesionDocumento::TeclaDeVentana(int codigo, int shift) const {
  if (codigo == Tecla::Suprimir && shift == kCtrlShift) return true;
  if (codigo == Tecla::F7 && shift == 0 && Editor().ModoEditor == Vista::Creacion) return true;
  return LogicaVentanaEditor::TeclaDeVentana(codigo, shift);
}

bool SesionDocumento::TeclaCajaPropia(int& codigo, int shift) {
  ModeloEditor& e = Editor();
  if (codigo == Tecla::Enter && shift == Mayus::Alt) {
    GuardarCaja();
    if (ServiciosDocumentos().ComandosVarios) ServiciosDocumentos().ComandosVarios(*this);
    return true;
  }
  if (codigo == Tecla::F7 && shift == 0 && e.ModoEditor == Vista::Creacion) return true;
  if (codigo == Tecla::Suprimir && shift == kCtrlShift) {
    const int area = o_.Tipo + 1;
    const bool aprobado = !e.CeldasEditor.empty() &&
                          RecortarEspacios(Fila(e.ModoEditor == Vista::Tabla ? e.RegistroActual : 1)
                                               [size_t(RegDocumento::Aprobado - 1)]) == "X";
    if (aprobado && !TieneDerecho(area, DerechoModificarAprobados)) {
      MsgBox(QStringLiteral("No puede eliminar documentos aprobados"), Msg::Informacion);
      return true;
    }
    if (!TieneDerecho(area, DerechoEliminar)) {
      MsgBox(QStringLiteral("Su nivel de acceso no le permite eliminar este tipo de Documento"), Msg::Informacion);
      return true;
    }
  }
  return false;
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
