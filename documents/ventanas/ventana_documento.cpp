#include "documents/ventanas/ventana_documento.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include "budget/ventana_recsbd.h"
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
constexpr bool CasillasDocumento::*kCasillas[4] = {&CasillasDocumento::Aprobada, &CasillasDocumento::Cumplida,
                                                   &CasillasDocumento::Cerrada, &CasillasDocumento::Pagada};
}  // namespace

VentanaDocumento::VentanaDocumento(std::unique_ptr<SesionDocumento> sesion, QWidget* padre)
    : VentanaEditor(std::move(sesion), padre) {
  const char* const textos[4] = {"&Aprobada ", "Cumplida ", "&Cerrada", "&Pagada"};
  const char* const nombres[4] = {"chkAprobado", "chkCumplido", "chkCerrada", "chkPagada"};
  for (int i = 0; i < 4; ++i) {
    auto* c = new QCheckBox(QString::fromUtf8(textos[i]), Vista()->Lienzo());
    c->setObjectName(QLatin1String(nombres[i]));
    // The text stands left of the box.
    c->setLayoutDirection(Qt::RightToLeft);
    c->setFocusPolicy(Qt::NoFocus);
    // Filled with the colour the window gives it (a button's own would be the style's).
    c->setBackgroundRole(QPalette::Window);
    c->setAutoFillBackground(true);
    // Three fit above the toolbar's second row's bottom.
    c->setFixedHeight(17);
    c->hide();
    QObject::connect(c, &QCheckBox::toggled, this, [this, i](bool valor) {
      Vista()->Entregar();
      Sesion().MarcarCasilla(kCasillas[i], valor);
      Actualizar();
      if (isVisible()) Vista()->CajaEnUso()->setFocus();
    });
    casillas_[size_t(i)] = c;
  }
  casillas_[1]->setEnabled(false);
}

void VentanaDocumento::Actualizar() {
  VentanaEditor::Actualizar();
  SesionDocumento& s = Sesion();
  const Configuracion& cfg = Config();
  const SesionDocumento::CasillasVisibles v = s.Visibles();
  const bool visibles[4] = {v.Aprobada, v.Cumplida, v.Cerrada, v.Pagada};
  // Cerrada's bottom level with the sixth button's; Cumplida and Aprobada above it.
  const Herramienta& sexta = s.Herramientas[5];
  const int alto = casillas_[0]->height();
  const int fondo = sexta.y + 25;
  const QPoint lugares[4] = {{880, fondo - 3 * alto}, {880, fondo - 2 * alto}, {880, fondo - alto}, {870, 122}};
  for (int i = 0; i < 4; ++i) {
    QCheckBox* c = casillas_[size_t(i)];
    const QSignalBlocker bloqueo(c);
    QPalette p = c->palette();
    if (i == 3) {
      p.setColor(QPalette::Window, ColorDesdeValor(cfg.FondoInfo));
      p.setColor(QPalette::WindowText, cfg.FondoInfo > 14099999 ? Qt::black : Qt::white);
    } else {
      p.setColor(QPalette::Window, ColorDesdeValor(cfg.FondoPanel));
      p.setColor(QPalette::WindowText, Qt::black);
    }
    c->setPalette(p);
    c->setChecked(s.Casillas.*kCasillas[i]);
    c->adjustSize();
    c->move(lugares[i]);
    c->setVisible(visibles[i]);
    c->raise();
  }
  const int area = s.Tipo() + 1;
  casillas_[0]->setEnabled(s.Casillas.AprobadaHabilitada);
  casillas_[2]->setEnabled(TieneDerecho(area, DerechoCerrar));
  casillas_[3]->setEnabled(TieneDerecho(area, DerechoModificar));
}

OpcionesDocumento OpcionesDocumentoActuales(int tipo) {
  OpcionesDocumento o;
  o.Tipo = tipo;
  o.DireccionarSolicitudes = Config().DireccionarSolicitudes != 0;
  o.HabilitarExportacionSiesa = Config().HabilitarExportacionSiesa != 0;
  return o;
}

void AbrirVentanaDocumento(int codigo, bool modal) {
  const int tipo = TipoDocumentoDeVentana(codigo);
  if (tipo < 1 || tipo > 6) return;
  // The program turns the equivalent entry on at start-up.
  ServiciosDocumentos().EntradaEquivalenteActiva = Programa().EntradaEquivalenteActiva != 0;
  auto* v = new VentanaDocumento(std::make_unique<SesionDocumento>(OpcionesDocumentoActuales(tipo)));
  MostrarVentanaEditor(v, modal, VentanasDatos().AbiertoDesdeInforme);
}

void RegistrarVentanasDocumentos() {
  for (int codigo = VentanaSolicitudes; codigo <= VentanaTraslados; ++codigo)
    RegistrarVentanaDatos(codigo, [codigo](bool modal) { AbrirVentanaDocumento(codigo, modal); });
  ServiciosDocumento& s = ServiciosDocumentos();
  if (!s.ImprimirDocumentos) s.ImprimirDocumentos = &ComandoImprimirDocumentos;
  if (!s.ImprimirDocumento) s.ImprimirDocumento = &ImprimirDocumentoCreado;
  s.PurgarDocumentos = [](SesionDocumento& sesion) {
    sesion.PurgarDocumentos([](bool ficha, int opciones) { return PedirPurga(ficha, opciones, VentanaActiva()); });
  };
  if (!s.CargarRecursosCentro)
    s.CargarRecursosCentro = [](SesionDocumento& d) { d.CargarRecursosCentro(&MostrarCargarCentro); };
  if (!s.RecogerInsumosParaRecursos) s.RecogerInsumosParaRecursos = &RecogerInsumosParaRecursos;
  if (!s.ExportarDocumentos) s.ExportarDocumentos = &ExportarDocumentos;
  if (!s.ExportarResumenEntradas) s.ExportarResumenEntradas = &ExportarResumenEntradas;
  if (!s.ExportarSiesa) s.ExportarSiesa = [](SesionDocumento& d) { ExportarSiesa(d, true); };
  s.Dibujar = &DibujarDocumento;
}

}  // namespace velmara
