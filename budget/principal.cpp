/*
 * Moves the values of the budget's main file between disk and one process-wide object.
 * AbrirPresupuesto sets defaults, then lets the version line choose a conversion or a reader, and
 * the readers share one routine that takes the items strictly by position. TextoPresupuesto writes
 * them back in the newest version's sequence, so an item added on one side needs the same place on
 * the other. Reading also fills the resource classes, the store's currency sign and the report
 * sign. The budget's paths must be set before a budget is opened.
 */
#include "budget/principal.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <functional>

#include "budget/aiu.h"
#include "budget/texto_presupuesto.h"
#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/clases_recursos.h"
#include "kernel/configuracion.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/estado_proceso.h"
#include "kernel/registros.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/transaccion.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"

namespace velmara {

ArchivoPrincipalPresupuesto& PrincipalPresupuesto() {
  static ArchivoPrincipalPresupuesto p;
  return p;
}

// The object is assigned over, not replaced, so references already taken from
// PrincipalPresupuesto() stay valid and see the fresh values.
void ReiniciarPrincipalPresupuesto() { PrincipalPresupuesto() = ArchivoPrincipalPresupuesto{}; }

// A reading that stops midway leaves these defaults in the fields it did not reach, which is why
// they are set before the file is touched.
void DatosGeneralesPresupuestoDefecto() {
  ArchivoPrincipalPresupuesto& p = PrincipalPresupuesto();
  p.NombreObraPresupuesto = "Obra sin nombre";
  p.ContratistaObra = "Nombre del Contratista";
  p.ContratanteObra = "Contratante de la Obra";
  p.Texto5.clear();
  p.Texto6.clear();
  p.PorcentajeLineasH = 5;
  p.PorcentajeLineasP = 82;
  p.Porcentaje9 = 5;
  p.DescripcionPresupuesto.clear();
  p.Entero11 = 0;
  p.Entero12 = 0;
  // The scrambled lists belong to one budget: another budget's never travel on.
  p.Lista1.clear();
  p.Lista2.clear();
  p.Texto23.clear();
  p.PorcentajeLineasA = 0;
}

namespace {

// V153 is not asked for by a caller: LeerItems switches to it from V152 on seeing the version
// line. V160 also serves 1.6.1 and 1.8.2.
enum class Variante { V152, V153, V160, V184 };

QString ErrorLectura() {
  return QStringLiteral("Ocurrió un ERROR al leer el archivo principal del proyecto.\n\n"
                        "El sistema ha recuperado el proyecto pero debe revisarlo para\n"
                        "corregir posibles pérdidas de información en los Datos Generales\n"
                        "o en los Costos Indirectos.\n");
}

// Items in the order of the version; each step fails the reading at the first item that
// is missing or of the wrong form.
bool LeerItems(LectorSecuencial& l, Variante v) {
  ArchivoPrincipalPresupuesto& p = PrincipalPresupuesto();
  std::string version;
  // The operands stand in file order and evaluation stops at the first failure, so the fields
  // before it already hold the file's values.
  if (!l.Linea(&version) || !l.Linea(&p.NombreObraPresupuesto) || !l.Linea(&p.ContratistaObra) ||
      !l.Linea(&p.ContratanteObra) || !l.Linea(&p.Texto5) || !l.Linea(&p.Texto6) || !l.Simple(&p.PorcentajeLineasH) ||
      !l.Simple(&p.PorcentajeLineasP) || !l.Simple(&p.Porcentaje9) || !l.Linea(&p.DescripcionPresupuesto))
    return false;
  // The versions differ in what precedes the element count: 1.5.2 has nothing, 1.5.3 has Entero12,
  // later ones have Entero11 and Entero12. A wrong variant here would take one of those numbers
  // for the count.
  if (v == Variante::V152 && version == "OBRA 1.5.3") v = Variante::V153;
  if (v == Variante::V160 || v == Variante::V184) {
    if (!l.Entero(&p.Entero11) || !l.Entero(&p.Entero12)) return false;
  } else if (v == Variante::V153) {
    if (!l.Entero(&p.Entero12)) return false;
  }
  int16_t n = 0;
  if (!l.Entero(&n)) return false;
  if (n < 1) {
    // No elements in the main file: the program folder's AIU.DAT gives them.
    if (!LeerArchivoAIU()) return false;
  } else {
    // Assigning drops the elements of the budget read before. If the third of five elements is
    // malformed, the table still has five, the last two with default values.
    p.TablaAIU.assign(size_t(n), ElementoAIU{});
    for (ElementoAIU& e : p.TablaAIU) {
      if (!l.Linea(&e.Nombre) || !l.Doble(&e.Porcentaje)) return false;
      // Older versions have no alternate percentage in the file, so it keeps the 0 of a new
      // element.
      if (v == Variante::V184 && !l.Doble(&e.PorcentajeAlterno)) return false;
      if (!l.Entero(&e.Tipo)) return false;
    }
  }
  ClasesRecursos& c = Clases();
  // A file may end here and keep the classes already in place. That is a complete 1.5.x file, but
  // a later version then fails, since three more items are required of it.
  if (!l.Fin()) {
    c.CodigosClasesProyecto.resize(size_t(c.NumeroClasesRecursos));
    c.NombresClasesProyecto.resize(size_t(c.NumeroClasesRecursos));
    for (int k = 0; k < c.NumeroClasesRecursos; ++k)
      if (!l.Item(&c.CodigosClasesProyecto[size_t(k)]) || !l.Linea(&c.NombresClasesProyecto[size_t(k)])) return false;
  }
  if (v == Variante::V152 || v == Variante::V153) {
    // These are zeroed first because the file may end before the first one, and this branch never
    // reads the other two.
    p.AIUUltimoSobreTotal = 0;
    p.AIUUltimoSobreIndirectos = 0;
    p.AIUPorcentajeAlterno = 0;
    if (!l.Fin() && !l.Entero(&p.AIUUltimoSobreTotal)) return false;
    if (!l.Fin() && !l.Item(&p.Lista1)) return false;
    if (!l.Fin() && !l.Item(&p.Lista2)) return false;
    if (!l.Fin() && !l.Item(&p.Texto19)) return false;
    if (!l.Fin() && !l.Entero(&p.Entero20)) return false;
    if (!l.Fin() && !l.Item(&p.Texto21)) return false;
    return true;
  }
  // From 1.6.0 on these three must be present; what follows them is optional.
  if (!l.Entero(&p.AIUUltimoSobreTotal) || !l.Item(&p.Lista1) || !l.Item(&p.Lista2)) return false;
  p.PorcentajeLineasA = 0;
  p.NombreArchivoTrabajo.clear();
  p.Entero27 = 0;
  p.Numero28 = 0;
  p.Numero29 = 0;
  if (v == Variante::V160) p.AIUPorcentajeAlterno = 0;
  // The file may end before any item from here on and still count as well read, but an item that
  // is present and malformed fails. One ending after Texto23, for example, gives PorcentajeLineasA
  // 0 and an empty NombreArchivoTrabajo.
  if (!l.Fin() && !l.Item(&p.Texto19)) return false;
  if (!l.Fin() && !l.Entero(&p.Entero20)) return false;
  if (!l.Fin() && !l.Item(&p.Texto21)) return false;
  if (!l.Fin() && !l.Entero(&p.AIUUltimoSobreIndirectos)) return false;
  if (!l.Fin() && !l.Linea(&p.Texto23)) return false;
  if (!l.Fin()) {
    std::string signo;
    if (!l.Linea(&signo)) return false;
    // The sign belongs to the store's header, not to this budget's values, and is held there as
    // Unicode; a file without it leaves the store's sign alone.
    CabeceraAlmacen().SimboloMoneda = DeCp1252(signo);
  }
  if (!l.Fin() && !l.Simple(&p.PorcentajeLineasA)) return false;
  if (!l.Fin() && !l.Linea(&p.NombreArchivoTrabajo)) return false;
  if (!l.Fin() && !l.Entero(&p.Entero27)) return false;
  if (!l.Fin() && !l.Simple(&p.Numero28)) return false;
  if (!l.Fin() && !l.Simple(&p.Numero29)) return false;
  if (v == Variante::V184) {
    if (!l.Fin() && !l.Entero(&p.AIUPorcentajeAlterno)) return false;
    if (!l.Fin() && !l.Doble(&p.ValorAlternoAIU)) return false;
  }
  return true;
}

QString Leer(Variante v) {
  LectorSecuencial l;
  if (!l.Abrir(RutasPresupuesto().RutaPresupuesto) || !LeerItems(l, v)) return ErrorLectura();
  return {};
}

// The reason of a failed write for the user.
QString MotivoEscritura(int e) {
  // A missing folder or a directory in the file's place gets the same wording as a denied
  // permission. Other numbers are shown as they are: 28 gives "Error no catalogado #28."
  if (e == EACCES || e == EPERM || e == EROFS || e == ENOENT || e == ENOTDIR || e == EISDIR)
    return QStringLiteral("El archivo está protegido contra escritura.");
  return QStringLiteral("Error no catalogado #") + QString::number(e) + u'.';
}

}  // namespace

QString LeerPresupuesto152() { return Leer(Variante::V152); }
QString LeerPresupuesto160() { return Leer(Variante::V160); }
QString LeerPresupuesto184() { return Leer(Variante::V184); }

QString AbrirPresupuesto() {
  DatosGeneralesPresupuestoDefecto();
  const QString version = LeerVersionPresupuesto(RutasPresupuesto().RutaPresupuesto);
  QString aviso;
  if (version == QLatin1String("OBRA 1.0")) {
    // Converted now, read the next time the budget is opened.
    aviso = ConvertirPresupuestoVersion10();
  } else if (version == QLatin1String("OBRA 1.5.2") || version == QLatin1String("OBRA 1.5.3")) {
    // The default classes go in before the reader runs, because the reader replaces them only if
    // the file goes that far.
    CopiarClasesDefecto();
    aviso = LeerPresupuesto152();
  } else if (version == QLatin1String("OBRA 1.6.0") || version == QLatin1String("OBRA 1.6.1") ||
             version == QLatin1String("OBRA 1.8.2")) {
    CopiarClasesDefecto();
    aviso = LeerPresupuesto160();
  } else if (version == QLatin1String(VersionPresupuestoCompatible)) {
    CopiarClasesDefecto();
    aviso = LeerPresupuesto184();
  } else {
    // The defaults are already set by now, so the general data of the budget opened before is gone
    // even though no text is returned.
    return {};
  }
  // This has to follow the reader, which may have just changed the store's currency sign. It also
  // runs after a failed reading.
  Config().SignoMonedaInformes = Config().UsarSignoInformes != 0 ? CabeceraAlmacen().SimboloMoneda : QString();
  return aviso;
}

std::string TextoPresupuesto() {
  const ArchivoPrincipalPresupuesto& p = PrincipalPresupuesto();
  const ClasesRecursos& c = Clases();
  EscritorSecuencial e;
  e.Linea(VersionPresupuestoCompatible);
  e.Linea(p.NombreObraPresupuesto);
  e.Linea(p.ContratistaObra);
  e.Linea(p.ContratanteObra);
  e.Linea(p.Texto5);
  e.Linea(p.Texto6);
  e.Simple(p.PorcentajeLineasH);
  e.Simple(p.PorcentajeLineasP);
  e.Simple(p.Porcentaje9);
  e.Linea(p.DescripcionPresupuesto);
  e.Lista(p.Entero11);
  e.Numero(p.Entero12);
  e.Numero(double(p.TablaAIU.size()));
  // Valor is left out because it is computed, not stored.
  for (const ElementoAIU& x : p.TablaAIU) {
    e.Linea(x.Nombre);
    e.Lista(x.Porcentaje);
    e.Lista(x.PorcentajeAlterno);
    e.Lista(x.Tipo);
  }
  // Four pairs are written in every case, with empty lines for classes not held, so that the items
  // after them keep their positions.
  for (size_t k = 0; k < 4; ++k) {
    e.Linea(k < c.CodigosClasesProyecto.size() ? c.CodigosClasesProyecto[k] : std::string());
    e.Linea(k < c.NombresClasesProyecto.size() ? c.NombresClasesProyecto[k] : std::string());
  }
  e.Numero(p.AIUUltimoSobreTotal);
  e.Linea(p.Lista1);
  e.Linea(p.Lista2);
  e.Linea(p.Texto19);
  e.Numero(p.Entero20);
  e.Linea(p.Texto21);
  e.Numero(p.AIUUltimoSobreIndirectos);
  e.Linea(p.Texto23);
  e.Linea(ACp1252(CabeceraAlmacen().SimboloMoneda));
  e.Simple(p.PorcentajeLineasA);
  e.Linea(p.NombreArchivoTrabajo);
  e.Numero(p.Entero27);
  e.Simple(p.Numero28);
  e.Simple(p.Numero29);
  e.Numero(p.AIUPorcentajeAlterno);
  e.Numero(p.ValorAlternoAIU);
  return e.Texto();
}

QString GrabarPresupuesto(const QString& ruta) {
  const std::string texto = TextoPresupuesto();
  // Cleared so that a number left by an earlier call is not reported as the reason; if the failure
  // sets none, EIO stands in.
  errno = 0;
  ReemplazoArchivo r(ResolverNombre(ruta));
  bool bien = r.Abierto() && r.Escribir(texto) && r.Cerrar() && r.Confirmar();
  if (bien) return {};
  // Taken before Descartar, whose own system calls could change errno.
  const int motivo = errno != 0 ? errno : EIO;
  r.Descartar();
  return TextoFalloGrabarPresupuesto(r.Negativa().isEmpty() ? ruta : RutaConDueno(ruta), motivo);
}

QString TextoFalloGrabarPresupuesto(const QString& ruta, int e) {
  return QStringLiteral("Ocurrió un error al tratar de acceder a \n") + ruta + QStringLiteral("\n\n") +
         MotivoEscritura(e) + QStringLiteral("\nNo se han grabado los cambios.\n");
}

namespace {

// The records of a fixed-length file widened to the new length: each old record (a short
// last one filled up with blanks) mapped field by field into a blank record.
std::string Ampliar(const std::string& viejo, int largoViejo, int largoNuevo,
                    const std::function<void(std::string_view, std::string&)>& mapear) {
  std::string nuevo;
  // Rounds up so that a short last record counts: 250 bytes of 120-byte records give (250 + 119) /
  // 120 = 3, the last one filled from 10 bytes. An empty file gives no records.
  const size_t n = (viejo.size() + size_t(largoViejo) - 1) / size_t(largoViejo);
  nuevo.reserve(n * size_t(largoNuevo));
  for (size_t i = 0; i < n; ++i) {
    std::string r = viejo.substr(i * size_t(largoViejo), size_t(largoViejo));
    r.resize(size_t(largoViejo), ' ');
    std::string w = RegistroEnBlanco(largoNuevo);
    // The mapping must leave the new record at its full length, or every record after it would be
    // misplaced.
    mapear(r, w);
    nuevo += w;
  }
  return nuevo;
}

}  // namespace

QString ConvertirPresupuestoVersion10() {
  const RutasPresupuestoVinculado& rutas = RutasPresupuesto();
  const QString zlt = ResolverNombre(rutas.RutaPresupuesto);
  std::string principal;
  if (!LeerArchivoCompleto(zlt, &principal)) return QStringLiteral("No fue posible leer el archivo ") + zlt;
  // The budget's files change together: the main file's version line first, then the
  // widened records; a failure puts every file back, so a later opening converts it whole.
  TransaccionAlmacen tx(QuitarExtensionNombre(zlt));
  const size_t fin = principal.find_first_of("\r\n");
  // The rest is kept from the first line end on, so the file's own line endings survive. A file
  // with no line end gets one.
  std::string nuevo = "OBRA 1.5.2" + (fin == std::string::npos ? std::string("\r\n") : principal.substr(fin));
  tx.Escribir(zlt, 0, nuevo);
  // Needed when the old first line was longer than the new one, as old bytes would otherwise
  // remain at the end.
  if (nuevo.size() < principal.size()) tx.Truncar(zlt, int64_t(nuevo.size()));

  const QString act = ResolverNombre(rutas.RutaACT);
  std::string bytes;
  // An empty path or an absent file is skipped, not treated as a failure; only an existing file
  // that cannot be read stops the conversion.
  if (!rutas.RutaACT.isEmpty() && QFileInfo(act).isFile()) {
    if (!LeerArchivoCompleto(act, &bytes)) return tx.Descartar(), QStringLiteral("No fue posible leer el archivo ") + act;
    tx.Escribir(act, 0,
                Ampliar(bytes, RegActividad::LargoVersion10, RegActividad::Largo, [](std::string_view r, std::string& w) {
                  for (size_t k = 0; k < RegActividad::CamposVersion10.size(); ++k)
                    FijarCampo(w, RegActividad::Campos[size_t(RegActividad::DestinoVersion10[k])],
                               LeerCampo(r, RegActividad::CamposVersion10[k]));
                }));
  }
  const QString rec = ResolverNombre(rutas.RutaRecursosPresupuesto);
  if (!rutas.RutaRecursosPresupuesto.isEmpty() && QFileInfo(rec).isFile()) {
    if (!LeerArchivoCompleto(rec, &bytes)) return tx.Descartar(), QStringLiteral("No fue posible leer el archivo ") + rec;
    // No truncation is needed for the widened files, since each new record is longer than the one
    // it replaces.
    tx.Escribir(rec, 0,
                Ampliar(bytes, RegRecursoBasico::LargoVersion10, RegRecursoBasico::Largo,
                        [](std::string_view r, std::string& w) { w.replace(0, r.size(), r); }));
  }
  if (!tx.Confirmar()) return tx.Resultado().Mensaje();
  return {};
}

namespace {
// The variable exists only so that its initialisation registers the reset at program start.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Motor, "principal_presupuesto", &ReiniciarPrincipalPresupuesto);
}  // namespace

}  // namespace velmara
