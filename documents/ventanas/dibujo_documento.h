// What the document window draws over the editor's own cells: the information boxes of
// the card (who the supplier or employee is, the date in words, each line's insumo and
// cost centre), the line values and totals of orders and entries, "ANULADA", the base
// document's number and a requisition's sending line.
#pragma once
#include <QPoint>
#include <QRect>
#include <QString>
#include <string>

#include "documents/sesion_documento.h"

class QPainter;

namespace velmara {

// The three texts that describe the code or date of a column of the current document
// (empty when the code is absent).
DescripcionCampoDocumento DescribirCampoDocumento(const SesionDocumento& s, int columna);

// The card's position line: the current record, " / " and the record count, and the box
// it is written on (inside the card's frame, beside Consecutivo; empty in the table).
QString TextoPosicionFichaDocumento(const SesionDocumento& s);
QRect RectPosicionFichaDocumento(const SesionDocumento& s);

// The editor's drawing hook of the document window: renglon 0 after the whole card or
// page, else after the cell (renglon, columna) was redrawn. An income's or transfer's
// other store whose path does not fit its cell shows cut with "…".
void DibujarDocumento(SesionDocumento& s, QPainter& p, int renglon, int columna);

// Incomes and transfers: the other store's path as row `renglon`'s cell shows it (the
// card's one row is 1): whole, or cut with "…" at its end; empty for other kinds.
QString TextoAlmacenMostrado(SesionDocumento& s, int renglon);
// Incomes and transfers, card views: the other store's name (its path when it has none)
// in the information box beside the employee, whole and as the box shows it (cut with
// "…" as the path's own field is); empty otherwise.
QString TextoCajaAlmacenEntero(const SesionDocumento& s);
QString TextoCajaAlmacenMostrado(const SesionDocumento& s);
// Where that box stands on the canvas.
QRect RectCajaAlmacenDocumento(const SesionDocumento& s);
// The tooltip of the canvas at `punto`: the whole path or name of the other store over a
// cell or the card's box that shows it cut; empty elsewhere.
QString AyudaLienzoDocumento(SesionDocumento& s, QPoint punto);

}  // namespace velmara
