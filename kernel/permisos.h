// Who may do what: the access level of the person logged in, the operators' rights
// (16 areas by 18 rights, kept per computer and user in a general file and a file per
// store), the password file and the master access code.
//
// Permission files (VLMAUTHZ.DAT in the system folder, <store>.ATZ beside the store),
// text, one item a line: the version "1.8.4" (also "1.8.2" and "1.8.3" are read), the
// number of areas, the number of rights, then one block per computer and user: the key
// "computer@user" and one line per entry, area by area, right by right, -1 or 0.
// Numbers not negative carry one blank in place of the sign. A file whose first line is
// a number is of the oldest form: areas, rights and one single matrix with no key; it
// is converted and rewritten on reading. A file that is neither, or that cannot be read
// whole in its form (a damaged version line, a block cut short), is reported and is
// never applied, converted or rewritten, so that no user's rights are lost. A rewrite
// holds a lock on the file from its read to its replacement, so two users saving at
// once keep each other's blocks.
//
// Passwords are kept only as salted slow hashes of the upper-cased text: nothing in
// memory or on disk lets anyone read a password back.
#pragma once
#include <QString>
#include <array>
#include <map>
#include <string>

#include "platform/mensajes.h"

namespace velmara {

inline constexpr int NumeroAreas = 16;
inline constexpr int NumeroDerechos = 18;

// Areas of the matrix.
enum AreaPermisos : int {
  AreaDatosGenerales = 1, AreaSolicitudes = 2, AreaOrdenes = 3, AreaIngresos = 4, AreaEntradas = 5,
  AreaSalidas = 6, AreaTraslados = 7, AreaPagosGenerales = 8, AreaPagosManoObra = 9, AreaInsumos = 10,
  AreaEmpleados = 11, AreaProveedores = 12, AreaCentros = 13, AreaContratos = 14,
  AreaInformesAlmacen = 15, AreaInformesPresupuesto = 16,
};

// Rights within an area.
enum DerechoPermisos : int {
  DerechoAccesoGeneral = 1, DerechoCrear = 2, DerechoModificar = 3, DerechoEliminar = 4,
  DerechoModificarCodigos = 5, DerechoSobrepasarPresupuesto = 6, DerechoSobrepasarRequerimiento = 7,
  DerechoVerPrecios = 8, DerechoModificarPrecios = 9, DerechoModificarFecha = 10,
  DerechoCrearSinRequerimiento = 11, DerechoAprobar = 12, DerechoCrearSinAprobarPrevio = 13,
  DerechoCerrar = 14, DerechoModificarAprobados = 15, DerechoDesaprobar = 16,
  DerechoImpresionMultiple = 17, DerechoImprimirSinAprobar = 18,
};

// Password slots of ClavesUsuarios.
enum RanuraClave : int { RanuraAdministrador = 1, RanuraOperador = 2 };

// [area][right], both from 1 (index 0 unused); -1 granted, 0 denied.
using MatrizDerechos = std::array<std::array<short, NumeroDerechos + 1>, NumeroAreas + 1>;

struct EstadoPermisos {
  int NivelAcceso = 0;  // 0 administrator, -1 operator
  MatrizDerechos MatrizPermisos{};
  // Hashes of the two passwords (slots 1 and 2); empty when the password is not set.
  std::array<std::string, 3> ClavesUsuarios;
  // Hash of the master access code; worked out from the setting on first use.
  std::string ClaveMaestra;
  // The password file is there but not as the program writes it (a line that is no hash,
  // a stray line, no text at all, no file to read): the login is asked whatever it holds,
  // and only an intact password line or the master access code lets anyone in.
  bool ArchivoClavesDanado = false;
  // Damaged permission files already told in this run, by path, with a fingerprint of
  // what they held: the same damage is told once, not at every reading.
  std::map<QString, size_t> PermisosDanadosAvisados;
  // Tests pose as another computer or user through these; empty in the program.
  QString EquipoForzado;
  QString UsuarioForzado;
};

EstadoPermisos& Permisos();
void ReiniciarPermisos();

// Default of the master access code, used while the system folder holds no other.
inline constexpr const char* ClaveMaestraPredeterminada = "QEN4207";

// Names of areas and rights as the permission window shows them.
QString NombreArea(int area);
QString NombreDerecho(int derecho);

// Identity of this process: the host name and the login name of the process's user.
QString ObtenerNombreEquipo();
QString ObtenerNombreUsuario();

// The rights test: the administrator always passes; an operator needs the entry set.
bool TieneDerecho(int area, int derecho);

// What the master windows tell an operator who lacks "Crear nuevos", "Modificar existentes"
// or "Eliminar" of their area (an information box); empty for any other right.
QString TextoSinDerechoMaestro(int derecho);
// The refusal an operator without that right of that area is shown where a command of the
// area is refused: without "Acceso general", the one its window's menu entry gives
// ("Su nivel de acceso no le permite acceder a INSUMOS"); without "Crear nuevos",
// "Modificar existentes" or "Eliminar", the master windows' one. Empty when he has it.
Aviso AvisoSinDerecho(int area, int derecho);
// The area whose records a file of the open store holds (its insumos: Insumos, its exits:
// Salidas de Almacén ...); 0 for a file of no area.
int AreaArchivoAlmacen(const QString& ruta);

// Files.
QString RutaPermisosGenerales();   // system folder + "VLMAUTHZ.DAT"
QString RutaPermisosDelAlmacen();  // AlmacenActual + ".ATZ", empty while untitled
QString RutaClaves();              // system folder + "VELALO.PWD"
QString RutaClaveMaestra();        // system folder + "VELALO.MAE"

// cual: 0 the general file, 1 the current store's file.
// Returns what the window shows: a damaged file, which is left as it is (empty: nothing;
// also when the same damage was told already in this run).
Aviso CargarPermisos(int cual);
void LeerMatrizPermisos(int cual);
void ConvertirPermisosAntiguos(int cual, Aviso* aviso = nullptr);
// Rewrites the file keeping the other users' blocks; false when it could not be written
// or the old file could not be read whole (then the old file is left whole, and *aviso,
// when given, tells the user of the damaged file).
bool GrabarPermisos(int cual, Aviso* aviso = nullptr);

// Password file: one line per slot holding the hash, or empty when not set. Returns what
// the start-up shows: a damaged file, which is left as it is (empty: nothing).
Aviso LeerArchivoClaves();
// Writes both slots; when neither password is set the file goes to the trash instead.
// False when the file could not be written or sent away.
bool GrabarArchivoClaves();

// Sets or clears (empty text) a password in memory; GrabarArchivoClaves stores it.
void FijarClave(int ranura, const QString& clave);
bool ClaveEstablecida(int ranura);
// Compared without regard to case, as the login always did.
bool CoincideClave(int ranura, const QString& digitada);

// The master access code: a setting of the system folder kept only as a hash.
bool EsClaveMaestra(const QString& digitada);
bool FijarClaveMaestra(const QString& nueva);

}  // namespace velmara
