// Another running copy of the program that changes a store's files, or leaves its own work
// files behind, for the tests of what this copy then finds: the test program run again
// (tests/kernel/procesos_hijos.h) on the disabled test CopiaQueCambia.DISABLED_Copia,
// which obeys, one order a line, arguments separated by "|":
//   "RENOMBRAR <old base>|<new base>"  every file of the store under the new name, as a
//                                      rename from another copy leaves them; answers the count;
//   "RESTAURAR <archive>|<folder>"     a backup restored into the folder, as the restore
//                                      extracts it; answers the zip layer's result;
//   "COMBINAR <backup base>|<base>"    the backup's general data combined into the store,
//                                      as "Combinar Información" does; answers 1 or 0;
//   "REESCRIBIR <path>"                a whole-file rewrite of the file begun and left open
//                                      (its new file written, not yet in place); answers
//                                      the new file's path;
//   "CANDADO <path>"                   the lock of a shared file's change taken and held;
//                                      answers its path;
//   "GRUPO <base>"                     a work group of that base made and held, one work
//                                      file written; answers the anchor's path;
//   "MORIR"                            killed at once, as a copy the system kills;
//   "FIN"                              ends, letting go of everything.
#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <array>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "kernel/archivos.h"
#include "platform/mensajes.h"
#include "platform/zip.h"
#include "tests/apoyo/apoyo.h"
#include "tests/kernel/procesos_hijos.h"
#include "tools/combinar_respaldo.h"
#include "tools/restaurar.h"

namespace velmara::prueba {

inline constexpr const char* kCopiaQueCambia = "CopiaQueCambia.DISABLED_Copia";

inline void AtenderComoCopiaQueCambia() {
  GuionUsuario::Activar();
  std::vector<std::unique_ptr<ReemplazoArchivo>> reescrituras;
  std::vector<std::unique_ptr<CandadoArchivo>> candados;
  std::vector<std::unique_ptr<GrupoTrabajo>> grupos;
  for (std::string orden = ProcesosHijos::LeerOrden(); orden != "FIN"; orden = ProcesosHijos::LeerOrden()) {
    const size_t blanco = orden.find(' ');
    const std::string verbo = orden.substr(0, blanco);
    const QStringList a =
        blanco == std::string::npos ? QStringList() : QString::fromStdString(orden.substr(blanco + 1)).split(u'|');
    if (verbo == "RENOMBRAR" && a.size() == 2) {
      const QFileInfo viejo(a[0]), nuevo(a[1]);
      QDir d(viejo.absolutePath());
      int n = 0;
      for (const QString& f : d.entryList({viejo.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
        n += d.rename(f, nuevo.fileName() + f.mid(viejo.fileName().size())) ? 1 : 0;
      ProcesosHijos::Responder(std::to_string(n));
    } else if (verbo == "RESTAURAR" && a.size() == 2) {
      OpcionesZip op;
      op.aceptarMiembro = MiembroRestaurable;
      ProcesosHijos::Responder(std::to_string(DescomprimirArchivos(a[0], a[1], op)));
    } else if (verbo == "COMBINAR" && a.size() == 2) {
      std::array<bool, TiposCombinar> generales{};
      generales[0] = true;
      ProcesosHijos::Responder(CombinarAlmacen(a[0], a[1], generales, true, {}).Correcto ? "1" : "0");
    } else if (verbo == "REESCRIBIR" && a.size() == 1) {
      auto r = std::make_unique<ReemplazoArchivo>(a[0]);
      const bool bien = r->Abierto() && r->Escribir("a medias") && r->Cerrar();
      ProcesosHijos::Responder(bien ? QFile::decodeName(r->Temporal()).toStdString() : std::string());
      reescrituras.push_back(std::move(r));
    } else if (verbo == "CANDADO" && a.size() == 1) {
      auto c = std::make_unique<CandadoArchivo>(a[0]);
      ProcesosHijos::Responder(c->Tomado() ? (a[0] + QStringLiteral(".~LK")).toStdString() : std::string());
      candados.push_back(std::move(c));
    } else if (verbo == "GRUPO" && a.size() == 1) {
      auto g = std::make_unique<GrupoTrabajo>(a[0]);
      const QString trabajo = g->Ruta(QStringLiteral("TMP"));
      const bool bien = g->Creado() && EscribirBytes(trabajo, "a medias");
      ProcesosHijos::Responder(bien ? trabajo.chopped(4).toStdString() : std::string());
      grupos.push_back(std::move(g));
    } else if (verbo == "MORIR") {
      ::raise(SIGKILL);
    } else {
      ProcesosHijos::Responder("?");
    }
  }
}

// One child of that kind, and its answer to one order.
class CopiaQueCambia {
 public:
  bool Iniciar() { return hijo_.Iniciar(QString::fromLatin1(kCopiaQueCambia), {{}}); }
  std::string Ordenar(const std::string& orden) {
    const std::vector<std::string> r = hijo_.Ordenar(orden);
    return r.empty() ? std::string() : r.front();
  }
  std::string Ordenar(const std::string& verbo, const QStringList& argumentos) {
    return Ordenar(verbo + ' ' + argumentos.join(u'|').toStdString());
  }
  bool Terminar() { return hijo_.Terminar(); }

 private:
  ProcesosHijos hijo_;
};

}  // namespace velmara::prueba
