// The record commands run for the table editor: what a host window installs as the
// editor's command hook (GanchosEditor::Comando). Each command works on the editor's
// file with the operations of editor/comandos_registro.h and its dialogs, then brings the
// editor's values in line (record count, page, current record, creation view when no
// record is left, the changed flag, "RECODIFICA").
#pragma once
#include <functional>

#include "editor/comandos_registro.h"
#include "editor/modelo_editor.h"

namespace velmara {

// The editor's file and columns as the commands see them. The file's kind is its
// extension (two files of one record length but another kind never share a paste).
// permitir empty: the editor's Ganchos.Permitir.
ArchivoComando ArchivoDeEditor(ModeloEditor& e, std::function<bool(CambioRegistros)> permitir = {});
std::vector<CampoComando> CamposDeEditor(const ModeloEditor& e);

// Runs one command; false for a command it does not know.
bool EjecutarComandoRegistro(ModeloEditor& e, ComandoEditor comando, int shift,
                             const std::function<bool(CambioRegistros)>& permitir = {});

// The same for a host with its own view of the file (its kind, its rights) and its own
// way back after a command that worked on the file with the editor's handle closed:
// Reabrir(changed) then opens the file again and places the view (empty: the editor's
// own, as above).
struct ContextoComandoRegistro {
  ArchivoComando Archivo;
  std::function<void(bool modificado)> Reabrir;
};
bool EjecutarComandoRegistro(ModeloEditor& e, ComandoEditor comando, int shift, const ContextoComandoRegistro& c);

// After a command changed the file with the editor's handle closed: the count again, the
// page and the current record inside it, the creation view when no record is left.
void TrasCambioRegistros(ModeloEditor& e);

// Installs the commands as the editor's hook. permitir: the host's rights on creating
// and changing records; empty: the editor's own Ganchos.Permitir, as its page save asks.
void InstalarComandosRegistro(ModeloEditor& e, std::function<bool(CambioRegistros)> permitir = {});

}  // namespace velmara
