#include "masters/servicios_maestros.h"

#include <QApplication>

#include "editor/calendario.h"
#include "editor/comandos_editor.h"
#include "editor/ventana_calendario.h"
#include "editor/dialogo_rango.h"
#include "editor/dialogo_trans.h"
#include "editor/dialogo_varios.h"
#include "editor/ventana_lista.h"
#include "platform/cp1252.h"
#include "platform/cuadricula.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/exportar_listado.h"
#include "shell/ayuda.h"

namespace velmara {

namespace {

// After a command that worked on the file with the editor's handle closed: the editor
// counts it again, keeps its place inside it and draws it from the file; with no record
// left the window takes its creation view (its own column rules and toolbar).
void Reabrir(LogicaMaestro& v, bool modificado) {
  ModeloEditor& e = v.Editor();
  e.AbrirArchivoEditor();
  if (modificado) e.ArchivoModificado = true;
  if (e.NumRegistros <= 0 && e.ModoEditor != Vista::Creacion) {
    v.CambiarVista(Vista::Creacion);
    v.UbicarHerramientas();
    return;
  }
  if (e.ModoEditor == Vista::Tabla) {
    const int32_t actual = std::min<int32_t>(e.RegistroEnCursor(), std::max<int32_t>(1, e.NumRegistros));
    e.RenglonesVisibles = std::min<int32_t>(e.RenglonesPagina, e.NumRegistros);
    e.AjustarBarraEditor();
    e.IrARegistro(actual, e.ColumnaActual);
  } else if (e.ModoEditor == Vista::Ficha) {
    e.RegistroActual = std::clamp<int32_t>(e.RegistroActual, 1, std::max<int32_t>(1, e.NumRegistros));
    e.AjustarBarraEditor();
  }
  e.RefrescarEditor(-1);
  e.UbicarCajaEdicion();
}

}  // namespace

bool EjecutarComandoMaestro(ComandoEditor comando, int shift, LogicaMaestro& v) {
  // The editor's commands, on the window's file as the window sees it (its kind for the
  // copy buffer, its rights to create and modify); "RECODIFICA" reaches the window
  // through the editor's notice.
  ContextoComandoRegistro c;
  c.Archivo = v.ArchivoDeComandos();
  c.Reabrir = [&v](bool modificado) { Reabrir(v, modificado); };
  return EjecutarComandoRegistro(v.Editor(), comando, shift, c);
}

void InstalarServiciosMaestros() {
  ServiciosMaestros& s = ServiciosVentanasMaestros();
  s.PedirComandoVarios = [](const QStringList& textos, const std::vector<bool>& ocultos) {
    PeticionVarios p;
    p.TextosComandosVarios = textos;
    p.OcultosComandosVarios = ocultos;
    p.AltoBotonVarios = 25;
    return PedirComandoVarios(p, QApplication::activeWindow());
  };
  s.PedirOrdenPredeterminado = [] { return PedirOrdenPredeterminado(QApplication::activeWindow()); };
  s.MostrarLista = [](const ParametrosVentana& p) { return MostrarVentana(p, QApplication::activeWindow()); };
  s.Transformacion = [](const DialogoTransformacion& d, OpcionesTransformacion* o) {
    PeticionTrans p;
    p.Titulo = d.Titulo;
    if (!d.TextoValor.isEmpty()) p.TextoValorUnitario = d.TextoValor;
    p.Valores.UnidadActualTransformar = DeCp1252(d.UnidadActual);
    p.Valores.UnidadRequerida = DeCp1252(o->UnidadRequerida);
    p.Valores.FactorConversion = float(o->FactorConversion);
    p.Valores.TransformarCantidad = o->TransformarCantidad;
    p.Valores.TransformarValorUnitario = o->TransformarValor;
    p.Valores.AfectarDocumentos = o->AfectarDocumentos;
    const RespuestaTrans r = PedirTransformacion(p);
    if (r.DialogoAceptado == 0) return false;
    o->UnidadRequerida = ACp1252(r.Valores.UnidadRequerida);
    o->FactorConversion = r.Valores.FactorConversion;
    o->TransformarCantidad = r.Valores.TransformarCantidad;
    o->TransformarValor = r.Valores.TransformarValorUnitario;
    o->AfectarDocumentos = r.Valores.AfectarDocumentos;
    return true;
  };
  s.Rango = [](const DialogoRango& d) {
    PeticionRango p;
    p.Titulo = d.Titulo;
    p.Opcion1 = d.Opcion1;
    p.Opcion2 = d.Opcion2;
    return PedirRango(p).OpcionRango;
  };
  s.ImprimirTabla = [](int tipo, ModeloEditor& e) {
    Cuadricula grilla;
    ExportarListadoTexto(
        tipo, grilla, [&e](Cuadricula& g) { e.CopiarTablaEnGrilla(g); }, e.FuenteEditor, int(e.TamanoFuenteEditor),
        tipo);
  };
  // The help file's contents (the topics of the windows are not told apart).
  s.MostrarAyuda = [](int) { ClickAyudaContenido(); };

  s.PedirFecha = [](const std::string& fecha, int x, int y) {
    PeticionFechaReg p;
    p.Fecha = DeCp1252(fecha);
    p.Fuente = ServiciosFechas().FuenteSerif;
    p.Tamano = 7;
    p.Compacto = -1;
    p.Izquierda = int(x * TwipsPorPixel);
    p.Arriba = int(y * TwipsPorPixel);
    return ACp1252(MostrarCalendario(p, QApplication::activeWindow()));
  };
  s.EjecutarComando = &EjecutarComandoMaestro;
  s.HabilitarPrincipal = [] {
    if (QWidget* p = VentanaPrincipal()) {
      p->setEnabled(true);
      p->activateWindow();
    }
  };
}

}  // namespace velmara
