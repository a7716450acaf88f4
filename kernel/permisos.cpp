/*
 * Keeps the current user's rights matrix and the login password hashes in one process-wide state,
 * and moves them to and from their files. A single parser reads a permission file whole and
 * classes its form; loading, conversion and saving each call it anew and act on that form. The
 * block of this machine and user is copied into the matrix, which the rights checks then consult,
 * and a save puts it back among the other users' blocks. The general file and the store's file
 * fill the same matrix, so what a later load finds replaces what an earlier one set.
 */
#include "kernel/permisos.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <vector>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/carpetas.h"
#include "platform/clave.h"
#include "platform/cp1252.h"
#include "platform/entorno.h"
#include "platform/mensajes.h"
#include "kernel/estado_proceso.h"

namespace velmara {
namespace {

// A first line equal to one of these marks a file with keyed blocks. Saving writes the last of
// them, so it must stay in this list or the program's own files would no longer be recognised.
const char* const kVersiones[] = {"1.8.2", "1.8.3", "1.8.4"};

bool EsVersion(const std::string& s) {
  for (const char* v : kVersiones)
    if (s == v) return true;
  return false;
}

// Items of a permission file, one a line; blanks around an item and quotes left by
// older writers are dropped.
class LectorItems {
 public:
  // Blanks go before the quotes, so blanks inside quotes stay. A lone quote is kept, since a pair
  // needs two characters.
  explicit LectorItems(std::vector<std::string> lineas) {
    for (std::string& l : lineas) {
      size_t a = l.find_first_not_of(" \t");
      size_t b = l.find_last_not_of(" \t");
      std::string s = a == std::string::npos ? std::string() : l.substr(a, b - a + 1);
      if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
      items_.push_back(std::move(s));
    }
    // Blank lines after the last item are no items.
    while (!items_.empty() && items_.back().empty()) items_.pop_back();
  }
  bool Fin() const { return pos_ >= items_.size(); }
  bool Vacio() const { return items_.empty(); }
  // Past the end it answers an empty text without moving on. EsEntero refuses that text, so a file
  // cut short in its header is classed as damaged.
  std::string Texto() { return Fin() ? std::string() : items_[pos_++]; }
  int Numero() {
    std::string s = Texto();
    return int(std::strtol(s.c_str(), nullptr, 10));
  }

 private:
  std::vector<std::string> items_;
  size_t pos_ = 0;
};

// The key of a user's block, "machine@user" in Windows-1252. It is compared byte for byte, so a
// change of case in either name looks for another block.
std::string ClaveActual() { return ACp1252(ObtenerNombreEquipo() + u'@' + ObtenerNombreUsuario()); }

// 0 is the general file, any other value the open store's. The store's path is empty while no
// store is open, and the callers test for that.
QString RutaPermisos(int cual) {
  if (cual == 0) return RutaPermisosGenerales();
  return RutaPermisosDelAlmacen();
}

// Areas and rights count from 1; entries outside the matrix are dropped.
void Fijar(MatrizDerechos& m, int area, int derecho, int valor) {
  if (area >= 1 && area <= NumeroAreas && derecho >= 1 && derecho <= NumeroDerechos) m[area][derecho] = short(valor);
}

// A copy: the source area keeps its values until something else is written there, so the order of
// successive moves matters.
void MoverArea(MatrizDerechos& m, int destino, int origen) {
  for (int r = 1; r <= NumeroDerechos; ++r) m[destino][r] = m[origen][r];
}

// -1 means granted; it is the one value TieneDerecho accepts.
void ConcederArea(MatrizDerechos& m, int area) {
  for (int r = 1; r <= NumeroDerechos; ++r) m[area][r] = -1;
}

// Passwords pass through here both when hashed and when checked, so case does not count. Changing
// this folding would stop stored hashes from matching.
std::string Mayusculas(const QString& texto) { return MayusculasCp1252(ACp1252(texto)); }

// A whole number as the writers put it: an optional "-" and digits.
bool EsEntero(const std::string& s) {
  // "-1" passes, "-" alone and an empty text do not. The limit of six digits keeps the later atoi
  // within an int.
  const size_t desde = !s.empty() && s[0] == '-' ? 1 : 0;
  if (s.size() <= desde || s.size() > desde + 6) return false;
  for (size_t i = desde; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// A permission file read whole. Danado: it exists but is not a permission file of any
// known form to its end (a damaged version line, a block cut short, a stray text); such
// a file is neither applied nor converted nor rewritten, so no user's rights are lost.
struct ContenidoPermisos {
  // Ausente also stands for an empty path, and Vacio for a file with nothing but blank lines.
  // Actual starts with a version line, Antiguo directly with its number of areas.
  enum Forma { Ausente, Vacio, Actual, Antiguo, Danado } forma = Ausente;
  int areas = 0;
  int derechos = 0;
  std::vector<std::pair<std::string, MatrizDerechos>> bloques;  // Actual: key and entries
  std::vector<int> entradas;                                     // Antiguo: the one matrix
  size_t huella = 0;                                             // of the lines read
};

ContenidoPermisos LeerContenidoPermisos(const QString& ruta) {
  ContenidoPermisos c;
  if (ruta.isEmpty() || !QFileInfo::exists(ruta)) return c;
  // Damage is assumed from here on, so each early return below reports it; the form changes only
  // where the file turns out empty or has been read to its end.
  c.forma = ContenidoPermisos::Danado;
  if (!QFileInfo(ruta).isFile()) return c;  // a folder or a FIFO is no permission file
  std::vector<std::string> lineas;
  if (!LeerLineasTexto(ruta, &lineas)) return c;
  std::string todo;
  for (const std::string& l : lineas) todo.append(l).push_back('\n');
  // CargarPermisos compares this value to see whether a damaged file has changed. It stays 0 when
  // the lines could not be read. The line feeds keep "ab", "c" apart from "a", "bc".
  c.huella = std::hash<std::string>{}(todo);
  LectorItems lector(lineas);
  if (lector.Vacio()) {
    c.forma = ContenidoPermisos::Vacio;
    return c;
  }
  const std::string primero = lector.Texto();
  const bool versionada = EsVersion(primero);
  if (!versionada && !EsEntero(primero)) return c;
  // A file starting "1.8.2", "15", "14" has 15 areas of 14 rights; one starting "10", "9" is of
  // the old form, its first line already being the number of areas.
  const std::string a = versionada ? lector.Texto() : primero;
  const std::string r = lector.Texto();
  if (!EsEntero(a) || !EsEntero(r)) return c;
  c.areas = std::atoi(a.c_str());
  c.derechos = std::atoi(r.c_str());
  // These limits keep the block loops inside the matrix. A layout larger than the program's is
  // refused rather than cut.
  if (c.areas < 1 || c.areas > NumeroAreas || c.derechos < 1 || c.derechos > NumeroDerechos) return c;
  const size_t entradas = size_t(c.areas) * size_t(c.derechos);
  if (!versionada) {
    while (!lector.Fin()) {
      const std::string v = lector.Texto();
      if (!EsEntero(v)) return c;
      c.entradas.push_back(std::atoi(v.c_str()));
    }
    // The count must be exact, 90 entries for 10 areas of 9 rights, because the conversion walks
    // this list without checking its end.
    if (c.entradas.size() != entradas) return c;
    c.forma = ContenidoPermisos::Antiguo;
    return c;
  }
  while (!lector.Fin()) {
    std::pair<std::string, MatrizDerechos> bloque;
    bloque.first = lector.Texto();
    // This also catches a block with an extra entry: a number then stands where the next key
    // should be, and the file is refused instead of being read out of step.
    if (bloque.first.find('@') == std::string::npos) return c;
    bloque.second = MatrizDerechos{};  // entries of a smaller layout come denied
    for (int ar = 1; ar <= c.areas; ++ar)
      for (int de = 1; de <= c.derechos; ++de) {
        if (lector.Fin()) return c;
        const std::string v = lector.Texto();
        if (!EsEntero(v)) return c;
        bloque.second[size_t(ar)][size_t(de)] = short(std::atoi(v.c_str()));
      }
    c.bloques.push_back(std::move(bloque));
  }
  // A file with a valid header and no blocks also ends here, with an empty list.
  c.forma = ContenidoPermisos::Actual;
  return c;
}

// The permission bits as a listing shows them ("rw-------").
QString TextoPermisos(mode_t m) {
  QString t;
  // The length of the text so far picks the letter for each bit, so the bits must stay in this
  // order: 0640 gives "rw-r-----".
  for (const mode_t bit : {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP, S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH})
    t += QLatin1Char((m & bit) ? "rwxrwxrwx"[t.size()] : '-');
  return t;
}

// Why this user may not read a file of the system folder: its permissions, and whose it
// is when another user's. Such a file is whole: nothing about damage or backups, which
// would mislead.
QString MotivoSinLectura(const QString& ruta) {
  struct stat st {};
  QString por = QStringLiteral("Este usuario no tiene permiso para leerlo");
  // stat needs no read permission on the file itself, so it can describe a file that cannot be
  // opened. If it fails, the plain sentence stands alone.
  if (::stat(QFile::encodeName(ruta).constData(), &st) == 0) {
    const QString dueno = DuenoArchivo(ruta);
    por += QStringLiteral(": sus permisos son ") + TextoPermisos(st.st_mode) +
           (dueno.isEmpty() ? QString() : QStringLiteral(" y es del usuario ") + dueno);
  }
  return por + u'.';
}

Aviso AvisoPermisosDanados(const QString& ruta, bool alGrabar) {
  // Lack of permission is tested first, because the parser gives the same damaged form for a file
  // it could not open.
  if (!PuedeLeerArchivo(ruta))
    return {QStringLiteral("El archivo de permisos no se puede leer:\n") + ruta + QStringLiteral("\n\n") +
                MotivoSinLectura(ruta) +
                (alGrabar ? QStringLiteral("\nNo se grabaron los permisos, para no perder los de otros usuarios.\n")
                          : QStringLiteral("\nNo se aplicaron sus permisos y el archivo no se modificó.\n")) +
                QStringLiteral("Devuelva a su usuario el permiso de lectura y escritura sobre ese archivo."),
            Msg::Exclamacion, {}};
  return {QStringLiteral("El archivo de permisos está dañado y no se puede leer completo:\n") + ruta +
              (alGrabar ? QStringLiteral("\n\nNo se grabaron los permisos, para no perder los de otros usuarios.\n"
                                         "Revise el archivo o restáurelo desde una copia de seguridad.")
                        : QStringLiteral("\n\nNo se aplicaron sus permisos y el archivo no se modificó.\n"
                                         "Revise el archivo o restáurelo desde una copia de seguridad.")),
          Msg::Exclamacion, {}};
}

}  // namespace

// Callers hold references to this object. A reset assigns over it instead of replacing it, so
// those references stay valid.
EstadoPermisos& Permisos() {
  static EstadoPermisos e;
  return e;
}

// This also drops the cached master hash, the forced names and the list of damages already told,
// so the next check of the master password looks at its file again.
void ReiniciarPermisos() { Permisos() = EstadoPermisos{}; }

// The empty entry at 0 makes positions equal area numbers. The range test goes by NumeroAreas, not
// by the table's length, so a new area needs its name here too.
QString NombreArea(int area) {
  static const char* const nombres[] = {
      "", "Datos Generales", "Solicitudes de Insumos", "Ordenes de Compra", "Ingresos de Insumos",
      "Entradas de Almacén", "Salidas de Almacén", "Traslados de Insumos", "Pagos Contratos Generales",
      "Pagos Mano de Obra", "Insumos", "Empleados", "Proveedores", "Centros de Costos", "Contratos",
      "Informes Almacén", "Informes Presupuesto"};
  if (area < 1 || area > NumeroAreas) return {};
  return QString::fromUtf8(nombres[area]);
}

// Laid out as the table of areas: a new right must be added at the position of its number.
QString NombreDerecho(int derecho) {
  static const char* const nombres[] = {"",
                                        "Acceso general",
                                        "Crear nuevos",
                                        "Modificar existentes",
                                        "Eliminar",
                                        "Modificar códigos",
                                        "Sobrepasar presupuesto",
                                        "Sobrepasar requerimiento",
                                        "Ver precios, impuestos, desctos.",
                                        "Modificar precios, imptos, desctos.",
                                        "Modificar fecha",
                                        "Crear sin requerimiento",
                                        "Aprobar documento",
                                        "Crear sin Aprobar DOC previo",
                                        "Cerrar documento",
                                        "Modificar aprobados",
                                        "Desaprobar",
                                        "Impresión múltiple",
                                        "Imprimir sin aprobar"};
  if (derecho < 1 || derecho > NumeroDerechos) return {};
  return QString::fromUtf8(nombres[derecho]);
}

// A forced name wins over the system's, and so also decides which block of a permission file is
// read and saved.
QString ObtenerNombreEquipo() {
  if (!Permisos().EquipoForzado.isEmpty()) return Permisos().EquipoForzado;
  return NombreComputador();
}

QString ObtenerNombreUsuario() {
  if (!Permisos().UsuarioForzado.isEmpty()) return Permisos().UsuarioForzado;
  return NombreUsuario();
}

// Level 0 passes before the numbers are looked at, even for an area that does not exist. At other
// levels an unknown area or right is denied, and so is any entry other than -1.
bool TieneDerecho(int area, int derecho) {
  const EstadoPermisos& p = Permisos();
  if (p.NivelAcceso == 0) return true;
  if (area < 1 || area > NumeroAreas || derecho < 1 || derecho > NumeroDerechos) return false;
  return p.MatrizPermisos[area][derecho] == -1;
}

// An empty answer means the right has no wording of its own; AvisoSinDerecho relies on it to fall
// back to the text about access.
QString TextoSinDerechoMaestro(int derecho) {
  switch (derecho) {
    case DerechoCrear: return QStringLiteral("Su nivel de acceso no le permite crear nuevos registros");
    case DerechoModificar: return QStringLiteral("Su nivel de acceso no le permite modificar registros existentes");
    case DerechoEliminar: return QStringLiteral("Su nivel de acceso no le permite eliminar registros");
    default: return {};
  }
}

// An empty notice means the right is held. Otherwise the wording goes by the right first and then
// by the area.
Aviso AvisoSinDerecho(int area, int derecho) {
  if (TieneDerecho(area, derecho)) return {};
  if (derecho == DerechoAccesoGeneral || TextoSinDerechoMaestro(derecho).isEmpty()) {
    // The names the menu entries of the areas refuse with.
    static const char* const nombres[] = {"",
                                          "Datos Generales",
                                          "SOLICITUDES",
                                          "ORDENES DE COMPRA",
                                          "INGRESOS DE INSUMOS",
                                          "ENTRADAS DE ALMACEN",
                                          "SALIDAS DE ALMACEN",
                                          "TRASLADOS",
                                          "PAGOS GENERALES",
                                          "PAGOS DE MANO DE OBRA",
                                          "INSUMOS",
                                          "EMPLEADOS",
                                          "PROVEEDORES",
                                          "CENTROS DE COSTOS",
                                          "CONTRATOS",
                                          "INVENTARIO",
                                          "INFORMES DE PRESUPUESTO"};
    const QString nombre = area >= 1 && area <= NumeroAreas ? QString::fromUtf8(nombres[area]) : QString();
    return {QStringLiteral("Su nivel de acceso no le permite acceder a ") + nombre, Msg::Critico, {}};
  }
  // The documents and payments tell it of their kind, as their own windows do.
  if (area >= AreaSolicitudes && area <= AreaPagosManoObra) {
    // Rights other than create, modify and delete have already left with the access text, so the
    // last choice can only be delete.
    const char* accion = derecho == DerechoCrear ? "crear" : derecho == DerechoModificar ? "modificar" : "eliminar";
    return {QStringLiteral("Su nivel de acceso no le permite %1 este tipo de Documento").arg(QLatin1String(accion)),
            Msg::Informacion, {}};
  }
  return {TextoSinDerechoMaestro(derecho), Msg::Informacion, {}};
}

// Finds the area whose rights govern a store file. 0 means that none does, and TieneDerecho denies
// area 0 except at level 0.
int AreaArchivoAlmacen(const QString& ruta) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  // Built at each call from pointers to the current paths, so a change of store needs no refresh
  // here.
  const std::pair<const QString*, int> areas[] = {
      {&r.RutaSolicitudes, AreaSolicitudes}, {&r.RutaOrdenes, AreaOrdenes},
      {&r.RutaIngresos, AreaIngresos},       {&r.RutaEntradas, AreaEntradas},
      {&r.RutaSalidas, AreaSalidas},         {&r.RutaTraslados, AreaTraslados},
      {&r.RutaPagosGenerales, AreaPagosGenerales}, {&r.RutaPagosMO, AreaPagosManoObra},
      {&r.RutaInsumos, AreaInsumos},         {&r.RutaEmpleados, AreaEmpleados},
      {&r.RutaProveedores, AreaProveedores}, {&r.RutaCentros, AreaCentros},
      {&r.RutaContratos, AreaContratos},
  };
  // Both sides are resolved before they are compared, so two spellings of one file can match.
  // Paths not set are skipped.
  const QString buscada = ResolverNombre(ruta);
  for (const auto& [archivo, area] : areas)
    if (!archivo->isEmpty() && ResolverNombre(*archivo).compare(buscada, Qt::CaseInsensitive) == 0) return area;
  return 0;
}

QString RutaPermisosGenerales() { return CarpetaSistema() + QStringLiteral("VLMAUTHZ.DAT"); }

QString RutaPermisosDelAlmacen() {
  const QString base = Almacen().AlmacenActual.trimmed();
  // The trimmed name only tells whether a store is open; the path below is built from the name as
  // it stands.
  if (base.isEmpty()) return {};
  return ResolverNombre(Almacen().AlmacenActual + QStringLiteral(".ATZ"));
}

QString RutaClaves() { return CarpetaSistema() + QStringLiteral("VELALO.PWD"); }
QString RutaClaveMaestra() { return CarpetaSistema() + QStringLiteral("VELALO.MAE"); }

// Loads one file into the shared matrix. A missing store file leaves the matrix alone, so the
// rights already loaded go on applying; a missing general file gives the starting rights, in
// memory only.
Aviso CargarPermisos(int cual) {
  const QString ruta = RutaPermisos(cual);
  if (cual != 0 && (ruta.isEmpty() || !QFileInfo::exists(ruta))) return {};
  if (!QFileInfo::exists(ruta)) {
    // First run: everything open but the receipts of transferred goods.
    MatrizDerechos& m = Permisos().MatrizPermisos;
    for (int a = 1; a <= NumeroAreas; ++a)
      for (int r = 1; r <= NumeroDerechos; ++r) m[a][r] = -1;
    // Right 1, general access, stays granted for this area; the others are withdrawn.
    for (int r = 2; r <= NumeroDerechos; ++r) m[AreaIngresos][r] = 0;
    return {};
  }
  Aviso aviso;
  // This reading only chooses the path. The functions called below read the file again themselves,
  // so each can also be called alone.
  const ContenidoPermisos c = LeerContenidoPermisos(ruta);
  switch (c.forma) {
    case ContenidoPermisos::Actual: LeerMatrizPermisos(cual); break;
    case ContenidoPermisos::Antiguo: ConvertirPermisosAntiguos(cual, &aviso); break;
    case ContenidoPermisos::Danado: {
      // The start-up and every store opening read the files again: a damage already told,
      // and not changed since, is not told once more.
      auto& avisados = Permisos().PermisosDanadosAvisados;
      const auto it = avisados.find(ruta);
      // A damaged file is told the first time and again when its fingerprint differs from the one
      // noted.
      if (it == avisados.end() || it->second != c.huella) aviso = AvisoPermisosDanados(ruta, false);
      avisados[ruta] = c.huella;
      break;
    }
    default: break;  // an empty file grants and denies nothing
  }
  // Once the file reads well its entry goes, so the same damage coming back later is told anew.
  if (c.forma != ContenidoPermisos::Danado) Permisos().PermisosDanadosAvisados.erase(ruta);
  return aviso;
}

// Copies this user's block into the matrix. Without such a block, or with a file of another form,
// no entries are copied.
void LeerMatrizPermisos(int cual) {
  const QString ruta = RutaPermisos(cual);
  if (ruta.isEmpty()) return;
  const ContenidoPermisos c = LeerContenidoPermisos(ruta);
  if (c.forma != ContenidoPermisos::Actual) return;
  const std::string clave = ClaveActual();
  MatrizDerechos& m = Permisos().MatrizPermisos;
  for (const auto& [k, bloque] : c.bloques) {
    // The search goes on after a match, so if a key appears twice the later block counts.
    if (k != clave) continue;
    // Only the areas and rights the file holds are copied; the rest of the matrix keeps what it
    // had.
    for (int a = 1; a <= c.areas; ++a)
      for (int r = 1; r <= c.derechos; ++r) m[a][r] = bloque[a][r];
  }
  if (c.areas == 15 && c.derechos == 14) {
    // The first 1.8 layout lacked rights 15 to 18: they come granted.
    for (int a = 1; a <= 15; ++a)
      for (int r = 15; r <= 18; ++r) m[a][r] = -1;
    // The save writes the full layout, so the next reading does not enter this branch. If it
    // fails, the file is still of the 15 by 14 layout and the step is repeated next time.
    GrabarPermisos(cual);
  }
}

// Takes over a file that holds one matrix for everybody: its entries are loaded, areas are
// renumbered to the present layout, and the result is saved under this user's key.
void ConvertirPermisosAntiguos(int cual, Aviso* aviso) {
  const QString ruta = RutaPermisos(cual);
  if (ruta.isEmpty()) return;
  const ContenidoPermisos c = LeerContenidoPermisos(ruta);
  if (c.forma != ContenidoPermisos::Antiguo) return;  // not a file of the oldest form, read whole
  const int areas = c.areas;
  const int derechos = c.derechos;
  MatrizDerechos& m = Permisos().MatrizPermisos;
  size_t n = 0;
  // Entries run area by area, with the rights inside each. With 9 rights, the tenth entry is right
  // 1 of area 2.
  for (int a = 1; a <= areas; ++a)
    for (int r = 1; r <= derechos; ++r) Fijar(m, a, r, c.entradas[n++]);

  // The moves go from the highest destination down, so an area is read before its place is
  // overwritten: old area 10 goes to 14 before 10 is granted. Areas 3, 6, 10 and 11 had no
  // counterpart and come granted. The shift further down adds one to these numbers, so old area 10
  // ends at 15.
  if (areas == 10) {
    MoverArea(m, 14, 10);
    MoverArea(m, 13, 9);
    MoverArea(m, 12, 8);
    ConcederArea(m, 11);
    ConcederArea(m, 10);
    MoverArea(m, 9, 7);
    MoverArea(m, 8, 6);
    MoverArea(m, 7, 5);
    ConcederArea(m, 6);
    MoverArea(m, 5, 4);
    MoverArea(m, 4, 3);
    ConcederArea(m, 3);
  } else if (areas == 12) {
    // Every old area finds its place; none is dropped or doubled.
    MoverArea(m, 14, 12);
    // Old areas 8 to 12 rise by two and 5 to 7 also by two, while 3 and 4 rise by one, leaving 3
    // and 6 as the new ones. The order is again from the top down.
    MoverArea(m, 13, 11);
    MoverArea(m, 12, 10);
    MoverArea(m, 11, 9);
    MoverArea(m, 10, 8);
    MoverArea(m, 9, 7);
    MoverArea(m, 8, 6);
    MoverArea(m, 7, 5);
    ConcederArea(m, 6);
    MoverArea(m, 5, 4);
    MoverArea(m, 4, 3);
    ConcederArea(m, 3);
  } else if (areas == 14) {
    for (int a = 1; a <= 14; ++a) {
      if (derechos == 9) m[a][10] = m[a][11] = -1;
      if (derechos == 10) m[a][11] = -1;
      if (derechos == 11) m[a][12] = m[a][13] = -1;
    }
  }
  if (areas < 15) {
    // The oldest files had no "Datos Generales" area.
    const int hasta = std::min(derechos, NumeroDerechos);
    // Highest first, so 14 reaches 15 before 13 takes its place; going upwards would copy area 1
    // into all the others. Only the rights present in the file are moved.
    for (int a = 15; a >= 2; --a)
      for (int r = 1; r <= hasta; ++r) m[a][r] = m[a - 1][r];
    // The new first area starts with general access alone among the rights the file had.
    for (int r = 1; r <= hasta; ++r) m[1][r] = 0;
    m[1][1] = -1;
  }
  // Done after the shift, because 2 and 3 are the final numbers, requests and purchase orders.
  // Right 14 closes a document, and a file with fewer rights could not hold it.
  if (derechos < 14) m[2][14] = m[3][14] = -1;
  // Saving gives the file its version line, so it is converted once. If the save fails, the
  // converted rights still apply in memory and the file is converted again at the next load.
  GrabarPermisos(cual, aviso);
}

// Rewrites the whole file, with this user's block taken from the matrix and the others from the
// file. False with no notice filled means no path, no lock or a failed write; a damaged file is
// what fills it.
bool GrabarPermisos(int cual, Aviso* aviso) {
  QString ruta = RutaPermisos(cual);
  if (ruta.isEmpty()) return false;
  if (cual == 0 && !QFileInfo::exists(ruta)) CrearCarpetas(CarpetaDeRuta(ruta));
  // Read, change and rewrite under the lock: another user's save in between would
  // otherwise be lost.
  CandadoArchivo candado(ruta);
  // Without the lock nothing is written. The lock object lives to the end of the function, so it
  // spans both the reading and the writing below.
  if (!candado.Tomado()) return false;
  const ContenidoPermisos c = LeerContenidoPermisos(ruta);
  // Other users' blocks could not be carried over from a file that was not read whole.
  if (c.forma == ContenidoPermisos::Danado) {
    if (aviso) *aviso = AvisoPermisosDanados(ruta, true);
    return false;
  }
  const std::string clave = ClaveActual();
  const MatrizDerechos& actual = Permisos().MatrizPermisos;

  // The lines must follow the order in which LeerContenidoPermisos takes them: version, areas,
  // rights, then for each block its key and its entries, area by area.
  std::vector<std::string> salida = {"1.8.4", TextoNumeroLinea(NumeroAreas), TextoNumeroLinea(NumeroDerechos)};
  auto agregarBloque = [&salida](const std::string& k, const MatrizDerechos& m) {
    salida.push_back(k);
    for (int a = 1; a <= NumeroAreas; ++a)
      for (int r = 1; r <= NumeroDerechos; ++r) salida.push_back(TextoNumeroLinea(m[a][r]));
  };
  bool hallada = false;
  // Only a file of the current form keeps blocks; one of the oldest form has a single
  // matrix with no key, which the conversion has just taken over for this user.
  for (const auto& [k, bloque] : c.bloques) {
    // The user's block is replaced where it stood, so the order of blocks in the file does not
    // change.
    if (k == clave) {
      hallada = true;
      agregarBloque(k, actual);
    } else {
      agregarBloque(k, bloque);
    }
  }
  // The first save of this user on this machine adds a block at the end.
  if (!hallada) agregarBloque(clave, actual);
  return GrabarLineasTexto(ruta, salida);
}

namespace {
// A password line as stored: empty (no password) or a whole hash.
bool LineaClaveIntacta(const std::string& linea) { return linea.empty() || HashClaveBienFormado(linea); }

Aviso AvisoClavesDanadas(const QString& ruta) {
  return {QStringLiteral("El archivo de claves está dañado y no se puede leer completo:\n") + ruta +
              QStringLiteral("\n\nUna clave dañada no se puede comprobar: se rechaza aunque sea la correcta.\n"
                             "El archivo no se modificó.\n\n"
                             "Restáurelo desde una copia de seguridad, o ingrese con la clave maestra\n"
                             "y establezca de nuevo las claves de Administrador y de Operador\n"
                             "en el menú Archivo, Configuración."),
          Msg::Exclamacion, {}};
}

// A file that is whole but that this user may not read: why, and what to do.
Aviso AvisoClavesIlegibles(const QString& ruta, int e) {
  return {QStringLiteral("El archivo de claves no se puede leer:\n") + ruta + u'\n' + TextoErrno(e) +
              QStringLiteral("\n\n") + MotivoSinLectura(ruta) +
              QStringLiteral("\nSin leerlo no se puede comprobar ninguna clave: se rechaza aunque sea la correcta.\n"
                             "El archivo no se modificó.\n\n"
                             "Devuelva a su usuario el permiso de lectura y escritura sobre ese archivo\n"
                             "y vuelva a iniciar el programa, o ingrese con la clave maestra."),
          Msg::Exclamacion, {}};
}
}  // namespace

// Fills the two password slots and returns a notice when the file is damaged or unreadable. With
// no file the slots stay as they were. An unreadable file leaves both slots empty, as if no
// password were set; ArchivoClavesDanado is what tells the two cases apart.
Aviso LeerArchivoClaves() {
  EstadoPermisos& p = Permisos();
  p.ArchivoClavesDanado = false;
  const QString ruta = RutaClaves();
  if (!QFileInfo::exists(ruta)) return {};
  std::vector<std::string> lineas;
  // The program writes two lines, a hash or nothing each; no other file is its own. A
  // damaged line still counts as a password set, one that nothing matches: a damaged file
  // must never open the program without a login.
  int ilegible = 0;
  if (QFileInfo(ruta).isFile()) {
    // Opened just to learn the reason for a refusal, which LeerLineasTexto does not return.
    // O_NONBLOCK keeps the call from hanging should a FIFO take the file's place after the test
    // above.
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && (errno == EACCES || errno == EPERM)) ilegible = errno;
    if (fd >= 0) ::close(fd);
  }
  bool intacto = !ilegible && QFileInfo(ruta).isFile() && LeerLineasTexto(ruta, &lineas) && !lineas.empty();
  // From the third line on, anything but blanks marks the file as damaged.
  for (size_t i = 2; i < lineas.size(); ++i)
    if (lineas[i].find_first_not_of(" \t") != std::string::npos) intacto = false;
  for (int i = 1; i <= 2; ++i) {
    // A missing line counts as empty, so a file with a single line is whole and sets no second
    // password.
    std::string h = size_t(i) <= lineas.size() ? lineas[size_t(i) - 1] : std::string();
    while (!h.empty() && (h.back() == ' ' || h.back() == '\t')) h.pop_back();
    if (!LineaClaveIntacta(h)) intacto = false;
    // Stored even when damaged: the slot then counts as set, and a later save can write the line
    // back.
    p.ClavesUsuarios[size_t(i)] = h;
  }
  if (intacto) return {};
  p.ArchivoClavesDanado = true;
  return ilegible ? AvisoClavesIlegibles(ruta, ilegible) : AvisoClavesDanadas(ruta);
}

// Writes both slots to the file. When both are empty, a missing file already means success, and an
// existing one is overwritten with empty lines and then sent to the trash.
bool GrabarArchivoClaves() {
  EstadoPermisos& p = Permisos();
  const QString ruta = RutaClaves();
  const bool ninguna = p.ClavesUsuarios[1].empty() && p.ClavesUsuarios[2].empty();
  if (ninguna && !ExisteArchivo(ruta)) return true;
  CrearCarpetas(CarpetaDeRuta(ruta));
  // Written even when both are empty: should the trash refuse the file, it must not
  // keep the passwords the user has just removed.
  if (!GrabarLineasTexto(ruta, {p.ClavesUsuarios[1], p.ClavesUsuarios[2]})) return false;
  // Repeated after each write, so that the new content too is limited to its owner.
  QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
  // A damaged line not set anew is written back as it was read.
  p.ArchivoClavesDanado = !LineaClaveIntacta(p.ClavesUsuarios[1]) || !LineaClaveIntacta(p.ClavesUsuarios[2]);
  if (ninguna) return EnviarAPapelera(ruta);
  return true;
}

// Changes the slot in memory only; GrabarArchivoClaves must follow for it to last. An empty text
// removes the password, and is not hashed, since a hash would count as a password set.
void FijarClave(int ranura, const QString& clave) {
  if (ranura < 1 || ranura > 2) return;
  Permisos().ClavesUsuarios[size_t(ranura)] = clave.isEmpty() ? std::string() : CalcularHashClave(Mayusculas(clave));
}

// Any stored text counts, a damaged line included.
bool ClaveEstablecida(int ranura) {
  if (ranura < 1 || ranura > 2) return false;
  return !Permisos().ClavesUsuarios[size_t(ranura)].empty();
}

// A slot with no password matches nothing, not even an empty text, so callers must ask
// ClaveEstablecida first if no password is to mean free entry.
bool CoincideClave(int ranura, const QString& digitada) {
  if (!ClaveEstablecida(ranura)) return false;
  return VerificarHashClave(Permisos().ClavesUsuarios[size_t(ranura)], Mayusculas(digitada));
}

// The hash is settled at the first call and kept, so a later change to the file from outside is
// not noticed until the state is reset.
bool EsClaveMaestra(const QString& digitada) {
  EstadoPermisos& p = Permisos();
  if (p.ClaveMaestra.empty()) {
    std::vector<std::string> lineas;
    if (ExisteArchivo(RutaClaveMaestra()) && LeerLineasTexto(RutaClaveMaestra(), &lineas) && !lineas.empty() &&
        !lineas.front().empty()) {
      p.ClaveMaestra = lineas.front();
    } else {
      // The constant is hashed as it stands while the typed text is upper-cased, so the constant
      // must not contain lower-case letters.
      p.ClaveMaestra = CalcularHashClave(ClaveMaestraPredeterminada);
    }
  }
  return VerificarHashClave(p.ClaveMaestra, Mayusculas(digitada));
}

// The file is written first and memory changed last, so a failed write leaves the previous master
// password in force.
bool FijarClaveMaestra(const QString& nueva) {
  if (nueva.isEmpty()) return false;
  const std::string h = CalcularHashClave(Mayusculas(nueva));
  // An empty hash must not reach the file: EsClaveMaestra takes an empty first line as no master
  // password stored.
  if (h.empty()) return false;
  CrearCarpetas(CarpetaDeRuta(RutaClaveMaestra()));
  if (!GrabarLineasTexto(RutaClaveMaestra(), {h})) return false;
  QFile::setPermissions(RutaClaveMaestra(), QFile::ReadOwner | QFile::WriteOwner);
  Permisos().ClaveMaestra = h;
  return true;
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
// The constant exists for its initialiser, which registers the reset while the program's static
// objects are being set up, before any caller could do it.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "permisos", &ReiniciarPermisos);
}  // namespace

}  // namespace velmara
