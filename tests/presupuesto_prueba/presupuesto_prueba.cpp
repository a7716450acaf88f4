/*
 * Builds the files of a test budget in memory as strings and writes them to disk next to one base
 * path. Fixed-width records start as a run of spaces, and each text is laid over its own columns,
 * so a field left empty stays blank and the record keeps its length. The main file and the
 * schedule settings are plain lines joined with CR LF instead. Pequeno and Grande fill the public
 * lists, which a caller may still change until Escribir turns them into bytes. Values are kept as
 * text throughout, so odd forms such as ".5" or " 6.5 " reach the file exactly as typed.
 */
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

#include <QFile>

namespace velmara::prueba {

namespace {

// Writes text at 1-based column `inicio`, cut to `ancho`.
void Poner(std::string& r, int inicio, int ancho, const std::string& t) {
  // Removes as many characters as it inserts, so later columns never shift: "BTO" at column 101,
  // width 6, replaces offsets 100 to 102 and leaves the other three blank. The field has to lie
  // inside the record, or the string would grow or replace would throw.
  r.replace(size_t(inicio - 1), std::min<size_t>(size_t(ancho), t.size()), t.substr(0, size_t(ancho)));
}

}  // namespace

std::string RegistroRecurso(const RecursoPrueba& x) {
  std::string r(255, ' ');
  Poner(r, 1, 9, x.codigo);
  Poner(r, 11, 90, x.descripcion);
  Poner(r, 101, 6, x.unidad);
  Poner(r, 107, 3, x.clase);
  Poner(r, 118, 12, x.precio);
  Poner(r, 140, 12, x.cantidadObra);
  return r;
}

// The cut loses no field, since the last one, cantidadObra, ends at column 151.
std::string RegistroRecurso10(const RecursoPrueba& x) { return RegistroRecurso(x).substr(0, 155); }

std::string RegistroAnalisis(const AnalisisPrueba& a) {
  std::string r(2815, ' ');
  Poner(r, 1, 9, a.codigo);
  Poner(r, 11, 9, a.numero);
  Poner(r, 21, 90, a.descripcion);
  Poner(r, 111, 6, a.unidad);
  Poner(r, 117, 10, a.cantidad);
  Poner(r, 127, 3, a.clase);
  Poner(r, 148, 8, a.clasificacion);
  Poner(r, 158, 9, a.actividad);
  Poner(r, 168, 6, a.participacion);
  Poner(r, 184, 1, a.nivel);
  Poner(r, 185, 12, a.precio);
  // Component k, counted from 0, starts at column 209 + 118k. The 22nd starts at 2687 and ends at
  // 2804, inside the 2815 bytes; a 23rd would run past the end, and nothing here checks the count.
  int s = 209;
  for (const ComponentePrueba& c : a.componentes) {
    Poner(r, s, 9, c.codigo);
    Poner(r, s + 10, 90, c.descripcion);
    Poner(r, s + 100, 10, c.cantidad);
    Poner(r, s + 110, 6, c.desperdicio);
    // The two single characters are stored by index, hence the -1 from 1-based column to offset.
    // Unlike texts, they are always written, 'R' by default.
    r[size_t(s + 116 - 1)] = c.linea;
    r[size_t(s + 117 - 1)] = c.tipo;
    s += 118;
  }
  return r;
}

std::string RegistroActividad(const ActividadPrueba& a) {
  std::string r(180, ' ');
  Poner(r, 1, 9, a.codigo);
  Poner(r, 11, 90, a.nombre);
  Poner(r, 101, 4, a.inicio);
  Poner(r, 105, 4, a.duracion);
  Poner(r, 109, 12, a.avance);
  Poner(r, 121, 3, a.cuadrillas);
  Poner(r, 127, 12, a.valor);
  Poner(r, 139, 12, a.cantidad);
  Poner(r, 151, 12, a.valorDirecto);
  return r;
}

// The name shrinks from 90 to 30 columns, so every later field sits 60 columns further left than
// in RegistroActividad: valor moves from 127 to 67. The crews are not written, and columns 61 to
// 66 stay blank.
std::string RegistroActividad10(const ActividadPrueba& a) {
  std::string r(120, ' ');
  Poner(r, 1, 9, a.codigo);
  Poner(r, 11, 30, a.nombre);
  Poner(r, 41, 4, a.inicio);
  Poner(r, 45, 4, a.duracion);
  Poner(r, 49, 12, a.avance);
  Poner(r, 67, 12, a.valor);
  Poner(r, 79, 12, a.cantidad);
  Poner(r, 91, 12, a.valorDirecto);
  return r;
}

std::vector<std::string> LineasPrincipal(const std::string& version) {
  const bool v184 = version == "OBRA 1.8.4";
  // Each flag includes the newer layouts, so 1.8.4 also gets the lines of 1.6. A version not named
  // in these tests, "OBRA 1.0" or "OBRA 1.5.2" for instance, gets the shortest layout.
  const bool v16 = v184 || version == "OBRA 1.6.0" || version == "OBRA 1.6.1" || version == "OBRA 1.8.2";
  std::vector<std::string> l{version, "Edificio Las Acacias", "Constructora Andina", "Municipio de Tunja",
                             "texto cinco", "texto seis", " 6.5 ", " 80 ", " 4 ", "Bloque de aulas, fase 2"};
  if (v16) l.push_back("7");
  if (v16 || version == "OBRA 1.5.3") l.push_back(" 3 ");
  l.push_back(" 3 ");
  const char* aiu[3][4] = {{"Administracion", "10", "12", "1"}, {"Imprevistos", "5", ".5", "1"}, {"IVA", "19", "19", "2"}};
  for (auto& e : aiu) {
    l.push_back(e[0]);
    l.push_back(e[1]);
    // The second figure of an element exists only in 1.8.4, making four lines per element there
    // and three elsewhere. Readers go by position, so one line too many displaces all that follow.
    if (v184) l.push_back(e[2]);
    l.push_back(e[3]);
  }
  // Four pairs of class code and new name, one line each; "MO " keeps its trailing space.
  for (const char* c : {"MAT", "Materiales de obra", "MO ", "Personal", "EQU", "Equipos", "VAR", "Varios"}) l.push_back(c);
  l.push_back(" 1 ");
  l.push_back("12.45.7.0.33");
  l.push_back("9.8.77.1");
  l.push_back("diecinueve");
  // Older layouts end here, two lines after the common part.
  if (!v16) {
    l.push_back(" 20 ");
    l.push_back("veintiuno");
    return l;
  }
  for (const char* x : {" 20 ", "veintiuno", " 0 ", "veintitres", "$", " 2.5 ", "TRABAJO.TXT", " 27 ", " 28.5 ", "-1.25 "})
    l.push_back(x);
  if (v184) {
    l.push_back(" 1 ");
    l.push_back(" 1500000.75 ");
  }
  return l;
}

std::vector<std::string> LineasPrincipal184() { return LineasPrincipal("OBRA 1.8.4"); }

std::string Unir(const std::vector<std::string>& lineas) {
  std::string t;
  for (const std::string& l : lineas) t += l + "\r\n";
  return t;
}

std::vector<std::string> LineasAIU(const std::vector<std::string>& elementos, int sobreTotal, int sobreIndirectos,
                                   int alterno) {
  // The list is flat, three strings per element, so six strings give the count " 2 ". Its length
  // should be a multiple of three, as the count rounds down while every string is still inserted.
  std::vector<std::string> l{" " + std::to_string(elementos.size() / 3) + " "};
  l.insert(l.end(), elementos.begin(), elementos.end());
  for (int f : {sobreTotal, sobreIndirectos, alterno}) l.push_back(" " + std::to_string(f) + " ");
  return l;
}

// Replaces whatever the file held. It is opened without text translation, so CR LF and record
// bytes go out unchanged; a failed open or a short write gives false.
bool EscribirArchivo(const QString& ruta, const std::string& bytes) {
  QFile f(ruta);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

PresupuestoPrueba PresupuestoPrueba::Pequeno(const QString& base) {
  PresupuestoPrueba p(base);
  p.recursos = {{"R1", "CEMENTO GRIS", "BTO", "MAT", "28000"},
                {"R2", "OFICIAL", "HC", "M.O", "15000"},
                {"R3", "MEZCLADORA", "DIA", "EQU", "60000"}};
  // Codes tie the lists together: A1 uses R2, and item I1 uses A1 through a component of type 'A',
  // so one item covers both a direct resource and a nested analysis.
  p.analisis = {{"A1", "", "CUADRILLA", "HC", "1", "M.O", "", "", "", {{"R2", "OFICIAL", "2", "", 'R', 'R'}}}};
  // The level separates the rows: C1 has "1" and no components, I1 has "0", and I2 leaves it
  // blank.
  p.items = {{"C1", "1", "CIMIENTOS", "", "", "", "", "", "1", {}},
             {"I1", "1.1", "CONCRETO", "M3", "10", "", "ACT1", "100", "0",
              {{"R1", "CEMENTO", "7", "5%", 'R', 'R'},
               {"A1", "CUADRILLA", "3", "", 'R', 'A'},
               {"R3", "MEZCLADORA", ".5", "", 'R', 'R'}}},
             {"I2", "1.2", "ACERO", "KG", "200", "", "ACT2", "50", "", {{"R2", "OFICIAL", ".1", "", 'R', 'R'}}}};
  p.actividades = {{"ACT1", "CIMENTACION", "0", "3", "50", "2", "1000000", "10", "800000"},
                   {"ACT2", "ESTRUCTURA", "3", "4", "0", "0", "500000", "100", "400000"}};
  p.cronograma = {"30", "", "7", "10", "1.6", "20240105", "1", "2", "3", "4", "5", "6", "7", "20240110"};
  return p;
}

PresupuestoPrueba PresupuestoPrueba::Grande(const QString& base, int n) {
  PresupuestoPrueba p(base);
  const char* clases[] = {"MAT", "M.O", "EQU", "OTR"};
  // At least one of each, because both counts are divisors in the remainders below; n = 1 would
  // otherwise divide by zero.
  const int recursos = std::max(1, n / 2), analisis = std::max(1, n / 10);
  for (int i = 1; i <= recursos; ++i)
    p.recursos.push_back({"R" + std::to_string(i), "RECURSO " + std::to_string(i), "UN", clases[i % 4],
                          std::to_string(1000 + i)});
  for (int i = 1; i <= analisis; ++i) {
    AnalisisPrueba a{"A" + std::to_string(i), "", "ANALISIS " + std::to_string(i), "UN", "1", clases[i % 4], "", "", "", {}};
    // The remainder plus one keeps codes within R1 to the last resource: with n = 100 there are 50
    // resources, and analysis 8 takes R7 to R11. With fewer than five resources, codes repeat.
    for (int j = 0; j < 5; ++j)
      a.componentes.push_back({"R" + std::to_string((i * 7 + j) % recursos + 1), "", "1.5", "", 'R', 'R'});
    p.analisis.push_back(a);
  }
  for (int i = 1; i <= n; ++i) {
    // Items rotate over the 20 activities created below: item 19 goes to ACT20 and item 20 to
    // ACT1.
    AnalisisPrueba a{"I" + std::to_string(i), std::to_string(i), "ITEM " + std::to_string(i), "M2", "10", "",
                     "ACT" + std::to_string(i % 20 + 1), "100", "0", {}};
    for (int j = 0; j < 10; ++j) a.componentes.push_back({"R" + std::to_string((i * 3 + j) % recursos + 1), "", "2", "5%", 'R', 'R'});
    // Ten resources and one analysis make 11 components, half of what a record holds.
    a.componentes.push_back({"A" + std::to_string(i % analisis + 1), "", "1", "", 'R', 'A'});
    p.items.push_back(a);
  }
  for (int i = 1; i <= 20; ++i)
    p.actividades.push_back({"ACT" + std::to_string(i), "ACTIVIDAD", std::to_string(i * 5), "10", "0", "1", "", "", ""});
  p.cronograma = {"200", "", "7", "10", "1.6", "20240105", "1", "2", "3", "4", "5", "6", "7", "20240301"};
  return p;
}

// The &= does not short-circuit, so one failed write still lets the remaining files be attempted.
// An empty list writes nothing and leaves a file already at that path untouched. version10 changes
// only the resource and activity records; principal must be set to match by the caller.
bool PresupuestoPrueba::Escribir() const {
  bool bien = EscribirArchivo(Ruta("ZLT"), Unir(principal));
  // Records are joined with no separator, so a file's size is a multiple of its record length.
  auto juntar = [](const auto& lista, auto registro) {
    std::string t;
    for (const auto& x : lista) t += registro(x);
    return t;
  };
  if (!recursos.empty())
    bien &= EscribirArchivo(Ruta("REC"), version10 ? juntar(recursos, RegistroRecurso10) : juntar(recursos, RegistroRecurso));
  if (!analisis.empty()) bien &= EscribirArchivo(Ruta("APU"), juntar(analisis, RegistroAnalisis));
  if (!items.empty()) bien &= EscribirArchivo(Ruta("ITM"), juntar(items, RegistroAnalisis));
  if (!actividades.empty())
    bien &= EscribirArchivo(Ruta("ACT"),
                            version10 ? juntar(actividades, RegistroActividad10) : juntar(actividades, RegistroActividad));
  if (!cronograma.empty()) bien &= EscribirArchivo(Ruta("CRN"), Unir(cronograma));
  return bien;
}

}  // namespace velmara::prueba
