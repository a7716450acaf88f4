// The store explorer's logic, apart from its window: the tree of places, the stores of a
// folder (their ".CAO" header files, matched without regard to case), and the work on
// stores as whole units: choose, rename, duplicate, cut or copy and paste into another
// folder, delete to the trash, zip backup, information box and new folder.
//
// A store is called "Proyecto" in every text of the explorer. The explorer never opens a
// store itself: its choice goes to Almacen().AlmacenElegido and the caller opens it.
//
// Every command on a store first looks for its header on disk: a store renamed, moved or
// deleted since the list was drawn (from another copy of the program, by another user) is
// said not to be found, and the list is drawn again.
//
// Rename, the paste of a cut store and delete refuse the store open in the main window
// and any store of which another computer or user holds a lock. Store files are copied
// to temporary names first and put in place only when every copy is complete, so a copy
// that fails part-way leaves no trace and the source untouched. Deletes go to the trash
// and are never turned into a permanent delete.
//
// Linux places: the desktop folder, the data folder, "Mi PC" with the mounted file
// systems ("/" and the user's mounts; pseudo file systems are left out), the Documents
// folder and the home folder. There is no network entry.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace velmara {

// What the explorer needs from the parts of the program above the shell.
struct ServiciosDelExplorador {
  // Zips the listed files (bare names looked up in carpeta) into archivo; 0 on success,
  // otherwise a zip error code, and *detalle the file it concerns (platform/zip.h). The
  // default writes the archive without a progress window.
  std::function<int(const QString& archivo, const QStringList& lista, const QString& carpeta, QString* detalle)>
      ComprimirRespaldo;
};
ServiciosDelExplorador& ServiciosExplorador();
void ReiniciarServiciosExplorador();

// Kinds of the tree entries.
enum TipoLugar : int { LugarEscritorio = 0, LugarCarpeta = 1, LugarMiPC = 2, LugarUnidad = 3, LugarRed = 4 };

// One entry of the tree: its path ("Mi_PC" for the computer), kind, level and parent
// entry (1-based; 0 for the root), and the name it shows when that is not the folder's own.
struct EntradaArbol {
  QString ruta;
  int tipo = 0;
  int nivel = 0;
  int padre = 0;
  QString nombre;
};

// The folder the explorer starts in: the data folder, or the program folder when the
// data folder does not exist. Without a final "/".
QString CarpetaInicioExplorador();

// The mounted file systems shown under "Mi PC": "/" first, then the user's mounts.
QStringList ObtenerDrives();

// The tree entries in order: desktop, start folder, "Mi PC", each drive, the Documents
// folder (under "Mi PC"), the home folder.
std::vector<EntradaArbol> DatosDirTree();

// The text a tree entry shows: the special folders by the names the desktop gives them
// (the desktop and documents folders by their own folder names, "Escritorio" and
// "Documentos" where the desktop has none; "Carpeta personal"), "Mi PC", any other folder
// by its own name.
QString DisplayName(const EntradaArbol& entrada);

// The first character of nombre that, upper-cased, is outside the allowed set (tipo 0:
// store names, tipo 1: folder names), or an empty text.
QString IlegalChar(const QString& nombre, int tipo);

// Names of the stores of a folder (file names without their ".CAO"), in the order of a
// file list (without regard to case).
QStringList ProyectosDeCarpeta(const QString& carpeta);

// Subfolders of a folder (names, not hidden), in order without regard to case.
QStringList SubcarpetasDe(const QString& carpeta);

// The explorer while it is shown: current folder, selected store and the mark of a cut
// or copy. Every operation asks and tells through platform/mensajes.h.
class Explorador {
 public:
  Explorador();

  // Loading: clears AlmacenElegido and the mark, moves to the start folder.
  void Cargar();

  // Current folder, without a final "/" (except "/" itself). False when it is not a
  // folder (nothing changes then).
  bool FijarCarpeta(const QString& carpeta);
  const QString& Carpeta() const { return carpeta_; }
  // The stores of the current folder, as last listed.
  const QStringList& Proyectos() const { return proyectos_; }
  void ActualizarLista();
  // "[ folder ] - n Proyectos".
  QString TextoEstado() const;

  // Selected store by its name (as listed); empty: none.
  void Seleccionar(const QString& nombre) { seleccion_ = nombre; }
  const QString& Seleccion() const { return seleccion_; }
  // Folder with "/" and the selected name: the store's base path.
  QString BaseSeleccionada() const;

  // The mark and the label that shows it ("CORTADO: " or "COPIADO: " and the base).
  const QString& Marca() const { return marca_; }
  QString TextoMarca() const;
  bool HayMarca() const { return !marca_.isEmpty(); }
  void CancelarCopiado();

  // True when the store was chosen: AlmacenElegido holds its base path and the window
  // closes.
  bool ElegirProyecto();
  void RenombrarProyecto();
  void DuplicarProyecto();
  void OperacionCortar();
  void OperacionCopiar();
  void OperacionPegar();
  void OperacionEliminar();
  // True when a folder was created.
  bool OperacionCrearCarpeta();
  void OperacionBackup();
  void OperacionInformacion();

  // Told when the store list or the folder list must be drawn again.
  std::function<void()> AlCambiarProyectos;
  std::function<void()> AlCambiarCarpetas;
  std::function<void()> AlCambiarMarca;

 private:
  QString BaseEn(const QString& carpeta, const QString& nombre) const;
  bool SinSeleccion(const QString& titulo);
  bool ProyectoPresente(const QString& base, const QString& titulo);
  // Asks the name of a new store in the current folder; its base path, or empty when the
  // user gave none or one that cannot be used (he has been told why).
  QString PedirNombreNuevo(const QString& pregunta, const QString& inicial, const QString& titulo, QString* nombre);
  void Marcar(bool cortar);
  bool PuedeMoverOEliminar(const QString& base, const QString& titulo, const QString& verbo);

  QString carpeta_;
  QStringList proyectos_;
  QString seleccion_;
  QString marca_;
  bool cortado_ = false;
};

// Copies every existing file of the store's 27 extensions from one base path to another,
// byte for byte. Each copy is written under a temporary name beside its target and put
// in place only when all were complete; on failure the copies are removed, the user is
// told, nothing of the target changes and false is returned.
bool CopiarArchivosProyecto(const QString& baseOrigen, const QString& baseDestino, const QString& titulo);

// The lines of the information box of a store.
QString TextoInformacionProyecto(const QString& base);

}  // namespace velmara
