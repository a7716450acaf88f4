// Start-up and shut-down of the program: one running instance, the regional check, the
// login, the settings and program tables, an empty untitled store, the main window;
// at the end the save question, the untitled store's files, the automatic backup, the
// settings and the login log.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace velmara {

class Velmaraf;

// What the start-up and shut-down call in other parts of the program. Each hook has a
// default for as long as its part is not wired in (see arranque.cpp).
struct ServiciosArranque {
  // Password login. Returns false when the program must end (refused or cancelled);
  // sets *nivel (0 administrator, -1 operator) and *clave (typed, empty when none asked).
  std::function<bool(int* nivel, QString* clave)> IniciarSesion;
  // Words of the logout record for the typed password ("LOGOUT ADMIN", ...).
  std::function<QStringList(const QString& clave)> PalabrasSalida;
  std::function<void()> LeerConfiguracion;
  std::function<void()> GrabarConfiguracion;
  std::function<void()> ReconstruirTablasPrograma;
  std::function<QStringList()> LeerRecientes;
  // Saves the open store; false when the save did not complete (cancelled or failed).
  std::function<bool()> GrabarAlmacen;
  // Opens the store with that base path (its ".CAO" exists).
  std::function<void(const QString& base)> AbrirAlmacen;
  // Zips the store at exit when the automatic backup applies; deletes old automatic
  // backups at start-up. Both belong to the tools, which the program wires in.
  std::function<void()> GrabarBackupAutomatico;
  std::function<void()> EliminarBackupsAntiguos;
  std::function<QString()> NombreObra;
  // Separators of the locale's numbers: decimal, thousands.
  std::function<std::pair<QString, QString>()> LeerConfigRegional;
  // The splash shown while the start-up runs (not modal, above other windows, deleted
  // when closed). The help part plugs in the product window; the default is a plain one.
  std::function<QWidget*()> CrearPresentacion;
  // Loads the key index of the budget program's resource database (the budget part plugs
  // it in; nothing until then).
  std::function<void()> CargarIndiceRecursosBD;
};
ServiciosArranque& ServiciosPrograma();
void ReiniciarServiciosPrograma();

// Process-wide values the start-up fills.
struct DatosPrograma {
  QString LineaComandos;
  QString ClaveDigitada;
  int ExportacionDirecta = -1;
  int EdicionEspecial = 0;
  int EntradaEquivalenteActiva = 0;
  QString SimboloMonedaRegional;
  QStringList NombresProcesos;   // 13 record kinds
  QStringList NombresMeses;      // 12
  QStringList ExtensionesArchivos;  // 27, without the point
  int LargoCodigo = 9;
};
DatosPrograma& Programa();

// Names the application and gives Qt's own texts in Spanish. No display name is set: the
// window system would add it to every caption.
void PrepararAplicacion();

// Runs the start-up. Returns the main window, not yet shown unless a store named on
// the command line was opened; nullptr when the program must end (second instance,
// regional settings, login refused).
std::unique_ptr<Velmaraf> IniciarPrograma(const QString& lineaComandos);

// The first part of closing: the save question. False keeps the program running.
bool ConsultarCierre();
// The second part: untitled store's files, backup, settings, logout line, instance lock.
void DescargarPrograma();

// Back to a fresh process: forgets the window's state, releases the instance lock (tests).
void ReiniciarPrograma();

// ---- Pieces of the start-up that tests reach directly ------------------------------------
// The instance lock of this user and program folder; false when another instance holds it.
bool TomarInstanciaUnica();
void LiberarInstanciaUnica();
QString RutaInstanciaUnica();
// Refuses a decimal "," or a thousands "."; any other pair passes.
bool ConfiguracionRegionalCompatible(const QString& decimal, const QString& miles);
// The store base named by the command line: the text before its last ".", then one
// leading and one trailing double quote removed.
QString BaseLineaComandos(const QString& linea);
// Appends a record to the login log: the stamp, blanks to column 29, then each word on its
// own line; without words no line end, so the next record continues the line.
void AnotarRegistroAccesos(const QStringList& palabras);
QString RutaRegistroAccesos();
// The work's name shown in the caption.
QString NombreObraActual();
// The password window: asks up to three times. True with the typed text in *clave when
// it matched a password or the master access code; false when refused or cancelled.
bool PedirClaveAcceso(QString* clave);
// The password login of the start-up: only when an administrator password is set and
// the password file exists. Writes the login record and sets the level.
bool IniciarSesionConClave(int* nivel, QString* clave);
// Words of the logout record for the password typed at login.
QStringList PalabrasCierreSesion(const QString& clave);

}  // namespace velmara
