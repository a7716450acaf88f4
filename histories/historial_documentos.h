// The document summary: one 200-byte record per requisition, purchase order, goods entry
// or goods exit (the kind in force) of the employees or suppliers marked for it, with the
// amounts of its header as they are stored (RegHistorialDocumentos, <store>.HDC); and the
// listing of its window (Hdocus).
#pragma once
#include <QString>

#include "histories/historial_maestro.h"
#include "kernel/disenos.h"

namespace velmara {

class Progreso;

// The kinds of the summary (ClaseResumenDocumentos): 0 requisitions and 3 exits belong
// to employees, 1 purchase orders and 2 goods entries to suppliers.
enum ClaseResumen : int { ResumenSolicitudes = 0, ResumenOrdenes, ResumenEntradas, ResumenSalidas };
inline bool ResumenDeEmpleados(int clase) { return clase == ResumenSolicitudes || clase == ResumenSalidas; }
// The byte of the master record that marks a party for the summary (its third-to-last):
// 398 for employees, 498 for suppliers.
int PosicionMarcaResumen(int clase);

// One document of the summary: 200 bytes, no line end.
struct RegHistorialDocumentos {
  static constexpr int Largo = 200;
  enum Campo : int {
    Documento = 1, Referencia, Imputacion, Fecha, Subtotal, Descuento, Impuesto, Total, Asociado, Letra,
  };
  static constexpr CampoRegistro Campos[11] = {
      {0, 0}, {1, 9}, {11, 9}, {21, 9}, {31, 10}, {41, 12}, {53, 12}, {65, 12}, {77, 12}, {89, 9}, {99, 1},
  };
  static constexpr CampoRegistro Posicion(int campo) { return campo >= 1 && campo <= 10 ? Campos[campo] : Campos[0]; }
};

// Writes .HDC for the kind in force (Historiales().ClaseResumenDocumentos): every document
// of the kind, annulled ones left out, whose party is marked, within the documents' period
// unless todasFechas, in file order. Missing files read as empty; the work file replaces
// the old one whole.
ResultadoHistorial GenerarHistorialDocumentos(bool todasFechas, Progreso* avance);

inline constexpr int PrimerModoHdocus = 74;  // 74 by date, 75 by supplier or employee

// The money columns empty without the price right.
DefinicionListado ListadoHdocus(const QString& ruta, int clase, int modo, bool verPrecios);
// Whether a row of the listed grid is a document's (not a heading, subtotal or total row).
bool FilaDocumentoHdocus(const Cuadricula& grilla, int fila);
// Dates and party names on the heading and data rows; kinds 0 and 3 keep three columns.
void NombrarHdocus(Cuadricula& grilla, int clase, int modo);
// "SOLICITUD", "ORDEN", "ENTRADA", "SALIDA": the kind's word for its documents.
QString PalabraClaseResumen(int clase);

}  // namespace velmara
