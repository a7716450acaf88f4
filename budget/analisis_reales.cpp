#include "budget/analisis_reales.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <unordered_map>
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

// One pair (insumo, centre) while the consumption is gathered: its first record and the
// sums of its quantities and values.
struct Par {
  std::string reg;
  double cantidad = 0, valor = 0;
};

class Constructor {
 public:
  QString Ejecutar();

 private:
  bool Cargar();
  void Consumos(const QString& ruta, int largo, const QString& titulo, const std::function<void(std::string_view)>& f);
  void Salida(std::string_view doc);
  // The record of a new pair with the insumo's and the centre's links.
  std::string Nuevo(std::string_view insumo, std::string_view centro) const;
  void Sumar(std::string_view insumo, std::string_view centro, double cantidad, double valor);
  void Presupuesto(Par& p, size_t n) const;
  void Rendimientos(Par& p, size_t n) const;
  // A number text into its field without losing digits (fewer decimals, no separators).
  void Numero(std::string& reg, CampoRegistro campo, const std::string& texto, double valor, size_t n,
              const char* nombre) const;

  QString error_;
  TablaCodigos* insumos_ = nullptr;
  TablaCodigos* centros_ = nullptr;
  RepartoPagos* reparto_ = nullptr;
  const RepartoPagos::Destino pagoA_ = [this](std::string_view insumo, std::string_view centro, double q, double v) {
    Sumar(CodigoRegistro(insumo), centro, q, v);
  };
  ImagenPresupuesto img_;
  std::string rit_;
  bool modoAlmacen_ = false;
  std::vector<AvanceActividad> actividades_;
  // The pairs in the order first met, found by their key (insumo and centre as their fields
  // hold them, upper-cased); sorted by key once gathered.
  std::vector<Par> pares_;
  std::unordered_map<std::string, size_t> clavePar_;
  int decimales_ = 0;
};

std::string Recortado(std::string_view reg, CampoRegistro c) { return std::string(LeerCampoRecortado(reg, c)); }

std::string Constructor::Nuevo(std::string_view insumo, std::string_view centro) const {
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
  std::string reg = RegistroEnBlanco(A::Largo);
  FijarCampo(reg, A::Insumo, insumo);
  FijarCampo(reg, A::Centro, centro);
  const std::string_view i = insumos_->Buscar(insumo);
  if (!i.empty()) {
    FijarCampo(reg, A::Recurso, LeerCampoRecortado(i, di.Campo(RegInsumo::Vinculo)));
    const std::string_view factor = LeerCampoRecortado(i, di.Campo(RegInsumo::Factor));
    if (ConvertirEnNumero(factor) == 0) FijarCampo(reg, A::Factor, "   1");
    else FijarCampo(reg, A::Factor, factor);
  }
  const std::string_view c = centros_->Buscar(centro);
  if (!c.empty()) {
    FijarCampo(reg, A::Item, LeerCampoRecortado(c, dc.Campo(RegCentro::Vinculo)));
    FijarCampo(reg, A::CantidadObra, LeerCampoRecortado(c, dc.Campo(RegCentro::Cantidad)));
    FijarCampo(reg, A::Avance, LeerCampoRecortado(c, dc.Campo(RegCentro::Avance)));
  }
  return reg;
}

// The consolidation: one pair per insumo and centre (compared without regard to case),
// keeping the first record met and adding up the rest.
void Constructor::Sumar(std::string_view insumo, std::string_view centro, double cantidad, double valor) {
  std::string clave(18, ' ');
  for (size_t i = 0; i < 9 && i < insumo.size(); ++i) clave[i] = char(MayusculaCp1252(static_cast<unsigned char>(insumo[i])));
  for (size_t i = 0; i < 9 && i < centro.size(); ++i)
    clave[9 + i] = char(MayusculaCp1252(static_cast<unsigned char>(centro[i])));
  auto [it, nuevo] = clavePar_.try_emplace(std::move(clave), pares_.size());
  if (nuevo) pares_.push_back({Nuevo(insumo, centro), 0, 0});
  Par& p = pares_[it->second];
  p.cantidad += cantidad;
  p.valor += valor;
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
    const double q = ConvertirEnNumero(LeerCampo(doc, d.CampoRenglon(i, RegDocumento::RenglonCantidad)));
    const double u = ConvertirEnNumero(LeerCampo(doc, d.CampoRenglon(i, RegDocumento::RenglonValorUnitario)));
    Sumar(codigo, LeerCampo(doc, RegDocumento::CampoCentro(i)), q, q * u);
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
void Constructor::Presupuesto(Par& p, size_t n) const {
  std::string& reg = p.reg;
  const std::string recurso = Recortado(reg, A::Recurso), item = Recortado(reg, A::Item);
  if (recurso.empty() || item.empty()) return;
  const std::string_view encontrado = BuscarRecursoItem(rit_, item, recurso);
  if (encontrado.empty()) return;
  const double precio = ConvertirEnNumero(LeerCampo(encontrado, T::Precio));
  std::string textoCantidad = Recortado(encontrado, T::Cantidad);
  double cantidad = ConvertirEnNumero(textoCantidad);
  const double valor = cantidad * precio;  // the budgeted value is never divided by the factor
  const double factor = ConvertirEnNumero(LeerCampo(reg, A::Factor));
  if (factor > 0) {
    textoCantidad = FormatearNumeroVariable(cantidad / factor);
    cantidad = ConvertirEnNumero(textoCantidad);
  }
  Numero(reg, A::CantidadPresupuestada, textoCantidad, cantidad, n, "Presupuestado");
  Numero(reg, A::ValorPresupuestado, FormatearCifra(valor, decimales_), valor, n, "Vlr Presupuestado");
  const int64_t ni = IndiceBuscarCodigo(IndicesPresupuesto().IndiceItems, item, -1);
  if (ni <= 0) return;
  double f = 0;
  if (modoAlmacen_) {
    FijarCampo(reg, A::CantidadProyectada, "");
    FijarCampo(reg, A::ValorProyectado, "");
    const double obra = ConvertirEnNumero(LeerCampo(reg, A::CantidadObra));
    f = obra > 0 ? ConvertirEnNumero(LeerCampo(reg, A::Avance)) / obra : 0;
  } else {
    const std::string_view ritem(img_.Itm.data() + size_t(ni - 1) * R::Largo, R::Largo);
    const int64_t na = IndiceBuscarCodigo(IndicesPresupuesto().IndiceActividades, LeerCampoRecortado(ritem, R::Actividad), -1);
    if (na <= 0 || size_t(na) > actividades_.size()) return;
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
}

// The real figures written out, the differences and the two yields.
void Constructor::Rendimientos(Par& p, size_t n) const {
  std::string& reg = p.reg;
  const int64_t ni = IndiceBuscarCodigo(IndicesPresupuesto().IndiceItems, LeerCampoRecortado(reg, A::Item), -1);
  const double cantidadItem =
      ni > 0 ? ConvertirEnNumero(LeerCampo(std::string_view(img_.Itm.data() + size_t(ni - 1) * R::Largo, R::Largo),
                                           R::Cantidad))
             : 0;
  const double presupuestada = ConvertirEnNumero(LeerCampo(reg, A::CantidadPresupuestada));
  auto rendimiento = [](double v) { return FormatearPatron(v, "###0.#####"); };
  if (cantidadItem > 0)
    Numero(reg, A::RendimientoPresupuesto, rendimiento(presupuestada / cantidadItem), presupuestada / cantidadItem, n,
           "Ro presup");
  else
    FijarCampo(reg, A::RendimientoPresupuesto, "---");
  Numero(reg, A::CantidadReal, FormatearNumeroVariable(p.cantidad), p.cantidad, n, "Consumido");
  Numero(reg, A::ValorReal, FormatearCifra(p.valor, decimales_), p.valor, n, "Vlr Consumido");
  const double restante = presupuestada - p.cantidad;
  Numero(reg, A::CantidadRestante, FormatearNumeroVariable(restante), restante, n, "Restante");
  const double restanteValor = ConvertirEnNumero(LeerCampo(reg, A::ValorPresupuestado)) - p.valor;
  Numero(reg, A::ValorRestante, FormatearCifra(restanteValor, decimales_), restanteValor, n, "Vlr Restante");
  const double obra = ConvertirEnNumero(LeerCampo(reg, A::CantidadObra));
  if (obra > 0) Numero(reg, A::RendimientoReal, rendimiento(p.cantidad / obra), p.cantidad / obra, n, "Ro real");
  else FijarCampo(reg, A::RendimientoReal, "---");
  const std::string_view i = insumos_->Buscar(LeerCampo(reg, A::Insumo));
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
      !LeerArchivoComparativo(rp.RutaRecursosPresupuesto, &img_.Rec, &error_) || !LeerArchivoComparativo(rp.RutaAPU, &img_.Apu, &error_) ||
      !LeerArchivoComparativo(rp.RutaITM, &img_.Itm, &error_) || !LeerArchivoComparativo(rp.RutaACT, &img_.Act, &error_) ||
      !LeerArchivoComparativo(rp.RutaRIT, &rit_, &error_))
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
  std::vector<std::pair<const std::string*, size_t>> orden;
  orden.reserve(clavePar_.size());
  for (const auto& [clave, i] : clavePar_) orden.emplace_back(&clave, i);
  std::sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
  std::vector<Par> ordenados;
  ordenados.reserve(pares_.size());
  for (const auto& o : orden) ordenados.push_back(std::move(pares_[o.second]));
  pares_ = std::move(ordenados);

  const std::string ordenado = OrdenarRegistros(rit_, T::Largo, {{T::Item.inicio, T::Item.largo}, {1, 9}});
  const bool reordenar = ordenado != rit_;
  rit_ = ordenado;
  std::string salida;
  salida.reserve(pares_.size() * A::Largo);
  try {
    av.Mostrar(kCaption, QStringLiteral("Buscando Recursos Vinculados... "));
    size_t n = 0;
    for (Par& p : pares_) Presupuesto(p, ++n);
    av.Paso(100);
    av.Mostrar(kCaption, QStringLiteral("Calculando Rendimientos... "));
    AvancePorcentaje paso(&av);
    n = 0;
    for (Par& p : pares_) {
      Rendimientos(p, ++n);
      paso.Poner(int64_t(n), int64_t(pares_.size()));
      salida += p.reg;
    }
    av.Paso(100);
    av.Cerrar();
  } catch (const ErrorPresupuesto& e) {
    av.Cerrar();
    return e.Texto;
  }
  if (reordenar && !GrabarArchivoCompleto(ResolverNombre(rp.RutaRIT), rit_))
    return QStringLiteral("No fue posible grabar el archivo:\n%1").arg(ResolverNombre(rp.RutaRIT));
  if (!GrabarArchivoCompleto(ra.RutaTrabajoApusReales, salida))
    return QStringLiteral("No fue posible grabar el archivo:\n%1").arg(ra.RutaTrabajoApusReales);
  return {};
}

}  // namespace

QString GenerarAnalisisReales() { return Constructor().Ejecutar(); }

}  // namespace velmara
