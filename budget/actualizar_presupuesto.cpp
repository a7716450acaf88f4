/*
 * Recalculates the linked budget and replaces its files, with the store's copy of the
 * resources-by-item listing, as one group. PrepararActualizacion decides whether a run is due,
 * refuses a damaged budget, computes on an image in memory and queues each new content or removal;
 * EscribirActualizacion hands that queue to ReemplazarArchivos and clears the store's pending flag
 * once it succeeds. Paths come from the shared RutasPresupuesto and RutasAlmacen, which must be
 * set first. CopiarRecursosItems and ActualizarCantidadesObra carry budget listings into the store
 * separately, each in its own TransaccionAlmacen.
 */
#include "budget/actualizar_presupuesto.h"

#include <QFileInfo>
#include <deque>
#include <unordered_map>

#include "budget/aiu.h"
#include "budget/archivos_presupuesto.h"
#include "budget/principal.h"
#include "budget/recalculo.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/clases_recursos.h"
#include "kernel/disenos.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/reemplazo.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

// The .RIT listing and the store's copy share this length, since the copy only reorders whole
// records.
constexpr int kLargoCopia = 180;
constexpr int kLargoAcarreados = 170;  // .RAC

// The linked budget's base: its main file's path without ".ZLT".
QString BasePresupuesto() {
  // The last four characters go whatever they are: "/d/OBRA.ZLT" gives "/d/OBRA". A path of four
  // or fewer gives an empty base, which CompletarActualizacionPendiente takes as no linked budget.
  const QString& zlt = RutasPresupuesto().RutaPresupuesto;
  return zlt.size() > 4 ? zlt.chopped(4) : QString();
}

// The files a budget refresh replaces, for its journal.
ArchivosDeReemplazo ArchivosActualizacion() {
  return ArchivosActualizacionPresupuesto(BasePresupuesto(), RutasAlmacen().RutaCopiaRecursosItems);
}

// A budget or store file as found on disk (letter case), or as it will be created.
QString Ruta(const QString& ruta) { return ResolverNombre(ruta); }

bool Existe(const QString& ruta) { return !ruta.isEmpty() && QFileInfo(Ruta(ruta)).isFile(); }

// A missing file counts as read, with empty bytes, so a budget may lack some of its tables.
// Callers that must tell missing from empty ask Existe first.
bool Leer(const QString& ruta, std::string* bytes, QString* error) {
  bytes->clear();
  if (!Existe(ruta)) return true;
  if (LeerArchivoCompleto(Ruta(ruta), bytes)) return true;
  *error = QStringLiteral("No fue posible leer el archivo:\n%1").arg(Ruta(ruta));
  return false;
}

}  // namespace

QString RutaDiarioPresupuesto() { return RutaDiarioActualizacionPresupuesto(BasePresupuesto()); }

// PrepararActualizacion calls this before anything else, so that the dates and contents it goes on
// to read are not those of a half-replaced set.
bool CompletarActualizacionPendiente(QString* error) {
  if (BasePresupuesto().isEmpty()) return true;
  return CompletarReemplazoPendiente(ArchivosActualizacion(), error);
}

std::string CopiaRecursosItems(std::string_view rit) {
  // Positions count from 1: the order is by bytes 1 to 9, then by bytes 165 to 173. The first key
  // is the one EscribirActualizacion indexes the copy by.
  return OrdenarRegistros(rit, kLargoCopia, {{1, 9}, {165, 9}});
}

// Returns an empty text both on success and when there is nothing to copy; in the latter case the
// store's copy stays as it is.
QString CopiarRecursosItems() {
  const QString& rit = RutasPresupuesto().RutaRIT;
  const QString& cdi = RutasAlmacen().RutaCopiaRecursosItems;
  if (rit.isEmpty() || !Existe(rit) || cdi.isEmpty()) return {};
  std::string bytes;
  QString texto;
  if (!Leer(rit, &bytes, &texto)) return texto;
  if (QString dano = TextoDanoArchivoPresupuesto(rit, kLargoCopia, bytes); !dano.isEmpty()) return dano;
  TransaccionAlmacen tx(BaseTransaccionAlmacen());
  tx.Reemplazar(Ruta(cdi), CopiaRecursosItems(bytes));
  if (!tx.Confirmar()) return tx.Resultado().Mensaje();
  return {};
}

ResultadoActualizacion ActualizarPresupuestoVinculado(bool forzar, bool mostrarAvance) {
  return ActualizarPresupuestoVinculado(forzar, mostrarAvance, mostrarAvance ? &AvanceProceso() : nullptr);
}

// The empty confirmation counts as a yes. When the preparation is not ready, the result already
// says why, or carries no error because nothing was due.
ResultadoActualizacion ActualizarPresupuestoVinculado(bool forzar, bool aviso, Progreso* avance) {
  ActualizacionPreparada p;
  ResultadoActualizacion r = PrepararActualizacion(forzar, aviso, avance, &p);
  if (p.Lista) EscribirActualizacion(p, {}, &r);
  return r;
}

// Null means either that the file is not in the queue or that it is queued for removal. The
// pointer leads into p.Bytes, so it lasts only until EscribirActualizacion empties the
// preparation.
const BytesArchivo* ActualizacionPreparada::Contenido(const QString& ruta) const {
  const QString buscada = Ruta(ruta);
  for (const SalidaReemplazo& s : Salidas)
    if (s.destino == buscada) return s.datos;
  return nullptr;
}

QString ActualizacionPreparada::Negativa() const {
  for (const SalidaReemplazo& s : Salidas)
    if (QString n = NegativaReemplazo(s.destino); !n.isEmpty()) return n;
  return {};
}

// Lista is set only at the very end, so every early return leaves nothing to write. forzar skips
// the test of dates and pending flag, but neither the validation nor the damage check.
ResultadoActualizacion PrepararActualizacion(bool forzar, bool aviso, Progreso* avance, ActualizacionPreparada* p) {
  ResultadoActualizacion r;
  *p = ActualizacionPreparada{};
  if (!CompletarActualizacionPendiente(&r.error)) return r;
  if (!ValidarPresupuestoAsociado(aviso ? &r.rechazo : nullptr)) return r;
  const RutasPresupuestoVinculado& rutas = RutasPresupuesto();
  DatosCabecera& cabecera = CabeceraAlmacen();
  // Any budget file newer than the store's balances asks for a recalculation.
  const QString inventario = ObtenerFechaArchivo(Ruta(RutasAlmacen().RutaInventario));
  bool nuevo = false;
  // Dates are compared as text and strictly: a budget file with the same stamp as the balances
  // does not count as newer.
  for (const QString* ruta : {&rutas.RutaPresupuesto, &rutas.RutaRecursosPresupuesto, &rutas.RutaAPU, &rutas.RutaITM,
                              &rutas.RutaCRN})
    if (ObtenerFechaArchivo(Ruta(*ruta)) > inventario) nuevo = true;
  if (cabecera.RecalcularPresupuesto == 0 && !nuevo && !forzar) return r;
  // A damaged budget would be recalculated from the part of it that is left: refused whole,
  // before anything is read or written (the store's pending flag too stays as it was).
  if (const QString dano = DanoPresupuesto(BasePresupuesto()); !dano.isEmpty()) {
    r.error = dano;
    r.danado = true;
    return r;
  }
  // Set before the work starts and zeroed only after a successful write, so a failed run leaves
  // the recalculation pending.
  if (nuevo) cabecera.RecalcularPresupuesto = -1;

  AsignarClasesRecursos();
  ImagenPresupuesto img;
  if (avance) avance->Mostrar(QStringLiteral("VELMARA"), QStringLiteral("Cargando Recursos..."));
  if (!Leer(rutas.RutaRecursosPresupuesto, &img.Rec, &r.error)) return r;
  if (avance) avance->Titulo(QStringLiteral("Cargando Análisis Básicos..."));
  if (!Leer(rutas.RutaAPU, &img.Apu, &r.error)) return r;
  if (avance) avance->Titulo(QStringLiteral("Cargando Items..."));
  if (!Leer(rutas.RutaITM, &img.Itm, &r.error)) return r;
  if (avance) avance->Titulo(QStringLiteral("Cargando Actividades..."));
  if (!Leer(rutas.RutaACT, &img.Act, &r.error)) return r;
  if (avance) avance->Cerrar();
  IndexarPresupuesto(img);
  r.avisoPrincipal = AbrirPresupuesto();
  CalcularFactorAIU();

  ListadosPresupuesto l;
  try {
    CalcularPresupuesto(img, avance, true);
    r.aviso = GenerarResultadosPresupuesto(img, avance, &l);
  } catch (const ErrorPresupuesto& e) {
    if (avance) avance->Cerrar();
    r.error = e.Texto;
    // The indexes describe the files as they stay.
    CargarIndicesPresupuesto(false);
    return r;
  }
  // A notice is not an error: the recalculated tables are still written, but the new listings are
  // not used.
  const bool listados = r.aviso.isEmpty();

  // Every new content beside its file, then all renamed in.
  auto escribir = [&](const QString& ruta, std::string contenido, bool siExiste) {
    // With siExiste, an absent file is not created just to be empty, though it is created if it
    // gained content; an existing one is rewritten even when its content is now empty.
    if (ruta.isEmpty() || (siExiste && !Existe(ruta) && contenido.empty())) return;
    // Salidas keeps the address of this element, so Bytes must be a container whose elements stay
    // put as it grows.
    p->Bytes.emplace_back().Asignar(std::move(contenido));
    p->Salidas.push_back({Ruta(ruta), &p->Bytes.back(), false, nullptr});
  };
  auto borrar = [&](const QString& ruta) {
    if (!ruta.isEmpty()) p->Salidas.push_back({Ruta(ruta), nullptr, false, nullptr});
  };
  escribir(rutas.RutaRecursosPresupuesto, std::move(img.Rec), true);
  escribir(rutas.RutaAPU, std::move(img.Apu), true);
  escribir(rutas.RutaITM, std::move(img.Itm), true);
  escribir(rutas.RutaACT, std::move(img.Act), true);
  escribir(rutas.RutaIGR, std::move(img.Igr), false);
  std::string cdi;
  bool hayCopia = false;
  if (listados) {
    cdi = std::move(l.Cdi);
    hayCopia = true;
    // The pairs hold pointers because the elements of an initializer list are const: through them
    // the move really empties l, while strings held by value would be copied.
    for (auto [ruta, contenido] : {std::pair{&rutas.RutaRIT, &l.Rit}, {&rutas.RutaRCL, &l.Rcl}, {&rutas.RutaRCP, &l.Rcp},
                                  {&rutas.RutaDET, &l.Det}, {&rutas.RutaBIT, &l.Bit}, {&rutas.RutaBCL, &l.Bcl},
                                  {&rutas.RutaBCP, &l.Bcp}, {&rutas.RutaRAC, &l.Rac}, {&rutas.RutaBAC, &l.Bac},
                                  {&rutas.RutaCCP, &l.Ccp}, {&rutas.RutaPCL, &l.Pcl}})
      escribir(*ruta, std::move(*contenido), false);
  } else {
    // Only these four are removed; the other listings are not queued and keep their last contents.
    for (const QString* ruta : {&rutas.RutaRAC, &rutas.RutaBAC, &rutas.RutaCCP, &rutas.RutaPCL}) borrar(*ruta);
    // The listing of the last run stays, and so does the store's copy of it.
    if (Existe(rutas.RutaRIT)) {
      std::string ritViejo;
      if (!Leer(rutas.RutaRIT, &ritViejo, &r.error)) {
        *p = ActualizacionPreparada{};
        CargarIndicesPresupuesto(false);
        return r;
      }
      if (QString dano = TextoDanoArchivoPresupuesto(rutas.RutaRIT, kLargoCopia, ritViejo); !dano.isEmpty()) {
        *p = ActualizacionPreparada{};
        r.error = std::move(dano);
        r.danado = true;
        CargarIndicesPresupuesto(false);
        return r;
      }
      // Rebuilt from the listing that stays, so the copy matches it even if the two had drifted
      // apart.
      cdi = CopiaRecursosItems(ritViejo);
      hayCopia = true;
    }
  }
  borrar(rutas.RutaINV);
  // hayCopia tells an empty copy from none: without any listing, the store's copy is left alone
  // instead of being overwritten with nothing.
  if (hayCopia) escribir(RutasAlmacen().RutaCopiaRecursosItems, std::move(cdi), false);
  p->Lista = true;
  return r;
}

// confirmada remembers the caller's answer, to tell a refusal from a failed write: a refusal
// returns false with r->error untouched.
bool EscribirActualizacion(ActualizacionPreparada& p, const std::function<bool()>& confirmar,
                           ResultadoActualizacion* r) {
  bool confirmada = true;
  FalloArchivo fallo;
  const bool bien = ReemplazarArchivos(
      BasePresupuesto(), RutaDiarioPresupuesto(), p.Salidas,
      [&] { return confirmada = !confirmar || confirmar(); }, &fallo);
  // Emptied whatever the outcome, so another attempt needs a new preparation.
  p = ActualizacionPreparada{};
  if (!bien) {
    // The save it stood with says why it did not stand.
    if (confirmada) r->error = QStringLiteral("No fue posible grabar el archivo:\n%1\n%2").arg(fallo.archivo, fallo.motivo);
    CargarIndicesPresupuesto(false);
    return false;
  }
  const QString& rutaCdi = RutasAlmacen().RutaCopiaRecursosItems;
  // Indexed after the replacement, since the index has to describe the new copy.
  if (!rutaCdi.isEmpty())
    IndiceCargar(false, Ruta(rutaCdi), kLargoCopia, 1, 9, &IndicesAlmacen().IndiceCopiaRecursosItems);
  CabeceraAlmacen().RecalcularPresupuesto = 0;
  r->recalculado = true;
  return true;
}

// Carries the quantities of the .RAC listing to the insumos whose Vinculo holds the resource's
// code; insumos without a match keep theirs. A missing file is no error.
QString ActualizarCantidadesObra() {
  const QString& rac = RutasPresupuesto().RutaRAC;
  const QString& isu = RutasAlmacen().RutaInsumos;
  if (rac.isEmpty() || !Existe(rac) || !Existe(isu)) return {};
  std::string bytes, insumos;
  QString error;
  if (!Leer(rac, &bytes, &error) || !Leer(isu, &insumos, &error)) return error;
  // A listing cut short would leave the quantities of its last resources as they were.
  if (QString dano = TextoDanoArchivoPresupuesto(rac, kLargoAcarreados, bytes); !dano.isEmpty()) return dano;
  // The first record of each code, as a key index finds it.
  std::unordered_map<std::string, double> cantidades;
  const size_t largoRac = size_t(kLargoAcarreados);
  for (size_t desde = 0; desde + largoRac <= bytes.size(); desde += largoRac) {
    const std::string_view reg(bytes.data() + desde, largoRac);
    // Codes are trimmed here and in the search below, so that padding cannot prevent a match.
    cantidades.emplace(std::string(LeerCampoRecortado(reg, {1, 9})), ConvertirEnNumero(LeerCampo(reg, {118, 12})));
  }
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  const CampoRegistro vinculo = d.Campo(RegInsumo::Vinculo), cantidad = d.Campo(RegInsumo::CantidadObra);
  const size_t largo = size_t(RegInsumo::Largo);
  TransaccionAlmacen tx(BaseTransaccionAlmacen());
  const QString ruta = Ruta(isu);
  for (size_t desde = 0; desde + largo <= insumos.size(); desde += largo) {
    const std::string_view reg(insumos.data() + desde, largo);
    const auto c = cantidades.find(std::string(LeerCampoRecortado(reg, vinculo)));
    if (c == cantidades.end()) continue;
    std::string texto;
    // Gives up decimals until the text fits: in a field 8 wide, 123456.78 takes 9 characters and
    // is stored as 123456.8.
    for (const char* patron : {"########0.00", "########0.0", "########0"}) {
      texto = FormatearPatron(c->second, patron);
      if (int(texto.size()) <= cantidad.largo) break;
    }
    // Returning here leaves the transaction unconfirmed, so the changes queued for earlier insumos
    // are not made either.
    if (int(texto.size()) > cantidad.largo)
      return QStringLiteral("La cantidad %1 no cabe en la Cantidad de Obra del insumo %2.\nNo se modificó ningún insumo.")
          .arg(QString::fromStdString(TextoDeNumero(c->second)), DeCp1252(LeerCampoRecortado(reg, d.Campo(RegInsumo::Codigo))));
    texto = AlinearDerecha(texto, cantidad.largo);
    if (LeerCampo(reg, cantidad) == texto) continue;
    // desde counts from 0 and inicio from 1: with records of 200 bytes and a field at 51, the
    // second record's field lies at offset 200 + 51 - 1 = 250.
    tx.Escribir(ruta, int64_t(desde) + cantidad.inicio - 1, texto);
  }
  if (!tx.Confirmar()) return tx.Resultado().Mensaje();
  return {};
}

}  // namespace velmara
