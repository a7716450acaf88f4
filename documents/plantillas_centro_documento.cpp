// The document window's insumo templates and the loading of a cost centre's budget
// resources into the card's lines.
#include "documents/celdas_documento.h"
#include "documents/plantillas_insumos.h"
#include "documents/recursos_centro.h"
#include "documents/sesion_documento.h"
#include "documents/validar_documento.h"
#include "kernel/archivos.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {

// The checks and questions come first and the only write is GrabarPlantillaInsumosEn near the end,
// so every earlier return leaves the catalogue as it was. The name decides the target: an unused
// one gives a new record with the next code, a known one replaces that template once the user
// agrees.
void SesionDocumento::GrabarPlantillaInsumos() {
  ModeloEditor& e = Editor();
  if (e.ModoEditor == Vista::Tabla || e.CeldasEditor.empty()) return;
  const FilaDocumento& fila = Fila(1);
  if (!DocumentoConInsumos(fila)) {
    MsgBox(QStringLiteral("El documento no contiene Insumos, \nno es posible grabar la Plantilla."), Msg::Informacion,
           QStringLiteral("Datos incompletos"));
    return;
  }
  const QString nombre = InputBox(QStringLiteral("Introduzca el nombre con que desea \ngrabar la Plantilla de Insumos."),
                                  QStringLiteral("Grabar Plantilla"), QStringLiteral("Plantilla de Insumos"))
                             .trimmed();
  if (nombre.isEmpty()) return;
  // The name goes where this kind keeps its observations.
  const ColumnaDocumento& obs = columnas_[size_t(RegDocumento::Observaciones - 1)];
  const CampoRegistro campoNombre{obs.Inicio, obs.Largo};
  // One past the last record means adding: with 12 templates n is 13. A match below changes n to
  // the record found.
  int64_t n = ContarRegistros(RutasAlmacen().RutaPlantillasInsumos, RegDocumento::Largo) + 1;
  std::string codigo = SiguienteCodigoPlantillaInsumos();
  std::string existente;
  const int64_t en = BuscarPlantillaInsumos(nombre, campoNombre, &existente);
  if (en > 0) {
    if (MsgBox(QStringLiteral("Ya existe un Plantilla con el nombre:\n<") + nombre +
                   QStringLiteral(">\nDesea reemplazar la plantilla existente?"),
               Msg::SiNo | Msg::Pregunta, QStringLiteral("Reemplazar Plantilla")) != RespSi)
      return;
    n = en;
    codigo = existente;
  }
  // What the image holds in its first nine bytes and its observations field does not matter:
  // GrabarPlantillaInsumosEn overwrites both with the template's code and name.
  const std::string imagen = ImagenDocumento(fila, columnas_, std::string(size_t(RegDocumento::Largo), ' '));
  const ResultadoTransaccion r = GrabarPlantillaInsumosEn(n, codigo, nombre, campoNombre, imagen);
  if (!r.Correcto) {
    MsgBox(r.Mensaje(), Msg::Critico);
    return;
  }
  MsgBox(QStringLiteral("La plantila \n<") + nombre + QStringLiteral(">\n") +
             (en > 0 ? QStringLiteral("Se actualizó en al catálogo de plantillas.")
                     : QStringLiteral("Se agregó al catálogo de plantillas.")) +
             u'\n',
         Msg::Informacion, QStringLiteral("Grabar Plantilla"));
}

void SesionDocumento::CargarPlantillaInsumos() {
  ModeloEditor& e = Editor();
  if (e.ModoEditor != Vista::Creacion || e.CeldasEditor.empty()) return;
  // Emptied first so that a list closed without a choice cannot load the template picked the time
  // before.
  PlantillaElegida.clear();
  ListaPlantillasInsumos();
  if (PlantillaElegida.empty()) return;
  // The last factor used is proposed again, and 1 takes its place when its value is zero or
  // negative.
  if (ValorNumericoDocumento(ACp1252(FactorPlantilla)) <= 0) FactorPlantilla = QStringLiteral("1");
  // A cancel leaves the factor empty: the lines come without quantities.
  FactorPlantilla = InputBox(QStringLiteral("Introduzca el Factor multiplicador de cantidades"),
                             QStringLiteral("Factor Multiplicador"), FactorPlantilla);
  const QString& ruta = RutasAlmacen().RutaPlantillasInsumos;
  IndiceCodigos& indice = IndicesAlmacen().IndicePlantillasInsumos;
  // The index turns the chosen code into a record number, so a stale one is reloaded before the
  // lookup; otherwise the number could point at another template.
  if (!VerificarIndiceVigente(ruta)) IndiceCargar(false, ruta, RegDocumento::Largo, 1, 9, &indice);
  const NumeroRegistro n = IndiceBuscarCodigo(indice, PlantillaElegida, 0);
  std::string plantilla;
  if (n <= 0 || !LeerRegistro(ruta, RegDocumento::Largo, n, &plantilla)) return;
  CargarLineasPlantillaInsumos(Fila(1), columnas_, plantilla, ValorNumericoDocumento(ACp1252(FactorPlantilla)));
  CalcularTotales();
  e.CambiosPendientes = true;
  e.RefrescarEditor(0);
}

// Each refusal comes before AplicarRecursosCentro, so a load that stops early leaves the lines,
// the totals and the pending mark alone. The path runs from the centre picked to its link, from
// the link to the budget's resources, and from those to the lines, scaled by the quantity the
// dialog returns.
void SesionDocumento::CargarRecursosCentro(const DialogoCargaCentro& dialogo) {
  ModeloEditor& e = Editor();
  if (e.ModoEditor == Vista::Tabla || e.CeldasEditor.empty() || !o_.CuartoEsCentro()) return;
  if (velmara::Aviso rechazo; !ValidarPresupuestoAsociado(&rechazo)) {
    MostrarAviso(rechazo);
    return;
  }
  // The budget's quantities are not taken from a damaged budget.
  if (const QString dano = DanoPresupuestoAsociado(); !dano.isEmpty()) {
    MostrarAviso(AvisoPresupuestoDanado(dano));
    return;
  }
  if (!ExisteArchivo(ResolverNombre(RutasPresupuesto().RutaRIT))) {
    MsgBox(QStringLiteral("No se encontró el Listado de Recursos Acarreados.\nDebe recalcular Presupuesto.\n"),
           Msg::Exclamacion);
    return;
  }
  CentroElegidoCarga.clear();
  EligiendoCentroCarga = true;
  ListaCentrosDocumento();
  EligiendoCentroCarga = false;
  if (CentroElegidoCarga.empty()) return;
  const CentroCarga centro = LeerCentroCarga(CentroElegidoCarga);
  // The link, not the centre's own code, is what RecursosDeCentro searches by below, so a centre
  // without one is refused like a centre that is not found.
  if (!centro.Encontrado || centro.Vinculo.empty()) {
    MsgBox(QStringLiteral("El Centro de Costos elegido no tiene vínculo\ncon el Presupuesto. No es posible "
                          "determinar\nlos Insumos que lo componen.\n"),
           Msg::Exclamacion);
    return;
  }
  // Without a quantity there is nothing to scale the budget's amounts by.
  if (ConvertirEnNumero(centro.Cantidad) == 0) {
    MsgBox(QStringLiteral("El Centro de Costos ") + DeCp1252(centro.Codigo) + QStringLiteral(" (") +
               DeCp1252(centro.Nombre) +
               QStringLiteral(")\nno tiene cantidad. No es posible calcular\nlas cantidades de sus Insumos.\n"),
           Msg::Exclamacion);
    return;
  }
  const std::vector<RecursoCentro> filas = RecursosDeCentro(centro.Vinculo);
  if (filas.empty()) {
    MsgBox(QStringLiteral("No se encontró información del centro de costos elegido.\nDebe recalcular Presupuesto.\n"),
           Msg::Exclamacion);
    return;
  }
  QString cantidad = DeCp1252(centro.Cantidad);
  // The dialog starts from the centre's own quantity and may change it through the pointer. With
  // no dialog given, the load counts as cancelled.
  const int opcion = dialogo ? dialogo(centro, filas, &cantidad) : CargaCancelada;
  if (opcion == CargaCancelada) return;
  // The factor is the share of the centre wanted: with a centre quantity of 40 and 10 typed it is
  // 0.25, and leaving 40 gives 1. The zero check above keeps the divisor valid.
  const double factor = ConvertirTextoEnNumero(cantidad) / ConvertirEnNumero(centro.Cantidad);
  AplicarRecursosCentro(Fila(1), columnas_, filas, factor, opcion, CentroElegidoCarga);
  if (filas.size() > size_t(RenglonesDocumento))
    MsgBox(QStringLiteral("El espacio en el documento no es suficiente para aplicar todos los Insumos"),
           Msg::Exclamacion);
  CalcularTotales();
  e.CambiosPendientes = true;
  e.RefrescarEditor(0);
}

}  // namespace velmara
