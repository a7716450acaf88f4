/*
 * Fills the two shared tables of callbacks through which the editor windows and the master windows
 * ask for dialogs, pick lists, printing, help and record commands. A typical callback builds the
 * request of one dialog from the caller's plain data, shows it and hands back the answer. Text
 * that the records hold as Windows-1252 bytes becomes a QString on the way in and is converted
 * back on the way out. Calling the installer again assigns the same entries anew.
 */
#include "masters/servicios_maestros.h"

#include <QApplication>

#include "editor/calendario.h"
#include "editor/comandos_editor.h"
#include "editor/ventana_calendario.h"
#include "editor/dialogo_chars.h"
#include "editor/dialogo_rango.h"
#include "editor/dialogo_trans.h"
#include "editor/dialogo_varios.h"
#include "editor/ventana_editor.h"
#include "editor/ventana_lista.h"
#include "platform/cp1252.h"
#include "platform/cuadricula.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/config_impresion.h"
#include "reporting/exportar_listado.h"
#include "editor/ventana2.h"
#include "shell/ayuda.h"

namespace velmara {

void InstalarServiciosMaestros() {
  ServiciosVentanaEditor& s = ServiciosVentanasEditor();
  ServiciosMaestros& m = ServiciosVentanasMaestros();
  s.PedirComandoVarios = [](const QStringList& textos, const std::vector<bool>& ocultos) {
    PeticionVarios p;
    p.TextosComandosVarios = textos;
    p.OcultosComandosVarios = ocultos;
    p.AltoBotonVarios = 25;
    return PedirComandoVarios(p, VentanaActiva());
  };
  s.PedirOrdenPredeterminado = [] { return PedirOrdenPredeterminado(VentanaActiva()); };
  // The template lists show their lines under the list.
  s.MostrarLista = [](const ParametrosVentana& p) {
    return p.VentanaConDetalle != 0 ? MostrarVentana2(p, VentanaActiva())
                                    : MostrarVentana(p, VentanaActiva());
  };
  // The caller's options are both the starting values and the result. They are written after
  // acceptance alone, so a cancelled dialog leaves them as they were and returns false.
  m.Transformacion = [](const DialogoTransformacion& d, OpcionesTransformacion* o) {
    PeticionTrans p;
    p.Titulo = d.Titulo;
    // Without a text from the caller, the label that the request has by default stays.
    if (!d.TextoValor.isEmpty()) p.TextoValorUnitario = d.TextoValor;
    p.Valores.UnidadActualTransformar = DeCp1252(d.UnidadActual);
    p.Valores.UnidadRequerida = DeCp1252(o->UnidadRequerida);
    p.Valores.FactorConversion = o->FactorConversion;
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
  m.Rango = [](const DialogoRango& d) {
    PeticionRango p;
    p.Titulo = d.Titulo;
    p.Opcion1 = d.Opcion1;
    p.Opcion2 = d.Opcion2;
    return PedirRango(p).OpcionRango;
  };
  s.ImprimirTabla = [](int tipo, ModeloEditor& e) {
    Cuadricula grilla;
    // The code columns go to the spreadsheet as text: their leading zeros stay.
    std::vector<CampoRegistro> columnas;
    // ColumnasCodigoLista works on fields of the record, so the start and length of the columns
    // are gathered in column order.
    for (int i = 1; i <= e.NumColumnas(); ++i) columnas.push_back({e.Col(i).InicioCampo, e.Col(i).LargoCampo});
    // Left in the current print configuration before the export starts, because the call below has
    // no argument for it.
    ConfigImpresionActual().ColumnasTexto = ColumnasCodigoLista(e.RutaArchivoActual, columnas, e.ColumnasFijas);
    ExportarListadoTexto(
        tipo, grilla, [&e](Cuadricula& g) { e.CopiarTablaEnGrilla(g); }, e.FuenteEditor, int(e.TamanoFuenteEditor),
        tipo);
  };
  // The window's page of the manual.
  s.MostrarAyuda = [](int contexto, const QString& ventana) { MostrarAyuda(contexto, ventana); };

  s.PedirFecha = [](const std::string& fecha, int x, int y) {
    PeticionFechaReg p;
    p.Fecha = DeCp1252(fecha);
    p.Fuente = ServiciosFechas().FuenteSerif;
    p.Tamano = 7;
    p.Compacto = -1;
    // The caller gives pixels and the request takes twips. With 15 twips to the pixel, an x of 200
    // becomes 3000.
    p.Izquierda = int(x * TwipsPorPixel);
    p.Arriba = int(y * TwipsPorPixel);
    return ACp1252(MostrarCalendario(p, VentanaActiva()));
  };
  s.PedirCaracter = [] { return PedirCaracterEspecial(VentanaActiva()); };
  s.EjecutarComando = &EjecutarComandoVentana;
  s.HabilitarPrincipal = [] { HabilitarVentanaPrincipal(); };
}

}  // namespace velmara
