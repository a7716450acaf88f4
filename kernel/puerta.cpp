#include "kernel/puerta.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <array>
#include <memory>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avisos.h"
#include "kernel/cabecera.h"
#include "kernel/estado_proceso.h"
#include "kernel/guardia.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "platform/archivos_trabajo.h"
#include "platform/carpetas.h"

namespace velmara {

namespace {

QStringList Palabras(const char* texto) {
  return QString::fromLatin1(texto ? texto : "").split(u' ', Qt::SkipEmptyParts);
}

// The store file of the path table whose suffix is "." and that extension.
QString RutaPorExtension(const QString& extension) {
  const QString sufijo = u'.' + extension;
  for (int n = 1; n <= NumeroRutasAlmacen; ++n)
    if (SufijoRutaAlmacen(n).compare(sufijo, Qt::CaseInsensitive) == 0) return *RutaAlmacen(n);
  Q_ASSERT_X(false, "puerta", qPrintable(QStringLiteral("extensión de almacén desconocida: ") + extension));
  return {};
}

QStringList ResolverAlmacen(const char* palabras, const ContextoOrden& c) {
  QStringList rutas;
  for (const QString& p : Palabras(palabras)) {
    if (p == QLatin1String("*")) rutas << ArchivosDelAlmacen();
    else if (p == QLatin1String("@propio")) rutas << c.Propio;
    else if (p == QLatin1String("@leidos")) rutas << c.Leidos;
    else if (p == QLatin1String("@escritos")) rutas << c.Escritos;
    else rutas << RutaPorExtension(p);
  }
  QStringList unicas;
  for (const QString& r : rutas) {
    if (r.trimmed().isEmpty()) continue;
    const QString resuelta = ResolverNombre(r);
    if (!unicas.contains(resuelta)) unicas << resuelta;
  }
  return unicas;
}

// The budget's record files the gate checks whole, with the length of their records.
struct ArchivoPresupuestoPuerta {
  const char* Extension;
  int Largo;  // 0: a text file, only read
};
constexpr std::array<ArchivoPresupuestoPuerta, 9> kArchivosPresupuesto{{
    {"ZLT", 0},
    {"REC", 255},
    {"APU", 2815},
    {"ITM", 2815},
    {"FRN", 45},
    {"ACT", 180},
    {"FCP", 200},
    {"IGR", 100},
    {"CRN", 0},
}};

const ArchivoPresupuestoPuerta* ArchivoPresupuesto(const QString& extension) {
  for (const ArchivoPresupuestoPuerta& a : kArchivosPresupuesto)
    if (extension.compare(QLatin1String(a.Extension), Qt::CaseInsensitive) == 0) return &a;
  Q_ASSERT_X(false, "puerta", qPrintable(QStringLiteral("archivo de presupuesto desconocido: ") + extension));
  return nullptr;
}

QString BasePresupuesto(const ContextoOrden& c) {
  QString base = c.PresupuestoFijado ? c.Presupuesto : CabeceraAlmacen().PresupuestoAsociado;
  base = base.trimmed();
  base.replace(u'\\', u'/');
  return base;
}

// What the gate keeps of the keys it was asked for (the tests read it).
struct Preguntas {
  QStringList claves;
  qint64 veces = 0;
  QHash<QString, qint64> porClave;
};
Preguntas& Registro() {
  static Preguntas p;
  return p;
}

AvisoOrdenSinFila& AvisoSinFila() {
  static AvisoOrdenSinFila a = nullptr;
  return a;
}

}  // namespace

const OrdenPuerta* BuscarOrden(const QString& clave) {
  static const QHash<QString, const OrdenPuerta*> indice = [] {
    QHash<QString, const OrdenPuerta*> h;
    for (const OrdenPuerta& o : TablaOrdenes()) {
      const QString c = QString::fromUtf8(o.Clave);
      Q_ASSERT_X(!h.contains(c), "puerta", qPrintable(QStringLiteral("orden repetida: ") + c));
      h.insert(c, &o);
    }
    return h;
  }();
  return indice.value(clave, nullptr);
}

std::vector<std::pair<int, int>> DerechosOrden(const OrdenPuerta& fila, const ContextoOrden& c) {
  std::vector<std::pair<int, int>> d;
  for (const QString& p : Palabras(fila.Derechos)) {
    const QString area = p.section(u':', 0, 0), derecho = p.section(u':', 1, 1);
    const int a = area == QLatin1String("@area") ? c.Area : area.toInt();
    const int r = derecho.toInt();
    Q_ASSERT_X(area == QLatin1String("@area") || (a >= 1 && a <= NumeroAreas), "puerta", qPrintable(p));
    Q_ASSERT_X(r >= 1 && r <= NumeroDerechos, "puerta", qPrintable(p));
    if (a >= 1 && a <= NumeroAreas && r >= 1 && r <= NumeroDerechos) d.emplace_back(a, r);
  }
  return d;
}

bool UsaAlmacen(const OrdenPuerta& fila) {
  return !Palabras(fila.Escribe).isEmpty() || !Palabras(fila.Lee).isEmpty();
}

QStringList ArchivosEscritosOrden(const OrdenPuerta& fila, const ContextoOrden& c) {
  return ResolverAlmacen(fila.Escribe, c);
}

QStringList ArchivosLeidosOrden(const OrdenPuerta& fila, const ContextoOrden& c) {
  return ResolverAlmacen(fila.Lee, c);
}

// The budget extensions of a row, "@presupuesto" replaced by the window's.
QStringList ExtensionesPresupuesto(const OrdenPuerta& fila, const ContextoOrden& c) {
  QStringList extensiones;
  for (const QString& p : Palabras(fila.Presupuesto)) {
    const QStringList estas =
        p == QLatin1String("@presupuesto") ? c.PresupuestoVentana.split(u' ', Qt::SkipEmptyParts) : QStringList{p};
    for (const QString& e : estas)
      if (!extensiones.contains(e, Qt::CaseInsensitive)) extensiones << e;
  }
  return extensiones;
}

QStringList ArchivosPresupuestoOrden(const OrdenPuerta& fila, const ContextoOrden& c, QString* base) {
  const QStringList extensiones = ExtensionesPresupuesto(fila, c);
  const QString b = extensiones.isEmpty() ? QString() : BasePresupuesto(c);
  if (base) *base = b;
  QStringList rutas;
  if (b.isEmpty()) return rutas;
  for (const QString& e : extensiones)
    if (const ArchivoPresupuestoPuerta* a = ArchivoPresupuesto(e))
      rutas << ResolverNombre(b + u'.' + QLatin1String(a->Extension));
  return rutas;
}

namespace {
// 4. An operator may change the records of each area the row names: its "Acceso general"
// and the right the command needs.
RechazoPuerta RevisarDerechos(const OrdenPuerta& fila, const ContextoOrden& c) {
  RechazoPuerta r;
  const auto derechos = DerechosOrden(fila, c);
  for (const auto& [area, derecho] : derechos)
    if (r.Caja = AvisoSinDerecho(area, DerechoAccesoGeneral); !r.Vacio()) return r;
  for (const auto& [area, derecho] : derechos)
    if (r.Caja = AvisoSinDerecho(area, derecho); !r.Vacio()) return r;
  return r;
}
}  // namespace

namespace {
VigiaOrdenes& Vigia();
}  // namespace

RechazoPuerta RevisarOrden(const OrdenPuerta& fila, const ContextoOrden& c) {
  // What the gate reads to judge a command is its own, not the reading of the command at work.
  const SinJuicio sinJuicio;
  struct Revisando {
    Revisando() {
      if (Vigia().AlRevisar) Vigia().AlRevisar(true);
    }
    ~Revisando() {
      if (Vigia().AlRevisar) Vigia().AlRevisar(false);
    }
  } revisando;
  RechazoPuerta r;
  // 1. The store is still where it was opened.
  if (UsaAlmacen(fila) && !c.FueraDelAlmacen && !CabeceraAlmacenVigente()) {
    r.Caja = AvisoAlmacenPerdido();
    r.AlmacenPerdido = true;
    return r;
  }
  // 2. Every file it reads or writes may be read (the writers keep the records they do not
  // change), then every file it writes may be written. A file this user cannot read is
  // told as such, also where the command would write it.
  const QStringList escritos = ArchivosEscritosOrden(fila, c);
  QStringList leidos = escritos;
  for (const QString& ruta : ArchivosLeidosOrden(fila, c))
    if (!leidos.contains(ruta)) leidos << ruta;
  if (r.Caja = AvisoArchivosSinLectura(leidos); !r.Vacio()) return r;
  for (const QString& ruta : escritos)
    if (const QString negativa = NegativaReemplazo(ruta); !negativa.isEmpty()) {
      r.Caja = {negativa, Msg::Critico, QString()};
      return r;
    }
  // 3. Every budget file it reads can be read and is sound. A budget that is not there
  // is the command's own to tell ("No se encontró el presupuesto asociado").
  QString base;
  const QStringList presupuesto = ArchivosPresupuestoOrden(fila, c, &base);
  if (presupuesto.isEmpty()) return RevisarDerechos(fila, c);
  if (r.Caja = AvisoPresupuestoSinLectura(presupuesto); !r.Vacio()) return r;
  std::vector<ArchivoRegistrosPresupuesto> registros;
  for (const QString& e : ExtensionesPresupuesto(fila, c))
    if (const ArchivoPresupuestoPuerta* a = ArchivoPresupuesto(e); a && a->Largo > 0)
      registros.push_back({a->Extension, a->Largo});
  // A command that writes the store's centres (an import that replaces them) must not
  // take an emptied items file for a budget without items while the centres link to them.
  const bool centros = escritos.contains(ResolverNombre(RutasAlmacen().RutaCentros));
  if (const QString dano = DanoPresupuesto(base, registros, centros); !dano.isEmpty()) {
    r.Caja = AvisoPresupuestoDanado(dano);
    return r;
  }
  return RevisarDerechos(fila, c);
}

namespace {
// A command at work, innermost last.
struct OrdenActiva {
  QString clave;
  const OrdenPuerta* fila = nullptr;
  ContextoOrden contexto;
  // What it found of the store's values in memory.
  DatosCabecera cabecera;
  RutasPresupuestoVinculado rutasPresupuesto;
  int sinGrabar = 0, modificado = 0, sinRespaldo = 0;
  int aperturas = 0;
  bool rechazada = false;
  bool perdido = false;  // the store is no longer where it was opened: it closes at the end
  Aviso caja;            // the refusal, told at the end (empty: told by another)
  QSet<QString> dichos;  // the boxes told while it ran: one fact, one box
};
struct Obras {
  std::vector<std::unique_ptr<OrdenActiva>> pila;
  // A refusal met with no command at work: told once the program is back in its loop, and
  // the store it found closed then (unless another store was opened meanwhile).
  bool libreRechazada = false;
  RechazoPuerta libre;
  int libreAperturas = 0;
  bool diciendo = false;  // a refusal is being told: its box is shown
};
Obras& EnCurso() {
  static Obras o;
  return o;
}

void Decir(const Aviso& caja) {
  Obras& o = EnCurso();
  const bool antes = std::exchange(o.diciendo, true);
  Avisar(caja);
  o.diciendo = antes;
}

void CerrarPerdido() {
  // The closing is the program's own: what it lets go of is not judged.
  SinJuicio libre;
  CerrarAlmacenNoEncontrado();
}

// Whether the command that waited on an answer may go on: its row passes the gate again.
bool SeguirOrden() {
  Obras& o = EnCurso();
  if (o.libreRechazada) return false;
  if (o.pila.empty()) return true;
  OrdenActiva& a = *o.pila.back();
  if (a.rechazada) return false;
  if (!a.fila) return true;
  const RechazoPuerta r = RevisarOrden(*a.fila, a.contexto);
  if (r.Vacio()) return true;
  RechazarOrden(r);
  return false;
}

bool CallarOrden(bool pregunta) {
  const Obras& o = EnCurso();
  if (o.diciendo) return false;
  if (o.libreRechazada || (!o.pila.empty() && o.pila.back()->rechazada)) return true;
  // Nothing is asked over a store that is no longer where it was opened: the store's box is
  // the one told, whatever was about to be asked of it.
  if (pregunta && !CabeceraAlmacenVigente()) {
    RechazarOrden({AvisoAlmacenPerdido(), true});
    return true;
  }
  return false;
}

// Each box told while commands run, for each of them.
void DichoOrden(const QString& texto) {
  for (auto& a : EnCurso().pila) a->dichos.insert(texto);
}

[[maybe_unused]] const bool kRespuestasVigiladas =
    (VigilarRespuestas({&SeguirOrden, &CallarOrden, &DichoOrden}), InstalarJuezArchivos(), true);

VigiaOrdenes& Vigia() {
  static VigiaOrdenes v;
  return v;
}

void Empezar(const QString& clave, const OrdenPuerta* fila, const ContextoOrden& c) {
  if (Vigia().AlEmpezar) Vigia().AlEmpezar(clave);
  auto a = std::make_unique<OrdenActiva>();
  a->clave = clave;
  a->fila = fila;
  a->contexto = c;
  // The budget it was let read is the one judged at its later moments, whatever the link
  // becomes meanwhile.
  if (!c.PresupuestoFijado) {
    a->contexto.PresupuestoFijado = true;
    a->contexto.Presupuesto = BasePresupuesto(c);
  }
  a->cabecera = CabeceraAlmacen();
  a->rutasPresupuesto = RutasPresupuesto();
  const EstadoAlmacen& e = Almacen();
  a->sinGrabar = e.AlmacenSinGrabar;
  a->modificado = e.AlmacenModificado;
  a->sinRespaldo = e.CambiosSinRespaldo;
  a->aperturas = e.AperturasAlmacen;
  EnCurso().pila.push_back(std::move(a));
}

// What waits for no command to be at work, by name (the latest of each name).
std::vector<std::pair<QString, std::function<void()>>>& Pendientes() {
  static std::vector<std::pair<QString, std::function<void()>>> p;
  return p;
}

void AcabarOrdenes() {
  if (!EnCurso().pila.empty()) return;
  while (!Pendientes().empty()) {
    auto f = std::move(Pendientes().front().second);
    Pendientes().erase(Pendientes().begin());
    f();
  }
}

void Terminar() {
  Obras& o = EnCurso();
  if (o.pila.empty()) return;
  if (Vigia().AlTerminar) Vigia().AlTerminar(o.pila.back()->clave, o.pila.back()->fila, o.pila.back()->contexto);
  std::unique_ptr<OrdenActiva> a = std::move(o.pila.back());
  o.pila.pop_back();
  struct AlFinal {
    ~AlFinal() { AcabarOrdenes(); }
  } alFinal;
  if (!a->rechazada) return;
  // As it found them, unless the store it found is no longer the open one.
  EstadoAlmacen& e = Almacen();
  if (e.AperturasAlmacen == a->aperturas) {
    CabeceraAlmacen() = a->cabecera;
    RutasPresupuesto() = a->rutasPresupuesto;
    e.AlmacenSinGrabar = a->sinGrabar;
    e.AlmacenModificado = a->modificado;
    e.CambiosSinRespaldo = a->sinRespaldo;
  }
  // What the command told itself already (its own check of the same file) is not told again.
  if (!a->dichos.contains(a->caja.Texto)) Decir(a->caja);
  if (a->perdido) CerrarPerdido();
}

void TerminarLibre() {
  Obras& o = EnCurso();
  if (!o.libreRechazada) return;
  const RechazoPuerta r = o.libre;
  o.libreRechazada = false;
  o.libre = {};
  Decir(r.Caja);
  if (r.AlmacenPerdido && Almacen().AperturasAlmacen == o.libreAperturas) CerrarPerdido();
}

}  // namespace

namespace {
// A refusal told (and the store closed) once the program is back in its loop; until then
// nothing more is asked, opened or written.
void RechazarLuego(const RechazoPuerta& r) {
  Obras& o = EnCurso();
  if (o.libreRechazada) return;
  o.libreRechazada = true;
  o.libre = r;
  o.libreAperturas = Almacen().AperturasAlmacen;
  QTimer::singleShot(0, [] { TerminarLibre(); });
}
}  // namespace

void RechazarOrden(const RechazoPuerta& r) {
  Obras& o = EnCurso();
  if (o.pila.empty()) {
    RechazarLuego(r);
    return;
  }
  OrdenActiva& a = *o.pila.back();
  if (a.rechazada) return;
  a.rechazada = true;
  a.caja = r.Caja;
  a.perdido = r.AlmacenPerdido;
  // The store is gone: every command this one runs within is refused with it, told once.
  if (r.AlmacenPerdido)
    for (auto& fuera : o.pila) fuera->rechazada = true;
}

bool OrdenRechazada() {
  const Obras& o = EnCurso();
  return o.libreRechazada || (!o.pila.empty() && o.pila.back()->rechazada);
}

bool HayOrdenEnCurso() { return !EnCurso().pila.empty(); }

void AnotarCabeceraGrabada(const std::function<void(DatosCabecera&, int&)>& aplicar) {
  for (auto& a : EnCurso().pila) aplicar(a->cabecera, a->modificado);
}

void AlAcabarOrdenes(const QString& nombre, std::function<void()> f) {
  if (EnCurso().pila.empty()) {
    f();
    return;
  }
  auto& p = Pendientes();
  for (auto it = p.begin(); it != p.end(); ++it)
    if (it->first == nombre) {
      p.erase(it);
      break;
    }
  p.emplace_back(nombre, std::move(f));
}

const OrdenPuerta* OrdenActual(ContextoOrden* contexto) {
  const Obras& o = EnCurso();
  if (o.pila.empty()) return nullptr;
  if (contexto) *contexto = o.pila.back()->contexto;
  return o.pila.back()->fila;
}

bool PuedeAbrirVentanaAlmacen() { return !OrdenRechazada(); }

void VigilarOrdenes(VigiaOrdenes vigia) { Vigia() = std::move(vigia); }

OrdenEnCurso::OrdenEnCurso(const QString& clave, const ContextoOrden& c) {
  if (!PasarPuerta(clave, c)) return;
  pasa_ = true;
  Empezar(clave, BuscarOrden(clave), c);
}

OrdenEnCurso::~OrdenEnCurso() {
  if (pasa_) Terminar();
}

bool OrdenEnCurso::Rechazada() const { return pasa_ && OrdenRechazada(); }

bool EjecutarOrden(const QString& clave, const ContextoOrden& c, const std::function<void()>& accion) {
  const OrdenEnCurso orden(clave, c);
  if (!orden) return false;
  accion();
  return true;
}

bool PasarPuerta(const QString& clave, const ContextoOrden& c) {
  Preguntas& p = Registro();
  ++p.veces;
  ++p.porClave[clave];
  p.claves << clave;
  if (p.claves.size() > 256) p.claves.removeFirst();
  const OrdenPuerta* fila = BuscarOrden(clave);
  if (!fila) {
    qCritical("orden sin fila en la tabla de la puerta: %s", qUtf8Printable(clave));
    if (AvisoSinFila()) AvisoSinFila()(clave);
    return true;
  }
  // Within a command refused meanwhile nothing more goes on, and nothing more is told.
  if (OrdenRechazada()) return false;
  const RechazoPuerta r = RevisarOrden(*fila, c);
  if (r.Vacio()) return true;
  // The same refusal met again by the same command (its button, then its action) is told once.
  const OrdenActiva* dentro = EnCurso().pila.empty() ? nullptr : EnCurso().pila.back().get();
  if (!dentro || !dentro->dichos.contains(r.Caja.Texto)) Decir(r.Caja);
  // The store is gone: told now, before anything of the command; every command at work
  // that would run this one is refused with it, and the store closes once the program is
  // back in its loop (no window is taken away under the key or click that found it out).
  if (r.AlmacenPerdido) {
    for (auto& fuera : EnCurso().pila) fuera->rechazada = true;
    RechazarLuego({Aviso{}, true});
  }
  return false;
}

void FijarAvisoOrdenSinFila(AvisoOrdenSinFila aviso) { AvisoSinFila() = aviso; }

const QStringList& OrdenesPreguntadas() { return Registro().claves; }
qint64 VecesPreguntada() { return Registro().veces; }
qint64 VecesPreguntada(const QString& clave) { return Registro().porClave.value(clave, 0); }
void OlvidarOrdenesPreguntadas() { Registro() = Preguntas{}; }

namespace {
void ReiniciarOrdenes() {
  OlvidarOrdenesPreguntadas();
  EnCurso().pila.clear();
  Pendientes().clear();
  EnCurso().libreRechazada = false;
  EnCurso().libre = {};
  EnCurso().diciendo = false;
}
}  // namespace

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "puerta", &ReiniciarOrdenes);
}  // namespace

}  // namespace velmara
