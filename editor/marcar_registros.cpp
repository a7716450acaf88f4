/*
 * Sets or clears a mark byte inside the records of a file, rewriting each visited record in place.
 * A command number first settles a range of records, through a dialog or question for 5, 6 and 7,
 * and then one loop reads, decides and writes record by record. The criteria and the range last
 * chosen outlive the call in shared state, so the next dialog starts from them.
 */
#include "editor/marcar_registros.h"

#include "editor/dialogo_criterio.h"
#include "editor/dialogo_limites.h"
#include "kernel/archivos.h"
#include "kernel/estado_proceso.h"
#include "kernel/registros.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {

namespace {
// Only the initialiser's side effect matters: it hands over the reset function at program start,
// and the constant itself is never read.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "rango_marcacion", &ReiniciarRangoMarcacion);
}

// A function-local static is built on first use, so it exists whatever order the program's global
// initialisers run in.
RangoMarcacionValores& RangoMarcacion() {
  static RangoMarcacionValores v;
  return v;
}
void ReiniciarRangoMarcacion() { RangoMarcacion() = {}; }

bool CumpleCriterios(std::string_view registroMayusculas, const std::vector<CampoComando>& columnas,
                     const std::vector<QString>& criterios, bool cualquierCampo, int numeroCampos) {
  // Stops at the shortest of the count and the two lists, so a column without a criterion
  // restricts nothing; with no criteria at all every record qualifies.
  for (int k = 1; k <= numeroCampos && size_t(k) <= columnas.size() && size_t(k) <= criterios.size(); ++k) {
    const CampoComando& col = columnas[size_t(k - 1)];
    if (criterios[size_t(k - 1)].isEmpty() || col.Oculta) continue;
    const std::string buscado = MayusculasCp1252(ACp1252(criterios[size_t(k - 1)]));
    // With cualquierCampo each text may lie anywhere in the record, but all of them must still be
    // found.
    const std::string_view donde = cualquierCampo ? registroMayusculas : LeerCampo(registroMayusculas, {col.Inicio, col.Largo});
    if (donde.find(buscado) == std::string_view::npos) return false;
  }
  return true;
}

int MarcarRegistros(const ContextoMarca& c, int comando) {
  const ArchivoComando& a = c.Archivo;
  if (comando < 1 || comando > 9 || a.PosicionMarca <= 0) return -1;
  ArchivoRegistros f;
  if (!ExisteArchivo(a.Ruta) || !f.Abrir(a.Ruta, a.LargoRegistro, ArchivoRegistros::LecturaEscritura)) return -1;
  const NumeroRegistro total = NumeroRegistro(f.NumRegistros());
  const int campos = c.NumeroCamposCriterio >= 0 ? c.NumeroCamposCriterio : int(c.Columnas.size());
  NumeroRegistro desde = 1, hasta = total;
  std::string igual;
  switch (comando) {
    case 1: desde = hasta = c.RegistroActual; break;
    case 5: {
      PeticionCriterio p;
      p.Titulos = c.Titulos.mid(0, campos);
      while (p.Titulos.size() < campos) p.Titulos << QString();
      for (int k = 0; k < campos; ++k) p.Ocultas.push_back(size_t(k) < c.Columnas.size() && c.Columnas[size_t(k)].Oculta);
      p.Valores = CriteriosMarcacion();
      const RespuestaCriterio r = PedirCriterio(p);
      // Stored before the answer is checked, so a dialog not accepted also leaves its values for
      // the next time.
      CriteriosMarcacion() = r.Valores;
      if (r.DialogoAceptado != -1) return -1;
      break;
    }
    case 6: {
      IndiceCodigos vacio;
      const LimitesRango r = PedirLimites(a.Indice ? *a.Indice : vacio, RangoMarcacion().RegistroDesde,
                                          RangoMarcacion().RegistroHasta, total);
      RangoMarcacion() = {r.RegistroDesde, r.RegistroHasta};
      if (r.RegistroDesde == 0 || r.RegistroHasta == 0) return -1;
      desde = r.RegistroDesde;
      hasta = r.RegistroHasta;
      break;
    }
    case 7: {
      igual = MayusculasCp1252(RecortarEspacios(c.TextoCelda));
      const QString pregunta = QStringLiteral(
                                   "En realidad desea marcar todos los registros que en la columna actual contengan el "
                                   "texto [") +
                               DeCp1252(igual) + QStringLiteral("] ?");
      if (MsgBox(pregunta, Msg::SiNo | Msg::Pregunta, QStringLiteral("Marcar Iguales")) != RespSi) return -1;
      break;
    }
    case 8: hasta = c.RegistroActual; break;
    case 9: desde = c.RegistroActual; break;
    default: break;
  }
  // Marks are written to the file too: not by a window that lost its lock to another copy.
  if (!a.BloqueoVigente()) return -1;
  // An impossible range becomes empty instead of failing: command 1 with RegistroActual 0 gives 1
  // to 0, and with record 11 of 10 gives 11 to 10, so the loop never runs.
  desde = std::max<NumeroRegistro>(desde, 1);
  hasta = std::min(hasta, total);
  // Null when the 1-based column is out of range; command 7 then marks nothing.
  const CampoComando* actual =
      c.ColumnaActual >= 1 && size_t(c.ColumnaActual) <= c.Columnas.size() ? &c.Columnas[size_t(c.ColumnaActual - 1)] : nullptr;
  const ValoresCriterio& criterios = CriteriosMarcacion();
  int cuenta = 0;
  std::string reg;
  for (NumeroRegistro r = desde; r <= hasta; ++r) {
    if (!f.Leer(r, &reg)) break;
    const char antes = LeerByte(reg, a.PosicionMarca);
    char marca = antes;
    bool marcado = true;  // by this command (7 leaves the others as they were)
    switch (comando) {
      case 1:
      // Toggles: a blank becomes 'M', and any other byte becomes a blank.
      case 4: marca = antes == ' ' ? 'M' : ' '; break;
      case 3: marca = ' '; break;
      case 5:
        // Unlike command 7, this also clears the mark of records that do not match.
        marca = CumpleCriterios(MayusculasCp1252(reg), c.Columnas, criterios.CriteriosColumna,
                                criterios.CriterioCualquierCampo, campos)
                    ? 'M'
                    : ' ';
        break;
      case 7:
        marcado = actual && MayusculasCp1252(LeerCampoRecortado(reg, {actual->Inicio, actual->Largo})) == igual;
        if (marcado) marca = 'M';
        break;
      default: marca = 'M'; break;  // 2, 6, 8, 9
    }
    FijarByte(reg, a.PosicionMarca, marca);
    // A failed write ends the loop, but the records before it keep their new marks and stay in the
    // count.
    if (!f.Escribir(r, reg)) {
      MsgBox(f.UltimoError(), Msg::Exclamacion);
      break;
    }
    // Counts matches, not changes: a matching record already marked counts again, while under 7 a
    // marked record that does not match is left out.
    if (comando >= 5 && marcado && marca == 'M') ++cuenta;
  }
  // The marks changed the file, so its footprint is noted again; otherwise the editor, on opening,
  // would find the index out of date and rebuild it.
  if (a.Indice) a.Indice->AnotarHuella(a.Ruta);
  if (comando >= 5 && comando <= 7)
    MsgBox(QStringLiteral("Se encontraron y marcaron ") + QString::number(cuenta) + QStringLiteral(" registros\n") +
               QStringLiteral(" que contienen el patrón de marcación.\n"),
           Msg::Aceptar, QStringLiteral("Marcación por Patrón"));
  return cuenta;
}

}  // namespace velmara
