#include "budget/recalculo.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <array>
#include <atomic>
#include <thread>
#include <unordered_map>

#include "budget/actualizar_presupuesto.h"
#include "budget/archivos_presupuesto.h"
#include "budget/principal.h"
#include "budget/texto_presupuesto.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/clases_recursos.h"
#include "kernel/configuracion.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/indice.h"
#include "kernel/numeros.h"
#include "kernel/numeros_texto.h"
#include "kernel/paralelo.h"
#include "kernel/registros.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

using R = RegAnalisisBasico;
constexpr int kLargoRec = RegRecursoBasico::Largo;
constexpr int kLargoApu = RegAnalisisBasico::Largo;
constexpr int kLargoAct = RegActividad::Largo;

int64_t Cuantos(const std::string& archivo, int largo) { return int64_t(archivo.size() / size_t(largo)); }

std::string_view Registro(std::string_view archivo, int largo, int64_t n) {
  if (n < 1 || size_t(n) * size_t(largo) > archivo.size()) return {};
  return archivo.substr(size_t(n - 1) * size_t(largo), size_t(largo));
}

char* Escribible(std::string& archivo, int largo, int64_t n) { return archivo.data() + size_t(n - 1) * size_t(largo); }

void Blanquear(std::string& archivo, int largo, int64_t n, int desde, int hasta) {
  std::memset(Escribible(archivo, largo, n) + desde - 1, ' ', size_t(hasta - desde + 1));
}

// Writes a field of record n in place.
void Poner(std::string& archivo, int largo, int64_t n, CampoRegistro c, std::string_view valor) {
  char* p = Escribible(archivo, largo, n) + c.inicio - 1;
  const size_t k = std::min(valor.size(), size_t(c.largo));
  std::memcpy(p, valor.data(), k);
  std::memset(p + k, ' ', size_t(c.largo) - k);
}

void Avance(Progreso* a, int64_t n, int64_t total) {
  if (a && total > 0) a->Paso(std::floor(100.0 * double(n) / double(total)));
}

[[noreturn]] void NoCabe(double v, const QString& donde, const QString& archivo) {
  throw ErrorPresupuesto(QStringLiteral("El valor %1 no cabe en %2 de\n%3\n\nNo se modificó ningún archivo del presupuesto.")
                             .arg(QString::fromStdString(TextoDeNumero(v)), donde, archivo));
}

QString Donde(const char* campo, int64_t n, std::string_view codigo) {
  return QStringLiteral("el campo %1 del registro %2 [%3]")
      .arg(QString::fromUtf8(campo), QString::number(n), DeCp1252(RecortarEspacios(codigo)));
}

// The place named in the message when a number does not fit: built only then, since the
// listings write hundreds of thousands of numbers.
using Lugar = std::function<QString()>;

// Plain decimal text that keeps every digit of the whole part.
std::string Plano(double v, int ancho, const Lugar& donde, const QString& archivo) {
  std::string t;
  if (!TextoNumeroCampo(v, ancho, &t)) NoCabe(v, donde(), archivo);
  return t;
}

// The first of the texts with `decimales` down to 0 decimals that fits: every digit of the
// whole part is kept.
std::string SinCortar(const std::function<std::string(int)>& texto, double v, int decimales, int ancho,
                      const Lugar& donde, const QString& archivo) {
  for (int d = decimales; d >= 0; --d) {
    std::string t = texto(d);
    if (int(t.size()) <= ancho) return t;
  }
  NoCabe(v, donde(), archivo);
}

// A display text (separators, "---" for zero) that keeps every digit of the whole part:
// decimals are dropped until it fits.
std::string Formateado(const std::string& texto, double v, int decimales, int ancho, const Lugar& donde,
                       const QString& archivo) {
  if (int(texto.size()) <= ancho) return texto;
  return SinCortar([v](int d) { return FormatearCifra(v, d); }, v, decimales - 1, ancho, donde, archivo);
}

// An amount as the money format writes it ("#######.#0": no separators, ".00" for zero);
// decimals are dropped while it does not fit. The pattern is the one the money decimals
// give, as the settings derive it: never a plain number text for want of one.
std::string Dinero(double v, int ancho, const Lugar& donde, const QString& archivo) {
  const std::string patron = CalcularFormatoDinero(Config().DecimalesDinero).toStdString();
  const size_t punto = patron.find('.');
  const int decimales = punto == std::string::npos ? 0 : int(patron.size() - punto - 1);
  const auto texto = [&](int d) {
    if (d == decimales) return FormatearPatron(v, patron);
    return FormatearPatron(v, patron.substr(0, punto) + (d > 0 ? '.' + std::string(size_t(d - 1), '#') + '0' : ""));
  };
  return SinCortar(texto, v, decimales, ancho, donde, archivo);
}

int DecimalesDe(const std::string& texto) {
  const size_t p = texto.find('.');
  return p == std::string::npos ? 0 : int(texto.size() - p - 1);
}

std::string Variable(double v, int ancho, const Lugar& donde, const QString& archivo) {
  const std::string t = FormatearNumeroVariable(v);
  return Formateado(t, v, DecimalesDe(t), ancho, donde, archivo);
}

bool EsCapitulo(std::string_view reg) { return ConvertirEnNumero(LeerCampoRecortado(reg, R::Nivel)) > 0; }

LectorComponentes LectorImagen(const ImagenPresupuesto& img) {
  return [&img](bool recurso, int64_t n, std::string* r) {
    const std::string_view v = recurso ? Registro(img.Rec, kLargoRec, n) : Registro(img.Apu, kLargoApu, n);
    if (v.empty()) return false;
    r->assign(v);
    return true;
  };
}

}  // namespace

void IndexarPresupuesto(const ImagenPresupuesto& img) {
  TablaIndicesPresupuesto& t = IndicesPresupuesto();
  IndexarImagen(img.Rec, kLargoRec, &t.IndiceRecursosBasicos);
  IndexarImagen(img.Apu, kLargoApu, &t.IndiceAnalisisBasicos);
  IndexarImagen(img.Itm, kLargoApu, &t.IndiceItems);
  IndexarImagen(img.Act, kLargoAct, &t.IndiceActividades);
}

namespace {

// The records in the order of their short keys (at most 24 bytes): each key is held beside
// its record number as three numbers whose order is the bytes' order (big-endian, blank
// bytes past the key equal in every entry), so that the sort compares numbers in one
// array instead of bytes reached through the record numbers.
std::string OrdenarPorClaveCorta(std::string_view datos, int largo, std::initializer_list<std::pair<int, int>> claves,
                                 size_t total) {
  struct Entrada {
    uint64_t k[3];
    uint32_t numero;
  };
  std::vector<Entrada> orden(total);
  for (size_t i = 0; i < total; ++i) {
    unsigned char llave[24] = {};
    size_t p = 0;
    for (const auto& [inicio, n] : claves) {
      std::memcpy(llave + p, datos.data() + i * size_t(largo) + size_t(inicio - 1), size_t(n));
      p += size_t(n);
    }
    Entrada& e = orden[i];
    for (int w = 0; w < 3; ++w) {
      uint64_t v = 0;
      for (int b = 0; b < 8; ++b) v = v << 8 | llave[w * 8 + b];
      e.k[w] = v;
    }
    e.numero = uint32_t(i);
  }
  std::sort(orden.begin(), orden.end(), [](const Entrada& x, const Entrada& y) {
    if (x.k[0] != y.k[0]) return x.k[0] < y.k[0];
    if (x.k[1] != y.k[1]) return x.k[1] < y.k[1];
    if (x.k[2] != y.k[2]) return x.k[2] < y.k[2];
    return x.numero < y.numero;
  });
  std::string salida;
  ReservarBytes(salida, total * size_t(largo));
  for (const Entrada& e : orden) salida.append(datos.data() + size_t(e.numero) * size_t(largo), size_t(largo));
  return salida;
}

}  // namespace

std::string OrdenarRegistros(std::string_view datos, int largo, std::initializer_list<std::pair<int, int>> claves) {
  const size_t total = datos.size() / size_t(largo);
  size_t ancho = 0;
  for (const auto& [inicio, n] : claves) ancho += size_t(n);
  if (ancho <= 24) return OrdenarPorClaveCorta(datos, largo, claves, total);
  // The keys are copied side by side first, so that the sort compares short neighbouring
  // texts instead of reaching into the records; equal keys keep their order by the record
  // number that follows each key.
  const size_t paso = ancho + sizeof(uint32_t);
  std::string llaves(total * paso, '\0');
  for (size_t i = 0; i < total; ++i) {
    char* k = llaves.data() + i * paso;
    for (const auto& [inicio, n] : claves) {
      std::memcpy(k, datos.data() + i * size_t(largo) + size_t(inicio - 1), size_t(n));
      k += n;
    }
    const uint32_t numero = uint32_t(i);
    std::memcpy(k, &numero, sizeof numero);
  }
  std::vector<uint32_t> orden(total);
  for (size_t i = 0; i < total; ++i) orden[i] = uint32_t(i);
  const char* base = llaves.data();
  std::sort(orden.begin(), orden.end(), [&](uint32_t a, uint32_t b) {
    const int c = std::memcmp(base + a * paso, base + b * paso, ancho);
    return c != 0 ? c < 0 : a < b;
  });
  std::string salida;
  ReservarBytes(salida, total * size_t(largo));
  for (uint32_t i : orden) salida.append(datos.data() + size_t(i) * size_t(largo), size_t(largo));
  return salida;
}

void CalcularPresupuesto(ImagenPresupuesto& img, Progreso* avance, bool borrarMarcas) {
  const RutasPresupuestoVinculado& rutas = RutasPresupuesto();
  ArchivoPrincipalPresupuesto& principal = PrincipalPresupuesto();
  ResultadosRecalculo& listas = Recalculo();
  // Reuse of costings ends with the run, also when a number that does not fit stops it.
  struct FinReutilizacion {
    ~FinReutilizacion() { ReutilizarCosteos(false); }
  } finReutilizacion;
  if (avance) avance->Mostrar(QStringLiteral(" Cálculo"), QStringLiteral("Calculando Análisis Básicos..."));
  // Resources, analyses and items start without the results of the last run.
  for (int64_t n = 1, t = Cuantos(img.Rec, kLargoRec); n <= t; ++n) {
    Blanquear(img.Rec, kLargoRec, n, RegRecursoBasico::CantidadObra.inicio, 151);
    if (borrarMarcas) Escribible(img.Rec, kLargoRec, n)[RegRecursoBasico::PosMarcaCosteo - 1] = ' ';
  }
  for (std::string* a : {&img.Apu, &img.Itm})
    for (int64_t n = 1, t = Cuantos(*a, kLargoApu); n <= t; ++n) {
      Blanquear(*a, kLargoApu, n, R::PrecioUnitario.inicio, R::Total.inicio + R::Total.largo - 1);
      if (borrarMarcas) Escribible(*a, kLargoApu, n)[R::PosMarcaCosteo - 1] = ' ';
    }
  listas.RecursosAcarreados.clear();
  listas.AnalisisAcarreados.clear();
  ReutilizarCosteos(true);
  const int64_t analisis = Cuantos(img.Apu, kLargoApu);
  for (int64_t n = 1; n <= analisis; ++n) {
    CalcularPrecioUnitario(img, n, false, false, 1, {}, {});
    Avance(avance, n, analisis);
  }

  if (avance) {
    avance->Titulo(QStringLiteral(" Calculando Items"));
    avance->Paso(0);
  }
  listas.RecursosAcarreados.clear();
  listas.AnalisisAcarreados.clear();
  ReutilizarCosteos(true);
  img.Igr.clear();
  double directo = 0;
  const int64_t items = Cuantos(img.Itm, kLargoApu);
  for (int64_t n = 1; n <= items; ++n) {
    directo += RedondearDinero(CalcularPrecioUnitario(img, n, true, true, 1, {}, {}));
    Avance(avance, n, items);
  }
  ReutilizarCosteos(false);
  principal.CostoDirectoPresupuesto = RedondearDinero(directo);
  principal.CostoIndirectoPresupuesto = RedondearDinero(principal.CostoDirectoPresupuesto * principal.FactorAIU);

  // Chapter totals. A chapter holds its items up to the next chapter and the chapters
  // below it; a level skipped on the way down counts as closed.
  if (avance) {
    avance->Titulo(QStringLiteral(" Totalizando Capítulos"));
    avance->Paso(0);
  }
  {
    int niveles = 0;
    for (int64_t n = 1; n <= items; ++n)
      niveles = std::max(niveles, int(ConvertirEnNumero(LeerCampoRecortado(Registro(img.Itm, kLargoApu, n), R::Nivel))));
    std::vector<int64_t> abierto(size_t(niveles) + 1, 0);
    std::vector<double> suma(size_t(niveles) + 1, 0.0);
    int actual = 0;
    auto escribir = [&](int i) {
      const int64_t c = abierto[size_t(i)];
      const std::string t = Plano(
          suma[size_t(i)], R::Total.largo,
          [&] { return Donde("total", c, CodigoRegistro(Registro(img.Itm, kLargoApu, c))); }, rutas.RutaITM);
      Poner(img.Itm, kLargoApu, c, R::Total, AlinearDerecha(t, R::Total.largo));
    };
    for (int64_t n = 1; n <= items; ++n) {
      const std::string_view reg = Registro(img.Itm, kLargoApu, n);
      const int nivel = std::max(0, int(ConvertirEnNumero(LeerCampoRecortado(reg, R::Nivel))));
      const bool capitulo = nivel > 0;
      const double total = ConvertirEnNumero(LeerCampo(reg, R::Total));
      if (capitulo || n == items) {
        if (n == items && !capitulo) suma[size_t(actual)] += total;
        if (actual > 0) {
          const double c = RedondearDinero(suma[size_t(actual)]);
          suma[size_t(actual)] = c;
          for (int i = actual; i >= 1; --i) {
            if (i < actual) suma[size_t(i)] += c;
            if (abierto[size_t(i)] > 0) escribir(i);
          }
        }
        if (capitulo) {
          // Every level below the new chapter, and every level it skips, is closed.
          for (int i = actual + 1; i < nivel; ++i) abierto[size_t(i)] = 0, suma[size_t(i)] = 0;
          for (int i = nivel + 1; i <= niveles; ++i) abierto[size_t(i)] = 0, suma[size_t(i)] = 0;
          abierto[size_t(nivel)] = n;
          suma[size_t(nivel)] = 0;
        }
        actual = nivel;
      } else {
        suma[size_t(actual)] += total;
      }
      Avance(avance, n, items);
    }
  }

  // Activities: their amounts, quantities and labour days from the items.
  for (int64_t n = 1, t = Cuantos(img.Act, kLargoAct); n <= t; ++n) Blanquear(img.Act, kLargoAct, n, 125, 178);
  if (avance) {
    avance->Titulo(QStringLiteral(" Calculando Actividades"));
    avance->Paso(0);
  }
  {
    const int dec = Config().DecimalesDinero;
    auto dinero = [dec](double v) { return ConvertirEnNumero(FormatearCifra(v, dec)); };
    const LectorComponentes leer = LectorImagen(img);
    const TablaIndicesPresupuesto& indices = IndicesPresupuesto();
    for (int64_t n = 1; n <= items; ++n) {
      Avance(avance, n, items);
      const std::string_view reg = Registro(img.Itm, kLargoApu, n);
      const double q = ConvertirEnNumero(FormatearNumeroVariable(ConvertirEnNumero(LeerCampo(reg, R::Cantidad))));
      const double precio = ConvertirEnNumero(LeerCampo(reg, R::PrecioUnitario));
      const double u = dinero(precio), u2 = dinero(precio * (1 + principal.FactorAIU));
      const double d = dinero(u * q), t = dinero(u2 * q);
      const double s = ConvertirEnNumero(LeerCampo(reg, R::Participacion));
      const double directa = dinero(s * d / 100), conAiu = dinero(s * t / 100);
      const double cantidad = ConvertirEnNumero(FormatearNumeroVariable(s * q / 100));
      const NumeroRegistro na = IndiceBuscarCodigo(indices.IndiceActividades, LeerCampoRecortado(reg, R::Actividad), -1);
      const std::string_view act = Registro(img.Act, kLargoAct, na);
      if (act.empty()) continue;
      double cuadrillas = ConvertirEnNumero(LeerCampo(act, RegActividad::Cuadrillas));
      if (cuadrillas < 1) cuadrillas = 1;
      const double manoObra = CantidadManoObraAnalisis(reg, nullptr, leer, true, false);
      const std::string codigo(CodigoRegistro(act));
      auto sumar = [&](CampoRegistro c, double mas, bool plano, const char* nombre) {
        const double v = ConvertirEnNumero(LeerCampo(Registro(img.Act, kLargoAct, na), c)) + mas;
        const Lugar donde = [&] { return Donde(nombre, na, codigo); };
        Poner(img.Act, kLargoAct, na, c,
              plano ? Plano(dinero(v), c.largo, donde, rutas.RutaACT) : Variable(v, c.largo, donde, rutas.RutaACT));
      };
      sumar(RegActividad::Cantidad, cantidad, false, "cantidad");
      sumar(RegActividad::ValorDirecto, directa, true, "valor directo");
      sumar(RegActividad::Valor, conAiu, true, "valor");
      sumar(RegActividad::DiasManoObra, cantidad * manoObra / cuadrillas, false, "duración");
    }
  }

  if (avance) {
    avance->Titulo(QStringLiteral(" Generando Indice Capítulos"));
    avance->Paso(0);
  }
  listas.CapitulosDeItems.clear();
  {
    std::string capitulo;
    for (int64_t n = 1; n <= items; ++n) {
      const std::string_view reg = Registro(img.Itm, kLargoApu, n);
      if (ConvertirEnNumero(LeerCampoRecortado(reg, R::Nivel)) != 0) capitulo = std::string(CodigoRegistro(reg));
      else listas.CapitulosDeItems.emplace_back(std::string(CodigoRegistro(reg)), capitulo);
      Avance(avance, n, items);
    }
  }
  if (avance) {
    avance->Paso(100);
    avance->Cerrar();
  }
}

namespace {

enum class Agrupar { Item, Clasificacion, Capitulo, Codigo };

struct Fila {
  std::array<char, 18> clave;  // group and code, 9 characters each
  double cantidad = 0;
  std::string_view grupo() const { return {clave.data(), 9}; }
  std::string_view codigo() const { return {clave.data() + 9, 9}; }
};

std::string Nueve(std::string_view t) { return AjustarLongitud(t, 9); }

// Sorts (group, code) keys ascending in byte order and sums the quantities of equal
// keys, in the order the entries came. The keys are sorted as three numbers whose order
// is the bytes' order, each with its entry's place, so that equal keys come together in
// the order they came.
std::vector<Fila> Fusionar(std::vector<std::pair<std::array<char, 18>, double>>& claves) {
  struct Entrada {
    uint64_t a, b;
    uint32_t c, lugar;
  };
  auto numero = [](const char* p, size_t n) {
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v = v << 8 | uint8_t(p[i]);
    return v;
  };
  std::vector<Entrada> orden(claves.size());
  for (size_t i = 0; i < claves.size(); ++i) {
    const char* k = claves[i].first.data();
    orden[i] = {numero(k, 8), numero(k + 8, 8), uint32_t(numero(k + 16, 2)), uint32_t(i)};
  }
  std::sort(orden.begin(), orden.end(), [](const Entrada& x, const Entrada& y) {
    if (x.a != y.a) return x.a < y.a;
    if (x.b != y.b) return x.b < y.b;
    if (x.c != y.c) return x.c < y.c;
    return x.lugar < y.lugar;
  });
  std::vector<Fila> filas;
  filas.reserve(orden.size());
  for (size_t i = 0; i < orden.size();) {
    const std::array<char, 18>& clave = claves[orden[i].lugar].first;
    double suma = claves[orden[i].lugar].second;
    size_t j = i + 1;
    for (; j < orden.size() && orden[j].a == orden[i].a && orden[j].b == orden[i].b && orden[j].c == orden[i].c; ++j)
      suma += claves[orden[j].lugar].second;
    filas.push_back({clave, suma});
    i = j;
  }
  return filas;
}

std::array<char, 18> Clave(std::string_view grupo, std::string_view codigo) {
  std::array<char, 18> k;
  k.fill(' ');
  std::copy_n(grupo.begin(), std::min<size_t>(grupo.size(), 9), k.begin());
  std::copy_n(codigo.begin(), std::min<size_t>(codigo.size(), 9), k.begin() + 9);
  return k;
}

// Merges the entries by (group, code): ascending, equal keys summed.
std::vector<Fila> Agrupadas(const std::vector<ClaveResultado>& lista, Agrupar como) {
  std::unordered_map<std::string, std::string> capitulos;
  if (como == Agrupar::Capitulo)
    for (const auto& [item, capitulo] : Recalculo().CapitulosDeItems) capitulos.emplace(item, capitulo);
  std::vector<std::pair<std::array<char, 18>, double>> claves;
  claves.reserve(lista.size());
  for (const ClaveResultado& e : lista) {
    std::string_view grupo;
    switch (como) {
      case Agrupar::Item: grupo = e.Item; break;
      case Agrupar::Clasificacion: grupo = e.Clasificacion; break;
      case Agrupar::Capitulo: {
        const auto c = capitulos.find(Nueve(e.Item));
        if (c != capitulos.end()) grupo = c->second;
        break;
      }
      case Agrupar::Codigo: break;
    }
    claves.emplace_back(Clave(grupo, e.Codigo), e.Cantidad);
  }
  return Fusionar(claves);
}

// How far a listing made side by side with the others has gone: its rows, once it knows
// them, and those written so far (summed over its parts).
struct MarchaListado {
  std::atomic<int64_t> filas{0};
  std::atomic<int64_t> hechas{0};
  std::atomic<bool> terminado{false};
};

struct Listador {
  ImagenPresupuesto& img;
  Progreso* avance;
  int dec = Config().DecimalesDinero;
  double relacion = PrincipalPresupuesto().RelacionFactoresAIU;
  double directo = PrincipalPresupuesto().CostoDirectoPresupuesto;
  // Made side by side: where its rows are counted, and what tells the progress window
  // (it acts only on the window's own thread).
  MarchaListado* marcha = nullptr;
  const std::function<void()>* informar = nullptr;

  void Previstas(size_t filas) const {
    if (marcha) marcha->filas.fetch_add(int64_t(filas), std::memory_order_relaxed);
  }
  // Rows written since the last count: counted every few hundred rows, not at each one.
  void Contar(int64_t filas) const {
    if (!marcha || filas <= 0) return;
    marcha->hechas.fetch_add(filas, std::memory_order_relaxed);
    if (informar && *informar) (*informar)();
  }
  static constexpr int64_t kCadaFilas = 256;

  void Empezar(const char* titulo) const {
    if (!avance) return;
    avance->Titulo(QString::fromUtf8(titulo));
    avance->Paso(0);
  }
  void Terminar() const {
    if (avance) avance->Paso(100);
  }
  std::string Participacion(double total) const {
    const double p = directo != 0 ? total / directo * 100 : 0;
    return FormatearPatron(p, "00.000").substr(0, 5);
  }

  // What a listing writes of one resource or analysis, the same on each of its rows: looked
  // up and priced once per code.
  struct Componente {
    std::string_view registro;  // empty: not in the budget
    double precio = 0;
    std::string textoPrecio;
  };

  // One of the accumulated listings.
  std::string Acumulado(const std::vector<ClaveResultado>& lista, bool recursos, Agrupar como, int largo,
                        const QString& ruta, std::vector<std::pair<std::string, double>>* fusionadas = nullptr) {
    const std::vector<Fila> filas = Agrupadas(lista, como);
    Previstas(filas.size());
    // A long listing is written in parts side by side, each with its own look-ups; the
    // first part that meets a number that does not fit names it, as row by row would.
    constexpr size_t kPorParte = 40000;
    const size_t partes = fusionadas || avance ? 1 : std::min<size_t>(8, (filas.size() + kPorParte - 1) / kPorParte);
    if (partes <= 1) {
      std::string salida = Filas(filas.data(), filas.size(), recursos, largo, ruta, fusionadas);
      Terminar();
      return salida;
    }
    std::vector<std::string> textos(partes);
    HacerEnParalelo(partes, [&](size_t k) {
      const size_t desde = filas.size() * k / partes, hasta = filas.size() * (k + 1) / partes;
      textos[k] = Filas(filas.data() + desde, hasta - desde, recursos, largo, ruta, nullptr);
    });
    return Unir(textos);
  }

  // The parts of a listing made side by side, one after the other.
  static std::string Unir(std::vector<std::string>& textos) {
    size_t bytes = 0;
    for (const std::string& t : textos) bytes += t.size();
    std::string salida;
    ReservarBytes(salida, bytes);
    for (std::string& t : textos) {
      salida += t;
      std::string().swap(t);
    }
    return salida;
  }

  // The records of a listing's merged rows.
  std::string Filas(const Fila* filas, size_t cuantas, bool recursos, int largo, const QString& ruta,
                    std::vector<std::pair<std::string, double>>* fusionadas) const {
    const TablaIndicesPresupuesto& indices = IndicesPresupuesto();
    std::unordered_map<std::string, Componente> componentes;
    std::string salida;
    ReservarBytes(salida, cuantas * size_t(largo));
    std::string r = RegistroEnBlanco(largo);
    int64_t contadas = 0;
    for (size_t i = 0; i < cuantas; ++i) {
      if (int64_t(i) - contadas >= kCadaFilas) {
        Contar(int64_t(i) - contadas);
        contadas = int64_t(i);
      }
      const Fila& f = filas[i];
      Avance(avance, int64_t(i + 1), int64_t(cuantas));
      const std::string codigo(RecortarEspacios(f.codigo()));
      double cantidad = 0, total = 0;
      std::string tc, tt;
      const Lugar donde = [&] { return QStringLiteral("el registro de %1").arg(DeCp1252(codigo)); };
      auto [c, nuevo] = componentes.try_emplace(codigo);
      Componente& x = c->second;
      if (nuevo)
        x.registro = recursos ? Registro(img.Rec, kLargoRec, IndiceBuscarCodigo(indices.IndiceRecursosBasicos, codigo, -1))
                              : Registro(img.Apu, kLargoApu, IndiceBuscarCodigo(indices.IndiceAnalisisBasicos, codigo, -1));
      if (x.registro.empty()) continue;
      std::fill(r.begin(), r.end(), ' ');
      // The price's text is made at the code's first row, after that row's quantity, so that
      // a number that does not fit is named as it would be row by row.
      if (recursos) {
        FijarCampo(r, {11, 90}, LeerCampo(x.registro, RegRecursoBasico::Descripcion));
        FijarCampo(r, {107, 3}, LeerCampo(x.registro, RegRecursoBasico::Clase));
        FijarCampo(r, {110, 8}, LeerCampo(x.registro, RegRecursoBasico::Clasificacion));
        FijarCampo(r, {101, 6}, LeerCampo(x.registro, RegRecursoBasico::Unidad));
        cantidad = ConvertirEnNumero(FormatearNumeroVariable(f.cantidad));
        tc = Plano(cantidad, 12, donde, ruta);
        if (nuevo) {
          x.precio = RedondearDinero(ConvertirEnNumero(LeerCampo(x.registro, RegRecursoBasico::Precio)) * relacion);
          x.textoPrecio = Plano(x.precio, 12, donde, ruta);
        }
        total = RedondearDinero(cantidad * x.precio);
        tt = Plano(total, 12, donde, ruta);
      } else {
        FijarCampo(r, {11, 90}, LeerCampo(x.registro, R::Descripcion));
        FijarCampo(r, {107, 3}, LeerCampo(x.registro, R::Clase));
        FijarCampo(r, {110, 8}, LeerCampo(x.registro, R::ClasificacionAnalisis));
        FijarCampo(r, {101, 6}, LeerCampo(x.registro, R::Unidad));
        cantidad = ConvertirEnNumero(FormatearNumeroVariable(f.cantidad));
        tc = Variable(f.cantidad, 12, donde, ruta);
        if (nuevo) {
          x.precio = ConvertirEnNumero(LeerCampo(x.registro, R::PrecioUnitario));
          x.textoPrecio = Formateado(FormatearCifra(x.precio, dec), x.precio, dec, 12, donde, ruta);
        }
        total = RedondearDinero(cantidad * x.precio);
        tt = Dinero(total, 12, donde, ruta);
      }
      FijarCampo(r, {1, 9}, codigo);
      FijarCampo(r, {118, 12}, tc);
      FijarCampo(r, {130, 12}, x.textoPrecio);
      FijarCampo(r, {142, 12}, tt);
      FijarCampo(r, {160, 5}, Participacion(total));
      if (largo == 180) {
        FijarCampo(r, {165, 9}, f.grupo());
        FijarCampo(r, {175, 2}, "\r\n");
      } else {
        FijarCampo(r, {165, 2}, "\r\n");
      }
      salida += r;
      if (fusionadas) fusionadas->emplace_back(codigo, cantidad);
    }
    Contar(int64_t(cuantas) - contadas);
    return salida;
  }

  // Resources detailed by item (.DET) from the store's copy of the listing by item (.CDI):
  // the same (resource, item) rows with the same sums, already in (resource, item) order;
  // rows whose item is not in the budget are left out.
  std::string Detallados(std::string_view copia) {
    constexpr size_t kLargo = 180;
    const size_t filas = copia.size() / kLargo;
    Previstas(filas);
    // A long listing is made in parts side by side, each looking its items up itself.
    constexpr size_t kPorParte = 40000;
    const size_t partes = avance ? 1 : std::min<size_t>(8, (filas + kPorParte - 1) / kPorParte);
    if (partes <= 1) {
      std::string salida = DetalladosDe(copia, 0, filas, filas);
      Terminar();
      return salida;
    }
    std::vector<std::string> textos(partes);
    HacerEnParalelo(partes, [&](size_t k) {
      textos[k] = DetalladosDe(copia, filas * k / partes, filas * (k + 1) / partes, filas);
    });
    return Unir(textos);
  }

  // The rows desde to hasta - 1 (from 0) of the detailed listing, of `filas` in all.
  std::string DetalladosDe(std::string_view copia, size_t desde, size_t hasta, size_t filas) const {
    constexpr size_t kLargo = 180;
    const TablaIndicesPresupuesto& indices = IndicesPresupuesto();
    std::string salida;
    ReservarBytes(salida, (hasta - desde) * kLargo);
    std::string r = RegistroEnBlanco(int(kLargo));
    std::string_view itemAnterior, it;
    int64_t contadas = int64_t(desde);
    for (int64_t n = int64_t(desde) + 1; n <= int64_t(hasta); ++n) {
      if (n - 1 - contadas >= kCadaFilas) {
        Contar(n - 1 - contadas);
        contadas = n - 1;
      }
      Avance(avance, n, int64_t(filas));
      const std::string_view x = Registro(copia, int(kLargo), n);
      const std::string_view item = RecortarEspacios(LeerCampo(x, {165, 9}));
      if (n == int64_t(desde) + 1 || item != itemAnterior)
        it = Registro(img.Itm, kLargoApu, IndiceBuscarCodigo(indices.IndiceItems, item, -1));
      itemAnterior = item;
      if (it.empty()) continue;
      std::fill(r.begin(), r.end(), ' ');
      FijarCampo(r, {1, 9}, LeerCampo(x, {1, 9}));
      FijarCampo(r, {11, 9}, item);
      FijarCampo(r, {21, 9}, LeerCampo(it, R::NumeroItem));
      FijarCampo(r, {31, 90}, LeerCampo(it, R::Descripcion));
      FijarCampo(r, {121, 12}, LeerCampo(x, {118, 12}));
      FijarCampo(r, {133, 12}, LeerCampo(x, {130, 12}));
      FijarCampo(r, {145, 12}, LeerCampo(x, {142, 12}));
      FijarCampo(r, {157, 5}, LeerCampo(x, {160, 5}));
      FijarCampo(r, {162, 2}, "\r\n");
      salida += r;
    }
    Contar(int64_t(hasta) - contadas);
    return salida;
  }

  // The quantities-and-prices table (.CCP), one row per item record.
  std::string Cuadro() {
    Empezar(" Cuadro de Cantidades y Precios");
    const int clases = Clases().NumeroClasesRecursos;
    const LectorComponentes leer = LectorImagen(img);
    std::string salida;
    const int64_t items = Cuantos(img.Itm, kLargoApu);
    Previstas(size_t(items));
    ReservarBytes(salida, size_t(items) * 300);
    int64_t igr = 1;
    std::string r = RegistroEnBlanco(300);
    int64_t contadas = 0;
    for (int64_t n = 1; n <= items; ++n) {
      if (n - 1 - contadas >= kCadaFilas) {
        Contar(n - 1 - contadas);
        contadas = n - 1;
      }
      Avance(avance, n, items);
      const std::string_view reg = Registro(img.Itm, kLargoApu, n);
      std::fill(r.begin(), r.end(), ' ');
      FijarCampo(r, {1, 9}, LeerCampoRecortado(reg, R::NumeroItem));
      FijarCampo(r, {11, 90}, LeerCampo(reg, R::Descripcion));
      FijarCampo(r, {101, 6}, LeerCampo(reg, R::Unidad));
      FijarCampo(r, {107, 10}, LeerCampoRecortado(reg, R::Cantidad));
      FijarCampo(r, {117, 12}, LeerCampoRecortado(reg, R::PrecioUnitario));
      FijarCampo(r, {129, 12}, LeerCampoRecortado(reg, R::Total));
      const double total = ConvertirEnNumero(LeerCampo(reg, R::Total));
      FijarCampo(r, {141, 5}, FormatearPatron(directo != 0 ? total / directo * 100 : 0, "###.###").substr(0, 5));
      FijarCampo(r, {146, 1}, LeerCampo(reg, R::Nivel));
      FijarCampo(r, {147, 10}, LeerCampoRecortado(reg, {148, 10}));
      FijarCampo(r, {157, 9}, LeerCampo(reg, R::Codigo));
      const double manoObra = CantidadManoObraAnalisis(reg, nullptr, leer, false, false);
      FijarCampo(r, {167, 10}, FormatearPatron(manoObra, "###0.#####"));
      FijarCampo(r, {177, 12}, FormatearNumeroVariable(manoObra * ConvertirEnNumero(LeerCampo(reg, R::Cantidad))));
      if (!EsCapitulo(reg)) {
        const std::string_view g = Registro(img.Igr, 100, igr++);
        for (int k = 1; k <= clases; ++k) {
          const double parte = g.empty() ? 0 : ConvertirEnNumero(LeerCampo(g, {10 * k + 1, 10}));
          FijarCampo(r, {189 + 10 * (k - 1), 10}, AlinearDerecha(FormatearPatron(parte, "##0.#######"), 10));
        }
      }
      FijarCampo(r, {190 + 10 * clases, 2}, "\r\n");
      salida += r;
    }
    Contar(items - contadas);
    Terminar();
    return salida;
  }
};

}  // namespace

QString GenerarResultadosPresupuesto(ImagenPresupuesto& img, Progreso* avance, ListadosPresupuesto* l) {
  ResultadosRecalculo& listas = Recalculo();
  if (listas.RecursosAcarreados.empty()) return QStringLiteral("El proyecto actual no acarrea ni un sólo recurso");
  if (avance) avance->Mostrar(QStringLiteral("Generar Resultados"), QStringLiteral("Avance..."));
  const RutasPresupuestoVinculado& rutas = RutasPresupuesto();
  Listador x{img, avance};
  const auto& rec = listas.RecursosAcarreados;
  const auto& apu = listas.AnalisisAcarreados;
  // The nine listings and the quantities-and-prices table read the same images and write
  // only their own text, so they are made side by side; the progress window, which only
  // this thread may touch, then goes through their titles in order. The look-up maps are
  // built before the threads read them.
  const TablaIndicesPresupuesto& indices = IndicesPresupuesto();
  for (const IndiceCodigos* i : {&indices.IndiceRecursosBasicos, &indices.IndiceAnalisisBasicos, &indices.IndiceItems})
    IndiceBuscarCodigo(*i, "0", -1);
  std::vector<std::pair<std::string, double>> fusionadas;  // carried in total: each resource's whole quantity
  struct Listado {
    const char* titulo;
    std::string* destino;
    std::function<std::string(Listador&)> hacer;
  };
  constexpr size_t kListados = 10;
  std::array<MarchaListado, kListados> marchas;
  const Listado listados[] = {
      {" Listado de Recursos Acarreados por Items", &l->Rit,
       [&](Listador& w) {
         // The store's copy and the detailed listing are this listing in another order.
         std::string rit = w.Acumulado(rec, true, Agrupar::Item, 180, rutas.RutaRIT);
         l->Cdi = CopiaRecursosItems(rit);
         marchas[0].terminado = true;
         w.marcha = &marchas[3];
         l->Det = w.Detallados(l->Cdi);
         return rit;
       }},
      {" Listado de Recursos Acarreados por Clasificación", &l->Rcl,
       [&](Listador& w) { return w.Acumulado(rec, true, Agrupar::Clasificacion, 180, rutas.RutaRCL); }},
      {" Listado de Recursos Acarreados por Capítulos", &l->Rcp,
       [&](Listador& w) { return w.Acumulado(rec, true, Agrupar::Capitulo, 180, rutas.RutaRCP); }},
      {" Recursos Detallados por Item", nullptr, nullptr},
      {" Listado de Análisis Básicos Acarreados por Items", &l->Bit,
       [&](Listador& w) { return w.Acumulado(apu, false, Agrupar::Item, 180, rutas.RutaBIT); }},
      {" Listado de Análisis Básicos Acarreados por Clasificación", &l->Bcl,
       [&](Listador& w) { return w.Acumulado(apu, false, Agrupar::Clasificacion, 180, rutas.RutaBCL); }},
      {" Listado de Análisis Básicos Acarreados por Capítulos", &l->Bcp,
       [&](Listador& w) { return w.Acumulado(apu, false, Agrupar::Capitulo, 180, rutas.RutaBCP); }},
      {" Listado de Recursos Acarreados", &l->Rac,
       [&](Listador& w) { return w.Acumulado(rec, true, Agrupar::Codigo, 170, rutas.RutaRAC, &fusionadas); }},
      {" Listado de Análisis Básicos Acarreados", &l->Bac,
       [&](Listador& w) { return w.Acumulado(apu, false, Agrupar::Codigo, 170, rutas.RutaBAC); }},
      // The table reads of the resources only what the listings leave as it is.
      {" Cuadro de Cantidades y Precios", &l->Ccp,
       [&](Listador& w) {
         std::string ccp = w.Cuadro();
         l->Pcl = OrdenarRegistros(ccp, 300, {{147, 10}, {11, 90}});
         return ccp;
       }},
  };
  static_assert(std::size(listados) == kListados);
  // The longest first (the listing by item and those made from it, then the table), so
  // that none starts last; the first one that fails in listing order is the one told.
  constexpr size_t orden[] = {0, 9, 1, 2, 3, 4, 5, 6, 7, 8};
  static_assert(std::size(orden) == kListados);
  // The window follows them all from its own thread, while it makes a listing and while it
  // waits for the others: the bar is the share of rows written, the heading that of the
  // first listing in order not yet done.
  const std::thread::id hiloVentana = std::this_thread::get_id();
  size_t tituloPuesto = kListados;
  int pasoPuesto = -1;
  const std::function<void()> informar = [&] {
    if (!avance || std::this_thread::get_id() != hiloVentana) return;
    double hecho = 0;
    size_t primero = kListados;
    for (size_t i = 0; i < kListados; ++i) {
      const MarchaListado& m = marchas[i];
      if (m.terminado) {
        hecho += 1;
        continue;
      }
      if (primero == kListados) primero = i;
      if (const int64_t filas = m.filas.load(std::memory_order_relaxed); filas > 0)
        hecho += std::min(1.0, double(m.hechas.load(std::memory_order_relaxed)) / double(filas));
    }
    if (primero < kListados && primero != tituloPuesto) {
      tituloPuesto = primero;
      avance->Titulo(QString::fromUtf8(listados[primero].titulo));
    }
    if (const int p = int(100 * hecho / double(kListados)); p != pasoPuesto) {
      pasoPuesto = p;
      avance->Paso(p);
    }
  };
  x.Empezar(listados[0].titulo);
  Cuadrilla::Una().Hacer(
      kListados,
      [&](size_t k) {
        const Listado& t = listados[orden[k]];
        if (!t.hacer) return;  // made with the listing by item
        Listador w{img, nullptr, x.dec, x.relacion, x.directo, &marchas[orden[k]], &informar};
        *t.destino = t.hacer(w);
        w.marcha->terminado = true;
        informar();
      },
      informar);
  // The resource's whole quantity also goes into its record.
  for (const auto& f : fusionadas) {
    const std::string& codigo = f.first;
    const NumeroRegistro n = IndiceBuscarCodigo(indices.IndiceRecursosBasicos, codigo, -1);
    const Lugar donde = [&] { return Donde("cantidad", n, codigo); };
    Poner(img.Rec, kLargoRec, n, RegRecursoBasico::CantidadObra,
          AlinearDerecha(Plano(f.second, 12, donde, rutas.RutaRecursosPresupuesto), 12));
  }
  listas.RecursosAcarreados.clear();
  listas.AnalisisAcarreados.clear();
  if (avance) {
    avance->Titulo(QStringLiteral("Ordenando Formulario"));
    avance->Paso(0);
    avance->Paso(100);
    avance->Cerrar();
  }
  return {};
}

}  // namespace velmara
