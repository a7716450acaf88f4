#include "kernel/puerta.h"

#include <QFileInfo>
#include <QHash>
#include <array>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avisos.h"
#include "kernel/cabecera.h"
#include "kernel/estado_proceso.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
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

RechazoPuerta RevisarOrden(const OrdenPuerta& fila, const ContextoOrden& c) {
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
  if (presupuesto.isEmpty()) return r;
  if (r.Caja = AvisoPresupuestoSinLectura(presupuesto); !r.Vacio()) return r;
  std::vector<ArchivoRegistrosPresupuesto> registros;
  for (const QString& e : ExtensionesPresupuesto(fila, c))
    if (const ArchivoPresupuestoPuerta* a = ArchivoPresupuesto(e); a && a->Largo > 0)
      registros.push_back({a->Extension, a->Largo});
  // A command that writes the store's centres (an import that replaces them) must not
  // take an emptied items file for a budget without items while the centres link to them.
  const bool centros = escritos.contains(ResolverNombre(RutasAlmacen().RutaCentros));
  if (const QString dano = DanoPresupuesto(base, registros, centros); !dano.isEmpty())
    r.Caja = AvisoPresupuestoDanado(dano);
  return r;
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
  const RechazoPuerta r = RevisarOrden(*fila, c);
  if (r.Vacio()) return true;
  Avisar(r.Caja);
  if (r.AlmacenPerdido) CerrarAlmacenNoEncontrado();
  return false;
}

void FijarAvisoOrdenSinFila(AvisoOrdenSinFila aviso) { AvisoSinFila() = aviso; }

const QStringList& OrdenesPreguntadas() { return Registro().claves; }
qint64 VecesPreguntada() { return Registro().veces; }
qint64 VecesPreguntada(const QString& clave) { return Registro().porClave.value(clave, 0); }
void OlvidarOrdenesPreguntadas() { Registro() = Preguntas{}; }

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "puerta", &OlvidarOrdenesPreguntadas);
}  // namespace

}  // namespace velmara
