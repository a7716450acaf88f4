// The catalogue of the store's standard pick lists, described once as data (file, record
// length, caption and columns), and the one pick list that marks records.
//
// A window takes a list from the catalogue and sets what is its own: the column it
// serves, its offsets from the window's corner, its window number (the VTINFO<nn>.DAT of
// its geometry), its remembered place, a mark byte, extra columns or another file of the
// same layout (a report's work file of insumos lists as the insumos do):
//
//   ListaColumnaEditor l = ListaDelCatalogo(ListaEstandar::Insumos);
//   l.Ruta = [] { return ResolverNombre(RutaArchivoInventario(false)); };
//   l.NumeroVentana = 32;
//   l.PosicionMarca = 398;
//   if (ElegirMarcados(l, this, &ValoresInformes().VentanaInsumos)) Listar();
#pragma once
#include <QPoint>

#include "editor/logica_ventana_editor.h"
#include "editor/modelo_ventana.h"

class QWidget;

namespace velmara {

enum class ListaEstandar { Insumos, Centros, Proveedores, Empleados, Contratos, CuentasEntrada, CuentasSalida };

// The list of the store's file: " Insumos " (code, description, unit, group), " Centros
// de Costos " (code, description, unit), " Proveedores " (code, company), " Empleados "
// (code, first names, surnames, post), " Contratos " (code, number, contractor, object),
// " Cuentas de Entrada " and " Cuentas de Salida " (code, description); 320 pixels right
// of and 170 below the window's corner; no mark.
ListaColumnaEditor ListaDelCatalogo(ListaEstandar lista);

// A column of the list's record: the field, its caption (with a blank each side), width
// in pixels, alignment (0 left, 1 right, 2 centred) and format (none: plain text).
void AgregarColumnaLista(ListaColumnaEditor& lista, CampoRegistro campo, const QString& titulo, int ancho,
                         int alineacion = 0, const QString& formato = QString());

// The pick window's parameters for the list, at its offsets from `origen` (the window's
// corner): Arial, one caption row in raised relief, closed by a pick unless it marks;
// marking at the list's mark byte; exploring another store when it names an extension.
ParametrosVentana ParametrosDeLista(const ListaColumnaEditor& lista, QPoint origen);

// The list shown modally over `ventana`, where the user marks and unmarks records at the
// list's mark byte (picking a row does nothing here, and no other file is explored); from
// the remembered place, when given, which it keeps. True when a mark changed.
bool ElegirMarcados(const ListaColumnaEditor& lista, QWidget* ventana, PosicionLista* posicion);

}  // namespace velmara
