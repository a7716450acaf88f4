/*
 * Builds the notice and question texts that go with the reports and answers the checks around
 * them: whether a work file is older than its sources, whether the data files are large enough to
 * hold something, and whether prices may be seen. Texts are returned and not shown, so the caller
 * displays them and acts on the reply. The file checks pass each name through ResolverNombre
 * first, and no result is stored here between calls.
 */
#include "reporting/protocolo_informes.h"

#include <QFileInfo>

#include "kernel/archivos.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"

namespace velmara {

namespace {

// Lines joined with a carriage return after each; "" stands for the empty line that
// follows a paragraph.
QString Lineas(const QStringList& l, QChar fin = u'\r') {
  // The terminator also follows the last line, so {"a", "", "b"} becomes "a\r\rb\r". The '\r'
  // default serves the notices and questions; TextoAlmacenBloqueado passes '\n' instead.
  QString t;
  for (const QString& s : l) t += s + fin;
  return t;
}

// Closing lines shared by questions A and B. They begin in the middle of a sentence, so the a5
// line placed just before them has to lead into "tomar un tiempo". The list is built once and
// handed out by constant reference; joining it with + makes a new list and leaves this one
// unchanged.
const QStringList& ColaReconstruccion() {
  static const QStringList c = {
      QStringLiteral("tomar un tiempo significativo dependiendo del"),
      QStringLiteral("volumen de documentos grabados en el sistema."),
      QString(),
      QStringLiteral("Desea reconstruir el almacén AHORA?"),
      QString(),
  };
  return c;
}

// First paragraph of questions F, G and H. The two lists differ only in the third line, Extracto
// or Informe, so a change of wording has to be made in both. The empty last entry gives the blank
// line before the second paragraph, which the callers append directly.
const QStringList& Regenerar(bool extracto) {
  static const QStringList f = {
      QStringLiteral("Se han realizado modificaciones a los Documentos o las "),
      QStringLiteral("Bases de Datos que hacen necesario generar de nuevo el "),
      QStringLiteral("Extracto para que su información sea precisa."),
      QString(),
  };
  static const QStringList g = {
      QStringLiteral("Se han realizado modificaciones a los Documentos o las "),
      QStringLiteral("Bases de Datos que hacen necesario generar de nuevo el "),
      QStringLiteral("Informe para que su información sea precisa."),
      QString(),
  };
  return extracto ? f : g;
}

// A missing file, or a path that is a directory, counts as size 0, so the Hay... checks below
// answer false for it without a separate existence test.
int64_t Tamano(const QString& ruta) {
  const QFileInfo f(ResolverNombre(ruta));
  return f.isFile() ? f.size() : 0;
}

}  // namespace

// N1 and N2 differ only in the capital of "Insumo", so they are separate texts and not
// interchangeable. A value without a case gets an empty string.
QString TextoAviso(AvisoInforme id) {
  switch (id) {
    case AvisoInforme::N1: return Lineas({QStringLiteral("No existe ningún insumo en el almacén.")});
    case AvisoInforme::N2: return Lineas({QStringLiteral("No existe ningún Insumo en el almacén.")});
    case AvisoInforme::N3: return Lineas({QStringLiteral("No existe ningún Centro de Costos en el almacén.")});
    case AvisoInforme::N4: return Lineas({QStringLiteral("No existe ningún contratista en el almacén.")});
    case AvisoInforme::N5:
      return Lineas({QStringLiteral("No hay imputaciones registradas "), QStringLiteral("en el almacén.")});
    case AvisoInforme::N6: return Lineas({QStringLiteral("No hay pagos registrados "), QStringLiteral("en el almacén.")});
    case AvisoInforme::N7:
      return Lineas({QStringLiteral("No hay registrado ningún movimiento"), QStringLiteral("en el almacén.")});
    case AvisoInforme::N8:
      return Lineas({QStringLiteral("No se han creado Solicitudes ni Ordenes"),
                     QStringLiteral("de Compra ni Contratos en el almacén.")});
    case AvisoInforme::N9: return Lineas({QStringLiteral("No se han creado Entradas de Almacén.")});
  }
  return {};
}

// Which fields of l matter depends on the question: A reads a3 and a5; B reads b1, b2 and a5; C
// reads W, V, c3, c4 and c5; D to H read none. In A and B a field left empty is not dropped but
// comes out as a blank line.
QString TextoPregunta(PreguntaInforme id, const LineasPregunta& l) {
  switch (id) {
    case PreguntaInforme::A:
      return Lineas(QStringList{QStringLiteral("Se han realizado modificaciones a los Documentos o las "),
                                QStringLiteral("Bases de Datos que hacen necesario reconstruir el "), l.a3, QString(),
                                QStringLiteral("La reconstrucción del almacén es indispensable"), l.a5} +
                    ColaReconstruccion());
    case PreguntaInforme::B:
      return Lineas(QStringList{l.b1, l.b2, QString(), QStringLiteral("La reconstrucción del almacén es indispensable"),
                                l.a5} +
                    ColaReconstruccion());
    case PreguntaInforme::C:
      // W is the thing to rebuild and follows "el" or "del", so it must be a masculine singular
      // noun: "resumen" gives "Desea reconstruir el resumen AHORA?". Since + binds tighter than
      // ?:, a c4 that is filled in replaces the whole line, W and ending included; c3 and c5
      // likewise replace their default lines.
      return Lineas({QStringLiteral("Se han realizado modificaciones al Almacén"),
                     QStringLiteral("que hacen necesario reconstruir el ") + l.W,
                     !l.c3.isEmpty() ? l.c3 : QStringLiteral("para que su información sea precisa."), QString(),
                     !l.c4.isEmpty() ? l.c4 : QStringLiteral("La reconstrucción del ") + l.W + QStringLiteral(" es indispensable"),
                     !l.c5.isEmpty() ? l.c5 : QStringLiteral("para generar el informe, pero puede tomar un "),
                     QStringLiteral("tiempo significativo dependiendo del"),
                     QStringLiteral("volumen de ") + l.V + QStringLiteral(" en el sistema."), QString(),
                     QStringLiteral("Desea reconstruir el ") + l.W + QStringLiteral(" AHORA?"), QString()});
    case PreguntaInforme::D:
      return Lineas({QStringLiteral("La fecha de corte indicada hace necesario recalcular "),
                     QStringLiteral("el Resumen para que su información sea precisa."), QString(),
                     QStringLiteral("El cálculo del resumen es indispensable"),
                     QStringLiteral("para generar el informe , pero puede"),
                     QStringLiteral("tomar un tiempo significativo dependiendo del"),
                     QStringLiteral("volumen de documentos grabados en el sistema."), QString(),
                     QStringLiteral("Desea reconstruir el resumen AHORA?"), QString()});
    case PreguntaInforme::E:
      return Lineas({QStringLiteral("El período indicado hace necesario Reconstruir "),
                     QStringLiteral("el Movimiento para que su información sea precisa."), QString(),
                     QStringLiteral("La reconstrucción del movimiento es indispensable"),
                     QStringLiteral("para generar este informe , pero puede tomar "),
                     QStringLiteral("un tiempo significativo dependiendo del volumen"),
                     QStringLiteral("de documentos grabados en el sistema."), QString(),
                     QStringLiteral("Desea Reconstruir el movimiento AHORA?"), QString()});
    case PreguntaInforme::F:
      return Lineas(Regenerar(true) + QStringList{QStringLiteral("La renovación del Extracto es indispensable"),
                                                  QStringLiteral("para generar el informe, pero puede tomar un "),
                                                  QStringLiteral("tiempo significativo dependiendo del volumen de"),
                                                  QStringLiteral("documentos grabados en el sistema."), QString(),
                                                  QStringLiteral("Desea regenerar el Extracto AHORA?"), QString()});
    case PreguntaInforme::G:
      return Lineas(Regenerar(false) + QStringList{QStringLiteral("La renovación del Informe es indispensable,"),
                                                   QStringLiteral("pero puede tomar un tiempo significativo "),
                                                   QStringLiteral("dependiendo del volumen de documentos"),
                                                   QStringLiteral("grabados en el sistema."), QString(),
                                                   QStringLiteral("Desea regenerar el Informe AHORA?"), QString()});
    case PreguntaInforme::H:
      // Opens with the same paragraph as G, but says only that the renewal may take time, not that
      // it is indispensable.
      return Lineas(Regenerar(false) + QStringList{QStringLiteral("La renovación del Informe puede tomar un "),
                                                   QStringLiteral("tiempo significativo dependiendo del volumen de"),
                                                   QStringLiteral("documentos grabados en el sistema."), QString(),
                                                   QStringLiteral("Desea regenerar el Informe AHORA?"), QString()});
  }
  return {};
}

// Only C takes its title from l, and there is no default for it: an empty titulo gives an empty
// title. G's title ends in a space and H's does not, so the two strings do not compare equal.
QString TituloPregunta(PreguntaInforme id, const LineasPregunta& l) {
  switch (id) {
    case PreguntaInforme::A:
    case PreguntaInforme::B: return QStringLiteral("Reconstruir Almacén");
    case PreguntaInforme::C: return l.titulo;
    case PreguntaInforme::D: return QStringLiteral("Reconstruir Resumen");
    case PreguntaInforme::E: return QStringLiteral("Reconstruir Movimiento");
    case PreguntaInforme::F: return QStringLiteral("Regenerar Extracto");
    case PreguntaInforme::G: return QStringLiteral("Regenerar Informe ");
    case PreguntaInforme::H: return QStringLiteral("Regenerar Informe");
  }
  return {};
}

// An empty primeraLinea selects the default opening. One that is given must read on into "está
// siendo editado por otro usuario", because the remaining lines are fixed.
QString TextoAlmacenBloqueado(const QString& primeraLinea) {
  const QString primera =
      primeraLinea.isEmpty() ? QStringLiteral("No es posible reconstruir los informes del almacén porque") : primeraLinea;
  return Lineas({primera, QStringLiteral("está siendo editado por otro usuario en este momento."), QString(),
                 QStringLiteral("Intente reconstruir más tarde o asegúrese que el almacén"),
                 QStringLiteral("no esté abierto en ningún otro equipo y proceda a resetear "),
                 QStringLiteral("el acceso al almacén.")},
                u'\n');
}

QString TextoReconstruccionExitosa(double segundos) {
  // Three decimals with a point whatever the locale, as QString::number uses the C locale: 2.5
  // gives "[2.500 seg]".
  return QStringLiteral("El almacén se reconstruyó exitósamente [") + QString::number(segundos, 'f', 3) +
         QStringLiteral(" seg]");
}

// The comparison is strict: files with equal dates are not newer than each other, so a work file
// dated the same as its source counts as current.
bool ArchivoMasNuevo(const QString& a, const QString& b) {
  return ObtenerFechaArchivo(ResolverNombre(a)) > ObtenerFechaArchivo(ResolverNombre(b));
}

// A missing work file is out of date whatever its sources. Otherwise one newer source is enough
// and the search stops there: a work file of 10:00 with sources of 9:00 and 10:05 is out of date.
// With an empty list, an existing file is current.
bool ArchivoTrabajoVencido(const QString& trabajo, const QStringList& fuentes) {
  if (!ExisteArchivo(ResolverNombre(trabajo))) return true;
  for (const QString& f : fuentes)
    if (ArchivoMasNuevo(f, trabajo)) return true;
  return false;
}

// These three checks judge by size in bytes and do not open the file: 399 bytes of insumos give
// false, 400 give true. Each file has its own threshold.
bool HayInsumos() { return Tamano(RutasAlmacen().RutaInsumos) >= 400; }
bool HayCentros() { return Tamano(RutasAlmacen().RutaCentros) >= 300; }
bool HayContratistas() { return Tamano(RutasAlmacen().RutaProveedores) >= 500; }

bool PuedeVerPreciosInformes() { return TieneDerecho(AreaInformesAlmacen, DerechoVerPrecios); }

// The list has the form ArchivoTrabajoVencido expects as fuentes; passed there, a newer date on
// any one of these six files makes the work file out of date. The paths are read from RutasAlmacen
// at each call, so a list kept by the caller does not follow later changes to them.
QStringList FuentesInventario() {
  const TablaRutasAlmacen& r = RutasAlmacen();
  return {r.RutaOrdenes, r.RutaIngresos, r.RutaEntradas, r.RutaSalidas, r.RutaTraslados, r.RutaInsumos};
}

}  // namespace velmara
