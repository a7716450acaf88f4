/*
 * Supplies the setup that master windows share, so that each one states only its differences.
 * ConfigurarEditorMaestro turns a record layout and a list of column shapes into a ready editor,
 * calling the frame and the font routines on the way. The remaining functions assemble menu
 * commands and pick lists as plain values, which a window may still adapt before storing them.
 */
#include "masters/configuracion_maestros.h"

#include <cmath>

#include "editor/escala_vista.h"
#include "kernel/configuracion.h"
#include "kernel/archivos.h"
#include "kernel/indice.h"
#include "kernel/textos.h"
#include "masters/listas_maestros.h"
#include "platform/aspecto.h"
#include "platform/carpetas.h"

namespace velmara {

// No separator is put between the two parts, so the folder from CarpetaSkin has to end with one.
QString ImagenEsquema(const char* nombre) {
  return CarpetaSkin(Config().DirectorioSkin) + QLatin1String(nombre);
}

// The canvas margins are zero because the window's picture already carries the frame.
void MarcoEditorMaestro(EstadoEditor& e) {
  e.IzquierdaVentanaEditor = 30;
  e.ArribaVentanaEditor = 20;
  e.CentrarVentanaEditor = true;
  e.IzquierdaLienzo = e.ArribaLienzo = e.MargenDerechoLienzo = e.MargenInferiorLienzo = 0;
  e.RelieveEditor = true;
  e.RenglonesPagina = 37;
  e.FilasTitulo = 1;
  e.ColumnasFijas = 0;
  e.RenglonesMatriz = e.CamposRenglon = 0;
}

// Fonts and title colours are fixed here, while the edit size and the backgrounds come from the
// configuration as it stands at the call.
void FuentesYColoresMaestro(EstadoEditor& e) {
  const Configuracion& c = Config();
  e.FichaPersonalizada = false;
  e.FuenteEditor = QStringLiteral("Arial");
  FijarFuenteEdicion(e, c.FuenteTamanoEdicion);
  e.NegrillaEditor = false;
  e.FuenteTitulosEditor = QStringLiteral("Arial");
  e.TamanoFuenteTitulosEditor = 9;
  e.NegrillaTitulosEditor = e.CursivaTitulosEditor = false;
  e.ColorTitulosEditor = QBColor(12);
  e.ColorFondoTitulosEditor = QBColor(7);
  e.ColorDivisionesEditor = QBColor(0);
  e.ColorTextoEditor = QBColor(0);
  e.ColorFondoEditor = ColorEditor(c.FondoFormato);
  e.ColorLineasEditor = QBColor(7);
  e.ColorTextoCaja = QBColor(0);
  e.ColorFondoCaja = ColorEditor(c.FondoCelda);
  e.ColorFondoInfo = ColorEditor(c.FondoInfo);
}

// Everything a window may override gets its default here, so overrides belong after this call. The
// shapes may not outnumber the fields of the layout.
void ConfigurarEditorMaestro(LogicaVentanaEditor& v, TipoRegistro tipo, const QString& ruta,
                             const std::vector<FormaColumna>& columnas, const ImagenesMaestro& im,
                             const IndiceCodigos* indice) {
  ModeloEditor& e = v.Editor();
  const Configuracion& c = Config();
  const DisenoRegistro& d = Diseno(tipo);
  // The file.
  e.RutaArchivoActual = ruta;
  e.LargoRegistroActual = d.Largo;
  // The editor keeps this pointer, so the layout returned by Diseno must outlive the editor's use
  // of it.
  e.DisenoEditado = &d;
  // The pictures hold the frame; the captions follow the columns the view shows.
  e.TitulosSobreImagen = true;
  // An empty name means the view has no picture; a null one is not allowed, as its first character
  // is read.
  e.ImagenTabla = *im.Tabla ? ImagenEsquema(im.Tabla) : QString();
  e.ImagenFicha = *im.Ficha ? ImagenEsquema(im.Ficha) : QString();
  e.ImagenCreacion = *im.Creacion ? ImagenEsquema(im.Creacion) : QString();
  e.IzquierdaImagenTabla = im.XTabla;
  e.ArribaImagenTabla = im.YTabla;
  e.IzquierdaImagenFicha = im.XFicha;
  e.ArribaImagenFicha = im.YFicha;
  e.DerechaMarcoFicha = im.DerechaMarcoFicha;
  e.ColorColumnaAlterna = ColorEditor(c.FondoFormato);
  MarcoEditorMaestro(e);
  // The columns: field k of the record in column k.
  e.Columnas.clear();
  // Fields and columns count from 1, the vector from 0, hence k - 1.
  for (size_t k = 1; k <= columnas.size(); ++k) {
    const FormaColumna& f = columnas[k - 1];
    ColumnaEditor col = ColumnaDesdeDiseno(d, int(k), f.Ancho, f.Alineacion);
    // A column without a format gets as many spaces as its field is long: a field of 6 gets six.
    col.Formato = f.Formato ? std::string(f.Formato) : std::string(size_t(col.LargoCampo), ' ');
    e.Columnas.push_back(std::move(col));
  }
  // The code.
  e.PosicionMarca = d.Largo;
  e.InicioCodigo = d.Inicio(1);
  e.LargoCodigo = 9;
  e.ConIndiceCodigos = true;
  // The editor works on its own copy of the index. With a null index its present one is left
  // untouched.
  if (indice) IndiceCopiar(*indice, &e.IndiceCodigosEditor);
  FuentesYColoresMaestro(e);
  // Place, keys and checks.
  e.PrimerRegistroVisible = e.RegistroActual = e.ColumnaActual = 1;
  e.AccionEnterEditor = c.AccionEnter;
  e.AccionFlechasEditor = c.AccionFlechas;
  e.MostrarUltimoCodigo = true;
  e.MostrarPosicion = true;
  e.VerificarUsoRegistros = true;
  // By default the in-use mark sits just before the record's mark: with a length of 20 they are at
  // 19 and 20. A layout that keeps it elsewhere must set PosicionUso afterwards.
  e.PosicionUso = d.Largo - 1;
  e.ColumnaLista = 0;
  e.ValoresLista.clear();
  e.ColumnaSinCopia = 0;
  e.NumeroCamposCriterio = int(columnas.size());
  e.MostrarMarcaFicha = false;
  // Column 0 stands for none, since columns count from 1.
  e.ColumnaFactor = 0;
  e.ColumnaReferencia = 0;
}

// Works on its own copy and replaces all three flags, whatever the command had before.
ComandoVarios OcultoEn(ComandoVarios c, bool tabla, bool ficha, bool creacion) {
  c.Oculto = {tabla, ficha, creacion};
  return c;
}

// The order of the menu is fixed: Duplicar, the row commands (table only), the window's own, and
// Deshacer last. Without multiplicar there are five row commands instead of six.
std::vector<ComandoVarios> VariosConRenglones(bool multiplicar, std::vector<ComandoVarios> propios) {
  std::vector<ComandoVarios> v{VariosDuplicar()};
  for (ComandoVarios (*c)() : {&VariosMover, &VariosCopiar, &VariosCortar, &VariosPegar, &VariosMultiplicar,
                                      &VariosLlenar})
    if (multiplicar || c != &VariosMultiplicar) v.push_back(OcultoEn(c(), false, true, true));
  for (ComandoVarios& c : propios) v.push_back(std::move(c));
  v.push_back(VariosDeshacer());
  return v;
}

// Gives ten entries: Duplicar, six row commands, Volver, Orden and Deshacer. With
// fichaSoloDuplicar Volver is hidden in the ficha too, and so in every view.
std::vector<ComandoVarios> VariosDiez(bool fichaSoloDuplicar) {
  return VariosConRenglones(
      true, {OcultoEn(VariosVolver(), true, fichaSoloDuplicar, true), OcultoEn(VariosOrden(), false, true, true)});
}

// The position is a pointer to a member, naming which field of PosicionesListas belongs to this
// list without tying it to an object.
ListaColumnaEditor ListaColumna(int columna, ListaColumnaEditor::Clase tipo, std::function<QString()> ruta,
                                 int largoRegistro, const QString& titulo, int x, int y, int numeroVentana,
                                 std::vector<ColumnaListaEditor> columnas, PosicionLista PosicionesListas::*posicion) {
  ListaColumnaEditor l;
  l.Columna = columna;
  l.Tipo = tipo;
  l.Ruta = std::move(ruta);
  l.LargoRegistro = largoRegistro;
  l.Titulo = titulo;
  l.DesplazamientoX = x;
  l.DesplazamientoY = y;
  l.NumeroVentana = numeroVentana;
  l.Columnas = std::move(columnas);
  l.Posicion = posicion;
  return l;
}

ListaColumnaEditor ListaBaseDatosMaestro(MaestroBaseDatos maestro, int largoRegistro, const QString& titulo, int y,
                                          int numeroVentana, std::vector<ColumnaListaEditor> columnas,
                                          PosicionLista PosicionesListas::*posicion, const QString& extension,
                                          const QString& nombre) {
  // The list hangs on column 1, the code. The kind is captured by value because the path is asked
  // for after this function has returned.
  ListaColumnaEditor l =
      ListaColumna(1, ListaColumnaEditor::BaseDatos, [maestro] { return RutaBaseDatosLista(maestro); }, largoRegistro,
                   titulo, 320, y, numeroVentana, std::move(columnas), posicion);
  l.ExtensionExplorar = extension;
  // For "Centros de Costos" and "CEN" this gives "Centros de Costos (*.CEN)|*.CEN": the text
  // shown, a bar, then the pattern.
  l.FiltroExplorar = nombre + QStringLiteral(" (*.") + extension + QStringLiteral(")|*.") + extension;
  return l;
}

}  // namespace velmara
