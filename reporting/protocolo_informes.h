// What the report menus decide before a report opens, apart from the windows: the texts
// of their notices and questions (one table), whether a work file is stale against its
// sources, and whether the store holds what a report needs. The handlers that ask and
// show are in reporting/menus_informes.h.
#pragma once
#include <QString>
#include <QStringList>

namespace velmara {

// Notices: N1 .. N9.
enum class AvisoInforme { N1 = 1, N2, N3, N4, N5, N6, N7, N8, N9 };
// The notice's text; every line ends with a carriage return.
QString TextoAviso(AvisoInforme id);

// Questions A .. H. The lines the table leaves open are given by the caller: a3 and a5
// for A; b1, b2 and a5 for B; W and V for C (with the title, which C takes per use).
enum class PreguntaInforme { A = 1, B, C, D, E, F, G, H };
// A question C may put its own words in place of its third, fourth and fifth lines (c3,
// c4, c5; empty keeps the usual line).
struct LineasPregunta {
  QString a3, a5, b1, b2, W, V, titulo;
  QString c3, c4, c5;
};
// The question's text: every line ends with a carriage return and an empty line follows
// each paragraph.
QString TextoPregunta(PreguntaInforme id, const LineasPregunta& l = {});
QString TituloPregunta(PreguntaInforme id, const LineasPregunta& l = {});

// The store-locked notice ("Proceso Bloqueado"): lines end with a line feed; the rebuild
// menu gives its own first line.
QString TextoAlmacenBloqueado(const QString& primeraLinea = QString());
inline const QString kTituloProcesoBloqueado = QStringLiteral("Proceso Bloqueado");

// "El almacén se reconstruyó exitósamente [1.234 seg]".
QString TextoReconstruccionExitosa(double segundos);

// The file is newer than the other one (modification times as "yyyymmddhhnnss"; a
// missing file is older than any).
bool ArchivoMasNuevo(const QString& a, const QString& b);
// Missing, or any of the sources newer than it.
bool ArchivoTrabajoVencido(const QString& trabajo, const QStringList& fuentes);

// The store has insumos (.ISU of one 400-byte record or more), cost centres (.CEN, 300)
// and contractors (.PRO, 500).
bool HayInsumos();
bool HayCentros();
bool HayContratistas();

// The money columns of listings and histories: shown to the administrator and to an
// operator with "Ver precios, impuestos, desctos." of "Informes Almacén".
bool PuedeVerPreciosInformes();

// The sources of the inventory and of the movement summary: .ODC .ING .EDA .SDA .TRA .ISU.
QStringList FuentesInventario();

}  // namespace velmara
