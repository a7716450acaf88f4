/*
 * Puts the questions and reports of each record command around the file operation that does the
 * work. A command first gathers its options, then its confirmations, and reaches the file only
 * when all are accepted; the result is turned into the count or flag the key dispatch expects.
 * Find and replace share the values in UltimaBusqueda, while cut and duplicate borrow the copy
 * buffer and put its earlier contents back when needed.
 */
#include "editor/comandos_dialogo.h"

#include "editor/dialogo_busca.h"
#include "editor/dialogo_columna.h"
#include "editor/dialogo_rango.h"
#include "editor/dialogo_varios.h"
#include "kernel/permisos.h"
#include "kernel/registros.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {

namespace {

const QString& NoHayMas() {
  static const QString t = QStringLiteral("No se encontraron más coincidencias");
  return t;
}

QString AdvertenciaUso(const QString& accion) {
  return QStringLiteral("ADVERTENCIA: El registro indicado es utilizado\npor otra Base de Datos o Documento.\n\n") +
         QStringLiteral("Está seguro de ") + accion + QStringLiteral(" el registro?\n\n");
}

bool Ok(const QString& texto, const QString& titulo) {
  return MsgBox(texto, Msg::AceptarCancelar | Msg::Pregunta, titulo) == RespAceptar;
}

}  // namespace

Hallazgo ComandoBuscar(const ArchivoComando& a, const std::vector<CampoComando>& columnas, NumeroRegistro registro,
                       int columna, bool repetir) {
  ValoresBusqueda& v = UltimaBusqueda();
  // A repeat with no earlier text has nothing to search for, so it asks as the first search does.
  if (!repetir || v.TextoDialogoBuscar.isEmpty()) {
    const QString anterior = v.TextoDialogoBuscar;
    const ValoresBusqueda r = PedirBusqueda(v);
    if (r.TextoDialogoBuscar.isEmpty()) {
      // The earlier text goes back, so that after a cancel the next repeat still has something to
      // look for.
      v.TextoDialogoBuscar = anterior;
      return {-1, 0};
    }
    v = r;
  }
  // The records are compared as Windows-1252 bytes, so the text is converted before the search.
  const Hallazgo h = BuscarTexto(a, columnas, ACp1252(v.TextoDialogoBuscar), registro, columna,
                                 v.BuscarEnCualquierOrden, v.BuscarHaciaAtras);
  if (h.Registro <= 0) MsgBox(NoHayMas(), Msg::Informacion);
  return h;
}

int ComandoReemplazar(const ArchivoComando& a, const std::vector<CampoComando>& columnas, const QString& recorrido) {
  ValoresBusqueda& v = UltimaBusqueda();
  const QString anterior = v.TextoDialogoBuscar;
  const ValoresBusqueda r = PedirReemplazo(v);
  if (r.TextoDialogoBuscar.isEmpty()) {
    v.TextoDialogoBuscar = anterior;
    return -1;
  }
  // Stored before the confirmation: refusing the replacement still keeps the new texts for the
  // next dialog.
  v = r;
  if (!Ok(QStringLiteral("Está seguro de reemplazar todos los textos?"), QStringLiteral("Reemplazar"))) return -1;
  const int n = ReemplazarTexto(a, columnas, ACp1252(v.TextoDialogoBuscar), ACp1252(v.TextoReemplazo),
                                v.PalabrasCompletas);
  // n counts fields, not occurrences: ReemplazarEnCampo changes the first match of a field, so a
  // field holding the text twice adds 1. A negative n gets no report here, because nothing was
  // written.
  if (n > 0)
    MsgBox((recorrido.isEmpty() ? QStringLiteral("Se ha terminado de recorrer el documento, y") : recorrido) +
               QStringLiteral("\nse efectuaron ") + QString::number(n) + QStringLiteral(" reemplazos\n"),
           Msg::Informacion);
  else if (n == 0)
    MsgBox(NoHayMas(), Msg::Informacion);
  return n;
}

bool ComandoOrdenar(const ArchivoComando& a, const std::vector<CampoComando>& columnas, const QStringList& titulos,
                    std::vector<int>* orden, bool columnaActualPrimero, int columnaActual) {
  PeticionOrden p;
  p.Titulos = titulos;
  // The stored order is rebuilt when its size no longer fits the columns, since its entries are
  // column numbers. The current column trades places with the first: with 4 columns and column 3
  // current the order is 3, 2, 1, 4. Passing 1 gives the natural order.
  if (columnaActualPrimero || orden->size() != columnas.size())
    *orden = OrdenConColumnaActual(int(columnas.size()), columnaActualPrimero ? columnaActual : 1);
  p.Orden = *orden;
  p.ModoConfigurarColumnas = false;
  const RespuestaOrden r = PedirOrden(p);
  // A direction of 0 means the dialog was cancelled; *orden then keeps the order proposed, not the
  // one edited in the dialog.
  if (r.SentidoOrden == 0) return false;
  *orden = r.Orden;
  return OrdenarArchivoEditor(a, columnas, r.Orden, r.SentidoOrden);
}

bool EliminarRegistros(const ArchivoComando& a, bool vistaFicha, NumeroRegistro actual, bool permiteEliminar) {
  if (!permiteEliminar) {
    MsgBox(TextoSinDerechoMaestro(DerechoEliminar), Msg::Exclamacion);
    return false;
  }
  // 1 deletes the marked records and 2 the current one. The card view skips the range dialog and
  // stays with 2.
  int opcion = 2;
  if (!vistaFicha) {
    opcion = PedirRango().OpcionRango;
    if (opcion == 0) return false;
  }
  if (opcion == 1) {
    if (!Ok(QStringLiteral("Está seguro de eliminar los Registros marcados?"), QStringLiteral("Eliminar Registros")))
      return false;
    // Record number 0 stands for the records whose mark is exactly "M", both in this check and in
    // the deletion below. Records with another non-blank mark are neither checked nor deleted.
    if (RegistrosEnUso(a, 0) &&
        !Ok(QStringLiteral("ADVERTENCIA: Existe uno o más registros marcados \nque son utilizados por otra Base de "
                           "Datos o Documento.\n\nEstá seguro de eliminar los registros?\n\n"),
            QStringLiteral("Eliminar Registros")))
      return false;
    return EliminarRegistrosArchivo(a, 0);
  }
  const QString pregunta = vistaFicha ? QStringLiteral("Está seguro de eliminar el Registro?")
                                      : QStringLiteral("Está seguro de eliminar el Registro indicado?");
  if (!Ok(pregunta, QStringLiteral("Eliminar Registro"))) return false;
  if (RegistrosEnUso(a, actual) && !Ok(AdvertenciaUso(QStringLiteral("eliminar")), QStringLiteral("Eliminar Registro")))
    return false;
  return EliminarRegistrosArchivo(a, actual);
}

bool CortarRegistro(const ArchivoComando& a, NumeroRegistro actual) {
  if (RegistrosEnUso(a, actual) && !Ok(AdvertenciaUso(QStringLiteral("cortar")), QStringLiteral("Cortar Registro")))
    return false;
  // A copy by value, because CopiarRegistro overwrites the buffer itself. Copying comes before
  // deleting, so a record that cannot be read is not removed.
  const CopiaRegistro antes = RegistroCopiadoDe(a);
  if (!CopiarRegistro(a, actual)) return false;
  if (EliminarRegistrosArchivo(a, actual)) return true;
  RegistroCopiadoDe(a) = antes;  // the record is still in the file
  return false;
}

int ComandoDuplicar(const ArchivoComando& a, bool vistaFicha, NumeroRegistro actual, const CampoComando* sinCopia) {
  if (vistaFicha) {
    if (MsgBox(QStringLiteral("En realidad desea duplicar este registro?"), Msg::SiNo | Msg::Pregunta) != RespSi)
      return -1;
    const CopiaRegistro antes = RegistroCopiadoDe(a);
    // The paste is tried only after a good copy, and lands right after the current record:
    // duplicating record 3 makes record 4. If the code is already in the index, the paste gives
    // the new record another one.
    const bool ok = CopiarRegistro(a, actual) && PegarRegistro(a, actual, sinCopia);
    RegistroCopiadoDe(a) = antes;
    return ok ? 1 : -1;
  }
  PeticionRango p;
  p.Titulo = QStringLiteral("Duplicar registros");
  const RespuestaRango r = PedirRango(p);
  // Cancelling gives -1, while 0 remains for a run that found nothing to duplicate.
  if (r.OpcionRango == 0) return -1;
  const CopiaRegistro antes = RegistroCopiadoDe(a);
  const int n = DuplicarRegistros(a, r.OpcionRango, actual, sinCopia);
  RegistroCopiadoDe(a) = antes;
  return n;
}

int ComandoInsertar(const ArchivoComando& a, NumeroRegistro actual) {
  const std::int32_t n = PedirCantidadNuevos();
  if (n < 1) return 0;
  // With an empty code each new record takes the next free one when the file has a code index. The
  // insertion is written whole or not at all, so the answer is n or 0: 2 records inserted at
  // record 5 become records 6 and 7.
  return InsertarRegistros(a, n, actual, std::string()) ? n : 0;
}

bool ComandoRecodificar(const ArchivoComando& a, int digitos,
                        std::vector<std::pair<std::string, std::string>>* cambios) {
  // Cleared before the dialog, so a cancel cannot leave the pairs of an earlier run to be applied
  // again.
  cambios->clear();
  PeticionRango p;
  p.Titulo = QStringLiteral("Recodificación de registros");
  p.Opcion1 = QStringLiteral("Registros &marcados");
  p.Opcion2 = QStringLiteral("&Todos los registros");
  p.Preseleccion = 1;
  p.MostrarCodigo = true;
  // The file's own number of digits wins over the caller's, and only then is the digit field
  // shown.
  p.Digitos = a.DigitosNumero > 0 ? a.DigitosNumero : digitos;
  p.MostrarDigitos = a.DigitosNumero > 0;
  const RespuestaRango r = PedirRango(p);
  if (r.OpcionRango == 0) return false;
  // The option numbers follow the captions above: 1 for marked records, 2 for all. With option 2
  // codes run by position: a first code of 100 gives record 3 the number 102, written 000000102
  // unless the file formats its own.
  return RecodificarRegistros(a, r.OpcionRango, r.CodigoInicial, cambios);
}

bool ComandoMayusculas(const ArchivoComando& a, const CampoComando& columna, NumeroRegistro actual) {
  const RespuestaCase r = PedirMayusculas();
  // -1 is the accepted answer; any other value leaves the file alone.
  if (r.DialogoAceptado != -1) return false;
  return CambiarMayusculas(a, columna, r.TipoMayusculas, r.AlcanceMayusculas, actual);
}

bool ComandoMultiplicar(const ArchivoComando& a, const CampoComando& columna, const QString& tituloColumna) {
  // The factor 1 is not applied: MultiplicarColumna refuses a locked column before it opens the
  // file, so the user gets the message without filling in the dialog first.
  if (columna.Bloqueada) return MultiplicarColumna(a, columna, 1, 1);  // tells the refusal
  const RespuestaFactor r = PedirFactor(QStringLiteral("Multiplicar ") + tituloColumna);
  if (r.DialogoAceptado != -1) return false;
  return MultiplicarColumna(a, columna, r.FactorPrecios, r.SeleccionFactor);
}

}  // namespace velmara
