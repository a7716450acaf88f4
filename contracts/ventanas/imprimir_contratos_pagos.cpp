/*
 * Prints contracts and payments, or previews them, and checks who may do so. A window's command
 * asks for a range and enters ImprimirDesdeVentana, which confirms, checks rights, turns the range
 * into record numbers and hands them to the run of its family. Both families end in one loop,
 * Imprimir, and differ there by file, position of the printed flag and the function that lays out
 * a record. The dialog's choices come back through the object of ValoresImpresionDocumento, so
 * they are read after the confirmation. A record sent to paper gets its flag set in the file,
 * where the permission checks find it on a later run.
 */
#include "contracts/ventanas/imprimir_contratos_pagos.h"

#include <QPainter>
#include <QPrinter>
#include <functional>

#include "contracts/grabar_pago.h"
#include "contracts/registros_contrato.h"
#include "contracts/ventanas/ventana_registro.h"
#include "kernel/avance.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/permisos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/transaccion.h"
#include "kernel/textos.h"
#include "kernel/ventanas_datos.h"
#include "platform/confirmar_impresion.h"
#include "platform/impresora.h"
#include "platform/mensajes.h"
#include "reporting/config_impresion.h"
#include "reporting/dialogos_documento.h"
#include "reporting/dibujo_paginas.h"
#include "reporting/imprimir_paginas.h"

namespace velmara {
namespace {

using Componedor = std::function<std::vector<PaginaImpresa>(const std::string& registro, int copias, const HojaImpresion& h)>;

// Reads, lays out and outputs one record at a time, so a stop halfway leaves the earlier ones
// printed and marked and the later ones untouched. Both the record numbers and `posImpreso` count
// from 1.
void Imprimir(const QString& ruta, int posImpreso, const std::vector<int64_t>& numeros, bool papel, int copias,
              const Componedor& componer, QWidget* padre) {
  if (!HayImpresora()) {
    MsgBox(QStringLiteral("No hay impresora instalada!"), Msg::Exclamacion, QStringLiteral("Error de Impresión"));
    return;
  }
  // The last number of the list goes to the progress display, 12 for {3, 8, 12}; an empty list
  // gives 1, because back() on an empty vector is undefined.
  AvanceImpresionRegistros avance(!VentanasDatos().AbiertoDesdeInforme, numeros.empty() ? 1 : double(numeros.back()));
  const HojaImpresion hoja = HojaImpresora(papel);
  QPrinter& impresora = ImpresoraSistema();
  // Holds a job on paper only: the preview branch leaves its turn by `continue` before the job is
  // dereferenced.
  std::optional<TrabajoImpresion> trabajo;
  if (papel) trabajo.emplace(impresora);
  for (int64_t n : numeros) {
    avance.Registro(n);
    std::string reg;
    // A record that cannot be read is passed over and the run goes on, whereas a failed print or
    // mark ends it.
    if (!LeerRegistro(ruta, RegContrato::Largo, n, &reg)) continue;
    const std::vector<PaginaImpresa> paginas = componer(reg, copias, hoja);
    if (!papel) {
      avance.VistaPrevia(paginas, padre);
      continue;
    }
    // Leaving here, before the transaction, keeps a record that failed to print unmarked.
    if (!trabajo->Imprimir(paginas)) break;
    // Sent to the printer: marked as printed, the one byte of the flag and nothing else of
    // the record. When the mark cannot be written the user is told and printing stops,
    // so that no more leave the printer unmarked.
    TransaccionAlmacen tx(BaseTransaccionAlmacen());
    // The offset counts from 0: record 1 gives posImpreso - 1, and record 3 adds 2 *
    // RegContrato::Largo to that.
    if (!tx.Escribir(ruta, (n - 1) * RegContrato::Largo + (posImpreso - 1), "X") || !tx.Confirmar()) {
      tx.Descartar();
      MsgBox(tx.Resultado().Mensaje(), Msg::Critico);
      break;
    }
  }
  trabajo.reset();
}

}  // namespace

void ImprimirContratos(const std::vector<int64_t>& numeros, bool papel, int copias, QWidget* padre) {
  Imprimir(RutasAlmacen().RutaContratos, RegContrato::PosMarcaImpreso, numeros, papel, copias,
           [](const std::string& r, int c, const HojaImpresion& h) { return ComponerContrato(r, c, h); }, padre);
}

// The kind is captured by value because Componedor has no parameter for it and ComponerPago needs
// it.
void ImprimirPagos(int tipoPago, const std::vector<int64_t>& numeros, bool papel, int copias, QWidget* padre) {
  Imprimir(RutaPagosTipo(tipoPago), RegPago::PosMarcaImpreso, numeros, papel, copias,
           [tipoPago](const std::string& r, int c, const HojaImpresion& h) { return ComponerPago(r, tipoPago, c, h); }, padre);
}

// The length is tested first, so an empty or short record counts as not printed and its flag byte
// is not read. `mostrar` decides whether the notice appears, not the answer.
bool PermitirImpresionContrato(int rango, const std::string& actual, bool mostrar) {
  const bool impreso = actual.size() >= size_t(RegContrato::Largo) && LeerByte(actual, RegContrato::PosMarcaImpreso) == 'X';
  Aviso aviso;
  const bool permitido = PermitirImpresionRegistro(true, AreaContratos, rango, impreso, &aviso);
  if (mostrar) MostrarAviso(aviso);
  return permitido;
}

// As for contracts, but the area follows the kind: 8 is judged by the labour payments' rights,
// other kinds by the general ones.
bool PermitirImpresionPago(int tipoPago, int rango, const std::string& actual, bool mostrar) {
  const bool impreso = actual.size() >= size_t(RegPago::Largo) && LeerByte(actual, RegPago::PosMarcaImpreso) == 'X';
  Aviso aviso;
  const bool permitido =
      PermitirImpresionRegistro(false, tipoPago == 8 ? AreaPagosManoObra : AreaPagosGenerales, rango, impreso, &aviso);
  if (mostrar) MostrarAviso(aviso);
  return permitido;
}

void ComandoImprimirVentana(LogicaVentanaRegistro& v) {
  const bool contratos = v.Familia() == FamiliaRegistro::Contratos;
  if (!PedirRangoImpresion(contratos ? QStringLiteral("Contrato") : QStringLiteral("Documento"))) return;
  ImprimirDesdeVentana(v, RangoImpresion().RegistroImpresion, false);
}

void ImprimirDesdeVentana(LogicaVentanaRegistro& v, int rango, bool creado) {
  const bool contratos = v.Familia() == FamiliaRegistro::Contratos;
  const int tipo = v.TipoPago();
  const QString nombre = contratos ? QStringLiteral("Contrato") : QStringLiteral("Documento");
  const QString pregunta = creado ? QStringLiteral("En realidad desea imprimir el %1?").arg(nombre)
                                  : QStringLiteral("En realidad desea imprimir los %1s?").arg(nombre);
  const QString titulo = creado ? QStringLiteral("Imprimir %1").arg(nombre) : QStringLiteral("Imprimir %1s").arg(nombre);
  const int area = contratos ? AreaContratos : tipo == 8 ? AreaPagosManoObra : AreaPagosGenerales;
  ModeloEditor& e = v.Editor();
  // A record just created and not approved is refused at once to an operator who may not
  // print such records, as the print command refuses it from the card.
  if (creado && !TieneDerecho(area, DerechoImprimirSinAprobar)) {
    // The record just created is taken to be the last one of the file.
    const std::string reg = e.NumRegistros > 0 ? e.LeerRegistroEditor(e.NumRegistros) : std::string();
    const CampoRegistro aprobado = contratos ? Diseno(TipoRegistro::Contrato).Campo(RegContrato::Aprobado)
                                             : Diseno(TipoRegistro::Pago).Campo(RegPago::Aprobado);
    if (RecortarEspacios(LeerCampo(reg, aprobado)) != "X") {
      MsgBox(QStringLiteral("Su nivel de acceso no le permite Imprimir elementos sin Aprobar"), Msg::Informacion);
      return;
    }
  }
  // The confirmation again after each preview.
  for (;;) {
    ValoresPrnMsg& valores = ValoresImpresionDocumento();
    // Set again on each turn, since the same object carries the options into the dialog and the
    // answers out of it.
    valores.MostrarCopias = valores.MostrarLogo = valores.MostrarVistaPrevia = true;
    if (ConfirmarImpresion(pregunta, titulo) == 0) return;
    const bool papel = valores.VistaPreviaPedida == 0;
    const int vista = e.ModoEditor;
    // In the creation view the last stored record stands for the one on screen.
    const int64_t actual = vista == Vista::Creacion ? e.NumRegistros : e.RegistroEnCursor();
    if (papel) {
      // Previews skip this check, as they do not set the printed flag.
      const std::string registro = e.LeerRegistroEditor(int32_t(actual));
      if (!(contratos ? PermitirImpresionContrato(rango, registro, true) : PermitirImpresionPago(tipo, rango, registro, true)))
        return;
    }
    const RegistrosImpresion r = ElegirRegistrosImpresion(
        rango, vista, actual, e.NumRegistros, [&e](int64_t n) { return e.LeerRegistroEditor(int32_t(n)); },
        RegContrato::Largo, contratos ? Diseno(TipoRegistro::Contrato).Inicio(RegContrato::Aprobado) : Diseno(TipoRegistro::Pago).Inicio(RegPago::Aprobado),
        !TieneDerecho(area, DerechoImprimirSinAprobar));
    if (papel) {
      // A PDF file is proposed under the records' own title and code, as the documents'
      // are; with none to print, under the record on screen.
      const std::string primero = e.LeerRegistroEditor(int32_t(r.Numeros.empty() ? actual : r.Numeros.front()));
      const std::string ultimo = e.LeerRegistroEditor(int32_t(r.Numeros.empty() ? actual : r.Numeros.back()));
      const QString nombre =
          contratos ? NombreContratosImpresos(primero, ultimo) : NombrePagosImpresos(tipo, primero, ultimo);
      if (!ConfirmarDestinoImpresion(nullptr, ArchivoPdfConNombre(nombre))) return;
    }
    if (r.SinAprobar > 0)
      MsgBox(QStringLiteral("No se imprimieron %1 %2 sin aprobar.").arg(r.SinAprobar).arg(contratos ? QStringLiteral("contratos") : QStringLiteral("pagos")),
             Msg::Informacion, titulo);
    // A copy count of zero or less becomes 1.
    if (contratos) ImprimirContratos(r.Numeros, papel, std::max(1, valores.NumeroCopias));
    else ImprimirPagos(tipo, r.Numeros, papel, std::max(1, valores.NumeroCopias));
    // Paper ends the run; a preview goes back to the confirmation, which is left by cancelling it
    // or by printing.
    if (papel) return;
  }
}

}  // namespace velmara
