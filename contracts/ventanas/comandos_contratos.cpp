// The contract window's own record commands: annul and re-activate, delete through the
// compaction of the file, the payments' price update, the work templates and a
// contractor or cost centre created from the card.
#include <QFileInfo>
#include <algorithm>

#include "contracts/celdas_registro.h"
#include "contracts/grabar_contrato.h"
#include "contracts/registros_contrato.h"
#include "contracts/ventanas/ventana_contratos.h"
#include "editor/comandos_registro.h"
#include "editor/dialogo_rango.h"
#include "editor/ventana2.h"
#include "kernel/cabecera.h"
#include "kernel/almacen.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/ventanas_datos.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {
namespace {

// Record fields hold Windows-1252 bytes, so they pass through here before they join a dialog's
// text.
QString Q(std::string_view s) { return DeCp1252(s); }

}  // namespace

// ---- Annul ----

void LogicaVentanaContratos::AnularActivarContrato() {
  ModeloEditor& e = Editor();
  if (e.CeldasEditor.empty()) return;
  std::string reg = RegistroDeFila(1);
  // "X" is the annulled flag. A contract without it is about to be annulled and must pass the
  // payment test below; one that has it is re-activated with no test.
  if (CampoContrato(reg, RegContrato::Anulado) != "X") {
    // A fifth value above zero on a single line is enough to refuse, and the refusal comes before
    // anything is changed, so the card stays as it was.
    for (int i = 1; i <= RegContrato::Renglones; ++i)
      if (ValorCelda(LeerLineaPago(reg, i).Quinto) > 0) {
        MsgBox(QStringLiteral("El presente Contrato ya tiene pagos asociados, por lo tanto no es posible anularlo"), Msg::Informacion);
        return;
      }
    FijarCampoContrato(reg, RegContrato::Anulado, "X");
  } else {
    FijarCampoContrato(reg, RegContrato::Anulado, "");
  }
  // reg is a copy built from row 1: without this step the new flag would be lost on return. The
  // contract file is not written here; the change stays pending in the editor.
  FilaDesdeRegistro(1, reg);
  e.CambiosPendientes = true;
  Almacen().AlmacenModificado = -1;
  e.RefrescarEditor(0);
}

// ---- Delete ----

bool LogicaVentanaContratos::ContratoConPagos(int32_t n, QString* error) {
  ModeloEditor& e = Editor();
  std::vector<std::string> codigos;
  // With n above zero the loop runs once, for that record, marked or not. With n = 0 it walks the
  // whole file and keeps the marked records: n = 7 reads 7 to 7, n = 0 in a file of 40 reads 1 to
  // 40.
  for (int32_t r = n > 0 ? n : 1; r <= (n > 0 ? n : e.NumRegistros); ++r) {
    const std::string reg = e.LeerRegistroEditor(r);
    if (n > 0 || LeerByte(reg, RegContrato::PosMarca) == 'M') codigos.push_back(CampoContrato(reg, RegContrato::Codigo));
  }
  // The codes are looked up in one call. The caller looks at the error text only when the answer
  // is true, so a failed look-up has to answer true to stop a delete.
  return HayPagosDeContratos(codigos, error);
}

// Reads the reference byte kept in the contract's own record, where ContratoConPagos looks the
// codes up among the payments. Both this byte and the selection mark use 'M' but sit at different
// positions. As there, n = 0 means the marked records.
bool LogicaVentanaContratos::ContratoReferido(int32_t n) {
  ModeloEditor& e = Editor();
  auto Referido = [](const std::string& r) { return LeerByte(r, RegContrato::PosReferenciaPagos) == 'M'; };
  if (n > 0) return Referido(e.LeerRegistroEditor(n));
  for (int32_t r = 1; r <= e.NumRegistros; ++r) {
    const std::string reg = e.LeerRegistroEditor(r);
    if (LeerByte(reg, RegContrato::PosMarca) == 'M' && Referido(reg)) return true;
  }
  return false;
}

bool LogicaVentanaContratos::CompactarArchivoContratos(int32_t n) {
  ModeloEditor& e = Editor();
  const int32_t antes = e.NumRegistros;
  ArchivoComando a = ArchivoDeComandos();
  // The editor must let go of the file before it is replaced, and it opens it again below whether
  // or not the removal worked.
  e.CerrarArchivoEditor();
  // A file written beside it and renamed over it: a failure leaves it whole.
  const bool ok = EliminarRegistrosArchivo(a, n);
  e.AbrirArchivoEditor();
  // The record count after reopening decides this, not ok: the store is marked as changed only
  // when records really went.
  if (e.NumRegistros < antes) MarcarAlmacenModificado();
  return ok;
}

// Deletes in a fixed order: contracts with payments are refused, the user confirms, a second
// warning covers contracts whose reference byte is set, and only then is the file compacted. The
// rest brings the view back within the shorter file.
void LogicaVentanaContratos::EliminarContratos() {
  ModeloEditor& e = Editor();
  const int vista = e.ModoEditor;
  if (vista == Vista::Creacion) return;
  auto Preguntar = [](const QString& texto, const QString& titulo) {
    return MsgBox(texto, Msg::AceptarCancelar | Msg::Pregunta, titulo) == RespAceptar;
  };
  // A contract that payments name stays: they would be left without it.
  auto ConPagos = [this](int32_t n) {
    // A look-up that fails also stops the delete: its error is shown in place of the refusal, and
    // true is returned in both cases.
    QString error;
    if (!ContratoConPagos(n, &error)) return false;
    if (!error.isEmpty()) MsgBox(error, Msg::Critico);
    else
      MsgBox(QStringLiteral("El presente Contrato ya tiene pagos asociados, por lo tanto no es posible eliminarlo"),
             Msg::Informacion, QStringLiteral("Eliminar Contrato"));
    return true;
  };
  // Stays 0 when the marked contracts are chosen; ContratoConPagos, ContratoReferido and the
  // compaction all take 0 in that sense.
  int32_t n = 0;
  if (vista == Vista::Tabla) {
    const int opcion = PedirRango().OpcionRango;
    if (opcion == 0) return;
    if (opcion == 1) {
      if (ConPagos(0)) return;
      if (!Preguntar(QStringLiteral("Está seguro de eliminar los Contratos marcados?"), QStringLiteral("Eliminar Contratos"))) return;
      if (ContratoReferido(0) &&
          !Preguntar(QStringLiteral("ADVERTENCIA: Existe uno o más Contratos marcados \nque están asociados a algún Pago.\n\n"
                                    "Está seguro de eliminar los Contratos?\n\n"),
                     QStringLiteral("Eliminar Contratos")))
        return;
    } else {
      n = e.RegistroEnCursor();
      if (ConPagos(n)) return;
      if (!Preguntar(QStringLiteral("Está seguro de eliminar el Contrato indicado?"), QStringLiteral("Eliminar Contrato"))) return;
      if (ContratoReferido(n) &&
          !Preguntar(QStringLiteral("ADVERTENCIA: El Contrato indicado está asociado\na algún Pago.\n\nEstá seguro de eliminar el Contrato?\n\n"),
                     QStringLiteral("Eliminar Contrato")))
        return;
    }
  } else {
    n = e.RegistroEnCursor();
    if (ConPagos(n)) return;
    if (!Preguntar(QStringLiteral("Está seguro de eliminar el Contrato?"), QStringLiteral("Eliminar Contrato"))) return;
    if (ContratoReferido(n) &&
        !Preguntar(QStringLiteral("ADVERTENCIA: El Contrato está asociado\na algún Pago.\n\nEstá seguro de eliminar el Contrato?\n\n"),
                   QStringLiteral("Eliminar Contrato")))
      return;
  }
  if (!CompactarArchivoContratos(n)) return;
  e.ArchivoModificado = true;
  if (e.NumRegistros <= 0) {
    // Nothing left: a new contract at record 1.
    e.ModoEditor = Vista::Creacion;
    // The view and position are set before the column hook and IniciarEditor run, since the hook
    // is handed the new view. The modified flag is raised again after IniciarEditor so that it
    // holds whatever that call does to it.
    e.PrimerRegistroVisible = e.RegistroActual = 1;
    if (e.Ganchos.ColumnasVista) e.Ganchos.ColumnasVista(e.ModoEditor);
    e.IniciarEditor();
    e.ArchivoModificado = true;
    UbicarHerramientas();
    e.ActivarEditor();
    return;
  }
  if (vista == Vista::Tabla) {
    // In the table RegistroActual is a row counted from the first visible record. With 20 rows, 50
    // records left and the first visible at 45, 45 + 19 passes 50, so the first becomes 31 and the
    // row is held to 20 at most. With 5 records left, visibles is 5 and the first becomes 1.
    const int32_t visibles = std::min<int32_t>(FilasTablaRegistro, e.NumRegistros);
    if (e.PrimerRegistroVisible + visibles - 1 > e.NumRegistros) e.PrimerRegistroVisible = e.NumRegistros - visibles + 1;
    e.RegistroActual = std::min<int32_t>(e.RegistroActual, e.NumRegistros - e.PrimerRegistroVisible + 1);
  } else {
    // In the card RegistroActual is the record number itself, so the file's count is its limit.
    e.RegistroActual = std::min<int32_t>(e.RegistroActual, e.NumRegistros);
  }
  // The record scroll bar follows the shorter file: hidden once every record fits.
  e.AjustarBarraEditor();
  // The bar follows the first visible record in the table and the current one in the card.
  // std::clamp needs a lower bound no greater than the upper, which the inner max guarantees even
  // if Maximo falls below Minimo.
  e.Barra.Valor = std::clamp(vista == Vista::Tabla ? e.PrimerRegistroVisible : e.RegistroActual, e.Barra.Minimo,
                             std::max(e.Barra.Minimo, e.Barra.Maximo));
  e.RefrescarEditor(1);
}

// ---- Prices of the payments ----

void LogicaVentanaContratos::ActualizarPagos() {
  ModeloEditor& e = Editor();
  if (e.CeldasEditor.empty()) return;
  const std::string contrato = RegistroDeFila(1);
  const QString codigo = Q(CampoContrato(contrato, RegContrato::Codigo));
  const QString titulo = QStringLiteral("Actualizar Precios en Pagos Asociados");
  if (MsgBox(QStringLiteral("En realidad desea actualizar los precios\nde los pagos vinculados al contrato [") + codigo +
                 QStringLiteral("] ?\n"),
             Msg::AceptarCancelar | Msg::Pregunta, titulo) != RespAceptar)
    return;
  // Tested after the question and right before the write, so the time the dialog stayed open is
  // covered.
  if (!BloqueoVigente()) return;
  int cuantos = 0;
  const ResultadoGrabacion r = ActualizarPreciosPagos(contrato, &cuantos);
  if (!r.Correcto()) {
    AvisarFalloGrabacion(r.Transaccion);
    return;
  }
  // Two separate signals: the result says whether the store changed, while the count of updated
  // payments decides the backup flag and the message. A failed update returns above and touches
  // neither.
  if (r.AlmacenModificado) Almacen().AlmacenModificado = -1;
  if (cuantos > 0) {
    Almacen().CambiosSinRespaldo = -1;
    MsgBox(QStringLiteral("Se actualizaron %1 pagos.").arg(cuantos), Msg::Aceptar, titulo);
  } else {
    MsgBox(QStringLiteral("No se econtraron pagos asociados."), Msg::Aceptar, titulo);
  }
}

// ---- Work templates ----

void LogicaVentanaContratos::GrabarPlantillaObra() {
  ModeloEditor& e = Editor();
  if (e.ModoEditor == Vista::Tabla || e.CeldasEditor.empty()) return;
  const std::string reg = RegistroDeFila(1);
  bool conLineas = false;
  // One line field with text is enough, and the loop stops at the first one found.
  for (int k = RegContrato::PrimerCampoRenglon + 1; k <= RegContrato::NumeroCampos && !conLineas; ++k)
    conLineas = !RecortarEspacios(LeerCampo(reg, Diseno(TipoRegistro::Contrato).Campo(k))).empty();
  if (!conLineas) {
    MsgBox(QStringLiteral("El documento no contiene Centros de Costos, \nno es posible grabar la Plantilla."), Msg::Informacion,
           QStringLiteral("Datos incompletos"));
    return;
  }
  const QString nombre = InputBox(QStringLiteral("Introduzca el nombre con que desea \ngrabar la Plantilla de Obra."),
                                  QStringLiteral("Grabar Plantilla"), QStringLiteral("Plantilla de Obra"))
                             .trimmed();
  // The name is trimmed first, so a name of spaces ends here just like an empty one.
  if (nombre.isEmpty()) return;
  const QString ruta = RutasAlmacen().RutaPlantillasObra;
  IndiceCodigos& indice = IndicesAlmacen().IndicePlantillasObra;
  // The index has to match the file before the next free code is taken from it below.
  if (!VerificarIndiceVigente(ruta)) IndiceCargar(false, ruta, RegContrato::Largo, 1, 9, &indice);
  // Position and code start out as those of a new template at the end: with 12 stored, n is 13.
  int64_t n = ContarRegistrosContrato(ruta) + 1;
  std::string codigo = IndiceSiguienteCodigo(indice);
  std::string existente;
  const int64_t en = BuscarPlantillaObra(nombre, &existente);
  if (en > 0) {
    if (MsgBox(QStringLiteral("Ya existe un Plantilla con el nombre:\n<") + nombre +
                   QStringLiteral(">\nDesea reemplazar la plantilla existente?"),
               Msg::SiNo | Msg::Pregunta, QStringLiteral("Reemplazar Plantilla")) != RespSi)
      return;
    // Replacing takes both the position and the code of the template with that name, so it is
    // overwritten in place and keeps its code. Found at 5, n goes from 13 to 5.
    n = en;
    codigo = existente;
  }
  ResultadoTransaccion grabado;
  if (!GrabarPlantillaObraEn(n, codigo, nombre, reg, {}, &grabado)) {
    AvisarFalloGrabacion(grabado);
    return;
  }
  MsgBox(QStringLiteral("La plantila \n<") + nombre + QStringLiteral(">\n") +
             (en > 0 ? QStringLiteral("Se actualizó en al catálogo de plantillas.") : QStringLiteral("Se agregó al catálogo de plantillas.")) +
             u'\n',
         Msg::Informacion, QStringLiteral("Grabar Plantilla"));
}

// The choice comes back through ClavePlantillaElegida, not through the list's return. The key is
// read as soon as MostrarLista returns, and the caller must clear it first, or an earlier choice
// would pass for a new one.
bool LogicaVentanaContratos::ElegirPlantillaObra() {
  const QPoint v = Posicion ? Posicion() : QPoint();
  ParametrosVentana p = ParametrosPlantillasVentana(1, v.x(), v.y());
  p.EtiquetaRetornoVentana = [this](const QString& texto) { EtiquetaVentana(6, texto); };
  auto& s = ServiciosVentanasEditor();
  if (!s.MostrarLista) return false;
  s.MostrarLista(p);
  return !ClavePlantillaElegida.empty();
}

void LogicaVentanaContratos::CargarPlantillaObra() {
  ModeloEditor& e = Editor();
  if (e.ModoEditor != Vista::Creacion || e.CeldasEditor.empty()) return;
  ClavePlantillaElegida.clear();
  if (!ElegirPlantillaObra()) return;
  const QString ruta = RutasAlmacen().RutaPlantillasObra;
  IndiceCodigos& indice = IndicesAlmacen().IndicePlantillasObra;
  if (!VerificarIndiceVigente(ruta)) IndiceCargar(false, ruta, RegContrato::Largo, 1, 9, &indice);
  // A key that is not in the index, or a record that can't be read, leaves the card untouched.
  const NumeroRegistro n = IndiceBuscarCodigo(indice, ClavePlantillaElegida, 0);
  std::string plantilla;
  if (n <= 0 || !LeerRegistro(ruta, RegContrato::Largo, n, &plantilla)) return;
  // The template's lines go into a copy of the contract on the card, which is then put back in row
  // 1; nothing is saved here.
  std::string reg = RegistroDeFila(1);
  CargarLineasPlantilla(reg, plantilla);
  FilaDesdeRegistro(1, reg);
  e.RefrescarEditor(0);
}

// ---- A contractor or a cost centre from the card ----

void LogicaVentanaContratos::CrearComponenteContrato() {
  ModeloEditor& e = Editor();
  if (e.ModoEditor == Vista::Tabla || e.CeldasEditor.empty()) return;
  const int campo = e.ColumnaActual;
  const bool linea = campo >= RegContrato::PrimerCampoRenglon && (campo - RegContrato::PrimerCampoRenglon) % 5 == 0;
  if (campo == RegContrato::Contratista || linea) {
    const bool contratista = campo == RegContrato::Contratista;
    const int area = contratista ? AreaProveedores : AreaCentros;
    // Either right is enough; the user is turned away only when both are lacking.
    if (!TieneDerecho(area, DerechoAccesoGeneral) && !TieneDerecho(area, DerechoCrear)) {
      MsgBox(contratista ? QStringLiteral("Su nivel de acceso no le permite acceder a o crear PROVEEDORES/CONTRATISTAS")
                         : QStringLiteral("Su nivel de acceso no le permite acceder a o crear CENTROS"),
             Msg::Critico);
      return;
    }
    const QString ruta = contratista ? RutasAlmacen().RutaProveedores : RutasAlmacen().RutaCentros;
    const int largo = contratista ? RegProveedor::Largo : RegCentro::Largo;
    const int ventana = contratista ? VentanaProveedores : VentanaCentros;
    const QFileInfo info(ruta);
    // Whole records in the file before the window opens, 0 if there is no file. The same count
    // afterwards tells whether one was created.
    const int64_t antes = info.exists() ? info.size() / largo : 0;
    // The other window's saved view is set aside so it can open on a blank record, and is put back
    // afterwards so its own place is not lost.
    const VistaVentana guardada = EstadoVentanas()[ventana];
    EstadoVentanas()[ventana] = VistaVentana{Vista::Creacion, 1, 1, 1, 0};
    VentanasDatos().CodigoPropuesto.clear();
    VentanasDatos().EditorDesdeInforme = true;
    AbrirVentanaDatos(ventana, true);
    VentanasDatos().EditorDesdeInforme = false;
    EstadoVentanas()[ventana] = guardada;
    const QFileInfo despues(ruta);
    const int64_t ahora = despues.exists() ? despues.size() / largo : 0;
    // Growth is the sign of a new record, and the last one is taken as the new one: from 30 to 31,
    // the code of record 31 goes into the card. If several were created, the last is used.
    if (ahora > antes) {
      // An index older than the file may not hold the new record, so it is loaded again before its
      // code is read.
      if (!VerificarIndiceVigente(ruta)) {
        int l = 0;
        if (IndiceCodigos* i = IndiceDeArchivo(ruta, &l)) IndiceCargar(false, ruta, largo, 1, 9, i);
      }
      IndiceCodigos* indice = IndiceDeArchivo(ruta);
      const std::string codigo = indice ? std::string(RecortarEspacios(IndiceLeerCodigo(*indice, ahora))) : std::string();
      // Fields count from 1, cells from 0.
      e.CeldasEditor[0][size_t(campo - 1)] = codigo;
      // The centre's rule fills the description; the unit value stays as it was.
      if (linea) {
        ContratoEnEdicion c;
        // Built after the new code is in its cell, so the validation sees it; its result must then
        // go back to row 1 to show.
        c.Registro = RegistroDeFila(1);
        c.Ficha = true;
        c.Creacion = e.ModoEditor == Vista::Creacion;
        ValidarCampoContrato(c, campo, false, false);
        FilaDesdeRegistro(1, c.Registro);
      }
    }
  }
  e.CambiosPendientes = true;
  e.RefrescarEditor(0);
}

}  // namespace velmara
