/*
 * Turns a PRAVONEL folder into the records of the open store. ImportarAlmacenPravonel reads one
 * source file after another, builds the store's files in memory as strings of fixed-length
 * records, and hands them to one transaction at the end. The order of the phases matters:
 * documents are created and indexed by number first, and the movements then look them up to fill
 * their line slots. The two parsers work on bytes already loaded, and text stays in Windows-1252
 * unless it has to become a QString. An early return puts the work's data in memory back as it
 * was.
 */
#include "tools/pravonel.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "budget/principal.h"
#include "kernel/almacen.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/clases_recursos.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/indice.h"
#include "kernel/maestros_otro_almacen.h"
#include "kernel/numeros.h"
#include "kernel/numeros_campo.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

// Kept in the order of the import, which is also the order in which DetectarVersionPravonel lists
// the missing ones.
const char* const kTextos[] = {"ARTICULOS.TXT", "CUENTAS.TXT", "TAVIROCION.TXT", "TRANSAS.TXT", "PARALELO.TXT"};
// Campo returns a reference, so the empty answer has to be an object that outlives the call.
const std::string kVacio;
constexpr int kRenglones = RegDocumento::Renglones;

// Strips blanks only, not tabs or other white space; a text of nothing but blanks becomes empty,
// since the second loop stops where the first one ended.
std::string Recortar(std::string_view t) {
  size_t a = 0, b = t.size();
  while (a < b && t[a] == ' ') ++a;
  while (b > a && t[b - 1] == ' ') --b;
  return std::string(t.substr(a, b - a));
}

bool LeerTodo(const QString& ruta, std::string* bytes, QString* motivo) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) {
    *motivo = f.errorString();
    return false;
  }
  // readAll does not report a read error through its return value, so a file cut short by one
  // would pass for a complete one without the check of error() that follows.
  const QByteArray b = f.readAll();
  if (f.error() != QFileDevice::NoError) {
    *motivo = f.errorString();
    return false;
  }
  bytes->assign(b.constData(), size_t(b.size()));
  return true;
}

// The phase of the progress window: its heading, the bar at 0, then a step per line.
class Fase {
 public:
  Fase(Progreso& p, const QString& titulo, size_t lineas) : p_(p), n_(lineas) {
    if (!titulo.isEmpty()) p_.Titulo(titulo);
    p_.Paso(0);
  }
  void Linea(size_t i) {
    const int v = n_ ? int(std::floor(100.0 * double(i) / double(n_))) : 100;
    if (v != ultimo_) p_.Paso(ultimo_ = v);
  }
  // Runs on leaving the phase's block, so the bar ends at 100 even when the file announced no
  // lines.
  ~Fase() { p_.Paso(100); }

 private:
  Progreso& p_;
  size_t n_;
  int ultimo_ = -1;
};

// The four document kinds of the import, by the first letter of a number.
enum Clase { Solicitud = 0, Orden, Entrada, Salida, NingunaClase };
// The result indexes the array of four document files, so callers must drop NingunaClase, whose
// value is 4, before using it. Upper and lower case letters count alike.
Clase ClaseDeNumero(const std::string& numero) {
  if (numero.empty()) return NingunaClase;
  switch (MayusculaCp1252(static_cast<unsigned char>(numero[0]))) {
    case 'P': return Solicitud;
    case 'O': return Orden;
    case 'R': return Entrada;
    case 'C': return Salida;
    default: return NingunaClase;
  }
}

// One document file being built in memory. Record numbers start at 1, so record n begins at byte
// (n - 1) * Largo. Adding a record does not index it: the caller writes the number into the index
// under the record number that Agregar returned, and the two must stay in step.
struct ArchivoDocumentos {
  std::string datos;       // the records, one after another
  IndiceCodigos indice;    // record n's number in slot n
  int64_t registros = 0;
  std::map<int64_t, int> lineas;    // lines used, by record
  std::map<int64_t, double> total;  // running total, by record
  std::string Registro(int64_t n) const { return datos.substr(size_t(n - 1) * RegDocumento::Largo, RegDocumento::Largo); }
  // The text must be exactly Largo bytes long; any other length would shift every record behind
  // it.
  void Grabar(int64_t n, const std::string& r) { datos.replace(size_t(n - 1) * RegDocumento::Largo, RegDocumento::Largo, r); }
  int64_t Agregar(const std::string& r) {
    datos += r;
    return ++registros;
  }
};

}  // namespace

// The lower bound matters as much as the upper one: n is unsigned, and n - 1 would wrap round for
// 0.
const std::string& LineaPravonel::Campo(size_t n) const { return n >= 1 && n <= Campos.size() ? Campos[n - 1] : kVacio; }

// The folder is listed and compared name by name because a direct open would miss "datos.tav" on a
// file system that tells case apart. Hidden files are included.
QString ArchivoPravonel(const QString& carpeta, const QString& nombre) {
  const QDir d(carpeta);
  for (const QString& f : d.entryList(QDir::Files | QDir::Hidden))
    if (f.compare(nombre, Qt::CaseInsensitive) == 0) return d.filePath(f);
  return {};
}

// Without DATOS.TAV the result stays at its defaults and the text files are not looked for, so
// Faltan is empty there too. A DATOS.TAV that exists but cannot be read still sets HayDatos, with
// an empty tag.
EdicionPravonel DetectarVersionPravonel(const QString& carpeta) {
  EdicionPravonel e;
  const QString datos = ArchivoPravonel(carpeta, QStringLiteral("DATOS.TAV"));
  if (datos.isEmpty()) return e;
  e.HayDatos = true;
  std::string bytes;
  QString motivo;
  if (LeerTodo(datos, &bytes, &motivo)) {
    const std::vector<std::string> items = LeerItemsPravonel(bytes);
    if (!items.empty()) e.Etiqueta = DeCp1252(Recortar(items[0]));
  }
  for (const char* t : kTextos)
    if (ArchivoPravonel(carpeta, QString::fromLatin1(t)).isEmpty()) e.Faltan << QString::fromLatin1(t);
  e.Importable = e.Faltan.isEmpty();
  // With one to four files missing, both Importable and Antigua stay false, which is how an
  // incomplete folder is told apart.
  e.Antigua = e.Faltan.size() == qsizetype(std::size(kTextos));
  return e;
}

// Each turn reads one item and then the separator behind it. For the line "A, B",5 with its
// quotes, the comma inside the quotes is kept and the items are A, B and 5. An empty line gives
// one empty item, so positions in the file are preserved.
std::vector<std::string> LeerItemsPravonel(const std::string& b) {
  std::vector<std::string> items;
  size_t i = 0;
  const size_t n = b.size();
  while (i < n) {
    std::string item;
    while (i < n && b[i] == ' ') ++i;
    if (i < n && b[i] == '"') {
      // A quote that is never closed takes the rest of the file as its item. After a closed one,
      // whatever stands before the next separator is dropped.
      const size_t fin = b.find('"', i + 1);
      item = b.substr(i + 1, (fin == std::string::npos ? n : fin) - i - 1);
      i = fin == std::string::npos ? n : fin + 1;
      while (i < n && b[i] != ',' && b[i] != '\r' && b[i] != '\n') ++i;
    } else {
      const size_t ini = i;
      while (i < n && b[i] != ',' && b[i] != '\r' && b[i] != '\n') ++i;
      item = b.substr(ini, i - ini);
    }
    items.push_back(item);
    // CR and LF together count as one separator; taken one by one they would add an empty item and
    // shift the positions the import relies on.
    if (i < n && b[i] == '\r') ++i;
    if (i < n && b[i] == '\n') ++i;
    else if (i < n && b[i] == ',') ++i;
  }
  return items;
}

std::vector<LineaPravonel> LeerTextoPravonel(const std::string& b) {
  std::vector<LineaPravonel> lineas;
  size_t i = 0;
  // Hands out the next line without its LF or CR LF ending and moves i past it; false once the
  // bytes are used up. A last line without an ending is still delivered.
  auto Siguiente = [&](std::string* linea) {
    if (i >= b.size()) return false;
    size_t fin = b.find('\n', i);
    if (fin == std::string::npos) fin = b.size();
    *linea = b.substr(i, fin - i);
    if (!linea->empty() && linea->back() == '\r') linea->pop_back();
    i = fin + 1;
    return true;
  };
  std::string cabecera;
  if (!Siguiente(&cabecera)) return lineas;
  // A first line of 20 characters or fewer announces nothing, and so does a number that is zero or
  // negative: the result is then empty even if lines follow.
  const double anunciadas = cabecera.size() > 20 ? ConvertirEnNumero(std::string_view(cabecera).substr(20)) : 0;
  const int64_t n = anunciadas > 0 ? int64_t(anunciadas) : 0;
  std::string linea;
  for (int64_t k = 0; k < n && Siguiente(&linea); ++k) {
    LineaPravonel l;
    size_t desde = 0;
    // Splits at every TAB, so a line with k tabs gives k + 1 fields, and an empty line gives a
    // single empty field.
    for (;;) {
      const size_t tab = linea.find('\t', desde);
      std::string campo = linea.substr(desde, tab == std::string::npos ? std::string::npos : tab - desde);
      for (char& c : campo)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
      l.Campos.push_back(std::move(campo));
      if (tab == std::string::npos) break;
      desde = tab + 1;
    }
    l.Relleno = l.Campo(1) == "**********";
    lineas.push_back(std::move(l));
  }
  return lineas;
}

std::string FechaPravonel(const std::string& campo, int anioActual) {
  const std::string t = Recortar(campo);
  if (t.size() >= 2 && std::isdigit(static_cast<unsigned char>(t[0])) && std::isdigit(static_cast<unsigned char>(t[1]))) {
    // With anioActual 2024, "980315" has 98 above 24 and becomes "19980315", while "240101" has
    // 24, not above it, and becomes "20240101". The current year itself therefore falls in the
    // 2000s.
    const int yy = (t[0] - '0') * 10 + (t[1] - '0');
    if (yy > anioActual % 100) return "19" + t;
  }
  return "20" + t;
}

ResultadoTransaccion ImportarAlmacenPravonel(const QString& carpeta, Progreso& avance) {
  ResultadoTransaccion fallo;
  fallo.Correcto = false;
  // Records the file's name in `fallo` before reading, so that a caller can return `fallo` as it
  // stands when this gives false.
  auto Leer = [&](const char* nombre, std::string* bytes) {
    const QString ruta = ArchivoPravonel(carpeta, QString::fromLatin1(nombre));
    fallo.Archivo = ruta.isEmpty() ? QDir(carpeta).filePath(QString::fromLatin1(nombre)) : ruta;
    if (ruta.isEmpty()) {
      fallo.Motivo = QStringLiteral("El archivo no existe");
      return false;
    }
    return LeerTodo(ruta, bytes, &fallo.Motivo);
  };
  const TablaRutasAlmacen& r = RutasAlmacen();
  // The work's data in memory goes back as it was unless the files are written.
  struct Devolver {
    DatosCabecera cabecera = CabeceraAlmacen();
    ArchivoPrincipalPresupuesto principal = PrincipalPresupuesto();
    bool hecho = false;
    // Covers each early return below as well as a failed write, which is why no exit path has to
    // restore anything itself.
    ~Devolver() {
      if (hecho) return;
      CabeceraAlmacen() = cabecera;
      PrincipalPresupuesto() = principal;
    }
  } devolver;

  // 1. The work's data and its indirect-cost elements.
  std::string bytes;
  if (!Leer("DATOS.TAV", &bytes)) return fallo;
  std::vector<std::string> items = LeerItemsPravonel(bytes);
  // The items up to index 23 are read without further checks, so a shorter file is filled up with
  // empty ones.
  items.resize(std::max<size_t>(items.size(), 24));
  CabeceraAlmacen().NombreObra = DeCp1252(items[3]);
  CabeceraAlmacen().PropietarioObra = DeCp1252(items[2]);
  CabeceraAlmacen().NombreContratista = DeCp1252(items[1]);
  ArchivoPrincipalPresupuesto& pp = PrincipalPresupuesto();
  pp.NombreObraPresupuesto = items[3];
  pp.ContratanteObra = items[2];
  pp.ContratistaObra = items[1];
  pp.TablaAIU.clear();
  // Name and percentage come in pairs from item 8: 8 with 9, 10 with 11, up to 22 with 23, eight
  // elements at most. A pair without a name is left out and the later ones move up.
  for (size_t k = 8; k + 1 < 24; k += 2) {
    const std::string nombre = Recortar(items[k]);
    if (nombre.empty()) continue;
    ElementoAIU e;
    e.Nombre = nombre;
    e.Porcentaje = ConvertirEnNumero(Recortar(items[k + 1]));
    e.Tipo = 1;
    pp.TablaAIU.push_back(e);
  }
  AsignarClasesRecursos();
  const std::vector<std::string>& clases = Clases().CodigosClasesDefecto;

  // 2. Insumos.
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  std::string insumos;
  {
    if (!Leer("ARTICULOS.TXT", &bytes)) return fallo;
    const std::vector<LineaPravonel> lineas = LeerTextoPravonel(bytes);
    Fase fase(avance, QStringLiteral(" Importando Insumos"), lineas.size());
    for (size_t k = 0; k < lineas.size(); ++k) {
      const LineaPravonel& l = lineas[k];
      fase.Linea(k + 1);
      // Besides fillers and rows without a description, a row whose classification is its own code
      // is left out: it does not become an insumo.
      if (l.Relleno || Recortar(l.Campo(2)).empty() || Recortar(l.Campo(4)) == Recortar(l.Campo(1))) continue;
      std::string reg = RegistroEnBlanco(RegInsumo::Largo);
      FijarCampo(reg, di.Campo(RegInsumo::Codigo), Recortar(l.Campo(1)));
      FijarCampo(reg, di.Campo(RegInsumo::Descripcion), l.Campo(2));
      FijarCampo(reg, di.Campo(RegInsumo::Unidad), l.Campo(3));
      FijarCampo(reg, di.Campo(RegInsumo::Clasificacion), l.Campo(4));
      FijarCampo(reg, di.Campo(RegInsumo::Vinculo), l.Campo(5));
      FijarCampo(reg, di.Campo(RegInsumo::Factor), l.Campo(6));
      // A class that is not among the store's default ones goes to group OTR, so no insumo is left
      // with a group unknown to that list.
      const std::string clase = Recortar(l.Campo(7));
      FijarCampo(reg, di.Campo(RegInsumo::Grupo),
                 std::find(clases.begin(), clases.end(), clase) != clases.end() ? clase : std::string("OTR"));
      // The source's single price, field 10, fills both the gross and the net price.
      FijarCampo(reg, di.Campo(RegInsumo::PrecioBruto), l.Campo(10));
      FijarCampo(reg, di.Campo(RegInsumo::PrecioNeto), l.Campo(10));
      insumos += reg;
    }
  }

  // 3. Suppliers.
  const DisenoRegistro& dp = Diseno(TipoRegistro::Proveedor);
  std::string proveedores;
  {
    if (!Leer("CUENTAS.TXT", &bytes)) return fallo;
    const std::vector<LineaPravonel> lineas = LeerTextoPravonel(bytes);
    Fase fase(avance, QStringLiteral(" Importando Proveedores"), lineas.size());
    for (size_t k = 0; k < lineas.size(); ++k) {
      const LineaPravonel& l = lineas[k];
      fase.Linea(k + 1);
      // The same rule as for insumos, with the classification in field 3: a row classified under
      // its own code is not a supplier.
      if (l.Relleno || Recortar(l.Campo(2)).empty() || Recortar(l.Campo(3)) == Recortar(l.Campo(1))) continue;
      std::string reg = RegistroEnBlanco(RegProveedor::Largo);
      FijarCampo(reg, dp.Campo(RegProveedor::Codigo), Recortar(l.Campo(1)));
      FijarCampo(reg, dp.Campo(RegProveedor::Empresa), l.Campo(2));
      FijarCampo(reg, dp.Campo(RegProveedor::Clasificacion), l.Campo(3));
      FijarCampo(reg, dp.Campo(RegProveedor::Direccion), l.Campo(6));
      FijarCampo(reg, dp.Campo(RegProveedor::Nombres), l.Campo(7));
      FijarCampo(reg, dp.Campo(RegProveedor::Identificacion), l.Campo(8));
      proveedores += reg;
    }
  }

  // 4. Cost centres (items) and exit accounts (chapters).
  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
  const DisenoRegistro& ds = Diseno(TipoRegistro::CuentaSalida);
  std::string centros, cuentas;
  {
    if (!Leer("TAVIROCION.TXT", &bytes)) return fallo;
    const std::vector<LineaPravonel> lineas = LeerTextoPravonel(bytes);
    Fase fase(avance, QStringLiteral(" Importando Centros de Costo"), lineas.size());
    std::string capitulo;
    for (size_t k = 0; k < lineas.size(); ++k) {
      const LineaPravonel& l = lineas[k];
      fase.Linea(k + 1);
      if (l.Relleno || Recortar(l.Campo(2)).empty()) continue;
      const std::string& marca = l.Campo(4);
      // The level is the number of leading dashes in field 4. The search finds nothing when the
      // mark is empty or all dashes, and min then yields its length: "" gives 0, "-" gives 1, "--"
      // gives 2.
      const size_t nivel = std::min(marca.find_first_not_of('-'), marca.size());
      const std::string codigo = Recortar(l.Campo(1)).substr(0, 9);
      // Level 0 is an item and becomes a cost centre; level 1 is a chapter and becomes an exit
      // account. Deeper levels create no record and do not change the current chapter.
      if (nivel == 0) {
        std::string reg = RegistroEnBlanco(RegCentro::Largo);
        FijarCampo(reg, dc.Campo(RegCentro::Codigo), codigo);
        FijarCampo(reg, dc.Campo(RegCentro::Descripcion), l.Campo(2));
        FijarCampo(reg, dc.Campo(RegCentro::Unidad), l.Campo(3));
        FijarCampo(reg, dc.Campo(RegCentro::Cantidad), l.Campo(5));
        // The account is the last chapter read, so the centres depend on the order of the lines;
        // items before the first chapter get an empty one.
        FijarCampo(reg, dc.Campo(RegCentro::CuentaSalida), capitulo);
        FijarCampo(reg, dc.Campo(RegCentro::Vinculo), codigo);
        centros += reg;
      } else if (nivel == 1) {
        std::string reg = RegistroEnBlanco(RegCuentaSalida::Largo);
        FijarCampo(reg, ds.Campo(RegCuentaSalida::Codigo), codigo);
        FijarCampo(reg, ds.Campo(RegCuentaSalida::Descripcion), l.Campo(2));
        FijarCampo(reg, ds.Campo(RegCuentaSalida::Vinculo), codigo);
        cuentas += reg;
        capitulo = codigo;
      }
    }
  }

  // 5. The one placeholder employee of requisitions and exits.
  const std::string kEmpleado = "000000001";
  const DisenoRegistro& de = Diseno(TipoRegistro::Empleado);
  std::string empleados = RegistroEnBlanco(RegEmpleado::Largo);
  FijarCampo(empleados, de.Campo(RegEmpleado::Codigo), kEmpleado);
  FijarCampo(empleados, de.Campo(RegEmpleado::Nombres), "EMPLEADO");
  FijarCampo(empleados, de.Campo(RegEmpleado::Apellidos), "FICTICIO");

  // 6. Documents.
  const DisenoRegistro& dd = Diseno(TipoRegistro::Documento);
  const CampoRegistro cTercero = dd.Campo(RegDocumento::ProveedorEmpleado);
  // Indexed by Clase. These are filled here, then changed by the movements, and only written at
  // the very end.
  ArchivoDocumentos docs[4];
  const int anio = QDate::currentDate().year();
  {
    if (!Leer("TRANSAS.TXT", &bytes)) return fallo;
    const std::vector<LineaPravonel> lineas = LeerTextoPravonel(bytes);
    Fase fase(avance, QStringLiteral(" Creando Documentos"), lineas.size());
    for (size_t k = 0; k < lineas.size(); ++k) {
      const LineaPravonel& l = lineas[k];
      fase.Linea(k + 1);
      if (l.Relleno) continue;
      const std::string numero = Recortar(l.Campo(1)).substr(0, 9);
      const Clase c = ClaseDeNumero(numero);
      if (c == NingunaClase) continue;
      std::string reg = RegistroEnBlanco(RegDocumento::Largo);
      FijarCampo(reg, dd.Campo(RegDocumento::Consecutivo), numero);
      FijarCampo(reg, dd.Campo(RegDocumento::Referencia), numero);
      // Requisitions and exits carry the placeholder employee, orders the supplier in field 4. An
      // entry finds its supplier through the order's record, so the order has to come earlier in
      // the file.
      std::string tercero;
      if (c == Solicitud || c == Salida) {
        tercero = kEmpleado;
      } else if (c == Orden) {
        tercero = Recortar(l.Campo(4));
      } else if (const NumeroRegistro o = IndiceBuscarCodigo(docs[Orden].indice, Recortar(l.Campo(4)), -1); o > 0) {
        // A goods entry takes the supplier of the order it receives (none when unknown).
        tercero = Recortar(LeerCampo(docs[Orden].Registro(o), cTercero));
      }
      FijarCampo(reg, cTercero, tercero);
      FijarCampo(reg, dd.Campo(RegDocumento::Fecha), FechaPravonel(l.Campo(3), anio));
      ArchivoDocumentos& a = docs[c];
      const int64_t n = a.Agregar(reg);
      // The index is what both the entries above and the movements use to find a document, so each
      // record is entered as soon as it is added.
      IndiceGrabarCodigo(&a.indice, NumeroRegistro(n), numero);
    }
  }

  // 7. Movements: the lines of the documents.
  {
    if (!Leer("PARALELO.TXT", &bytes)) return fallo;
    std::vector<LineaPravonel> lineas = LeerTextoPravonel(bytes);
    Fase fase(avance, QStringLiteral(" Importando Movimientos"), lineas.size());
    const CampoRegistro cSubtotal = dd.Campo(RegDocumento::Subtotal);
    const CampoRegistro cTotal = dd.Campo(RegDocumento::Total);
    const CampoRegistro cObs = dd.Campo(RegDocumento::Observaciones);
    const CampoRegistro cConsecutivo = dd.Campo(RegDocumento::Consecutivo);
    const int decimales = Config().DecimalesDinero;
    // The open document: its kind, record, text, lines, running total; the number of the
    // movements it takes; where each number's last record is (a continuation's).
    Clase clase = NingunaClase;
    int64_t pos = 0;
    std::string reg;
    int usadas = 0;
    double total = 0;
    bool continuar = false;
    std::string abierto;
    bool hayAbierto = false;
    std::map<std::pair<int, std::string>, int64_t> ultimo;
    auto Terminar = [&] {
      if (pos <= 0) return;
      // A total its thousands separators would make too long for the field is written
      // plainly instead, decimals dropped to fit: it never loses its last digits.
      std::string cifra = FormatearCifra(total, decimales);
      if (int(cifra.size()) > cSubtotal.largo && !TextoCifraCampo(total, decimales, cSubtotal.largo, &cifra))
        cifra = TextoNumeroCompleto(total);
      FijarCampo(reg, cSubtotal, cifra);
      FijarCampo(reg, cTotal, cifra);
      docs[clase].Grabar(pos, reg);
      // The lines used and the unformatted total are kept beside the record because the document
      // may be met again later; its total then goes on from the exact number, not from the
      // formatted text.
      docs[clase].lineas[pos] = usadas;
      docs[clase].total[pos] = total;
    };
    // A further document of the kind for the lines past the 29th of the open one.
    auto Continuacion = [&] {
      ArchivoDocumentos& a = docs[clase];
      std::string nuevo = RegistroEnBlanco(RegDocumento::Largo);
      // The first 349 bytes carry the heading over from the full document; the line slots and
      // totals start blank.
      nuevo.replace(0, 349, reg.substr(0, 349));
      const std::string codigo = ObtenerSiguienteCodigo(a.indice);
      FijarCampo(nuevo, cConsecutivo, codigo);
      // Names the record just filled, so in a chain of continuations each one points to the one
      // before it, not to the first.
      const std::string texto = "ESTE DOCUMENTO SE GENERO COMO CONTINUACION DEL DOCUMENTO " +
                                std::string(LeerCampo(reg, cConsecutivo));
      // As many bytes are replaced as are written, which keeps the record's length. Field
      // positions count from 1, hence the - 1.
      nuevo.replace(size_t(cObs.inicio - 1), texto.size(), texto);
      pos = a.Agregar(nuevo);
      IndiceGrabarCodigo(&a.indice, NumeroRegistro(pos), codigo);
      // Filed under the number the movements use, not under the new code, so later lines with that
      // number reach the newest continuation.
      ultimo[{clase, abierto}] = pos;
      reg = nuevo;
      usadas = 0;
      total = 0;
    };
    for (size_t k = 0; k < lineas.size(); ++k) {
      LineaPravonel& l = lineas[k];
      fase.Linea(k + 1);
      avance.Titulo(QStringLiteral(" Importando Movimientos "));
      const std::string numero = Recortar(l.Campo(2)).substr(0, 9);
      const Clase c = ClaseDeNumero(numero);
      if (c == NingunaClase) continue;
      // Gives every line the eleven fields used below, so that the direct access to Campos stays
      // within bounds.
      l.Campos.resize(std::max<size_t>(l.Campos.size(), 11));
      // Field 4 goes into 10 characters and field 5 into 12. When only the first is too long, as
      // with 12 characters against 3, they change places so that both fit; the product added to
      // the total is the same.
      if (l.Campos[3].size() > 10 && l.Campos[4].size() < 11) std::swap(l.Campos[3], l.Campos[4]);
      const bool otro = !hayAbierto || numero != abierto;
      // A continuation is pending only for further lines of the same document; a change of number
      // cancels it.
      if (continuar && otro) continuar = false;
      if (Recortar(l.Campo(4)).empty()) continue;
      // The open record lives in `reg` until Terminar copies it back, so that has to happen before
      // `reg`, `pos` or `clase` take the values of another document.
      if (continuar || otro) {
        Terminar();
        if (continuar) {
          Continuacion();
          continuar = false;
        } else {
          hayAbierto = true;
          abierto = numero;
          clase = c;
          pos = 0;
          // A document met again goes on after its last line (in its last continuation).
          if (const auto u = ultimo.find({c, numero}); u != ultimo.end()) {
            // A number already worked on leads to its latest record; only the first meeting goes
            // through the index. When neither knows it, pos stays 0 and its lines are skipped.
            pos = u->second;
          } else if (const NumeroRegistro n = IndiceBuscarCodigo(docs[c].indice, numero, -1); n > 0) {
            pos = n;
            ultimo[{c, numero}] = pos;
          }
          if (pos > 0) {
            reg = docs[c].Registro(pos);
            usadas = docs[c].lineas.count(pos) ? docs[c].lineas[pos] : 0;
            total = docs[c].total.count(pos) ? docs[c].total[pos] : 0;
            // A document met again may have been full when it was left, so its continuation is
            // opened before the next line is placed.
            if (usadas >= kRenglones) Continuacion();
          }
        }
      }
      if (pos <= 0) continue;  // a movement of a document that is not there
      // Slot `usadas`, counted from 0: with two lines used, the third starts 2 * LargoRenglon past
      // the first. Within the slot the code sits at offset 0, the two factors at 10 and 20, and
      // field 11 at 32 for exits.
      const int ini = RegDocumento::InicioRenglones + RegDocumento::LargoRenglon * usadas;
      FijarCampo(reg, {ini, 9}, Recortar(l.Campo(3)));
      FijarCampo(reg, {ini + 10, 10}, l.Campo(4));
      FijarCampo(reg, {ini + 20, 12}, l.Campo(5));
      if (clase == Salida) FijarCampo(reg, {ini + 32, 9}, l.Campo(11));
      // Two lines of 2 by 3 and 4 by 5 leave a total of 26. The text fields are rewritten from it
      // only when the document is closed.
      total += ConvertirEnNumero(l.Campo(5)) * ConvertirEnNumero(l.Campo(4));
      // The last slot only marks the continuation as pending. Opening it here would leave an empty
      // document behind whenever exactly that many lines exist.
      if (++usadas == kRenglones) continuar = true;
    }
    // No change of number follows the last document, so without this call its lines would not
    // reach the file.
    Terminar();
  }

  // Every file of the new store at once.
  TransaccionAlmacen tx(BaseTransaccionAlmacen());
  const std::pair<const QString*, std::string*> archivos[] = {
      {&r.RutaInsumos, &insumos},        {&r.RutaProveedores, &proveedores}, {&r.RutaCentros, &centros},
      {&r.RutaCuentasSalida, &cuentas},  {&r.RutaEmpleados, &empleados},     {&r.RutaSolicitudes, &docs[Solicitud].datos},
      {&r.RutaOrdenes, &docs[Orden].datos}, {&r.RutaEntradas, &docs[Entrada].datos}, {&r.RutaSalidas, &docs[Salida].datos}};
  bool bien = tx.Reemplazar(r.RutaPrincipal, TextoCabeceraAlmacen());
  // After the first failure the remaining files are no longer handed over. The strings are moved,
  // so they must not be used past this point.
  for (const auto& [ruta, datos] : archivos) bien = bien && tx.Reemplazar(*ruta, std::move(*datos));
  if (bien && tx.Confirmar()) {
    // Has to be set before returning: the destructor of `devolver` runs on the way out and would
    // otherwise bring back the old work data over the imported store.
    devolver.hecho = true;
    return tx.Resultado();
  }
  tx.Descartar();
  ResultadoTransaccion res = tx.Resultado();
  res.Correcto = false;
  return res;
}

}  // namespace velmara
