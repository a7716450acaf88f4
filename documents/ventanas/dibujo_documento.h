// What the document window draws over the editor's own cells: the information boxes of
// the card (who the supplier or employee is, the date in words, each line's insumo and
// cost centre), the line values and totals of orders and entries, "ANULADA", the base
// document's number and a requisition's sending line.
#pragma once
#include <QString>
#include <string>

#include "documents/sesion_documento.h"

class QPainter;

namespace velmara {

// The three texts that describe the code or date of a column of the current document
// (empty when the code is absent).
DescripcionCampoDocumento DescribirCampoDocumento(const SesionDocumento& s, int columna);

// The card's position line: the current record, " / " and the record count.
QString TextoPosicionFichaDocumento(const SesionDocumento& s);

// The editor's drawing hook of the document window: renglon 0 after the whole card or
// page, else after the cell (renglon, columna) was redrawn.
void DibujarDocumento(SesionDocumento& s, QPainter& p, int renglon, int columna);

}  // namespace velmara
