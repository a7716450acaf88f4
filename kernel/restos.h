// Partial records at the end of a store's record files.
//
// A record file whose length is not a whole number of records (a copy cut short, a disk
// that filled in another program) is read up to its last whole record: the bytes after
// it (its "rest") are never read as a record. They are never dropped silently either:
// the store's opening names every such file, and a command that writes the file again
// without them (a rebuild, or a record written over them) first keeps them beside it,
// byte for byte, as "<file>.RESTO".
#pragma once
#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velmara {

struct RegistroParcial {
  QString archivo;  // the file as found on disk
  int64_t bytes = 0;  // after its last whole record
};

// The store's record files (those of the open store's paths: masters, documents,
// contracts, payments, templates, imputation detail) that end in a partial record, in
// the order of the store's catalogue.
std::vector<RegistroParcial> ArchivosConRegistroParcial();

// What the store's opening tells the user of them, in one message.
QString TextoRegistrosParciales(const std::vector<RegistroParcial>& archivos);
inline constexpr const char* TituloRegistrosParciales = "Registros incompletos";

// Keeps `bytes` (the rest of the file `ruta`) beside it: "<file>.RESTO", or
// "<file>.RESTO2", "<file>.RESTO3" ... when that name holds other bytes; a RESTO file
// that already holds exactly these bytes is used again, so a command tried twice keeps
// one copy. The file is written whole and flushed before the call returns, with the
// permissions of the file it comes from. True, with *resto its path, when kept (nothing to
// keep: true and *resto empty); *creado (may be null) tells whether this call made the
// file. False with *codigo the system's reason.
bool GuardarResto(const QString& ruta, std::string_view bytes, QString* resto, int* codigo = nullptr,
                  bool* creado = nullptr);

// The same for the bytes after the last whole record of the file on disk.
bool GuardarRestoArchivo(const QString& ruta, int largo, QString* resto, int* codigo = nullptr);
// Why a write over a partial record was refused: its bytes could not be kept.
QString TextoRestoNoGuardado(const QString& ruta, int codigo);

// "Se conservaron ... en:" and the files, for the closing message of a command that
// kept rests (empty when none).
QString TextoRestosGuardados(const std::vector<QString>& restos);

}  // namespace velmara
