/*
 * Puts a document session on screen inside the shared editor window and ties the session layer to
 * the code that prints, exports, purges and draws. A window code becomes a kind from 1 to 6, the
 * kind and the current settings become options, and the options build the session handed to the
 * window. A click on a status box writes to the session, and Actualizar carries the session's
 * values back to the boxes. Registration fills a shared table of services, through which a session
 * reaches dialogs and printing.
 */
#include "documents/ventanas/ventana_documento.h"

#include <QCheckBox>
#include <QHelpEvent>
#include <QSignalBlocker>
#include <QToolTip>

#include "documents/envio_documento.h"
#include "documents/ventanas/dialogo_purga.h"
#include "documents/ventanas/dibujo_documento.h"
#include "documents/ventanas/exportar_documentos.h"
#include "documents/ventanas/imprimir_documentos.h"
#include "documents/ventanas/ventana_cargar_centro.h"
#include "editor/lienzo_editor.h"
#include "kernel/configuracion.h"
#include "kernel/permisos.h"
#include "kernel/ventanas_datos.h"
#include "platform/aspecto.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/arranque.h"
#include "shell/menus_logica.h"

namespace velmara {

namespace {
// The position in this array is the box index. The constructor's list, the click handler and the
// arrays in Actualizar share the order, so a reorder has to change them together.
constexpr bool CasillasDocumento::*kCasillas[4] = {&CasillasDocumento::Aprobada, &CasillasDocumento::Cumplida,
                                                   &CasillasDocumento::Cerrada, &CasillasDocumento::Pagada};
}  // namespace

VentanaDocumento::VentanaDocumento(std::unique_ptr<SesionDocumento> sesion, QWidget* padre)
    : VentanaEditor(std::move(sesion), padre) {
  // 17 high: three fit above the toolbar's second row's bottom.
  casillas_ = std::make_unique<CasillasEstado>(
      *this,
      std::vector<CasillaEstado>{{QStringLiteral("&Aprobada "), QStringLiteral("chkAprobado")},
                                 {QStringLiteral("Cumplida "), QStringLiteral("chkCumplido")},
                                 {QStringLiteral("&Cerrada"), QStringLiteral("chkCerrada")},
                                 {QStringLiteral("&Pagada"), QStringLiteral("chkPagada")}},
      [this](int i, bool valor) { Sesion().MarcarCasilla(kCasillas[i], valor); }, 17);
  (*casillas_)[1]->setEnabled(false);
  // The canvas is a widget of its own, so its tooltip events reach this window only through this
  // filter.
  Vista()->Lienzo()->installEventFilter(this);
}

bool VentanaDocumento::eventFilter(QObject* o, QEvent* e) {
  if (o == Vista()->Lienzo() && e->type() == QEvent::ToolTip) {
    auto* h = static_cast<QHelpEvent*>(e);
    const QString t = AyudaLienzoDocumento(Sesion(), Vista()->Lienzo()->PuntoVista(h->pos()));
    // An empty answer has to hide the tip, or the one from the previous cell could stay over a
    // cell that needs none.
    if (t.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(h->globalPos(), t, Vista()->Lienzo());
    // Ends the event here, so the canvas does not handle the tooltip a second time.
    return true;
  }
  return VentanaEditor::eventFilter(o, e);
}

void VentanaDocumento::Actualizar() {
  VentanaEditor::Actualizar();
  SesionDocumento& s = Sesion();
  const Configuracion& cfg = Config();
  const SesionDocumento::CasillasVisibles v = s.Visibles();
  const bool visibles[4] = {v.Aprobada, v.Cumplida, v.Cerrada, v.Pagada};
  // Cerrada's bottom level with the sixth button's; Cumplida and Aprobada above it.
  const Herramienta& sexta = s.Herramientas[5];
  const int alto = casillas_->Alto();
  // Boxes 0 to 2 are stacked upwards from this bottom edge. With a height of 17 and the sixth
  // button at y 40, it is 65 and the tops are 14, 31 and 48, the last box ending at 65. Pagada
  // ignores it and has a fixed place.
  const int fondo = sexta.y + 25;
  const QPoint lugares[4] = {{880, fondo - 3 * alto}, {880, fondo - 2 * alto}, {880, fondo - alto}, {870, 122}};
  for (int i = 0; i < 3; ++i) casillas_->Mostrar(i, s.Casillas.*kCasillas[i], lugares[i], visibles[i], cfg.FondoPanel);
  // "Pagada" stands on the information strip, in its colours.
  casillas_->Mostrar(3, s.Casillas.*kCasillas[3], lugares[3], visibles[3], cfg.FondoInfo,
                     cfg.FondoInfo > 14099999 ? Qt::black : Qt::white);
  // Rights are asked by area, the kind plus one: kind 1 asks area 2, kind 6 asks area 7. Cumplida
  // gets no line below because the constructor disabled it.
  const int area = s.Tipo() + 1;
  (*casillas_)[0]->setEnabled(s.Casillas.AprobadaHabilitada);
  (*casillas_)[2]->setEnabled(TieneDerecho(area, DerechoCerrar));
  (*casillas_)[3]->setEnabled(TieneDerecho(area, DerechoModificar));
}

// Nothing is cached, so a changed setting reaches the next window opened and the next list of
// files asked for. Any nonzero setting counts as on.
OpcionesDocumento OpcionesDocumentoActuales(int tipo) {
  OpcionesDocumento o;
  o.Tipo = tipo;
  o.DireccionarSolicitudes = Config().DireccionarSolicitudes != 0;
  o.HabilitarExportacionSiesa = Config().HabilitarExportacionSiesa != 0;
  return o;
}

void AbrirVentanaDocumento(int codigo, bool modal) {
  const int tipo = TipoDocumentoDeVentana(codigo);
  // A code with no document kind opens nothing and shows no message.
  if (tipo < 1 || tipo > 6) return;
  // The program turns the equivalent entry on at start-up.
  ServiciosDocumentos().EntradaEquivalenteActiva = Programa().EntradaEquivalenteActiva != 0;
  auto* v = new VentanaDocumento(std::make_unique<SesionDocumento>(OpcionesDocumentoActuales(tipo)));
  // The pointer is not used after this call, since a modal window has already closed when it
  // returns.
  MostrarVentanaEditor(v, modal, VentanasDatos().AbiertoDesdeInforme);
}

// Both lambdas capture the code by value because they run after the loop has ended.
void RegistrarVentanasDocumentos() {
  // Each kind with the files its window reads, which its menu entry's gate checks first.
  for (int codigo = VentanaSolicitudes; codigo <= VentanaTraslados; ++codigo)
    RegistrarVentanaDatos(codigo, [codigo](bool modal) { AbrirVentanaDocumento(codigo, modal); }, [codigo] {
      return ArchivosLeidosVentana(DescripcionDocumento(OpcionesDocumentoActuales(TipoDocumentoDeVentana(codigo))));
    });
  // A slot tested with "if" keeps a function installed before registration. PurgarDocumentos and
  // Dibujar are overwritten on each call.
  ServiciosDocumento& s = ServiciosDocumentos();
  if (!s.ImprimirDocumentos) s.ImprimirDocumentos = &ComandoImprimirDocumentos;
  if (!s.ImprimirDocumento) s.ImprimirDocumento = &ImprimirDocumentoCreado;
  // The session runs the purge and calls back for the user's choice. The active window is looked
  // up at that moment, not at registration.
  s.PurgarDocumentos = [](SesionDocumento& sesion) {
    sesion.PurgarDocumentos([](bool ficha, int opciones) { return PedirPurga(ficha, opciones, VentanaActiva()); });
  };
  if (!s.CargarRecursosCentro)
    s.CargarRecursosCentro = [](SesionDocumento& d) { d.CargarRecursosCentro(&MostrarCargarCentro); };
  if (!s.ExportarDocumentos) s.ExportarDocumentos = &ExportarDocumentos;
  if (!s.ExportarResumenEntradas) s.ExportarResumenEntradas = &ExportarResumenEntradas;
  if (!s.ExportarSiesa) s.ExportarSiesa = [](SesionDocumento& d) { ExportarSiesa(d, true); };
  s.Dibujar = &DibujarDocumento;
}

}  // namespace velmara
