// A second running copy of the program for tests of locks between copies: the test
// program run again (tests/kernel/procesos_hijos.h) on a disabled test that calls
// AtenderComoOtraCopia. It works on the store VELMARA_PRUEBA_ALMACEN as computer
// VELMARA_PRUEBA_EQUIPO (PC1 unless given) and user VELMARA_PRUEBA_USUARIO; with
// VELMARA_PRUEBA_COMO it runs as that real user of the computer instead (a test run as root:
// the store's folder and those above it up to VELMARA_PRUEBA_RAIZ must let him through),
// under his own names. It obeys:
//   "TOMAR <n>"   takes lock n (as a window's load does) and answers 1 or 0;
//   "SOLTAR <n>"  releases it and answers ok;
//   "FIN"         ends without releasing anything, as a copy that crashed.
#pragma once
#include <QFileInfo>
#include <QString>
#include <optional>
#include <string>

#include "kernel/almacen.h"
#include "kernel/bloqueos.h"
#include "kernel/permisos.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"
#include "tests/kernel/procesos_hijos.h"

namespace velmara::prueba {

inline void AtenderComoOtraCopia() {
  const QString almacen = qEnvironmentVariable("VELMARA_PRUEBA_ALMACEN");
  ASSERT_FALSE(almacen.isEmpty());
  ReiniciarPermisos();
  ReiniciarBloqueos();
  std::optional<SinPrivilegios> como;
  if (const QByteArray usuario = qgetenv("VELMARA_PRUEBA_COMO"); !usuario.isEmpty()) {
    como.emplace(qEnvironmentVariable("VELMARA_PRUEBA_RAIZ"), QStringList{QFileInfo(almacen).absolutePath()},
                 usuario.constData(), mode_t(022));
    ASSERT_TRUE(como->Vale());
  } else {
    Permisos().EquipoForzado = qEnvironmentVariable("VELMARA_PRUEBA_EQUIPO", QStringLiteral("PC1"));
    Permisos().UsuarioForzado = qEnvironmentVariable("VELMARA_PRUEBA_USUARIO", QStringLiteral("LUIS"));
  }
  Almacen().AlmacenActual = almacen;
  GuionUsuario::Activar();
  for (std::string orden = ProcesosHijos::LeerOrden(); orden != "FIN"; orden = ProcesosHijos::LeerOrden()) {
    GuionUsuario::Limpiar();
    const size_t blanco = orden.find(' ');
    const std::string verbo = orden.substr(0, blanco);
    const int proceso = blanco == std::string::npos ? -1 : std::stoi(orden.substr(blanco + 1));
    if (verbo == "TOMAR") {
      ProcesosHijos::Responder(TomarProceso(proceso) ? "1" : "0");
    } else if (verbo == "SOLTAR") {
      LiberarProceso(proceso);
      ProcesosHijos::Responder("ok");
    } else {
      ProcesosHijos::Responder("?");
    }
  }
}

}  // namespace velmara::prueba
