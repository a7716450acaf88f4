// What the commands that work on a window's file need of the window that hosts its
// record editor: the file it edits, its code index, its view and current record, and its
// page cells. The editor windows' frame implements it over their editor
// (editor/logica_ventana_editor.h); the commands never draw anything.
#pragma once
#include <QString>
#include <cstdint>
#include <string>

#include "editor/estado_editor.h"
#include "kernel/indice.h"

namespace velmara {

class TransaccionAlmacen;

// The editor's three views (Vista::Tabla, Vista::Ficha, Vista::Creacion).
using VistaAnfitrion = int;

class AnfitrionEditor {
 public:
  virtual ~AnfitrionEditor() = default;

  // The file the editor shows (a store master file) and its record length.
  virtual QString RutaArchivo() const = 0;
  virtual int LargoRegistro() const = 0;

  // The editor lets go of its file while a command rewrites it, and takes it back
  // afterwards (counting its records again).
  virtual void CerrarArchivo() = 0;
  virtual void AbrirArchivo() = 0;

  // The editor's own copy of the file's code index (IndiceCodigosEditor).
  virtual IndiceCodigos& IndiceCodigosEditor() = 0;

  virtual VistaAnfitrion Vista() const = 0;
  // From the creation view to the card view, with the window's toolbar placed again.
  virtual void CambiarAVistaFicha() = 0;
  // The last record of the file becomes current (card: that record; table: the last
  // page), the scroll bar follows and the editor is drawn again from the file.
  virtual void IrAlUltimoRegistro() = 0;
  // The file's record number of the current row (table: first record of the page plus
  // the row; card: the record shown).
  virtual int64_t RegistroActual() const = 0;

  // The current row's cell of a column (1-based), as the page holds it.
  virtual std::string LeerCelda(int columna) const = 0;
  // Writes the cell; the page counts as changed when the trimmed text differs.
  virtual void FijarCelda(int columna, const std::string& valor) = 0;
  // Saves the pending page; false when the editor refused (a required or invalid value).
  virtual bool GrabarPagina(bool mostrarMensajes) = 0;
  // As GrabarPagina, but buffered into the caller's transaction, which writes the page
  // with its other changes or none of them.
  virtual bool GrabarPaginaEn(TransaccionAlmacen& tx, bool mostrarMensajes) = 0;
  // Called once that transaction is confirmed: what follows a save (a new unit joining its
  // list) waits for it, so that a discarded page leaves no trace.
  virtual void PaginaConfirmada() = 0;
  // Draws the editor again, reading the page from the file first when recargar.
  virtual void Redibujar(bool recargar) = 0;
};

// Closes the host's file for the scope and opens it again at its end.
class ArchivoEditorCerrado {
 public:
  explicit ArchivoEditorCerrado(AnfitrionEditor& anfitrion) : anfitrion_(anfitrion) { anfitrion_.CerrarArchivo(); }
  ~ArchivoEditorCerrado() { anfitrion_.AbrirArchivo(); }
  ArchivoEditorCerrado(const ArchivoEditorCerrado&) = delete;
  ArchivoEditorCerrado& operator=(const ArchivoEditorCerrado&) = delete;

 private:
  AnfitrionEditor& anfitrion_;
};

}  // namespace velmara
