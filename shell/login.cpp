/*
 * Carries out the password, change-of-user and permission commands. Both password entries go
 * through CambiarClaveRanura, which stores a text only when CambiarClave hands it back confirmed.
 * A change of user ends in Permisos().NivelAcceso, 0 for the administrator and -1 for the
 * operator. ClickPermisos loads one scope into the rights matrix and notes it in Login();
 * GrabarPermisosVentana later writes that same scope, while RestaurarPermisosVentana changes the
 * matrix in memory only.
 */
#include "shell/login.h"

#include <QStringList>
#include <vector>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/permisos.h"
#include "platform/mensajes.h"
#include "shell/arranque.h"
#include "shell/ciclo_almacen.h"
#include "shell/ventana_login.h"
#include "kernel/estado_proceso.h"

namespace velmara {

EstadoLogin& Login() {
  static EstadoLogin e;
  return e;
}

void ReiniciarLogin() { Login() = EstadoLogin{}; }

// Writes *nueva only at the very end: after a cancel, a mismatch or a declined question the
// caller's text is untouched.
bool CambiarClave(QString* nueva) {
  EstadoLogin& l = Login();
  l.ModoClave = 2;
  QString primera, segunda;
  l.ResultadoClave = PedirClaveNueva(QStringLiteral("CLAVE NUEVA"), &primera) ? -1 : 0;
  if (l.ResultadoClave == 0) return false;
  // Typed blind, so typed twice: a slip would lock the user out.
  if (!PedirClaveNueva(QStringLiteral("CONFIRME LA CLAVE NUEVA"), &segunda)) {
    l.ResultadoClave = 0;
    return false;
  }
  // Case is ignored here: "Obra1" and "OBRA1" count as the same, and the first typing is the one
  // handed back.
  if (primera.toUpper() != segunda.toUpper()) {
    l.ResultadoClave = 0;
    MsgBox(QStringLiteral("Las dos claves digitadas no coinciden.\nLa clave no se ha cambiado.\n"), Msg::Exclamacion,
           QStringLiteral("Cambiar Clave de Acceso"));
    return false;
  }
  if (MsgBox(QStringLiteral("En realidad desea cambiar la clave?"), Msg::AceptarCancelar | Msg::Pregunta,
             QStringLiteral("Cambiar Clave de Acceso")) != RespAceptar)
    return false;
  *nueva = primera;
  return true;
}

namespace {
// An empty new text is a real answer, not a cancel: it goes on to FijarClave if the slot has a
// password and is dropped if it has none.
void CambiarClaveRanura(int ranura) {
  QString nueva;
  if (!CambiarClave(&nueva)) return;
  // The same password again, or no password where there was none: nothing to write.
  if (nueva.isEmpty() ? !ClaveEstablecida(ranura) : CoincideClave(ranura, nueva)) return;
  FijarClave(ranura, nueva);
  if (!GrabarArchivoClaves())
    MsgBox(QStringLiteral("No se pudo grabar el archivo de claves:\n") + RutaClaves(), Msg::Critico,
           QStringLiteral("Cambiar Clave de Acceso"));
}
}  // namespace

void ClickClaveAdmin() { CambiarClaveRanura(RanuraAdministrador); }
void ClickClaveOperador() { CambiarClaveRanura(RanuraOperador); }

void ClickCambiarUsuario() {
  if (!ExisteArchivo(RutaClaves())) {
    MsgBox(QStringLiteral("No se han establecido las claves de Administrador y de Operador"), Msg::Informacion);
    return;
  }
  Login().ModoClave = 1;
  QString t;
  if (!PedirClaveAcceso(&t)) {
    Login().ResultadoClave = 0;
    MsgBox(QStringLiteral("La clave indicada no es correcta"), Msg::Exclamacion, QStringLiteral("Cambiar usuario"));
    return;
  }
  Login().ResultadoClave = -1;
  QStringList palabras;
  // Starts from the level in force, which stays if none of the three tests below matches.
  int nivel = Permisos().NivelAcceso;
  if (CoincideClave(RanuraOperador, t)) {
    palabras << QStringLiteral("LOGIN OPERADOR");
    nivel = -1;
  }
  // Tested after the operator so that the higher level wins: if both slots match the typed text,
  // both words are logged and the level ends at 0, not -1.
  if (CoincideClave(RanuraAdministrador, t)) {
    palabras << QStringLiteral("LOGIN ADMIN");
    nivel = 0;
  }
  if (EsClaveMaestra(t)) {
    if (palabras.isEmpty()) palabras << QStringLiteral("LOGIN CLAVE MAESTRA");
    nivel = 0;
  }
  AnotarRegistroAccesos(palabras);
  Permisos().NivelAcceso = nivel;
  Programa().ClaveDigitada = t;
  HabilitarMenusPrincipal();
}

void ClickPermisos(int ambito) {
  if (Permisos().NivelAcceso != 0) {
    MsgBox(QStringLiteral("Su nivel de acceso no le permite acceder a la configuración de Permisos"), Msg::Critico);
    return;
  }
  // Any ambito other than 0 counts as 1. The scope is loaded before the window opens because the
  // window's commands work on the matrix in memory.
  MostrarAviso(CargarPermisos(ambito == 0 ? 0 : 1));
  Login().AmbitoPermisos = ambito == 0 ? 0 : 1;
  MostrarVentanaPermisos();
  // Unsaved edits go: the rights in force come from the files again.
  MostrarAviso(CargarPermisos(0));
  MostrarAviso(CargarPermisos(1));
}

QString TituloPermisos(int ambito) {
  return ambito == 0 ? QStringLiteral("Configuración de Permisos POR DEFECTO")
                     : QStringLiteral("Configuración de Permisos DEL PROYECTO");
}

QString TextoArea(int area) { return NombreArea(area); }

// Fills caption, tick and enabled state for each right, then shows only the boxes that the area
// uses. For area 4 with general access at 0 and right 4 at -1, boxes 1, 4 and 17 are shown, and
// box 4 is ticked but disabled. An area out of range gives boxes that are all hidden.
OpcionesArea ArmarOpciones(int area, const MatrizDerechos& m) {
  OpcionesArea o;
  if (area < 1 || area > NumeroAreas) return o;
  const bool acceso = m[size_t(area)][DerechoAccesoGeneral] != 0;
  for (int r = 1; r <= NumeroDerechos; ++r) {
    CasillaDerecho& c = o[size_t(r)];
    c.texto = NombreDerecho(r);
    // The window's captions of the later rights end in a blank.
    if (r >= 11) c.texto += u' ';
    c.marcada = m[size_t(area)][size_t(r)] != 0;
    // Right 1 stays enabled even without general access, or the user could not tick it to bring
    // the others back.
    c.habilitada = r == 1 || acceso;
  }
  auto rango = [](int a, int b) {
    std::vector<int> v;
    for (int i = a; i <= b; ++i) v.push_back(i);
    return v;
  };
  auto une = [](std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  std::vector<int> visibles;
  switch (area) {
    case 1: visibles = {1}; break;
    case 2: visibles = {1, 2, 3, 4, 5, 6, 10, 12, 14, 15, 16, 17, 18}; break;
    case 3: visibles = rango(1, 18); break;
    case 4: visibles = {1, 4, 17}; break;
    // Gives 1 to 11, 13 and 17; rights 12, 14, 15, 16 and 18 stay hidden.
    case 5: visibles = une(rango(1, 11), {13, 17}); break;
    case 6: visibles = une(rango(1, 10), {17}); break;
    case 7: visibles = une(rango(1, 5), {10, 17}); break;
    case 8:
    case 9:
      visibles = une(rango(1, 13), rango(15, 18));
      // Set after the loop above, so these captions replace the general ones whole, final blank
      // included.
      o[11].texto = QStringLiteral("Modificar Numero de Pago ");
      o[13].texto = QStringLiteral("Crear sin Aprobar Contrato ");
      break;
    case 10:
    case 11: visibles = {1, 8, 9}; break;
    case 12: visibles = {1}; break;
    case 13:
      visibles = {1, 8, 9, 10};
      o[10].texto = QStringLiteral("Ver Presupuesto");
      break;
    case 14: visibles = une(une(rango(1, 6), {8, 9, 10, 12}), rango(15, 18)); break;
    case 15: visibles = {1, 8}; break;
    case 16:
      // Rights 2, 3, 4, 5, 11 and 13 of this area each govern one budget report.
      // shell/menus_logica.cpp pairs the same numbers with menu entries, so both places must
      // change together.
      visibles = {1, 2, 3, 4, 5, 8, 11, 13};
      o[2].texto = QStringLiteral("Insumos vs Recursos");
      o[3].texto = QStringLiteral("Centros de Costos vs Items");
      o[4].texto = QStringLiteral("Desglosado Consumos");
      o[5].texto = QStringLiteral("Análisis Unitario Reales");
      o[11].texto = QStringLiteral("Plan de Suministros");
      o[13].texto = QStringLiteral("Consumos Equivalentes");
      break;
    default: break;
  }
  for (int r : visibles) o[size_t(r)].visible = true;
  return o;
}

bool GrabarPermisosVentana() {
  Aviso danado;
  if (!GrabarPermisos(Login().AmbitoPermisos, &danado)) {
    MostrarAviso(danado);
    MsgBox(Login().AmbitoPermisos == 1 && Almacen().AlmacenActual.isEmpty()
               ? QStringLiteral("Debe grabar el almacén antes de establecer sus permisos particulares.")
               : QStringLiteral("No se pudieron grabar los permisos."),
           Msg::Exclamacion, QStringLiteral("Grabar Permisos"));
    return false;
  }
  MsgBox(QStringLiteral("Los Permisos se actualizaron"), Msg::Informacion, QStringLiteral("Grabar Permisos"));
  return true;
}

bool RestaurarPermisosVentana() {
  if (MsgBox(QStringLiteral("El programa se dispone a resetear todos los permisos,\n"
                            "es decir dejarlos todos activos.\n\n"
                            "Está seguro de resetear los permisos ahora?\n"),
             Msg::AceptarCancelar, QStringLiteral("Restaurar Permisos")) != RespAceptar)
    return false;
  // Row 0 and column 0 are left alone, as areas and rights count from 1. Nothing is written here:
  // unless GrabarPermisosVentana follows, the reload at the end of ClickPermisos drops the change.
  MatrizDerechos& m = Permisos().MatrizPermisos;
  for (int a = 1; a <= NumeroAreas; ++a)
    for (int r = 1; r <= NumeroDerechos; ++r) m[size_t(a)][size_t(r)] = -1;
  return true;
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "login", &ReiniciarLogin);
}  // namespace

}  // namespace velmara
