/*
 * Joins the grid services to the clipboard and to the editors' find dialog. The installed function
 * fills the dialog, runs it or answers it from the script, and writes the outcome both to the
 * caller's options and to the shared search.
 */
#include "reporting/servicios_pantalla.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include "editor/dialogo_busca.h"
#include "editor/dialogo_comun.h"
#include "kernel/servicios_cuadricula.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"

namespace velmara {

void CopiarSeleccionPortapapeles(Cuadricula& grilla) {
  const QString texto = TextoSeleccionCuadricula(grilla);
  // The cast gives null where there is no application or one without a screen, and the copy is
  // then skipped.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QClipboard* p = app->clipboard();
    p->clear();
    p->setText(texto);
  }
}

void InstalarDialogoBuscar() {
  FijarDialogoBuscar([](OpcionesBusqueda& op) {
    // The editors' find dialog, on the search the whole program shares: the last text
    // looked for in an editor or in a report, with its options.
    ValoresBusqueda v = UltimaBusqueda();
    // The text and its two options are taken together, so the options shown belong to the text
    // beside them.
    if (v.TextoDialogoBuscar.isEmpty()) {
      v.TextoDialogoBuscar = op.TextoDialogoBuscar;
      v.BuscarEnCualquierOrden = op.BuscarEnCualquierOrden;
      v.BuscarHaciaAtras = op.BuscarHaciaAtras;
    }
    frmBusca d(v, {}, VentanaActiva());
    if (GuionUsuario::Activo()) {
      int codigo = 0;
      QString respuesta;
      bool aceptado = false;
      // A script with no answer to give counts as a cancel.
      if (!GuionUsuario::TomarRespuesta(QStringLiteral("Buscar"), d.Caja()->text(), &codigo, &respuesta, &aceptado))
        aceptado = false;
      if (aceptado) {
        d.Caja()->setText(respuesta);
        d.ClickAceptar();
      } else {
        d.reject();
      }
    } else {
      EjecutarDialogo(d);
    }
    const ValoresBusqueda& r = d.Valores();
    op.TextoDialogoBuscar = r.TextoDialogoBuscar;
    // An empty text still reaches op, but its two options and the shared search keep what they
    // had.
    if (r.TextoDialogoBuscar.isEmpty()) return;
    op.BuscarEnCualquierOrden = r.BuscarEnCualquierOrden;
    op.BuscarHaciaAtras = r.BuscarHaciaAtras;
    ValoresBusqueda& ultima = UltimaBusqueda();
    ultima.TextoDialogoBuscar = r.TextoDialogoBuscar;
    ultima.BuscarEnCualquierOrden = r.BuscarEnCualquierOrden;
    ultima.BuscarHaciaAtras = r.BuscarHaciaAtras;
  });
}

}  // namespace velmara
