// The two users of an installation (administrator and operator), their passwords, the
// change of user while the program runs, and the operators' permission editor, apart
// from the widgets (shell/ventana_login.h draws them).
//
// Passwords are never shown, logged or kept in the clear: a new one is typed twice
// and stored as a salted hash (kernel/permisos.h).
#pragma once
#include <QString>
#include <array>

#include "kernel/permisos.h"

namespace velmara {

struct EstadoLogin {
  int ModoClave = 1;       // 1 ask a password, 2 type a new one
  int ResultadoClave = 0;  // -1 accepted, 0 refused or cancelled
  int AmbitoPermisos = 0;  // 0 the default rights of every store, 1 the open store's own
};
EstadoLogin& Login();
void ReiniciarLogin();

// Asks a new password twice and then whether to change it. True with the new text in
// *nueva (possibly empty: no password) when the user confirmed.
bool CambiarClave(QString* nueva);

// Menu entries.
void ClickClaveAdmin();
void ClickClaveOperador();
void ClickCambiarUsuario();
// ambito 0 "&Permisos de Operador", 1 "Permisos Particulares".
void ClickPermisos(int ambito);

// What the permission window shows of one area: per right 1..18 (index 0 unused)
// whether its box is shown, enabled and ticked, and its caption.
struct CasillaDerecho {
  bool visible = false;
  bool habilitada = false;
  bool marcada = false;
  QString texto;
};
using OpcionesArea = std::array<CasillaDerecho, NumeroDerechos + 1>;
OpcionesArea ArmarOpciones(int area, const MatrizDerechos& m);

// Caption of the permission window for the scope.
QString TituloPermisos(int ambito);
// Area names of the option buttons (1..16).
QString TextoArea(int area);

// The window's "&Grabar": writes the matrix of the scope and says so. False on failure.
bool GrabarPermisosVentana();
// The window's "&Restaurar": asks, and on OK grants every right in memory.
bool RestaurarPermisosVentana();

}  // namespace velmara
