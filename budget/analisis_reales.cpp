#include "budget/analisis_reales.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "budget/archivos_presupuesto.h"
#include "budget/costeo.h"
#include "budget/cronograma.h"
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

using A = RegAnalisisReal;
using R = RegAnalisisBasico;
using T = RegRecursoItem;
const QString kCaption = QStringLiteral(" Análisis Reales");

// What a pair's record takes from its cost centre, and from the budget item the centre is
// linked to, found once per centre code as the pairs write it.
struct DatosCentro {
  std::string_view registro;  // empty: not in the centres file
  int64_t item = 0;           // IndiceItems' number of the linked item
  int64_t actividad = 0;      // IndiceActividades' number of that item's activity
  double cantidadItem = 0;
};

// Upper case of every byte as the consolidation compares codes.
struct Mayusculas {
  unsigned char t[256];
  Mayusculas() {
    for (int c = 0; c < 256; ++c) t[c] = MayusculaCp1252(static_cast<unsigned char>(c));
  }
};

class Constructor {
 public:
  QString Ejecutar();

 private:
  bool Cargar();
  void Consumos(const QString& ruta, int largo, const QString& titulo, const std::function<void(std::string_view)>& f);
  void Salida(std::string_view doc);
  // The record of the pair of those codes (insumo, then centre, 9 bytes each) with the
  // insumo's and the centre's links; the insumo's record in *insumo and the centre's data
  // in *centro.
  void Nuevo(const char* codigos, std::string& reg, std::string_view* insumo, const DatosCentro** centro);
  const DatosCentro& Centro(const char* codigo);
  // The number of the pair, numbered now when new.
  uint32_t Par(std::string_view insumo, std::string_view centro);
  // True when the budget gave the pair figures.
  bool Presupuesto(std::string& reg, const DatosCentro& centro, size_t n) const;
  void Rendimientos(std::string& reg, std::string_view insumo, const DatosCentro& centro, double cantidad,
                    double valor, size_t n) const;
  // A number text into its field without losing digits (fewer decimals, no separators).
  void Numero(std::string& reg, CampoRegistro campo, const std::string& texto, double valor, size_t n,
              const char* nombre) const;

  QString error_;
  TablaCodigos* insumos_ = nullptr;
  TablaCodigos* centros_ = nullptr;
  RepartoPagos* reparto_ = nullptr;
  // A payment's share: the pair of its place found once, then added to directly.
  const RepartoPagos::Destino pagoA_ = [this](std::string_view insumo, std::string_view centro, double q, double v,
                                              size_t lugar) {
    if (lugar >= parDeLugar_.size()) parDeLugar_.resize(std::max(lugar + 1, parDeLugar_.size() * 2), kNinguno);
    uint32_t& k = parDeLugar_[lugar];
    if (k == kNinguno) k = Par(CodigoRegistro(insumo), centro);
    sumas_[k].cantidad += q;
    sumas_[k].valor += v;
  };
  static constexpr uint32_t kNinguno = UINT32_MAX;
  std::vector<uint32_t> parDeLugar_;
  ImagenPresupuesto img_;
  std::string rit_;
  const BuscadorRecursoItem* buscador_ = nullptr;
  bool modoAlmacen_ = false;
  std::vector<AvanceActividad> actividades_;
  // The pairs in the order first met, numbered by their key (insumo and centre, 9 bytes
  // each as their fields hold them, upper-cased); for each, the codes as first met and the
  // sums of its quantities and values.
  ClavesFijas<18> pares_;
  std::vector<char> codigos_;
  struct Sumas {
    double cantidad = 0, valor = 0;
  };
  std::vector<Sumas> sumas_;
  Mayusculas mayusculas_;
  // The centres as the pairs write them.
  ClavesFijas<9> codigosCentro_;
  std::deque<DatosCentro> centrosVistos_;  // kept in place as more come
  // The insumo of the last record made, by its code as written.
  char ultimoInsumo_[9] = {};
  std::string_view registroUltimoInsumo_;
  bool hayUltimoInsumo_ = false;
  int decimales_ = 0;
};

std::string Recortado(std::string_view reg, CampoRegistro c) { return std::string(LeerCampoRecortado(reg, c)); }

const DatosCentro& Constructor::Centro(const char* codigo) {
  const auto [k, nuevo] = codigosCentro_.Numerar(codigo);
  if (!nuevo) return centrosVistos_[k];
  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
  DatosCentro d;
  d.registro = centros_->Buscar(std::string_view(codigo, 9));
  // The item as the record holds it: its field cuts the link to its width.
  std::string reg = RegistroEnBlanco(A::Largo);
  if (!d.registro.empty()) FijarCampo(reg, A::Item, LeerCampoRecortado(d.registro, dc.Campo(RegCentro::Vinculo)));
  d.item = IndiceBuscarCodigo(IndicesPresupuesto().IndiceItems, LeerCampoRecortado(reg, A::Item), -1);
  if (d.item > 0) {
    const std::string_view ritem(img_.Itm.data() + size_t(d.item - 1) * R::Largo, R::Largo);
    d.cantidadItem = NumeroDeCampo(LeerCampo(ritem, R::Cantidad));
    d.actividad = IndiceBuscarCodigo(IndicesPresupuesto().IndiceActividades, LeerCampoRecortado(ritem, R::Actividad), -1);
  }
  centrosVistos_.push_back(d);
  return centrosVistos_.back();
}

void Constructor::Nuevo(const char* codigos, std::string& reg, std::string_view* insumo, const DatosCentro** centro) {
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
  reg.assign(size_t(A::Largo), ' ');
  FijarCampo(reg, A::Insumo, std::string_view(codigos, 9));
  FijarCampo(reg, A::Centro, std::string_view(codigos + 9, 9));
  // The pairs come by insumo: one search serves the insumo's run of centres.
  if (!hayUltimoInsumo_ || std::memcmp(ultimoInsumo_, codigos, 9) != 0) {
    std::memcpy(ultimoInsumo_, codigos, 9);
    registroUltimoInsumo_ = insumos_->Buscar(std::string_view(codigos, 9));
    hayUltimoInsumo_ = true;
  }
  const std::string_view i = *insumo = registroUltimoInsumo_;
  if (!i.empty()) {
    FijarCampo(reg, A::Recurso, LeerCampoRecortado(i, di.Campo(RegInsumo::Vinculo)));
    const std::string_view factor = LeerCampoRecortado(i, di.Campo(RegInsumo::Factor));
    if (NumeroDeCampo(factor) == 0) FijarCampo(reg, A::Factor, "   1");
    else FijarCampo(reg, A::Factor, factor);
  }
  const DatosCentro& d = Centro(codigos + 9);
  *centro = &d;
  const std::string_view c = d.registro;
  if (!c.empty()) {
    FijarCampo(reg, A::Item, LeerCampoRecortado(c, dc.Campo(RegCentro::Vinculo)));
    FijarCampo(reg, A::CantidadObra, LeerCampoRecortado(c, dc.Campo(RegCentro::Cantidad)));
    FijarCampo(reg, A::Avance, LeerCampoRecortado(c, dc.Campo(RegCentro::Avance)));
  }
}

// The consolidation: one pair per insumo and centre (compared without regard to case),
// keeping the codes first met and adding up the rest.
uint32_t Constructor::Par(std::string_view insumo, std::string_view centro) {
  char codigos[18], clave[18];
  std::memset(codigos, ' ', sizeof codigos);
  std::memcpy(codigos, insumo.data(), std::min<size_t>(9, insumo.size()));
  std::memcpy(codigos + 9, centro.data(), std::min<size_t>(9, centro.size()));
  for (size_t i = 0; i < 18; ++i) clave[i] = char(mayusculas_.t[static_cast<unsigned char>(codigos[i])]);
  const auto [k, nuevo] = pares_.Numerar(clave);
  if (nuevo) {
    codigos_.insert(codigos_.end(), codigos, codigos + 18);
    sumas_.emplace_back();
  }
  return k;
}

void Constructor::Consumos(const QString& ruta, int largo, const QString& titulo,
                           const std::function<void(std::string_view)>& f) {
  if (!error_.isEmpty()) return;
  RecorrerRegistrosConAvance(ResolverNombre(ruta), largo, kCaption, titulo, &error_, f);
}

void Constructor::Salida(std::string_view doc) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
  if (LeerByte(doc, d.Inicio(RegDocumento::Anulado)) == 'X') return;  // annulled: counts nowhere
  for (int i = 1; i <= RegDocumento::Renglones; ++i) {
    const std::string_view codigo = LeerCampo(doc, d.CampoRenglon(i, RegDocumento::RenglonInsumo));
    if (RecortarEspacios(codigo).empty()) continue;
    const double q = NumeroDeCampo(LeerCampo(doc, d.CampoRenglon(i, RegDocumento::RenglonCantidad)));
    const double u = NumeroDeCampo(LeerCampo(doc, d.CampoRenglon(i, RegDocumento::RenglonValorUnitario)));
    Sumas& s = sumas_[Par(codigo, LeerCampo(doc, RegDocumento::CampoCentro(i)))];
    s.cantidad += q;
    s.valor += q * u;
  }
}

void Constructor::Numero(std::string& reg, CampoRegistro campo, const std::string& texto, double valor, size_t n,
                         const char* nombre) const {
  std::string t;
  if (!TextoCabeEnCampo(texto, valor, campo.largo, &t))
    throw ErrorPresupuesto(QStringLiteral("El valor %1 no cabe en el campo %2 del registro %3 [%4] de\n%5\n\n"
                                          "No se generó el análisis.")
                               .arg(QString::fromStdString(TextoDeNumero(valor)), QString::fromUtf8(nombre))
                               .arg(qulonglong(n))
                               .arg(DeCp1252(RecortarEspacios(LeerCampo(reg, A::Insumo))), RutasAlmacen().RutaTrabajoApusReales));
  FijarCampo(reg, campo, t);
}

// The budget's quantity and value of the pair, and the projected and advanced parts.
bool Constructor::Presupuesto(std::string& reg, const DatosCentro& centro, size_t n) const {
  const std::string recurso = Recortado(reg, A::Recurso), item = Recortado(reg, A::Item);
  if (recurso.empty() || item.empty()) return false;
  const std::string_view encontrado = buscador_->Buscar(item, recurso);
  if (encontrado.empty()) return false;
  const double precio = NumeroDeCampo(LeerCampo(encontrado, T::Precio));
  std::string textoCantidad = Recortado(encontrado, T::Cantidad);
  double cantidad = NumeroDeCampo(textoCantidad);
  const double valor = cantidad * precio;  // the budgeted value is never divided by the factor
  const double factor = NumeroDeCampo(LeerCampo(reg, A::Factor));
  if (factor > 0) {
    textoCantidad = FormatearNumeroVariable(cantidad / factor);
    cantidad = NumeroDeCampo(textoCantidad);
  }
  Numero(reg, A::CantidadPresupuestada, textoCantidad, cantidad, n, "Presupuestado");
  Numero(reg, A::ValorPresupuestado, FormatearCifra(valor, decimales_), valor, n, "Vlr Presupuestado");
  if (centro.item <= 0) return true;
  double f = 0;
  if (modoAlmacen_) {
    FijarCampo(reg, A::CantidadProyectada, "");
    FijarCampo(reg, A::ValorProyectado, "");
    const double obra = NumeroDeCampo(LeerCampo(reg, A::CantidadObra));
    f = obra > 0 ? NumeroDeCampo(LeerCampo(reg, A::Avance)) / obra : 0;
  } else {
    const int64_t na = centro.actividad;
    if (na <= 0 || size_t(na) > actividades_.size()) return true;
    const AvanceActividad& a = actividades_[size_t(na - 1)];
    const double proyectada = cantidad * a.programado / 100;
    Numero(reg, A::CantidadProyectada, FormatearNumeroVariable(proyectada), proyectada, n, "Proyectado");
    Numero(reg, A::ValorProyectado, FormatearCifra(proyectada * precio, decimales_), proyectada * precio, n,
           "Vlr Proyectado");
    f = a.avance / 100;
  }
  const double avanzada = f * cantidad;
  Numero(reg, A::CantidadAvanzada, FormatearNumeroVariable(avanzada), avanzada, n, "Avanzado");
  Numero(reg, A::ValorAvanzado, FormatearCifra(avanzada * precio, decimales_), avanzada * precio, n, "Vlr Avanzado");
  return true;
}

// The real figures written out, the differences and the two yields.
void Constructor::Rendimientos(std::string& reg, std::string_view i, const DatosCentro& centro, double cantidad,
                               double valor, size_t n) const {
  const double cantidadItem = centro.item > 0 ? centro.cantidadItem : 0;
  const double presupuestada = NumeroDeCampo(LeerCampo(reg, A::CantidadPresupuestada));
  auto rendimiento = [](double v) { return FormatearPatron(v, "###0.#####"); };
  if (cantidadItem > 0)
    Numero(reg, A::RendimientoPresupuesto, rendimiento(presupuestada / cantidadItem), presupuestada / cantidadItem, n,
           "Ro presup");
  else
    FijarCampo(reg, A::RendimientoPresupuesto, "---");
  Numero(reg, A::CantidadReal, FormatearNumeroVariable(cantidad), cantidad, n, "Consumido");
  Numero(reg, A::ValorReal, FormatearCifra(valor, decimales_), valor, n, "Vlr Consumido");
  const double restante = presupuestada - cantidad;
  Numero(reg, A::CantidadRestante, FormatearNumeroVariable(restante), restante, n, "Restante");
  const double restanteValor = NumeroDeCampo(LeerCampo(reg, A::ValorPresupuestado)) - valor;
  Numero(reg, A::ValorRestante, FormatearCifra(restanteValor, decimales_), restanteValor, n, "Vlr Restante");
  const double obra = NumeroDeCampo(LeerCampo(reg, A::CantidadObra));
  if (obra > 0) Numero(reg, A::RendimientoReal, rendimiento(cantidad / obra), cantidad / obra, n, "Ro real");
  else FijarCampo(reg, A::RendimientoReal, "---");
  if (!i.empty()) {
    const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
    FijarCampo(reg, A::Descripcion, LeerCampo(i, di.Campo(RegInsumo::Descripcion)));
    FijarCampo(reg, A::Unidad, LeerCampo(i, di.Campo(RegInsumo::Unidad)));
    FijarCampo(reg, A::Grupo, LeerCampo(i, di.Campo(RegInsumo::Grupo)));
    FijarCampo(reg, A::Clasificacion, LeerCampo(i, di.Campo(RegInsumo::Clasificacion)));
  }
  reg[A::Largo - 1] = '\n';
}

QString Constructor::Ejecutar() {
  PunteroEspera espera;
  decimales_ = Config().DecimalesDinero;
  const TablaRutasAlmacen& ra = RutasAlmacen();
  const RutasPresupuestoVinculado& rp = RutasPresupuesto();
  std::string isu, cen;
  if (!LeerArchivoComparativo(ra.RutaInsumos, &isu, &error_) || !LeerArchivoComparativo(ra.RutaCentros, &cen, &error_) ||
      !LeerPresupuestoComparativo(&img_, &rit_, &error_))
    return error_;
  // The budget's indexes describe the files just read.
  IndexarPresupuesto(img_);
  TablaCodigos insumos(std::move(isu), RegInsumo::Largo), centros(std::move(cen), RegCentro::Largo);
  insumos_ = &insumos;
  centros_ = &centros;
  RepartoPagos reparto(img_, insumos, centros);
  reparto_ = &reparto;

  modoAlmacen_ = CabeceraAlmacen().OpcionAvanceDesglose != 0;
  if (!modoAlmacen_) actividades_ = AvancesCronograma(CabeceraAlmacen().FechaFinComparacion.toStdString());

  Consumos(ra.RutaSalidas, RegDocumento::Largo, QStringLiteral("Evaluando Documentos... "),
           [this](std::string_view d) { Salida(d); });
  Consumos(ra.RutaPagosGenerales, RegPago::Largo, QStringLiteral("Evaluando Pagos... "),
           [this](std::string_view p) { reparto_->Repartir(p, false, pagoA_); });
  Consumos(ra.RutaPagosMO, RegPago::Largo, QStringLiteral("Evaluando Pagos... "),
           [this](std::string_view p) { reparto_->Repartir(p, true, pagoA_); });
  Progreso& av = AvanceProceso();
  if (!error_.isEmpty()) {
    av.Cerrar();
    return error_;
  }
  // The consolidated file's order: by insumo, then centre.
  // The 18 key bytes read as big-endian words compare as the bytes do; kept beside the
  // pair's number, the sort reads no key from elsewhere.
  struct ClaveOrden {
    uint64_t a, b;
    uint32_t c, par;
    bool operator<(const ClaveOrden& o) const { return a != o.a ? a < o.a : b != o.b ? b < o.b : c < o.c; }
  };
  std::vector<ClaveOrden> claves(pares_.Cantidad());
  for (uint32_t k = 0; k < claves.size(); ++k) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pares_.Clave(k));
    uint64_t a = 0, b = 0;
    for (int i = 0; i < 8; ++i) {
      a = a << 8 | p[i];
      b = b << 8 | p[8 + i];
    }
    claves[k] = ClaveOrden{a, b, uint32_t(p[16]) << 8 | p[17], k};
  }
  std::sort(claves.begin(), claves.end());
  std::vector<uint32_t> orden(claves.size());
  for (size_t n = 0; n < claves.size(); ++n) orden[n] = claves[n].par;
  std::vector<ClaveOrden>().swap(claves);
  // The pairs' codes and sums put in that order, read twice below.
  {
    std::vector<char> codigos(codigos_.size());
    std::vector<Sumas> sumas(sumas_.size());
    for (size_t n = 0; n < orden.size(); ++n) {
      std::memcpy(codigos.data() + n * 18, codigos_.data() + size_t(orden[n]) * 18, 18);
      sumas[n] = sumas_[orden[n]];
    }
    codigos_.swap(codigos);
    sumas_.swap(sumas);
  }

  const bool reordenar = OrdenarRecursosItem(&rit_);
  const BuscadorRecursoItem buscador(rit_);
  buscador_ = &buscador;
  SalidaEnBloques salida(ra.RutaTrabajoApusReales);
  try {
    // First the budget of every pair (its error comes before any of the yields'); the few
    // records the budget reaches are kept for the second pass, the rest made again there.
    av.Mostrar(kCaption, QStringLiteral("Buscando Recursos Vinculados... "));
    constexpr uint32_t kSinPresupuesto = UINT32_MAX;
    std::vector<uint32_t> conPresupuesto(orden.size(), kSinPresupuesto);
    std::string presupuestados, reg;
    std::string_view insumo;
    const DatosCentro* centro = nullptr;
    for (size_t n = 0; n < orden.size(); ++n) {
      Nuevo(codigos_.data() + n * 18, reg, &insumo, &centro);
      if (!Presupuesto(reg, *centro, n + 1)) continue;
      conPresupuesto[n] = uint32_t(presupuestados.size() / A::Largo);
      presupuestados += reg;
    }
    av.Paso(100);
    av.Mostrar(kCaption, QStringLiteral("Calculando Rendimientos... "));
    AvancePorcentaje paso(&av);
    for (size_t n = 0; n < orden.size(); ++n) {
      Nuevo(codigos_.data() + n * 18, reg, &insumo, &centro);
      if (conPresupuesto[n] != kSinPresupuesto) reg.assign(presupuestados, size_t(conPresupuesto[n]) * A::Largo, A::Largo);
      Rendimientos(reg, insumo, *centro, sumas_[n].cantidad, sumas_[n].valor, n + 1);
      paso.Poner(int64_t(n + 1), int64_t(orden.size()));
      salida.Agregar(reg);
    }
    av.Paso(100);
    av.Cerrar();
  } catch (const ErrorPresupuesto& e) {
    av.Cerrar();
    return e.Texto;
  }
  if (reordenar && !GrabarArchivoCompleto(ResolverNombre(rp.RutaRIT), rit_))
    return QStringLiteral("No fue posible grabar el archivo:\n%1").arg(ResolverNombre(rp.RutaRIT));
  if (!salida.Confirmar())
    return QStringLiteral("No fue posible grabar el archivo:\n%1").arg(ra.RutaTrabajoApusReales);
  return {};
}

}  // namespace

QString GenerarAnalisisReales() { return Constructor().Ejecutar(); }

}  // namespace velmara
