#include "masters/servicios_maestros.h"

#include <QApplication>

#include "editor/calendario.h"
#include "editor/ventana_calendario.h"
#include "editor/comandos_dialogo.h"
#include "editor/dialogo_busca.h"
#include "editor/dialogo_marca.h"
#include "editor/dialogo_rango.h"
#include "editor/dialogo_trans.h"
#include "editor/dialogo_varios.h"
#include "editor/marcar_registros.h"
#include "editor/teclas_editor.h"
#include "editor/ventana_lista.h"
#include "kernel/archivos.h"
#include "kernel/indice.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"
#include "platform/cuadricula.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/config_impresion.h"
#include "reporting/exportar_listado.h"
#include "shell/ayuda.h"

namespace velmara {

namespace {

std::vector<CampoComando> Campos(const ModeloEditor& e) {
  std::vector<CampoComando> campos;
  for (int c = 1; c <= e.NumColumnas(); ++c)
    campos.push_back({e.Col(c).InicioCampo, e.Col(c).LargoCampo, e.Col(c).Oculta, e.Col(c).Bloqueada});
  return campos;
}

QStringList Titulos(const ModeloEditor& e) {
  QStringList t;
  for (int c = 1; c <= e.NumColumnas(); ++c) t << e.Col(c).Titulo();
  return t;
}

// After a command rewrote the file: the editor counts it again, keeps its place inside
// it and draws it from the file; with no record left it opens the creation view.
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
  ModeloEditor& e = v.Editor();
  ArchivoComando a = v.ArchivoDeComandos();
  const std::vector<CampoComando> campos = Campos(e);
  const NumeroRegistro actual = e.RegistroEnCursor();
  const bool ficha = e.ModoEditor != Vista::Tabla;
  auto Columna = [&](int c) { return campos[size_t(std::clamp(c, 1, int(campos.size())) - 1)]; };
  const CampoComando sinCopia = e.ColumnaSinCopia > 0 ? Columna(e.ColumnaSinCopia) : CampoComando{};
  const CampoComando* pSinCopia = e.ColumnaSinCopia > 0 ? &sinCopia : nullptr;
  switch (comando) {
    case ComandoEditor::Buscar: {
      const Hallazgo h = ComandoBuscar(a, campos, actual, e.ColumnaActual, (shift & Mayus::Shift) != 0);
      if (h.Registro > 0) e.IrARegistro(h.Registro, h.Columna);
      return true;
    }
    case ComandoEditor::Reemplazar: {
      e.CerrarArchivoEditor();
      const int n = ComandoReemplazar(a, campos);
      Reabrir(v, n > 0);
      return true;
    }
    case ComandoEditor::Localizar: {
      ValoresBusqueda b = PedirBusqueda(UltimaBusqueda(), PeticionLocalizarRegistro());
      const std::string codigo = ACp1252(b.TextoDialogoBuscar.trimmed());
      if (codigo.empty()) return true;
      const NumeroRegistro n = IndiceBuscarCodigo(e.IndiceCodigosEditor, codigo, 0);
      if (n > 0) e.IrARegistro(n, 1);
      return true;
    }
    case ComandoEditor::Ordenar:
    case ComandoEditor::OrdenarPorColumna: {
      e.CerrarArchivoEditor();
      const bool hecho = ComandoOrdenar(a, campos, Titulos(e), &e.OrdenColumnasListado,
                                        comando == ComandoEditor::Ordenar, e.ColumnaActual);
      Reabrir(v, hecho);
      return true;
    }
    case ComandoEditor::InsertarRegistros: {
      e.CerrarArchivoEditor();
      const int n = ComandoInsertar(a, actual);
      Reabrir(v, n > 0);
      return true;
    }
    case ComandoEditor::EliminarRegistros: {
      e.CerrarArchivoEditor();
      const bool hecho = EliminarRegistros(a, ficha, actual, v.PermiteEliminar);
      Reabrir(v, hecho);
      return true;
    }
    case ComandoEditor::DialogoMarcar:
    case ComandoEditor::MarcarHastaActual:
    case ComandoEditor::MarcarDesdeActual: {
      int operacion = comando == ComandoEditor::MarcarHastaActual   ? 8
                      : comando == ComandoEditor::MarcarDesdeActual ? 9
                                                                    : PedirComandoMarca();
      if (operacion <= 0) return true;
      if (operacion == 1) {
        e.MarcarRegistros(1);
        return true;
      }
      ContextoMarca c;
      c.Archivo = a;
      c.Columnas = campos;
      c.Titulos = Titulos(e);
      c.NumeroCamposCriterio = e.NumeroCamposCriterio;
      c.RegistroActual = actual;
      c.ColumnaActual = e.ColumnaActual;
      c.TextoCelda = e.TextoCelda(e.RegistroActual, e.ColumnaActual);
      e.CerrarArchivoEditor();
      const int n = MarcarRegistros(c, operacion);
      Reabrir(v, n >= 0);
      return true;
    }
    case ComandoEditor::Recodificar: {
      e.CerrarArchivoEditor();
      std::vector<std::pair<std::string, std::string>> cambios;
      const bool hecho = ComandoRecodificar(a, 0, &cambios);
      if (hecho && !cambios.empty()) {
        e.CambiosCodigo = cambios;
        v.Aviso(QStringLiteral("RECODIFICA"));
      }
      Reabrir(v, hecho);
      return true;
    }
    case ComandoEditor::Multiplicar: {
      if (e.ColumnaFactor <= 0) return false;
      e.CerrarArchivoEditor();
      const bool hecho = ComandoMultiplicar(a, Columna(e.ColumnaFactor), e.Col(e.ColumnaFactor).Titulo().trimmed());
      Reabrir(v, hecho);
      return true;
    }
    case ComandoEditor::CambiarMayusculas: {
      e.CerrarArchivoEditor();
      const bool hecho = ComandoMayusculas(a, Columna(e.ColumnaActual), actual);
      Reabrir(v, hecho);
      return true;
    }
    case ComandoEditor::CortarRegistro: {
      e.CerrarArchivoEditor();
      const bool hecho = CortarRegistro(a, actual);
      Reabrir(v, hecho);
      return true;
    }
    case ComandoEditor::PegarRegistro: {
      e.CerrarArchivoEditor();
      const bool hecho = PegarRegistro(a, actual, pSinCopia);
      Reabrir(v, hecho);
      return true;
    }
    case ComandoEditor::MoverMarcados: {
      e.CerrarArchivoEditor();
      const bool hecho = MoverMarcados(a.Ruta, a.LargoRegistro, a.PosicionMarca, int(actual), true);
      if (hecho && a.ConIndiceCodigos && a.Indice) RecargarIndiceComando(a);
      Reabrir(v, hecho);
      return true;
    }
    case ComandoEditor::DuplicarRegistros: {
      e.CerrarArchivoEditor();
      const int n = ComandoDuplicar(a, ficha, actual, pSinCopia);
      Reabrir(v, n > 0);
      return true;
    }
  }
  return false;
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
    // The code columns go to the spreadsheet as text: their leading zeros stay.
    std::vector<CampoRegistro> columnas;
    for (int i = 1; i <= e.NumColumnas(); ++i) columnas.push_back({e.Col(i).InicioCampo, e.Col(i).LargoCampo});
    ConfigImpresionActual().ColumnasTexto = ColumnasCodigoLista(e.RutaArchivoActual, columnas, e.ColumnasFijas);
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
