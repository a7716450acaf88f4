// Exchange of master records between the store and the shared master database: one file
// per master kind under the base path of the setting BaseDatos (".ISU", ".CEN", ".PRO",
// ".EMP", ".CS", ".CE", ".COT"), in the store's record formats, searched record by
// record. Nobody locks it: each file is opened for one record at a time and closed.
//
// Sending copies the marked records of the window's file into the database (appended,
// or over the record with the same code: silently when the identifying fields agree,
// after a question when they differ) and unmarks what was written. Bringing copies one
// picked record into the store through the kernel's copy routines (TraerInsumo and kin),
// after looking whether the store already uses the code.
#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/anfitrion_editor.h"

namespace velmara {

// The masters' names for the window their exchange and transformations work on.
using AnfitrionMaestro = AnfitrionEditor;
using VistaMaestro = VistaAnfitrion;

enum class MaestroBaseDatos { Insumos, Centros, Proveedores, Empleados, CuentasSalida, CuentasEntrada, Cotizaciones };

// The database file of a kind: BaseDatos followed by the kind's extension.
QString RutaBaseDatos(MaestroBaseDatos maestro);

// --- Sending -----------------------------------------------------------------------

// Sends the marked records of the host's file; returns how many were written (0 when
// none was marked, the user declined or nothing could be written). The host's file is
// closed for the duration. A database that cannot be opened or written stops the send
// with a message; the records written until then are unmarked, the others stay marked.
int EnviarMaestroBaseDatos(MaestroBaseDatos maestro, AnfitrionMaestro& anfitrion);
int EnviarInsumosBaseDatos(AnfitrionMaestro& anfitrion);
int EnviarCentrosBaseDatos(AnfitrionMaestro& anfitrion);
int EnviarProveedoresBaseDatos(AnfitrionMaestro& anfitrion);
int EnviarEmpleadosBaseDatos(AnfitrionMaestro& anfitrion);
int EnviarCuentasSalidaBaseDatos(AnfitrionMaestro& anfitrion);
int EnviarCuentasEntradaBaseDatos(AnfitrionMaestro& anfitrion);
int EnviarCotizacionesBaseDatos(AnfitrionMaestro& anfitrion);

// The toolbar's "Enviar a Base de Datos": refuses without a database, saves the page
// (with messages), sends, reports the count and draws the editor again. The insumo
// window ignores it in the creation view.
void ComandoEnviarBaseDatos(MaestroBaseDatos maestro, AnfitrionMaestro& anfitrion);

// Record n of the source file, its code field (1..9) rewritten with the code, written as
// record m of the target (one past the last appends; a missing target is created).
// False with *error set when a file could not be read or written.
bool CopiarRegistroConCodigo(std::string_view codigo, const QString& archivoOrigen, int64_t n,
                             const QString& archivoDestino, int64_t m, int largoRegistro, QString* error);

// --- Bringing ----------------------------------------------------------------------

// Brings the record with the picked code from the database file rutaBaseDatos (the file
// the pick window listed) into the host's file. The store's record with that code, when
// there is one, is compared with the database's: the same thing is reported as existing,
// another thing may be brought under a new code after a question. Nothing is brought
// when the file cannot be read or no longer holds the code (the user is told).
// Returns the code under which the record now stands in the store, empty when nothing
// was brought.
std::string TraerMaestroBaseDatos(MaestroBaseDatos maestro, AnfitrionMaestro& anfitrion, std::string_view codigo,
                                  const QString& rutaBaseDatos);
std::string TraerInsumoBaseDatos(AnfitrionMaestro& anfitrion, std::string_view codigo, const QString& rutaBaseDatos);
std::string TraerCentroBaseDatos(AnfitrionMaestro& anfitrion, std::string_view codigo, const QString& rutaBaseDatos);
std::string TraerProveedorBaseDatos(AnfitrionMaestro& anfitrion, std::string_view codigo, const QString& rutaBaseDatos);
std::string TraerEmpleadoBaseDatos(AnfitrionMaestro& anfitrion, std::string_view codigo, const QString& rutaBaseDatos);
std::string TraerCuentaSalidaBaseDatos(AnfitrionMaestro& anfitrion, std::string_view codigo,
                                       const QString& rutaBaseDatos);
std::string TraerCotizacionBaseDatos(AnfitrionMaestro& anfitrion, std::string_view codigo,
                                     const QString& rutaBaseDatos);
// The entry-accounts window's bring.
std::string TraerDeBD(AnfitrionMaestro& anfitrion, std::string_view codigo, const QString& rutaBaseDatos);

}  // namespace velmara
