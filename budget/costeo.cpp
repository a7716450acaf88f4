/*
 * Prices items and analyses from their component lines, working on in-memory images of the budget
 * files, and lists the components of a record for display. CalcularPrecioUnitario calls itself for
 * each line that uses an analysis, writes the resulting price into that analysis's record and
 * reads it back from there. A marking run also fills the lists in Recalculo() with what each item
 * carries, multiplying quantities on the way down. ReutilizarCosteos lets a pass reuse analyses
 * already priced. ExplotarAnalisis changes no image and relies on prices already present in the
 * analysis records.
 */
#include "budget/costeo.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "budget/archivos_presupuesto.h"
#include "budget/principal.h"
#include "budget/texto_presupuesto.h"
#include "kernel/clases_recursos.h"
#include "kernel/configuracion.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/estado_proceso.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"

namespace velmara {

// One object for the whole process, to which a marking run appends; lists from an earlier run
// remain until ReiniciarRecalculo empties them.
ResultadosRecalculo& Recalculo() {
  static ResultadosRecalculo r;
  return r;
}

void ReiniciarRecalculo() { Recalculo() = ResultadosRecalculo{}; }

// Prefers the caller's formatted text and falls back to writing the number v in ancho characters.
// False means that even this did not fit.
bool TextoCabeEnCampo(std::string_view texto, double v, int ancho, std::string* salida) {
  if (int(texto.size()) <= ancho) {
    salida->assign(texto);
    return true;
  }
  return TextoNumeroCampo(v, ancho, salida);
}

namespace {

using R = RegAnalisisBasico;
constexpr int kLargoRec = RegRecursoBasico::Largo;
constexpr int kLargoApu = RegAnalisisBasico::Largo;

// Record numbers start at 1. Zero, a negative number or a record not wholly inside the data gives
// an empty view, which callers treat as not found. The view points into archivo, so it must not be
// used after that string changes.
std::string_view Registro(std::string_view archivo, int largo, int64_t n) {
  if (n < 1 || size_t(n) * size_t(largo) > archivo.size()) return {};
  return archivo.substr(size_t(n - 1) * size_t(largo), size_t(largo));
}

// reg must be exactly largo bytes long, or every later record would shift. The number is not
// checked here; callers pass one already found with Registro.
void Grabar(std::string& archivo, int largo, int64_t n, std::string_view reg) {
  archivo.replace(size_t(n - 1) * size_t(largo), size_t(largo), reg);
}

// The cast matters for accented characters: toupper is undefined for negative values.
char Mayuscula(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }

QString Archivo(bool item) { return item ? RutasPresupuesto().RutaITM : RutasPresupuesto().RutaAPU; }

[[noreturn]] void NoCabe(double v, const char* campo, const QString& archivo, int64_t n, std::string_view codigo) {
  throw ErrorPresupuesto(QStringLiteral("El valor %1 no cabe en el campo %2 del registro %3 [%4] de\n%5\n\n"
                                        "No se modificó ningún archivo del presupuesto.")
                             .arg(QString::fromStdString(TextoDeNumero(v)), QString::fromUtf8(campo),
                                  QString::number(n), DeCp1252(RecortarEspacios(codigo)), archivo));
}

// A number text right-aligned in its field; stops the refresh when its whole part does not fit.
void NumeroDerecha(std::string& reg, CampoRegistro c, double v, const char* nombre, const QString& archivo,
                   int64_t n) {
  std::string t;
  if (!TextoNumeroCampo(v, c.largo, &t)) NoCabe(v, nombre, archivo, n, CodigoRegistro(reg));
  FijarCampo(reg, c, AlinearDerecha(t, c.largo));
}

// A recomputed line quantity: "0.0###", left-justified; decimals dropped to fit.
std::string CantidadLinea(double q, int ancho, const QString& archivo, int64_t n, std::string_view codigo) {
  // Tries fewer decimals until the text fits: 1234.5678 in six characters goes through 1234.568
  // and 1234.57 and ends as 1234.6. If not even the whole number fits, NoCabe throws.
  for (const char* patron : {"0.0###", "0.0##", "0.0#", "0.0", "0"}) {
    std::string t = FormatearPatron(q, patron);
    if (int(t.size()) <= ancho) return t;
  }
  NoCabe(q, "cantidad", archivo, n, codigo);
}

// Costings of analyses already done in this pass, reused where no cycle ran through them:
// what they carried per unit of their factor.
struct CosteoGuardado {
  bool marcado = false;  // kept from the marking run (with its lists)
  std::vector<std::pair<std::string, double>> recursos, analisis;
};
// Keyed by the record number of the analysis. An entry holds true only while resources, analyses
// and percentages stay unchanged, hence one memory per pass.
struct MemoriaCosteo {
  bool activa = false;
  std::unordered_map<int64_t, CosteoGuardado> analisis;
  int64_t ciclos = 0;  // loop guards met so far
};
MemoriaCosteo& Memoria() {
  static MemoriaCosteo m;
  return m;
}

// Gives the position of the class counted from 1, or 0 when unknown. The costing relies on these
// positions: 1 is counted as material and 2 as labour.
int ClaseDefecto(std::string_view clase) {
  const std::vector<std::string>& c = Clases().CodigosClasesDefecto;
  for (size_t k = 0; k < c.size() && int(k) < Clases().NumeroClasesRecursos; ++k)
    if (c[k] == clase) return int(k) + 1;
  return 0;
}

}  // namespace

// Empties the memory whether it is turned on or off, so a new pass cannot pick up prices or
// quantities from an earlier one.
void ReutilizarCosteos(bool activar) {
  Memoria() = MemoriaCosteo{};
  Memoria().activa = activar;
}

// Costs record n and leaves its price in the image. The return value is the item's total; for an
// analysis it is 0, so callers read the price from the record. The factor is how much of this
// record the item above uses, and it only affects the carried lists, not the price.
double CalcularPrecioUnitario(ImagenPresupuesto& img, int64_t n, bool item, bool marcar, double factor,
                              std::string_view itemCodigoArriba, std::string_view itemClasificacionArriba) {
  std::string& archivo = item ? img.Itm : img.Apu;
  const std::string_view leido = Registro(archivo, kLargoApu, n);
  if (leido.empty()) return 0;
  // A copy, because the image is rewritten during the costing and the view would no longer be
  // reliable.
  std::string reg(leido);
  const std::string codigo(LeerCampoRecortado(reg, R::Codigo));
  const double q = ConvertirEnNumero(LeerCampo(reg, R::Cantidad));
  // A record with Nivel above 0 is not costed and stays as it is.
  if (ConvertirEnNumero(LeerCampoRecortado(reg, R::Nivel)) > 0) return 0;
  std::string itemCodigo(itemCodigoArriba), itemClasificacion(itemClasificacionArriba);
  if (item) {
    itemCodigo = codigo;
    itemClasificacion = std::string(LeerCampoRecortado(reg, R::ClasificacionItem));
  }
  MemoriaCosteo& memoria = Memoria();
  ResultadosRecalculo& listas = Recalculo();
  if (!item) {
    // A mark that is not blank means this analysis was reached again from inside its own costing.
    // Its price is blanked, so the line that led here counts as 0, and the loop counter goes up to
    // keep the analyses involved out of the memory.
    if (LeerByte(reg, R::PosCosteoEnCurso) != ' ') {
      FijarByte(reg, R::PosCosteoEnCurso, ' ');
      FijarCampo(reg, R::PrecioUnitario, "");
      FijarCampo(reg, R::Total, "");
      if (marcar) FijarByte(reg, R::PosMarcaCosteo, 'M');
      Grabar(archivo, kLargoApu, n, reg);
      ++memoria.ciclos;
      return 0;
    }
    // The price is already in the record, so only the lists need work: a stored 0.5 per unit with
    // a factor of 4 adds 2 under the current item. An entry from a run without marking has no
    // lists and cannot serve a marking run.
    if (auto g = memoria.analisis.find(n); memoria.activa && g != memoria.analisis.end() && g->second.marcado == marcar) {
      if (marcar) {
        for (const auto& [c, x] : g->second.recursos)
          listas.RecursosAcarreados.push_back({c, itemCodigo, itemClasificacion, x * factor});
        for (const auto& [c, x] : g->second.analisis)
          listas.AnalisisAcarreados.push_back({c, itemCodigo, itemClasificacion, x * factor});
      }
      return 0;
    }
    // The mark has to be in the image, not just in reg, for nested calls to see it.
    FijarByte(reg, R::PosCosteoEnCurso, 'C');
    Grabar(archivo, kLargoApu, n, reg);
  }
  // The loop count and list sizes at the start show later whether a loop was met inside this
  // costing and which entries it added.
  const int64_t ciclosAntes = memoria.ciclos;
  const size_t recursosAntes = listas.RecursosAcarreados.size(), analisisAntes = listas.AnalisisAcarreados.size();

  const ArchivoPrincipalPresupuesto& principal = PrincipalPresupuesto();
  const int clases = Clases().NumeroClasesRecursos;
  TablaIndicesPresupuesto& indices = IndicesPresupuesto();
  // T adds up all lines, M the material value, L the labour value and LQ the labour quantity with
  // waste. The later passes derive their quantities from these.
  double T = 0, M = 0, L = 0, LQ = 0;
  // One place more than there are classes, so that the class number is used directly as index;
  // index 0 stays unused.
  std::vector<double> S(size_t(std::max(clases, 0)) + 1, 0.0);
  const double porItem = item ? q : 1;
  std::string componente;
  // Each line's pass, from its kind (neither code nor kind changes while the record is costed).
  int pasadaDe[R::NumeroComponentes + 1] = {};
  // Lines with a blank code or an unlisted kind keep pass 0 and therefore add nothing to the
  // price.
  for (int j = 1; j <= R::NumeroComponentes; ++j) {
    if (LeerCampoRecortado(reg, R::Componente(j, R::CodigoComp)).empty()) continue;
    const char clase = Mayuscula(LeerByte(reg, R::Componente(j, R::TipoLinea).inicio));
    pasadaDe[j] = (clase == 'R' || clase == 'D')   ? 1
                  : clase == 'A'                   ? 2
                  : clase == 'P'                   ? 3
                  : (clase == 'H' || clase == 'S') ? 4
                  : clase == 'I'                   ? 5
                                                   : 0;
  }
  for (int pasada = 1; pasada <= 5; ++pasada) {
    for (int j = 1; j <= R::NumeroComponentes; ++j) {
      if (pasadaDe[j] != pasada) continue;
      const std::string linea(LeerCampoRecortado(reg, R::Componente(j, R::CodigoComp)));
      const char clase = Mayuscula(LeerByte(reg, R::Componente(j, R::TipoLinea).inicio));
      const double desperdicio = ConvertirEnNumero(LeerCampo(reg, R::Componente(j, R::Desperdicio)));
      const double w = pasada == 5 ? 1 : 1 + desperdicio;
      double cantidad = ConvertirEnNumero(LeerCampo(reg, R::Componente(j, R::CantidadComp)));
      // The quantity as the record holds it on entry. A nested analysis needs its factor before
      // its price is known, while a computed quantity can only be found once that price is.
      const double qwLeida = w * cantidad;
      // An analysis that names itself in a line of the first pass uses a resource of its own code.
      if (pasada == 1 && !item && linea == codigo) {
        // The missing resource is created with price 1 and indexed at once, so the lookup further
        // down finds it.
        if (IndiceBuscarCodigo(indices.IndiceRecursosBasicos, linea, -1) <= 0) {
          std::string nuevo = RegistroEnBlanco(kLargoRec);
          FijarCampo(nuevo, RegRecursoBasico::Codigo, linea);
          FijarCampo(nuevo, RegRecursoBasico::Descripcion, "Generado por ZELTO");
          FijarCampo(nuevo, RegRecursoBasico::Unidad, "PESOS");
          FijarCampo(nuevo, RegRecursoBasico::Clase, "MAT");
          FijarCampo(nuevo, RegRecursoBasico::Precio, "1");
          const NumeroRegistro nr = NumeroRegistro(img.Rec.size() / size_t(kLargoRec) + 1);
          // Drops an incomplete tail so that the new record starts on a record boundary: with
          // seven whole records and some loose bytes it becomes number 8.
          img.Rec.resize(size_t(nr - 1) * size_t(kLargoRec));
          img.Rec += nuevo;
          IndiceGrabarCodigo(&indices.IndiceRecursosBasicos, nr, linea);
        }
        // Changes the line to a resource, which keeps the analysis from calling itself through it.
        FijarByte(reg, R::Componente(j, R::TipoCodigo).inicio, 'R');
        Grabar(archivo, kLargoApu, n, reg);
      }
      const char tipo = LeerByte(reg, R::Componente(j, R::TipoCodigo).inicio);
      double P = 0;
      int k = 0;
      if (tipo == 'R') {
        // A code that is not found leaves P and k at 0, so the line has no value and belongs to no
        // class.
        const NumeroRegistro nr = IndiceBuscarCodigo(indices.IndiceRecursosBasicos, linea, -1);
        const std::string_view r = Registro(img.Rec, kLargoRec, nr);
        if (!r.empty()) {
          P = RedondearDinero(ConvertirEnNumero(LeerCampo(r, RegRecursoBasico::Precio)) * principal.RelacionFactoresAIU);
          k = ClaseDefecto(LeerCampoRecortado(r, RegRecursoBasico::Clase));
          if (marcar && r[size_t(RegRecursoBasico::PosMarcaCosteo - 1)] != 'M')
            img.Rec[size_t(nr - 1) * size_t(kLargoRec) + size_t(RegRecursoBasico::PosMarcaCosteo - 1)] = 'M';
        }
      } else if (tipo == 'A') {
        const NumeroRegistro na = IndiceBuscarCodigo(indices.IndiceAnalisisBasicos, linea, -1);
        if (!Registro(img.Apu, kLargoApu, na).empty()) {
          // The nested costing must finish before its record is copied, since the price is read
          // from that copy. The factor grows on the way down: an item of quantity 10 using 0.5 of
          // the analysis passes 5, and a line of 2 inside it then carries 10.
          CalcularPrecioUnitario(img, na, false, marcar, factor * qwLeida * porItem, itemCodigo, itemClasificacion);
          componente = std::string(Registro(img.Apu, kLargoApu, na));
          P = ConvertirEnNumero(LeerCampo(componente, R::PrecioUnitario));
          k = ClaseDefecto(LeerCampoRecortado(componente, R::Clase));
          if (marcar) {
            FijarByte(componente, R::PosMarcaCosteo, 'M');
            Grabar(img.Apu, kLargoApu, na, componente);
          }
        }
      }
      double qw = qwLeida;
      if (pasada >= 2) {
        // Turns an amount of money into a quantity of the line: with M at 200, porA at 5 and P at
        // 2 the quantity is 5. S takes the labour quantity as it is. Without a price the quantity
        // is 0, which also avoids the division.
        double nueva = 0;
        if (P > 0) {
          const double porA = principal.PorcentajeLineasA, porP = principal.PorcentajeLineasP,
                       porH = principal.PorcentajeLineasH;
          if (clase == 'A') nueva = M * porA / 100 / P;
          else if (clase == 'P') nueva = L * porP / 100 / P;
          else if (clase == 'H') nueva = L * porH / 100 / P;
          else if (clase == 'S') nueva = LQ;
          else nueva = T * desperdicio / P;
        }
        const CampoRegistro c = R::Componente(j, R::CantidadComp);
        FijarCampo(reg, c, CantidadLinea(nueva, c.largo, Archivo(item), n, codigo));
        Grabar(archivo, kLargoApu, n, reg);
        // Read back from the field so that the value is computed with the rounded quantity the
        // record shows.
        cantidad = ConvertirEnNumero(LeerCampo(reg, c));
        qw = w * cantidad;
      }
      double V = clase == 'D' ? P : clase == 'I' ? P * cantidad : P * cantidad * w;
      V = RedondearDinero(V);
      T += V;
      const bool mat = k == 1, mo = k == 2;
      // LQ is fixed after the first pass and M is only needed by A lines. An S line still raises
      // L, which changes any H line after it in the record.
      if (pasada == 1) {
        if (mat) M += V;
        if (mo) L += V, LQ += qw;
      } else if (pasada == 2) {
        if (mat) M += V;
        if (mo) L += V;
      } else if (pasada == 3) {
        if (mo) L += V;
      } else if (pasada == 4 && clase == 'S') {
        if (mat) M += V;
        if (mo) L += V;
      }
      if (k >= 1 && k <= clases) S[size_t(k)] += V;
      // Quantities are carried with waste and multiplied by the item's quantity. Lines whose
      // quantity is not above 0 are left out of the lists.
      if (marcar && (tipo == 'R' || tipo == 'A') && qw > 0) {
        auto& lista = tipo == 'R' ? listas.RecursosAcarreados : listas.AnalisisAcarreados;
        lista.push_back({linea, itemCodigo, itemClasificacion, factor * qw * porItem});
      }
    }
  }
  T = RedondearDinero(T);
  const double total = item ? RedondearDinero(q * T) : 0;
  const QString ruta = Archivo(item);
  NumeroDerecha(reg, R::PrecioUnitario, T, "precio unitario", ruta, n);
  if (q == 0) FijarCampo(reg, R::Total, "");
  else NumeroDerecha(reg, R::Total, total, "total", ruta, n);
  FijarByte(reg, R::PosCosteado, 'M');
  // One 100-byte record per marked item: the code, then each class's percentage of the price in
  // ten characters starting at offset 10 * c. With T at 400 and 100 in class 2, offset 20 receives
  // 25. The bound on c keeps the last share inside the record.
  if (item && marcar) {
    std::string igr(100, ' ');
    igr.replace(0, 9, AjustarLongitud(codigo, 9));
    for (int c = 1; c <= clases && 10 * c + 10 <= 100; ++c) {
      const double parte = T > 0 ? S[size_t(c)] / T : 0;
      igr.replace(size_t(10 * c), 10, AlinearDerecha(FormatearPatron(parte * 100, "##0.#######"), 10));
    }
    img.Igr += igr;
  }
  // The mark must be cleared before the final write, or the next use of this analysis would be
  // taken for a loop.
  if (!item) FijarByte(reg, R::PosCosteoEnCurso, ' ');
  Grabar(archivo, kLargoApu, n, reg);
  // A result cut short by a loop depends on where the loop was entered, so it is not stored. A
  // marking run also needs a factor other than 0, because the quantities are divided by it.
  if (memoria.activa && !item && memoria.ciclos == ciclosAntes && (!marcar || factor != 0)) {
    CosteoGuardado g;
    g.marcado = marcar;
    if (marcar) {
      // Only the entries added since the start belong to this analysis. Dividing by the factor
      // gives the quantity per unit: 12 carried with a factor of 4 is stored as 3.
      for (size_t i = recursosAntes; i < listas.RecursosAcarreados.size(); ++i)
        g.recursos.emplace_back(listas.RecursosAcarreados[i].Codigo, listas.RecursosAcarreados[i].Cantidad / factor);
      for (size_t i = analisisAntes; i < listas.AnalisisAcarreados.size(); ++i)
        g.analisis.emplace_back(listas.AnalisisAcarreados[i].Codigo, listas.AnalisisAcarreados[i].Cantidad / factor);
    }
    memoria.analisis[n] = std::move(g);
  }
  return q == 0 ? 0 : total;
}

namespace {

void Explotar(const ImagenPresupuesto& img, int64_t n, bool item, bool recursivo,
              std::vector<std::vector<std::string>>* tabla, double factor, std::vector<int64_t>* camino) {
  const std::string_view reg = Registro(item ? img.Itm : img.Apu, kLargoApu, n);
  if (reg.empty()) return;
  // The path holds the analyses being expanded, to recognise one that contains itself. Items are
  // numbered in another file, so they stay out of it.
  if (!item) camino->push_back(n);
  const TablaIndicesPresupuesto& indices = IndicesPresupuesto();
  const double relacion = PrincipalPresupuesto().RelacionFactoresAIU;
  for (int j = 1; j <= R::NumeroComponentes; ++j) {
    const std::string linea(LeerCampoRecortado(reg, R::Componente(j, R::CodigoComp)));
    if (linea.empty()) continue;
    const std::string cantidadTexto(LeerCampoRecortado(reg, R::Componente(j, R::CantidadComp)));
    // Waste is not multiplied in; it is shown in its own column. A quantity of 0.5 under a factor
    // of 3 becomes 1.5.
    const double factorizada = ConvertirEnNumero(cantidadTexto) * factor;
    std::vector<std::string> fila(9);
    fila[0] = linea;
    fila[1] = std::string(LeerCampoRecortado(reg, R::Componente(j, R::DescripcionComp)));
    // With a factor of 1 the text of the record is shown exactly as it stands.
    fila[2] = factor == 1 ? cantidadTexto : NumeroImpreso(factorizada);
    fila[4] = std::string(LeerCampoRecortado(reg, R::Componente(j, R::Desperdicio)));
    fila[5] = std::string(1, Mayuscula(LeerByte(reg, R::Componente(j, R::TipoLinea).inicio)));
    const char tipo = LeerByte(reg, R::Componente(j, R::TipoCodigo).inicio);
    std::string_view unidad;
    if (tipo == 'R') {
      const std::string_view r = Registro(img.Rec, kLargoRec, IndiceBuscarCodigo(indices.IndiceRecursosBasicos, linea, -1));
      if (r.empty()) continue;
      unidad = LeerCampoRecortado(r, RegRecursoBasico::Unidad);
      fila[6] = std::string(LeerCampoRecortado(r, RegRecursoBasico::Clase));
      // Uses the same ratio and rounding as the costing, so the price shown agrees with the one
      // the line was valued at.
      fila[7] = FormatearCifra(RedondearDinero(ConvertirEnNumero(LeerCampo(r, RegRecursoBasico::Precio)) * relacion),
                               Config().DecimalesDinero);
    } else if (tipo == 'A') {
      const NumeroRegistro na = IndiceBuscarCodigo(indices.IndiceAnalisisBasicos, linea, -1);
      const std::string_view a = Registro(img.Apu, kLargoApu, na);
      if (a.empty()) continue;
      if (recursivo) {
        // In recursive mode the analysis gets no row; its own lines take its place. One already on
        // the path is left out, while one repeated on separate branches is expanded each time.
        if (std::find(camino->begin(), camino->end(), int64_t(na)) == camino->end())
          Explotar(img, na, false, true, tabla, factorizada, camino);
        continue;
      }
      unidad = LeerCampoRecortado(a, R::Unidad);
      fila[6] = std::string(LeerCampoRecortado(a, R::Clase));
      fila[7] = std::string(LeerCampoRecortado(a, R::PrecioUnitario));
    } else {
      continue;
    }
    fila[3] = std::string(unidad);
    for (char& c : fila[3]) c = Mayuscula(c);
    tabla->push_back(std::move(fila));
  }
  // Balances the push above; the early return for a missing record comes before that push.
  if (!item) camino->pop_back();
}

}  // namespace

// Rows are appended to tabla, which is not emptied first, and the path starts empty for each call.
void ExplotarAnalisis(const ImagenPresupuesto& img, int64_t n, bool item, bool recursivo,
                      std::vector<std::vector<std::string>>* tabla, double factor) {
  std::vector<int64_t> camino;
  Explotar(img, n, item, recursivo, tabla, factor, &camino);
}

namespace {
// The variable exists only so that its initialiser runs at program start. The function it
// registers clears both the carried lists and the memory of costings.
[[maybe_unused]] const bool kReinicioRegistrado = EstadoProceso::Registrar(CapaEstado::Motor, "recalculo_presupuesto", [] {
  ReiniciarRecalculo();
  ReutilizarCosteos(false);
});
}  // namespace

}  // namespace velmara
