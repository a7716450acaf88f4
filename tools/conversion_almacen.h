// Converting a store of an older version to the current one, all or nothing.
//
// The steps never touch the store's own files: each file a step may rewrite is first
// taken into a group of work files beside the store (kernel/archivos.h, GrupoTrabajo: a
// new link to the file, which costs no copy, since every step writes a new file and
// renames it in place of the old name, never writing into one), the steps run there, and
// the new header is written there too. Only when every step succeeded do the files the
// steps changed replace the store's, through the write-beside / journal / rename sequence
// of kernel/reemplazo.h (journal "<store>.~CVJ"). So the store is wholly the old one or
// wholly the converted one: a kill before the journal leaves the old store (its work
// files are removed at the next opening), a kill after it is finished at the next opening.
#pragma once
#include <QString>
#include <string>

#include "kernel/avance.h"

namespace velmara {

struct PedidoConversion {
  QString Base;            // the store: its folder and name, no extension
  QString VersionAlmacen;  // its header's first line as read
  QString PrimerPaso;      // "ConvertirA160"; empty when no step runs ("ERROR")
  std::string Cabecera;    // the new header's bytes, its first line the current version
};

struct ResultadoConversionAlmacen {
  bool Correcto = true;
  // Every converted file was written and the journal too, but the renames could not be
  // finished: the store is converted at its next opening. Correcto is false then.
  bool Pendiente = false;
  QString Archivo;  // the file that failed, and why
  QString Motivo;
  int AlmacenModificado = 0;  // -1 when a step marked the store for a rebuild
};

ResultadoConversionAlmacen ConvertirArchivosAlmacen(const PedidoConversion& pedido, Progreso& progreso);

// The copy of the old version's files: each of the store's files of the persistent
// extensions that exists is copied to "<base>_<sufijo>.<extension>" (replacing a file of
// that name). The copies are written as work files beside the store and renamed into
// place once all are complete.
struct ResultadoCopiaVersion {
  bool Correcto = true;
  QString Archivo;
  QString Motivo;
  QString Copia;  // "<base>_<sufijo>", where the copy is
};
// `avance`, when given, is told the share of the store's files gone through.
ResultadoCopiaVersion CopiarVersionAnterior(const QString& base, const QString& sufijo, Progreso* avance = nullptr);

// The suffix of the old-version copy of a header line: the table's, and "v180" and "v182"
// for the two versions the table gives none (empty: no copy, as for "ERROR").
QString SufijoCopiaVersion(const QString& linea, const QString& sufijoTabla);

}  // namespace velmara
