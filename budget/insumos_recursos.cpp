#include "budget/insumos_recursos.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <vector>

#include "budget/archivos_presupuesto.h"
#include "budget/costeo.h"
#include "budget/recalculo.h"
#include "budget/reparto_pagos.h"
#include "budget/tabla_codigos.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/indice.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

using V = RegInsumoVsRecurso;
using T = RegRecursoItem;
using R = RegAnalisisBasico;
const QString kCaption = QStringLiteral("Insumos vs Recursos");

// A row of the run: the insumo's and the centre's codes as the record holds them
// (trimmed, blank-padded), their records when found (the rest of the record's fields come
// from them when it is written), and its quantities as numbers.
struct Fila {
  char insumo[9], centro[9];
  const char* registroInsumo = nullptr;
  const char* registroCentro = nullptr;
  double presupuestado = 0, proyectado = 0, avanzado = 0, consumido = 0;
};

constexpr CampoRegistro kVinculoInsumo = Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Vinculo);
constexpr CampoRegistro kPrecioInsumo = Diseno(TipoRegistro::Insumo).Campo(RegInsumo::PrecioNeto);
constexpr CampoRegistro kFactorInsumo = Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Factor);
constexpr CampoRegistro kVinculoCentro = Diseno(TipoRegistro::Centro).Campo(RegCentro::Vinculo);
constexpr CampoRegistro kCantidadCentro = Diseno(TipoRegistro::Centro).Campo(RegCentro::Cantidad);
constexpr CampoRegistro kAvanceCentro = Diseno(TipoRegistro::Centro).Campo(RegCentro::Avance);
// The record's fields hold the linked ones whole, so that a value read from the insumo or
// the centre is the one its record would give back.
static_assert(kVinculoInsumo.largo == V::Recurso.largo && kPrecioInsumo.largo == V::PrecioNeto.largo &&
              kFactorInsumo.largo == V::Factor.largo && kVinculoCentro.largo == V::Item.largo &&
              kCantidadCentro.largo == V::CantidadObra.largo && kAvanceCentro.largo == V::Avance.largo &&
              V::Insumo.largo == 9 && V::Centro.largo == 9);

std::string_view Campo(const char* registro, int largo, CampoRegistro c) {
  return registro ? LeerCampoRecortado(std::string_view(registro, size_t(largo)), c) : std::string_view();
}

// The factor the record carries: the insumo's, or 1 when it reads as nothing.
std::string_view TextoFactor(const Fila& f) {
  const std::string_view factor = Campo(f.registroInsumo, RegInsumo::Largo, kFactorInsumo);
  return ConvertirEnNumero(factor) == 0 ? std::string_view("   1") : factor;
}

// The record of the row, its quantities not yet written.
void Registro(const Fila& f, std::string* reg) {
  reg->assign(size_t(V::Largo), ' ');
  FijarCampo(*reg, V::Insumo, std::string_view(f.insumo, 9));
  FijarCampo(*reg, V::Centro, std::string_view(f.centro, 9));
  if (f.registroInsumo) {
    FijarCampo(*reg, V::Recurso, Campo(f.registroInsumo, RegInsumo::Largo, kVinculoInsumo));
    FijarCampo(*reg, V::PrecioNeto, Campo(f.registroInsumo, RegInsumo::Largo, kPrecioInsumo));
    FijarCampo(*reg, V::Factor, TextoFactor(f));
  }
  if (f.registroCentro) {
    FijarCampo(*reg, V::Item, Campo(f.registroCentro, RegCentro::Largo, kVinculoCentro));
    FijarCampo(*reg, V::CantidadObra, Campo(f.registroCentro, RegCentro::Largo, kCantidadCentro));
    FijarCampo(*reg, V::Avance, Campo(f.registroCentro, RegCentro::Largo, kAvanceCentro));
  }
}

// The value as FormatearNumeroVariable writes it, read back.
double Redondeado(double v) { return NumeroDeCampo(FormatearNumeroVariable(v)); }

// A code trimmed and blank-padded to 9 bytes, upper-cased when the consolidation compares
// it so.
struct Clave9 {
  char c[9];
  Clave9(std::string_view codigo, bool mayusculas) {
    std::memset(c, ' ', sizeof c);
    codigo = RecortarEspacios(codigo);
    std::memcpy(c, codigo.data(), std::min<size_t>(9, codigo.size()));
    if (mayusculas) {
      // Every byte's capital, taken once from the code page.
      static const auto kMayuscula = [] {
        std::array<char, 256> t{};
        for (int b = 0; b < 256; ++b) t[size_t(b)] = char(MayusculaCp1252(static_cast<unsigned char>(b)));
        return t;
      }();
      for (char& x : c) x = kMayuscula[static_cast<unsigned char>(x)];
    }
  }
};

// A code trimmed and blank-padded to 9 bytes, as written into clave; false when it is
// blank or longer.
bool ClaveCodigo(std::string_view codigo, char* clave) {
  codigo = RecortarEspacios(codigo);
  if (codigo.empty() || codigo.size() > 9) return false;
  std::memset(clave, ' ', 9);
  std::memcpy(clave, codigo.data(), codigo.size());
  return true;
}

// The insumo file read whole, the first record of each code found by its fixed key.
class Insumos {
 public:
  explicit Insumos(std::string bytes) : bytes_(std::move(bytes)) {
    char clave[9];
    for (size_t i = 0; i < Cantidad(); ++i) {
      if (!ClaveCodigo(CodigoRegistro(Registro(i)), clave)) continue;
      if (codigos_.Numerar(clave).second) registro_.push_back(uint32_t(i));
    }
  }
  size_t Cantidad() const { return bytes_.size() / RegInsumo::Largo; }
  std::string_view Registro(size_t i) const { return {bytes_.data() + i * RegInsumo::Largo, size_t(RegInsumo::Largo)}; }
  // The whole records.
  std::string_view Todos() const { return {bytes_.data(), Cantidad() * RegInsumo::Largo}; }
  // Number (from 0) of the record of that code; -1 when none or the code is blank.
  int64_t Numero(std::string_view codigo) const {
    char clave[9];
    if (!ClaveCodigo(codigo, clave)) return -1;
    const int64_t k = codigos_.Buscar(clave);
    return k < 0 ? -1 : int64_t(registro_[size_t(k)]);
  }
  std::string_view Buscar(std::string_view codigo) const {
    const int64_t n = Numero(codigo);
    return n < 0 ? std::string_view() : Registro(size_t(n));
  }

 private:
  std::string bytes_;
  ClavesFijas<9> codigos_;
  std::vector<uint32_t> registro_;  // per code: its first record
};

class Constructor {
 public:
  QString Ejecutar();

 private:
  // A record with the insumo's and the centre's fields (either may be missing).
  Fila Nueva(std::string_view insumo, std::string_view registroInsumo, std::string_view centro,
             std::string_view registroCentro) const;
  // Adds consumption to the insumo's consolidated record, made on first sight (with the
  // centre of the field given).
  void Consumo(std::string_view insumo, std::string_view centro, double cantidad);
  size_t FilaDe(std::string_view insumo, std::string_view centro);
  void Salida(std::string_view doc);
  void Leer(const QString& ruta, int largo, const QString& titulo, const std::function<void(std::string_view)>& f);
  void Presupuesto(Fila& f);
  // The budget's record numbers of an item (trimmed code) and of its activity (schedule
  // mode), found once per item.
  struct DeItem {
    int64_t item = 0, actividad = 0;
  };
  const DeItem& BuscarItem(std::string_view item);
  // The resource linked to the row's insumo and the item linked to its centre, blank-padded
  // to 9 (blanks without a record): taken once per record in file order.
  const char* RecursoDe(const Fila& f) const {
    return f.registroInsumo ? &recursoDeInsumo_[size_t(f.registroInsumo - primerInsumo_) / RegInsumo::Largo * 9] : kBlancos;
  }
  const char* ItemDe(const Fila& f) const {
    return f.registroCentro ? &itemDeCentro_[size_t(f.registroCentro - primerCentro_) / RegCentro::Largo * 9] : kBlancos;
  }
  static constexpr char kBlancos[9] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  const char* primerInsumo_ = nullptr;
  const char* primerCentro_ = nullptr;
  std::vector<char> recursoDeInsumo_, itemDeCentro_;
  MemoriaNumeros redondeados_;  // Redondeado
  ClavesFijas<9> itemsVistos_;  // blank-padded: numbered as in deItem_
  std::vector<DeItem> deItem_;
  void Numero(std::string& reg, CampoRegistro campo, const std::string& texto, double valor) const;

  QString error_;
  const Insumos* insumos_ = nullptr;
  TablaCodigos* centros_ = nullptr;
  RepartoPagos* reparto_ = nullptr;
  ImagenPresupuesto img_;
  std::string rit_;
  bool modoAlmacen_ = false;
  std::vector<AvanceActividad> actividades_;
  std::vector<Fila> filas_;
  // What exits and payments consumed, by row of filas_ while they are read: summed apart,
  // in the same order, so that the sums stay in the cache.
  std::vector<double> consumido_;
  ClavesFijas<9> insumosVistos_;  // upper-cased: numbered as their rows in filas_
  // The same found by the code as written (exits) or by the insumo's record (payments).
  ClavesFijas<9> codigosVistos_;
  std::vector<uint32_t> filaDeCodigo_;
  std::vector<int64_t> filaDeRegistro_;
  const BuscadorRecursoItem* buscador_ = nullptr;
  std::vector<char> alcanzado_;  // per insumo record: a budget match reached it
};


Fila Constructor::Nueva(std::string_view insumo, std::string_view i, std::string_view centro,
                        std::string_view c) const {
  Fila f;
  Poner9(f.insumo, RecortarEspacios(insumo));
  Poner9(f.centro, RecortarEspacios(centro));
  if (i.size() >= size_t(RegInsumo::Largo)) f.registroInsumo = i.data();
  if (c.size() >= size_t(RegCentro::Largo)) f.registroCentro = c.data();
  return f;
}

// The first consolidation: one record per insumo, the first met with the sum of all.
size_t Constructor::FilaDe(std::string_view insumo, std::string_view centro) {
  const auto [k, nuevo] = insumosVistos_.Numerar(Clave9(insumo, true).c);
  if (nuevo) {
    filas_.push_back(Nueva(insumo, insumos_->Buscar(insumo), RecortarEspacios(centro), centros_->Buscar(centro)));
    consumido_.push_back(0);
  }
  return k;
}

void Constructor::Consumo(std::string_view insumo, std::string_view centro, double cantidad) {
  const auto [k, nuevo] = codigosVistos_.Numerar(Clave9(insumo, false).c);
  if (nuevo) filaDeCodigo_.push_back(uint32_t(FilaDe(insumo, centro)));
  consumido_[filaDeCodigo_[k]] += cantidad;
}

void Constructor::Salida(std::string_view doc) {
  constexpr const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
  if (LeerByte(doc, d.Inicio(RegDocumento::Anulado)) == 'X') return;  // annulled: counts nowhere
  constexpr CampoRegistro kInsumo = d.CampoRenglon(1, RegDocumento::RenglonInsumo);
  constexpr CampoRegistro kCantidad = d.CampoRenglon(1, RegDocumento::RenglonCantidad);
  static_assert(kInsumo.largo == 9 && d.CampoRenglon(RegDocumento::Renglones, RegDocumento::RenglonInsumo).inicio ==
                                          kInsumo.inicio + (RegDocumento::Renglones - 1) * RegDocumento::LargoRenglon);
  // A whole record: every line's fields lie inside it.
  const bool entero =
      doc.size() >= size_t(RegDocumento::InicioRenglones - 1 + RegDocumento::Renglones * RegDocumento::LargoRenglon);
  for (int i = 1; i <= RegDocumento::Renglones; ++i) {
    const int desplazamiento = (i - 1) * RegDocumento::LargoRenglon;
    const std::string_view codigo = CodigoRenglon(doc, entero, size_t(kInsumo.inicio - 1 + desplazamiento),
                                                [&] { return d.CampoRenglon(i, RegDocumento::RenglonInsumo); });
    if (codigo.empty()) continue;
    Consumo(codigo, LeerCampo(doc, RegDocumento::CampoCentro(i)),
            NumeroDeCampo(LeerCampo(doc, {kCantidad.inicio + desplazamiento, kCantidad.largo})));
  }
}

void Constructor::Leer(const QString& ruta, int largo, const QString& titulo,
                       const std::function<void(std::string_view)>& f) {
  if (!error_.isEmpty()) return;
  RecorrerRegistrosConAvance(ResolverNombre(ruta), largo, kCaption, titulo, &error_, f);
}

// The budget's quantity of the record's resource in its item, with the projected and
// advanced parts; a match marks the insumo as reached.
const Constructor::DeItem& Constructor::BuscarItem(std::string_view item) {
  char clave[9];
  Poner9(clave, item);
  const auto [k, nuevo] = itemsVistos_.Numerar(clave);
  if (!nuevo) return deItem_[k];
  DeItem d;
  d.item = IndiceBuscarCodigo(IndicesPresupuesto().IndiceItems, item, -1);
  if (d.item > 0 && !modoAlmacen_) {
    const std::string_view ritem(img_.Itm.data() + size_t(d.item - 1) * R::Largo, R::Largo);
    d.actividad = IndiceBuscarCodigo(IndicesPresupuesto().IndiceActividades, LeerCampoRecortado(ritem, R::Actividad), -1);
  }
  deItem_.push_back(d);
  return deItem_.back();
}

void Constructor::Presupuesto(Fila& f) {
  const std::string_view recurso = RecortarEspacios(std::string_view(RecursoDe(f), 9)),
                         item = RecortarEspacios(std::string_view(ItemDe(f), 9));
  if (recurso.empty() || item.empty()) return;
  const std::string_view rit = buscador_->Buscar(item, recurso);
  if (rit.empty()) return;
  double qb = NumeroDeCampo(LeerCampo(rit, T::Cantidad));
  const double factor = ConvertirEnNumero(TextoFactor(f));
  if (factor > 0) qb = redondeados_.Valor(qb / factor, Redondeado);
  f.presupuestado += qb;
  const DeItem& deItem = BuscarItem(item);
  const int64_t ni = deItem.item;
  if (ni > 0) {
    bool avanza = true;
    double fraccion = 0;
    if (modoAlmacen_) {
      const double obra = ConvertirEnNumero(Campo(f.registroCentro, RegCentro::Largo, kCantidadCentro));
      fraccion = obra > 0 ? ConvertirEnNumero(Campo(f.registroCentro, RegCentro::Largo, kAvanceCentro)) / obra : 0;
    } else {
      const int64_t na = deItem.actividad;
      if (na <= 0 || size_t(na) > actividades_.size()) {
        avanza = false;
      } else {
        const AvanceActividad& a = actividades_[size_t(na - 1)];
        f.proyectado += redondeados_.Valor(qb * a.programado / 100, Redondeado);
        fraccion = a.avance / 100;
      }
    }
    if (avanza) f.avanzado += redondeados_.Valor(fraccion * qb, Redondeado);
  }
  const int64_t n = insumos_->Numero(std::string_view(f.insumo, 9));
  if (n >= 0) alcanzado_[size_t(n)] = 1;
}

void Constructor::Numero(std::string& reg, CampoRegistro campo, const std::string& texto, double valor) const {
  std::string t;
  if (!TextoCabeEnCampo(texto, valor, campo.largo, &t))
    throw ErrorPresupuesto(QStringLiteral("El valor %1 no cabe en el registro [%2] de\n%3\n\n"
                                          "No se generó el comparativo.")
                               .arg(QString::fromStdString(TextoDeNumero(valor)),
                                    DeCp1252(RecortarEspacios(LeerCampo(reg, V::Insumo))),
                                    RutasAlmacen().RutaTrabajoRecursosInsumos));
  FijarCampo(reg, campo, t);
}

QString Constructor::Ejecutar() {
  PunteroEspera espera;
  const int decimales = Config().DecimalesDinero;
  const TablaRutasAlmacen& ra = RutasAlmacen();
  const RutasPresupuestoVinculado& rp = RutasPresupuesto();
  std::string isu, cen;
  if (!LeerArchivoComparativo(ra.RutaInsumos, &isu, &error_) || !LeerArchivoComparativo(ra.RutaCentros, &cen, &error_) ||
      !LeerPresupuestoComparativo(&img_, &rit_, &error_))
    return error_;
  IndexarPresupuesto(img_);
  const Insumos insumos(std::move(isu));
  TablaCodigos centros(std::move(cen), RegCentro::Largo);
  insumos_ = &insumos;
  centros_ = &centros;
  alcanzado_.assign(insumos.Cantidad(), 0);
  primerInsumo_ = insumos.Cantidad() > 0 ? insumos.Registro(0).data() : nullptr;
  primerCentro_ = centros.Cantidad() > 0 ? centros.Registro(0).data() : nullptr;
  recursoDeInsumo_.resize(insumos.Cantidad() * 9);
  for (size_t i = 0; i < insumos.Cantidad(); ++i)
    Poner9(&recursoDeInsumo_[i * 9], LeerCampoRecortado(insumos.Registro(i), kVinculoInsumo));
  itemDeCentro_.resize(centros.Cantidad() * 9);
  for (size_t i = 0; i < centros.Cantidad(); ++i)
    Poner9(&itemDeCentro_[i * 9], LeerCampoRecortado(centros.Registro(i), kVinculoCentro));
  RepartoPagos reparto(img_, insumos.Todos(), centros);
  reparto_ = &reparto;
  modoAlmacen_ = CabeceraAlmacen().OpcionAvanceRecursos != 0;
  if (!modoAlmacen_) actividades_ = AvancesCronograma(CabeceraAlmacen().FechaFinComparacion.toStdString());

  // Rows: at most one per insumo code met, one per budget row, one per insumo.
  filas_.reserve(2 * insumos.Cantidad() + rit_.size() / T::Largo);
  consumido_.reserve(insumos.Cantidad() + 1024);
  Leer(ra.RutaSalidas, RegDocumento::Largo, QStringLiteral("Evaluando Documentos... "),
       [this](std::string_view d) { Salida(d); });
  filaDeRegistro_.assign(insumos.Cantidad(), -1);
  const char* primero = insumos.Cantidad() > 0 ? insumos.Registro(0).data() : nullptr;
  const auto pago = [&](std::string_view insumo, std::string_view centro, double q, double, size_t) {
    int64_t& k = filaDeRegistro_[size_t(insumo.data() - primero) / RegInsumo::Largo];
    if (k < 0) k = int64_t(FilaDe(LeerCampoRecortado(insumo, V::Insumo), centro));
    consumido_[size_t(k)] += q;
  };
  Leer(ra.RutaPagosGenerales, RegPago::Largo, QStringLiteral("Evaluando Pagos... "),
       [&](std::string_view p) { reparto.RepartirCon(p, false, pago); });
  Leer(ra.RutaPagosMO, RegPago::Largo, QStringLiteral("Evaluando Pagos... "),
       [&](std::string_view p) { reparto.RepartirCon(p, true, pago); });
  Progreso& av = AvanceProceso();
  if (!error_.isEmpty()) {
    av.Cerrar();
    return error_;
  }
  for (size_t i = 0; i < filas_.size(); ++i) filas_[i].consumido = consumido_[i];

  const bool reordenar = OrdenarRecursosItem(&rit_);
  const BuscadorRecursoItem buscador(rit_);
  buscador_ = &buscador;

  // Budget rows that no consumption reached still count, under the first insumo linked to
  // the resource and the first centre linked to the item.
  av.Mostrar(kCaption, QStringLiteral("Recopilando Insumos vinculados no imputados... "));
  {
    // Item and resource as the records hold them.
    ClavesFijas<18> consumidos;
    char clave[18];
    const auto poner = [&clave](std::string_view item, std::string_view recurso) {
      std::memcpy(clave, item.data(), 9);
      std::memcpy(clave + 9, recurso.data(), 9);
      return static_cast<const char*>(clave);
    };
    for (const Fila& f : filas_)
      consumidos.Numerar(poner(std::string_view(ItemDe(f), 9), std::string_view(RecursoDe(f), 9)));
    // The first centre linked to each item, by the item's code blank-padded.
    ClavesFijas<9> items;
    std::vector<std::string_view> centroDeItem;
    for (size_t i = 0; i < centros.Cantidad(); ++i)
      if (!Blancos9(&itemDeCentro_[i * 9]) && items.Numerar(&itemDeCentro_[i * 9]).second)
        centroDeItem.push_back(centros.Registro(i));
    const size_t n = rit_.size() / T::Largo;
    for (size_t k = 0; k < n; ++k) {
      const std::string_view r(rit_.data() + k * T::Largo, T::Largo);
      const std::string_view recurso = LeerCampoRecortado(r, T::Recurso), item = LeerCampoRecortado(r, T::Item);
      if (recurso.empty() || item.empty()) continue;
      if (consumidos.Buscar(poner(LeerCampo(r, T::Item), LeerCampo(r, T::Recurso))) >= 0) continue;
      const std::string_view insumo = reparto.InsumoDeRecurso(recurso);
      if (insumo.empty()) continue;
      char claveItem[9];
      Poner9(claveItem, item);
      const int64_t c = items.Buscar(claveItem);
      if (c < 0) continue;
      const std::string_view centro = centroDeItem[size_t(c)];
      filas_.push_back(Nueva(CodigoRegistro(insumo), insumo, CodigoRegistro(centro), centro));
    }
  }
  av.Mostrar(kCaption, QStringLiteral("Calculando proyectados y avanzados... "));
  for (Fila& f : filas_) Presupuesto(f);
  av.Paso(100);

  // The insumos no budget row reached, with their own quantity of work.
  av.Mostrar(kCaption, QStringLiteral("Agregando otros Insumos... "));
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  for (size_t i = 0; i < insumos.Cantidad(); ++i) {
    if (alcanzado_[i]) continue;
    const std::string_view r = insumos.Registro(i);
    Fila f = Nueva(CodigoRegistro(r), r, "", {});
    f.presupuestado = ConvertirEnNumero(LeerCampoRecortado(r, di.Campo(RegInsumo::CantidadObra)));
    filas_.push_back(std::move(f));
  }

  // The final consolidation: one record per insumo, in the order of their codes.
  ClavesFijas<9> grupo;  // numbered as their records in finales
  std::vector<Fila> finales;
  finales.reserve(std::min(filas_.size(), insumos.Cantidad() + 1024));
  for (Fila& f : filas_) {
    const auto [k, nuevo] = grupo.Numerar(Clave9(std::string_view(f.insumo, 9), true).c);
    if (nuevo) {
      finales.push_back(std::move(f));
      continue;
    }
    Fila& g = finales[k];
    g.presupuestado += f.presupuestado;
    g.proyectado += f.proyectado;
    g.avanzado += f.avanzado;
    g.consumido += f.consumido;
  }
  // In byte order of the keys: their first 8 bytes as a big-endian number, then the ninth.
  struct Orden {
    uint64_t alto;
    uint32_t bajo, fila;
  };
  std::vector<Orden> claves(finales.size());
  for (uint32_t k = 0; k < claves.size(); ++k) {
    const unsigned char* c = reinterpret_cast<const unsigned char*>(grupo.Clave(k));
    uint64_t alto = 0;
    for (int b = 0; b < 8; ++b) alto = alto << 8 | c[b];
    claves[k] = {alto, c[8], k};
  }
  std::sort(claves.begin(), claves.end(),
            [](const Orden& a, const Orden& b) { return a.alto != b.alto ? a.alto < b.alto : a.bajo < b.bajo; });
  std::vector<uint32_t> orden(claves.size());
  for (size_t k = 0; k < claves.size(); ++k) orden[k] = claves[k].fila;

  av.Mostrar(kCaption, QStringLiteral("Calculando Requeridos... "));
  AvancePorcentaje paso(&av);
  SalidaEnBloques salida(ra.RutaTrabajoRecursosInsumos);
  std::string reg;
  MemoriaTextos planos, variables, cifras;  // TextoDeNumero, FormatearNumeroVariable, FormatearCifra
  try {
    size_t k = 0;
    for (const uint32_t o : orden) {
      // The records a few rows ahead are asked for now, so that they are at hand then.
      if (k + 8 < orden.size()) {
        const Fila& siguiente = finales[orden[k + 8]];
        for (int b = 0; b < RegInsumo::Largo; b += 64)
          if (siguiente.registroInsumo) __builtin_prefetch(siguiente.registroInsumo + b);
        if (siguiente.registroCentro) {
          __builtin_prefetch(siguiente.registroCentro + kCantidadCentro.inicio - 1);
          __builtin_prefetch(siguiente.registroCentro + kAvanceCentro.inicio + kAvanceCentro.largo - 2);
        }
      }
      if (k + 16 < orden.size()) __builtin_prefetch(&finales[orden[k + 16]]);
      paso.Poner(int64_t(++k), int64_t(orden.size()));
      const Fila& f = finales[o];
      Registro(f, &reg);
      std::string t;
      const std::pair<CampoRegistro, double> sumas[] = {{V::Presupuestado, f.presupuestado},
                                                        {V::Proyectado, f.proyectado},
                                                        {V::Avanzado, f.avanzado},
                                                        {V::Consumido, f.consumido}};
      for (const auto& [campo, valor] : sumas)
        Numero(reg, campo, planos.Valor(valor, [](double v) { return TextoDeNumero(v); }), valor);
      const double restante = f.presupuestado - f.consumido;
      const double requerido = modoAlmacen_ ? restante : f.proyectado - f.consumido;
      const auto variable = [](double v) { return FormatearNumeroVariable(v); };
      Numero(reg, V::Restante, variables.Valor(restante, variable), restante);
      const std::string& textoRequerido = variables.Valor(requerido, variable);
      Numero(reg, V::Requerido, textoRequerido, requerido);
      const double valor = NumeroDeCampo(LeerCampo(reg, V::Requerido)) * NumeroDeCampo(LeerCampo(reg, V::PrecioNeto));
      Numero(reg, V::ValorRequerido, cifras.Valor(valor, [decimales](double v) { return FormatearCifra(v, decimales); }),
             valor);
      const std::string_view i = insumos.Buscar(LeerCampo(reg, V::Insumo));
      if (!i.empty()) {
        FijarCampo(reg, V::Descripcion, LeerCampo(i, di.Campo(RegInsumo::Descripcion)));
        FijarCampo(reg, V::Unidad, LeerCampo(i, di.Campo(RegInsumo::Unidad)));
        FijarCampo(reg, V::Grupo, LeerCampo(i, di.Campo(RegInsumo::Grupo)));
        FijarCampo(reg, V::Clasificacion, LeerCampo(i, di.Campo(RegInsumo::Clasificacion)));
      }
      reg[V::Largo - 1] = '\n';
      salida.Agregar(reg);
    }
  } catch (const ErrorPresupuesto& e) {
    av.Cerrar();
    return e.Texto;
  }
  av.Paso(100);
  av.Cerrar();
  if (reordenar && !GrabarArchivoCompleto(ResolverNombre(rp.RutaRIT), rit_))
    return QStringLiteral("No fue posible grabar el archivo:\n%1").arg(ResolverNombre(rp.RutaRIT));
  if (!salida.Confirmar())
    return QStringLiteral("No fue posible grabar el archivo:\n%1").arg(ra.RutaTrabajoRecursosInsumos);
  return {};
}

}  // namespace

QString GenerarInsumosVsRecursos() { return Constructor().Ejecutar(); }

}  // namespace velmara
