#include "documents/reconstruccion.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#include "documents/costeo.h"
#include "documents/imputacion.h"
#include "documents/memoria_imputacion.h"
#include "documents/registros_documento.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/numeros.h"
#include "kernel/paralelo.h"
#include "kernel/registros.h"
#include "platform/cp1252.h"
#include "platform/memoria_grande.h"
#include "kernel/estado_proceso.h"

namespace velmara {

ControlReconstruccion& ControlPruebasReconstruccion() {
  static ControlReconstruccion c;
  return c;
}

void ReiniciarControlReconstruccion() { ControlPruebasReconstruccion() = ControlReconstruccion{}; }

// ---- Loading ----

namespace {

// `propio`: a file the reset rewrites nearly all over, read into memory of its own
// (see BytesArchivo::Cargar).
bool CargarArchivo(ArchivoImagen& a, const QString& ruta, int largo, FalloArchivo* fallo, bool propio = false) {
  a.ruta = ResolverNombre(ruta);
  a.largo = largo;
  a.datos.Vaciar();
  a.existe = !ruta.isEmpty() && QFileInfo(a.ruta).isFile();
  if (!a.existe) return true;
  errno = 0;
  if (!a.datos.Cargar(a.ruta, propio)) {
    // A read that came short (the file shrank under us) leaves errno 0: say so.
    if (fallo) *fallo = FalloDeSistema(a.ruta, errno ? errno : EIO);
    return false;
  }
  return true;
}

}  // namespace

bool ImagenAlmacen::Cargar(const TablaRutasAlmacen& r, bool resumen, FalloArchivo* fallo) {
  // The reset blanks the running fields of every insumo, centre, contract and supplier:
  // those are read into memory of their own; the payments and documents are mapped.
  struct Carga {
    ArchivoImagen* archivo;
    const QString* ruta;
    int largo;
    bool propio;
  };
  const Carga cargas[12] = {
      {&Insumos, &r.RutaInsumos, RegInsumo::Largo, true},
      {&Centros, &r.RutaCentros, RegCentro::Largo, true},
      {&Contratos, &r.RutaContratos, RegContrato::Largo, true},
      {&Proveedores, &r.RutaProveedores, RegProveedor::Largo, true},
      {&PagosGenerales, &r.RutaPagosGenerales, RegPago::Largo, false},
      {&PagosManoObra, &r.RutaPagosMO, RegPago::Largo, false},
      {&Documentos[0], &r.RutaSolicitudes, RegDocumento::Largo, false},
      {&Documentos[1], &r.RutaOrdenes, RegDocumento::Largo, false},
      {&Documentos[2], &r.RutaIngresos, RegDocumento::Largo, false},
      {&Documentos[3], &r.RutaEntradas, RegDocumento::Largo, false},
      {&Documentos[4], &r.RutaSalidas, RegDocumento::Largo, false},
      {&Documentos[5], &r.RutaTraslados, RegDocumento::Largo, false},
  };
  // Separate files, loaded side by side: each one is opened, mapped or read (and its
  // fresh memory cleared) on a core of its own. The first file in the order above that
  // failed is the one reported.
  FalloArchivo fallos[12];
  bool bien[12];
  HacerEnParalelo(12, [&](size_t k) {
    const Carga& c = cargas[k];
    bien[k] = CargarArchivo(*c.archivo, *c.ruta, c.largo, &fallos[k], c.propio);
  });
  for (size_t k = 0; k < 12; ++k)
    if (!bien[k]) {
      if (fallo) *fallo = fallos[k];
      return false;
    }
  // The detail and the imputation detail are made anew, not read.
  Detalle = ArchivoImagen{};
  Detalle.ruta = ResolverNombre(resumen ? r.RutaMovimiento : r.RutaInventario);
  Detalle.largo = RegInsumo::Largo;
  Imputaciones = ArchivoImagen{};
  Imputaciones.ruta = ResolverNombre(r.RutaImputaciones);
  Imputaciones.largo = LargoRegistroImputacion;
  return true;
}

// ---- Reset ----

namespace {

constexpr const DisenoRegistro& kIns = Diseno(TipoRegistro::Insumo);
constexpr const DisenoRegistro& kDoc = Diseno(TipoRegistro::Documento);
// Every record file is keyed on its first field, the code.
constexpr CampoRegistro kCodigo = kIns.Campo(RegInsumo::Codigo);

void Blanquear(std::string& reg, int desde, int hasta) {
  if (desde < 1) return;
  for (int i = desde; i <= hasta && i <= int(reg.size()); ++i) reg[size_t(i - 1)] = ' ';
}

void Blanquear(std::string& reg, CampoRegistro c) { Blanquear(reg, c.inicio, c.inicio + c.largo - 1); }

int64_t Registros(std::string_view datos, int largo) { return largo > 0 ? int64_t(datos.size()) / largo : 0; }
int64_t Registros(const BytesArchivo& datos, int largo) { return Registros(datos.Vista(), largo); }

std::string LeerReg(const BytesArchivo& datos, int largo, int64_t n) {
  return std::string(datos.Vista().substr(size_t(n - 1) * size_t(largo), size_t(largo)));
}

// Writes a record back: only the bytes that differ are written.
void GrabarReg(BytesArchivo& datos, int largo, int64_t n, const std::string& reg) {
  datos.Reemplazar(size_t(n - 1) * size_t(largo), reg);
}

// Blanks a field of record n where it is not blank already.
void BlanquearCampo(BytesArchivo& datos, int largo, int64_t n, CampoRegistro c) {
  datos.Blanquear(size_t(n - 1) * size_t(largo) + size_t(c.inicio - 1), size_t(c.largo));
}

}  // namespace

void ReiniciarSaldosImagen(ImagenAlmacen& img, int dec, PrecioPresupuestoFn precio, void* datosPrecio,
                           Progreso* avance) {
  constexpr const DisenoRegistro& di = kIns;
  {
    ArchivoImagen& a = img.Insumos;
    const int64_t total = Registros(a.datos, a.largo);
    AvancePorcentaje paso(avance);
    for (int64_t n = 1; n <= total; ++n) {
      paso.Poner(n, total);
      std::string r = LeerReg(a.datos, a.largo, n);
      Blanquear(r, RegInsumo::BloqueMovimiento);
      Blanquear(r, di.Campo(RegInsumo::ValorSaldo));
      Blanquear(r, RegInsumo::BloqueCosteo);
      Blanquear(r, RegInsumo::BloqueEquipo);
      double p = 0;
      const double saldoInicial = LeerNumeroCampo(r, di.Campo(RegInsumo::SaldoInicial));
      if (saldoInicial > 0) {
        FijarCampo(r, di.Campo(RegInsumo::Saldo), LeerCampo(r, di.Campo(RegInsumo::SaldoInicial)));
        FijarCampo(r, di.Campo(RegInsumo::ValorSaldo), LeerCampo(r, di.Campo(RegInsumo::ValorInicial)));
        p = LeerNumeroCampo(r, di.Campo(RegInsumo::ValorInicial)) / saldoInicial;
      }
      double presupuesto = 0;
      if (p == 0 && precio && precio(datosPrecio, RecortarEspacios(LeerCampo(r, di.Campo(RegInsumo::Vinculo))), &presupuesto)) {
        p = presupuesto;
        EscribirNumeroCampo(r, di.Campo(RegInsumo::PrecioPresupuesto), p, dec);
      } else {
        Blanquear(r, di.Campo(RegInsumo::PrecioPresupuesto));
      }
      EscribirNumeroCampo(r, di.Campo(RegInsumo::PrecioBruto), p, dec);
      EscribirNumeroCampo(r, di.Campo(RegInsumo::PrecioNeto), p, dec);
      GrabarReg(a.datos, a.largo, n, r);
    }
    // The detail starts as a copy of the reset insumos.
    img.Detalle.datos.CopiarDe(a.datos);
    img.Detalle.existe = a.existe;
    img.Imputaciones.datos.Vaciar();
  }

  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
  {
    ArchivoImagen& a = img.Centros;
    const int64_t total = Registros(a.datos, a.largo);
    AvancePorcentaje paso(avance);
    for (int64_t n = 1; n <= total; ++n) {
      paso.Poner(n, total);
      for (int f : {int(RegCentro::ValorEjecutado), int(RegCentro::ValorContratado), int(RegCentro::CantidadContratada)})
        BlanquearCampo(a.datos, a.largo, n, dc.Campo(f));
    }
  }
  IndiceCodigos indiceCentros;
  IndexarImagen(img.Centros.datos.Vista(), img.Centros.largo, &indiceCentros);

  const DisenoRegistro& dk = Diseno(TipoRegistro::Contrato);
  {
    ArchivoImagen& a = img.Contratos;
    const int64_t total = Registros(a.datos, a.largo);
    std::string cen;
    AvancePorcentaje paso(avance);
    for (int64_t n = 1; n <= total; ++n) {
      paso.Poner(n, total);
      std::string k = LeerReg(a.datos, a.largo, n);
      Blanquear(k, dk.Campo(RegContrato::ValorAmortizado));
      Blanquear(k, dk.Campo(RegContrato::Retegarantias));
      Blanquear(k, dk.Campo(RegContrato::ValorEjecutado));
      Blanquear(k, dk.Campo(RegContrato::Cumplido));
      for (int j = 1; j <= RegContrato::Renglones; ++j) {
        const std::string_view centro = RecortarEspacios(LeerCampo(k, dk.CampoRenglon(j, RegContrato::RenglonCentro)));
        if (centro.empty()) continue;
        Blanquear(k, dk.CampoRenglon(j, RegContrato::RenglonCantidadEjecutada));
        const NumeroRegistro nc = IndiceBuscarCodigo(indiceCentros, centro, -1);
        if (nc <= 0 || nc > Registros(img.Centros.datos, img.Centros.largo)) continue;
        const double cantidad = LeerNumeroCampo(k, dk.CampoRenglon(j, RegContrato::RenglonCantidad));
        const double valor = RedondearImputacion(cantidad * LeerNumeroCampo(k, dk.CampoRenglon(j, RegContrato::RenglonValorUnitario)), dec);
        cen = LeerReg(img.Centros.datos, img.Centros.largo, nc);
        FijarByte(cen, RegCentro::PosMarcaEnUso, 'M');
        const CampoRegistro c11 = dc.Campo(RegCentro::ValorContratado);
        const CampoRegistro c12 = dc.Campo(RegCentro::CantidadContratada);
        EscribirNumeroDerecha(cen, c11, LeerNumeroCampo(cen, c11) + valor, dec);
        EscribirNumeroDerecha(cen, c12, LeerNumeroCampo(cen, c12) + cantidad, 6);
        GrabarReg(img.Centros.datos, img.Centros.largo, nc, cen);
      }
      GrabarReg(a.datos, a.largo, n, k);
    }
  }

  const DisenoRegistro& dp = Diseno(TipoRegistro::Proveedor);
  {
    ArchivoImagen& a = img.Proveedores;
    const int64_t total = Registros(a.datos, a.largo);
    AvancePorcentaje paso(avance);
    for (int64_t n = 1; n <= total; ++n) {
      paso.Poner(n, total);
      BlanquearCampo(a.datos, a.largo, n, dp.Campo(RegProveedor::ValorAcumulado));
      BlanquearCampo(a.datos, a.largo, n, {RegProveedor::PosMarcaMovimiento, 1});
    }
  }
}

// ---- Sorting and replay ----

void OrdenarPorFechaImagen(BytesArchivo& datos, int largo) {
  // Documents and payments keep their date in the same place.
  constexpr CampoRegistro kFecha = kDoc.Campo(RegDocumento::Fecha);
  static_assert(kFecha.inicio == CampoDe<TipoRegistro::Pago>(RegPago::Fecha).inicio &&
                kFecha.largo == CampoDe<TipoRegistro::Pago>(RegPago::Fecha).largo);
  const int64_t total = Registros(datos, largo);
  struct Clave {
    std::array<unsigned char, size_t(kFecha.largo + kCodigo.largo)> k;
    int64_t n;
  };
  std::vector<Clave> claves;
  claves.reserve(size_t(total));
  for (int64_t n = 1; n <= total; ++n) {
    const char* p = datos.data() + size_t(n - 1) * size_t(largo);
    if (std::string_view(p, size_t(largo)).find_first_not_of(' ') == std::string_view::npos) continue;
    Clave c;
    for (int i = 0; i < kFecha.largo; ++i) c.k[size_t(i)] = MayusculaCp1252((unsigned char)p[kFecha.inicio - 1 + i]);
    for (int i = 0; i < kCodigo.largo; ++i)
      c.k[size_t(kFecha.largo + i)] = MayusculaCp1252((unsigned char)p[kCodigo.inicio - 1 + i]);
    c.n = n;
    claves.push_back(c);
  }
  auto menor = [](const Clave& a, const Clave& b) { return a.k < b.k; };
  // A file already in order and without blank records stays as it is, uncopied.
  if (int64_t(claves.size()) == total && std::is_sorted(claves.begin(), claves.end(), menor)) {
    datos.Recortar(size_t(total) * size_t(largo));
    return;
  }
  std::stable_sort(claves.begin(), claves.end(), menor);
  // The records are copied into fresh memory in slices side by side: a large file's
  // copy (and the clearing of its new pages) is otherwise one thread's work.
  const size_t l = size_t(largo);
  BytesArchivo nuevo;
  char* destino = nuevo.Crear(claves.size() * l);
  const char* origen = datos.data();
  constexpr size_t kPorTrozo = size_t(16) << 20;
  const size_t trozos = std::clamp<size_t>(claves.size() * l / kPorTrozo, 1, 8);
  HacerEnParalelo(trozos, [&](size_t t) {
    const size_t desde = claves.size() * t / trozos, hasta = claves.size() * (t + 1) / trozos;
    for (size_t i = desde; i < hasta; ++i) std::memcpy(destino + i * l, origen + size_t(claves[i].n - 1) * l, l);
  });
  datos = std::move(nuevo);
}

namespace {

// Clears the coverage and "Cumplido" of the records no derived document covered.
void LimpiarCoberturaPendiente(BytesArchivo& datos, const std::vector<char>& pendiente) {
  const int largo = RegDocumento::Largo;
  for (size_t i = 0; i < pendiente.size(); ++i) {
    if (!pendiente[i]) continue;
    const int64_t n = int64_t(i) + 1;
    BlanquearCampo(datos, largo, n, {kDoc.Inicio(RegDocumento::Cumplido), 1});
    for (int r = 1; r <= RegDocumento::Renglones; ++r) BlanquearCampo(datos, largo, n, RegDocumento::CampoCubierta(r));
  }
}

void ListarCandidatos(const BytesArchivo& datos, CandidatosFuente* candidatos) {
  const int largo = RegDocumento::Largo;
  const int64_t total = Registros(datos, largo);
  const int anulado = kDoc.Inicio(RegDocumento::Anulado);
  const CampoRegistro subtotal = kDoc.Campo(RegDocumento::Subtotal);
  RenglonesImputables renglones;
  for (int64_t n = 1; n <= total; ++n) {
    std::string_view d(datos.data() + size_t(n - 1) * size_t(largo), size_t(largo));
    if (LeerByte(d, anulado) == 'X' || LeerNumeroCampo(d, subtotal) <= 0) continue;
    const Codigo9 documento(RecortarEspacios(LeerCampo(d, kDoc.Campo(RegDocumento::Consecutivo))));
    const int cuantos = LeerRenglonesImputables(d, renglones);
    for (int x = 0; x < cuantos; ++x) {
      const RenglonImputable& r = renglones[size_t(x)];
      const double a = r.cantidad;
      const double u = a > 0 ? ImporteConDescuentoImpuesto(a * r.valorUnitario, r.cuarto, r.quinto) / a : 0;
      candidatos->Agregar(Codigo9(r.codigo), {int32_t(n), int32_t(r.renglon), a, u, documento});
    }
  }
}

// A document's date as the replay order compares it (trimmed, byte by byte) in one
// number: the bytes zero-filled, big end first, then the length.
using ClaveFecha = unsigned __int128;
// Writes into destino (as long as nuevo) only the bytes that differ from nuevo: the
// bytes left as they were are not even written, so other threads may read them meanwhile.
void EscribirDiferencias(char* destino, std::string_view nuevo) {
  const size_t n = nuevo.size();
  const char* origen = nuevo.data();
  size_t i = 0;
  while (i < n) {
    uint64_t a, b;
    if (i + 8 <= n) {
      std::memcpy(&a, destino + i, 8);
      std::memcpy(&b, origen + i, 8);
      if (a == b) {
        i += 8;
        continue;
      }
    }
    if (destino[i] == origen[i]) {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < n && destino[j] != origen[j]) ++j;
    std::memcpy(destino + i, origen + i, j - i);
    i = j;
  }
}

ClaveFecha LeerClaveFecha(const char* registro) {
  constexpr CampoRegistro kFecha = kDoc.Campo(RegDocumento::Fecha);
  static_assert(kFecha.largo <= 15);
  const std::string_view f = RecortarEspacios(std::string_view(registro + kFecha.inicio - 1, size_t(kFecha.largo)));
  ClaveFecha k = 0;
  for (int i = 0; i < kFecha.largo; ++i) k = (k << 8) | (size_t(i) < f.size() ? (unsigned char)f[size_t(i)] : 0u);
  return (k << 8) | f.size();
}

}  // namespace

void ReproducirDocumentosImagen(ImagenAlmacen& img, ContextoImputacion& ctx, IndicesImputacion& indices,
                                const std::string& desde, const std::string& hasta, Progreso* avance,
                                EscriturasEnCurso* escrituras, std::array<EscrituraAnticipada, 6>* anticipadas) {
  const int largo = RegDocumento::Largo;
  IndiceCodigos* indicesDoc[6] = {&indices.Solicitudes, &indices.Ordenes, &indices.Ingresos,
                                  &indices.Entradas,    nullptr,           nullptr};
  static const char* const nombres[6] = {"Solicitudes", "Ordenes", "Ingresos", "Entradas", "Salidas", "Traslados"};
  // Six separate files: sorted and indexed side by side. The window follows them: the
  // heading of the first kind not sorted yet, the bar the share of the records sorted.
  std::array<std::atomic<bool>, 6> ordenado{};
  int64_t porOrdenar = 0;
  for (const ArchivoImagen& a : img.Documentos) porOrdenar += Registros(a.datos, largo);
  AvanceEnParalelo ordenando(avance, porOrdenar, [&] {
    for (int k = 0; k < 6; ++k)
      if (!ordenado[size_t(k)]) return QStringLiteral("Ordenamiento de ") + QLatin1String(nombres[k]);
    return QString();
  });
  // The count of the lines that may each add an imputation detail record comes with
  // them: exits and directed requisitions, at most one record per line.
  size_t lineasDetalle[2] = {0, 0};
  // Beside them, each file's dates for the replay order, and the codes of the insumos and
  // centres as the read-ahead looks them up.
  std::vector<ClaveFecha> fechas[6];
  static const IndiceCodigos kSinIndice;
  const IndiceCodigos& indiceInsumos = ctx.Indices ? ctx.Indices->DeInsumos() : kSinIndice;
  const IndiceCodigos& indiceCentros = ctx.Indices ? ctx.Indices->DeCentros() : kSinIndice;
  CodigosDeIndice codigosInsumos, codigosCentros, codigosEntradas, codigosIngresos;
  // The two short tables first: the thread that drives the window takes the first task.
  ordenando.Hacer(8, [&](size_t t) {
    if (t == 0) return codigosInsumos.Construir(indiceInsumos, 0);
    if (t == 1) return codigosCentros.Construir(indiceCentros, -1);
    const size_t k = t - 2;
    ArchivoImagen& a = img.Documentos[k];
    const int64_t registros = Registros(a.datos, largo);
    OrdenarPorFechaImagen(a.datos, largo);
    if (indicesDoc[k]) IndexarImagen(a.datos.Vista(), largo, indicesDoc[k]);
    // The costing cursors name goods entries and incomes: their codes as a flat table too,
    // once the file's index is made.
    if (k == 2 && ctx.Indices) codigosIngresos.Construir(ctx.Indices->DeIngresos(), -1);
    if (k == 3 && ctx.Indices) codigosEntradas.Construir(ctx.Indices->DeEntradas(), -1);
    fechas[k].resize(size_t(Registros(a.datos, largo)));
    for (size_t i = 0; i < fechas[k].size(); ++i) fechas[k][i] = LeerClaveFecha(a.datos.data() + i * size_t(largo));
    // Requisitions add to the detail only when they are directed to a centre.
    if ((k == 0 && ctx.DireccionarSolicitudes) || k == 4) {
      std::array<CodigoRenglon, RegDocumento::Renglones> r;
      size_t lineas = 0;
      for (int64_t n = 1; n <= Registros(a.datos, largo); ++n)
        lineas += size_t(LeerCodigosRenglones(std::string_view(a.datos.data() + size_t(n - 1) * size_t(largo), size_t(largo)), kDoc, r.data()));
      lineasDetalle[k == 0 ? 0 : 1] = lineas;
    }
    ordenado[k] = true;
    ordenando.Sumar(registros);
  });
  auto escribirYa = [&](int tipo) {
    const ArchivoImagen& a = img.Documentos[size_t(tipo - 1)];
    if (escrituras && anticipadas && a.existe) escrituras->Lanzar(a.ruta, a.datos, &(*anticipadas)[size_t(tipo - 1)]);
  };
  escribirYa(DocIngresos);
  if (avance) {
    avance->Titulo(QStringLiteral("Imputación de Documentos"));
    avance->Paso(0);
  }
  // The costing candidates of entries and incomes are read side by side (nothing writes
  // meanwhile), and the imputation detail gets room for all its records at once
  // meanwhile: its fresh memory is cleared on another core, not in the replay.
  CandidatosCosteo candidatos;
  HacerEnParalelo(3, [&](size_t t) {
    if (t == 0) ListarCandidatos(img.Documentos[3].datos, &candidatos.Entradas);
    if (t == 1) ListarCandidatos(img.Documentos[2].datos, &candidatos.Ingresos);
    if (t == 2) {
      // Requisitions add to the detail only when they are directed to a centre.
      const size_t lineas = (ctx.DireccionarSolicitudes ? lineasDetalle[0] : 0) + lineasDetalle[1];
      ctx.Claves->tabla.Reservar(lineas);
      img.Imputaciones.datos.ReservarPresente(lineas * size_t(RegImputacion::Largo));
      if (ctx.Memoria) ctx.Memoria->Imputados.Reservar(lineas);
    }
  });
  MemoriaReconstruccion propia;
  MemoriaReconstruccion& memoria = ctx.Memoria ? *ctx.Memoria : propia;
  ctx.Memoria = &memoria;
  memoria.Candidatos = &candidatos;
  memoria.CodigosEntradas = &codigosEntradas;
  memoria.CodigosIngresos = &codigosIngresos;
  ctx.Solicitudes.UsarMemoria(&img.Documentos[0].datos, largo);
  ctx.Ordenes.UsarMemoria(&img.Documentos[1].datos, largo);
  ctx.Ingresos.UsarMemoria(&img.Documentos[2].datos, largo);
  ctx.Entradas.UsarMemoria(&img.Documentos[3].datos, largo);
  // Coverage of requisitions, orders and goods entries is rebuilt from nothing.
  const int conCobertura[3] = {0, 1, 3};
  const TablaRegistros* tablasCobertura[3] = {&ctx.Solicitudes, &ctx.Ordenes, &ctx.Entradas};
  for (int c = 0; c < 3; ++c) {
    memoria.Coberturas[size_t(c)].tabla = tablasCobertura[c];
    memoria.Coberturas[size_t(c)].pendiente.assign(size_t(Registros(img.Documentos[size_t(conCobertura[c])].datos, largo)), 1);
  }

  TablaRegistros detalle;
  detalle.UsarMemoria(&img.Detalle.datos, RegInsumo::Largo);
  // The centres' executed value and the imputation detail's amounts stay numbers until
  // every document is replayed.
  {
    const DisenoRegistro& dimp = Diseno(TipoRegistro::Imputacion);
    const int dec = ctx.DecimalesDinero;
    memoria.Ejecutados.Activar(&ctx.Centros, {Diseno(TipoRegistro::Centro).Campo(RegCentro::ValorEjecutado)}, {dec});
    memoria.Imputados.Activar(&ctx.Imputaciones,
                              {dimp.Campo(RegImputacion::CantidadSolicitada), dimp.Campo(RegImputacion::ValorSolicitado),
                               dimp.Campo(RegImputacion::CantidadSalidas), dimp.Campo(RegImputacion::ValorSalidas)},
                              {3, dec, 3, dec});
  }
  // Balances stay numbers from one document to the next and become text once.
  CacheSaldos saldosInsumos, saldosDetalle;
  saldosInsumos.registros.resize(size_t(ctx.Insumos.NumRegistros()));
  saldosDetalle.registros.resize(size_t(detalle.NumRegistros()));
  memoria.SaldosInsumos = &saldosInsumos;
  memoria.SaldosDetalle = &saldosDetalle;
  memoria.DetalleCompleto = &detalle;

  AvancePorcentaje porcentaje(avance, QStringLiteral("Imputando Documentos"));
  int64_t siguiente[6];
  int64_t cuenta[6];
  int64_t total = 0;
  for (int k = 0; k < 6; ++k) {
    siguiente[k] = 1;
    cuenta[k] = Registros(img.Documentos[size_t(k)].datos, largo);
    total += cuenta[k];
  }
  const int posFecha = kDoc.Inicio(RegDocumento::Fecha);
  const int largoFecha = kDoc.LargoCampo(RegDocumento::Fecha);
  const int anulado = kDoc.Inicio(RegDocumento::Anulado);
  // The replay order first (dates never change while documents are replayed), then the
  // lines of every document read ahead of the replay on all the cores, and the replay
  // through them. Posting writes no field the lines are read from, but the unit values of
  // an exit's or transfer's own lines, which that document reads before it writes them.
  struct Turno {
    int tipo = 0;
    int cuantos = 0;  // its lines read ahead
    int64_t n = 0;
    size_t desde = 0;  // where they lie in the read-ahead's memory
    bool enPeriodo = false;  // its date falls in the detail copy's period (read ahead too)
  };
  std::vector<Turno, AsignadorGrande<Turno>> orden;
  orden.reserve(size_t(total));
  while (int64_t(orden.size()) < total) {
    int elegido = -1;
    ClaveFecha menor = 0;
    for (int k = 0; k < 6; ++k) {
      if (siguiente[k] > cuenta[k]) continue;
      const ClaveFecha f = fechas[k][size_t(siguiente[k] - 1)];
      if (elegido < 0 || f < menor) {
        elegido = k;
        menor = f;
      }
    }
    if (elegido < 0) break;
    Turno t;
    t.tipo = elegido + 1;
    t.n = siguiente[elegido]++;
    orden.push_back(t);
  }
  auto enPeriodo = [&](std::string_view enImagen) {
    const std::string_view fecha = RecortarEspacios(enImagen.substr(size_t(posFecha - 1), size_t(largoFecha)));
    return fecha >= desde && fecha <= hasta;
  };
  auto registroDe = [&](const Turno& t) {
    return std::string_view(img.Documentos[size_t(t.tipo - 1)].datos.data() + size_t(t.n - 1) * size_t(largo),
                            size_t(largo));
  };
  // Each line's insumo and (for exits) cost centre record number are found there too:
  // the indexes stay as they are until the end, and every core reads their answers from
  // the tables made beside the sort.
  // The lines are laid out document after document in one block of fresh memory in large
  // pages, each slice of documents its own part, room for the most lines its documents
  // can hold (memory never written is never touched): a document's lines, then their
  // insumos, their centres and their costs. Far fewer faults than heap memory grown on
  // every core, and nothing to copy or grow.
  const size_t trozos = std::clamp<size_t>(orden.size() / 4096, 1, 8);
  constexpr size_t kPorLinea = sizeof(RenglonImputable) + 2 * sizeof(NumeroRegistro) + sizeof(double);
  static_assert(sizeof(RenglonImputable) % alignof(double) == 0 && 2 * sizeof(NumeroRegistro) % alignof(double) == 0);
  std::vector<size_t> inicioTrozo(trozos + 1, 0);
  for (size_t k = 0; k < trozos; ++k) {
    const size_t documentos = orden.size() * (k + 1) / trozos - orden.size() * k / trozos;
    const size_t bytes = documentos * size_t(RegDocumento::Renglones) * kPorLinea;
    inicioTrozo[k + 1] = inicioTrozo[k] + (bytes + kPaginaGrande - 1) / kPaginaGrande * kPaginaGrande;
  }
  // Taken as the rebuild's other large arrays take theirs, but not cleared first: room the
  // lines never fill is never touched.
  const size_t bytesAdelantados = inicioTrozo[trozos];
  auto soltar = [bytesAdelantados](char* p) { AsignadorGrande<char>().deallocate(p, bytesAdelantados); };
  const std::unique_ptr<char, decltype(soltar)> adelantada(AsignadorGrande<char>().allocate(bytesAdelantados), soltar);
  char* const leido = adelantada.get();
  std::vector<NumeroRegistro> mayorInsumo(trozos, 0);
  // The bar follows the documents read ahead, then (below) those whose insumos moved.
  constexpr size_t kCadaDocumentos = 1024;
  AvanceEnParalelo leyendo(avance, int64_t(orden.size()));
  leyendo.Hacer(trozos, [&](size_t k) {
    RenglonesImputables r;
    size_t libre = inicioTrozo[k];
    NumeroRegistro mayor = 0;
    const size_t desdeTrozo = orden.size() * k / trozos, hastaTrozo = orden.size() * (k + 1) / trozos;
    size_t contados = desdeTrozo;
    for (size_t i = desdeTrozo; i < hastaTrozo; ++i) {
      if (i - contados >= kCadaDocumentos) {
        leyendo.Sumar(int64_t(i - contados));
        contados = i;
      }
      Turno& t = orden[i];
      const std::string_view d = registroDe(t);
      if (LeerByte(d, anulado) == 'X') continue;
      t.cuantos = LeerRenglonesImputables(d, r);
      t.desde = libre;
      t.enPeriodo = enPeriodo(d);
      const size_t c = size_t(t.cuantos);
      libre += c * kPorLinea;
      std::copy_n(r.begin(), c, reinterpret_cast<RenglonImputable*>(leido + t.desde));
      NumeroRegistro* insumos = reinterpret_cast<NumeroRegistro*>(leido + t.desde + c * sizeof(RenglonImputable));
      NumeroRegistro* centros = insumos + c;
      double* costos = reinterpret_cast<double*>(centros + c);
      const bool salida = t.tipo == DocSalidas && ctx.Indices;
      for (size_t x = 0; x < c; ++x) {
        const RenglonImputable& l = r[x];
        insumos[x] = l.cantidad > 0 ? codigosInsumos.Buscar(l.codigo) : 0;
        mayor = std::max(mayor, insumos[x]);
        centros[x] = salida && l.cantidad > 0 ? codigosCentros.Buscar(l.centro) : 0;
        costos[x] = 0;
      }
    }
    leyendo.Sumar(int64_t(hastaTrozo - contados));
    mayorInsumo[k] = mayor;
  });
  auto leidasDe = [&](const Turno& t) {
    const RenglonImputable* renglones = reinterpret_cast<const RenglonImputable*>(leido + t.desde);
    const NumeroRegistro* insumos = reinterpret_cast<const NumeroRegistro*>(renglones + t.cuantos);
    return LineasLeidas{renglones, t.cuantos, insumos, insumos + t.cuantos};
  };
  // The exits and transfers whose lines left the stock below zero: (turn, those lines).
  std::vector<std::pair<size_t, uint32_t>> bajoCeroEnOrden;
  // Each line's cost, placed after the document's lines.
  auto costosDe = [&](const Turno& t) {
    return reinterpret_cast<double*>(leido + t.desde + size_t(t.cuantos) * (kPorLinea - sizeof(double)));
  };
  auto detalleDe = [&](std::string_view enImagen) -> TablaRegistros* { return enPeriodo(enImagen) ? &detalle : nullptr; };
  // The insumos move on all the cores when every line's insumo lies in the image with
  // its cached balances; otherwise every document is posted whole, one after another.
  const int nucleos = int(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, 8));
  bool enDosPasadas = !ControlPruebasReconstruccion().UnaPasada && ctx.Insumos.EnMemoria() && ctx.Indices &&
                      nucleos > 1 && saldosInsumos.registros.size() == size_t(ctx.Insumos.NumRegistros());
  for (const NumeroRegistro n : mayorInsumo)
    if (n > ctx.Insumos.NumRegistros()) enDosPasadas = false;
  if (enDosPasadas) {
    std::vector<NucleoInsumos> porNucleo(static_cast<size_t>(nucleos));
    // Per core: (turn, its lines that left the stock below zero).
    std::vector<std::vector<std::pair<size_t, uint32_t>>> bajoCero(static_cast<size_t>(nucleos));
    // Every core goes through every document: the bar follows them all.
    AvanceEnParalelo moviendo(avance, int64_t(orden.size()) * nucleos);
    moviendo.Hacer(size_t(nucleos), [&](size_t k) {
      NucleoInsumos& nucleo = porNucleo[k];
      nucleo.numero = int(k);
      nucleo.nucleos = nucleos;
      size_t contados = 0;
      for (size_t i = 0; i < orden.size(); ++i) {
        if (i - contados >= kCadaDocumentos) {
          moviendo.Sumar(int64_t(i - contados));
          contados = i;
        }
        const Turno& t = orden[i];
        if (t.cuantos == 0) continue;  // annulled, or no line
        const uint32_t b = MoverInsumosEnImagen(registroDe(t), t.tipo, leidasDe(t), t.enPeriodo ? &detalle : nullptr,
                                                ctx, nucleo, costosDe(t));
        if (b) bajoCero[k].emplace_back(i, b);
      }
      moviendo.Sumar(int64_t(orden.size() - contados));
    });
    // The table learns of the records its cores edited where they lie.
    for (const NucleoInsumos& nucleo : porNucleo)
      if (nucleo.escribio) {
        ctx.Insumos.DatosEscribibles(1);
        break;
      }
    for (const auto& v : bajoCero) bajoCeroEnOrden.insert(bajoCeroEnOrden.end(), v.begin(), v.end());
  }
  int64_t hechos = 0;
  std::string reg;
  if (enDosPasadas) {
    // The exits and transfers take their costs into their records on the other cores,
    // each core a run of them, while this one posts what several insumos add to,
    // document after document (no record of either kind is read or written there). The
    // records whose bytes changed are written back after.
    std::vector<size_t> salidas;
    for (size_t i = 0; i < orden.size(); ++i)
      if ((orden[i].tipo == DocSalidas || orden[i].tipo == DocTraslados) &&
          LeerByte(registroDe(orden[i]), anulado) != 'X')
        salidas.push_back(i);
    // The exits left below zero are listed, in replay order and line order, on a thread of
    // their own: nothing else touches the list meanwhile.
    TareaAparte anotar([&] {
      std::sort(bajoCeroEnOrden.begin(), bajoCeroEnOrden.end());
      size_t lineas = 0;
      for (const auto& [i, b] : bajoCeroEnOrden) lineas += size_t(std::popcount(b));
      Costeo().SalidasNoImputadas.reserve(Costeo().SalidasNoImputadas.size() + lineas);
      for (size_t j = 0; j < bajoCeroEnOrden.size();) {
        const size_t i = bajoCeroEnOrden[j].first;
        uint32_t b = 0;
        for (; j < bajoCeroEnOrden.size() && bajoCeroEnOrden[j].first == i; ++j) b |= bajoCeroEnOrden[j].second;
        AnotarSalidasBajoCero(registroDe(orden[i]), orden[i].tipo, leidasDe(orden[i]), b);
      }
    });
    const size_t partes = size_t(std::max(1, nucleos - 1));
    // The changed records are written where they lie, and only the bytes that changed:
    // the unit values and totals, which nothing posted meanwhile reads (the lines were
    // read ahead, the headers read there are not written). A file written so is told
    // once the writes are done.
    std::vector<std::array<char, 2>> cambiados(partes, {0, 0});  // per part: exits, transfers
    // Where no thread is to be had, each is done here, after the posting.
    TareaAparte aparte([&] {
      HacerEnParalelo(partes, [&](size_t p) {
        std::string r;
        for (size_t j = salidas.size() * p / partes; j < salidas.size() * (p + 1) / partes; ++j) {
          const Turno& t = orden[salidas[j]];
          const std::string_view enImagen = registroDe(t);
          r.assign(enImagen);
          EscribirCostosSalida(r, t.tipo, leidasDe(t), costosDe(t));
          RecalcularTotalesSalida(r, ctx.DecimalesDinero);
          if (r == enImagen) continue;
          cambiados[p][t.tipo == DocSalidas ? 0 : 1] = 1;
          EscribirDiferencias(const_cast<char*>(enImagen.data()), r);
        }
      });
    });
    // The coverage and the suppliers go document after document on a core of their own
    // too, beside the imputation detail and the centres on this one.
    TareaAparte deCabeceras([&] {
      for (const Turno& t : orden) {
        const std::string_view enImagen = registroDe(t);
        if (LeerByte(enImagen, anulado) != 'X') ImputarCabeceraEnImagen(enImagen, t.tipo, leidasDe(t), ctx);
      }
    });
    if (DetalleEnMemoria(ctx) && memoria.Ejecutados.Activos()) {
      // Each line's detail and centre records in replay order (new detail keys take
      // their records here, in that order), then the amounts added on the cores, each
      // core the charges of its own records, in replay order.
      CargosLinea cargos;
      cargos.reserve(lineasDetalle[0] + lineasDetalle[1]);
      // Annulled documents were left with no lines when the lines were read ahead, and a
      // kind that charges nothing is not read: most records are not touched here.
      for (const Turno& t : orden) {
        if (t.cuantos > 0 &&
            !NumerarCargosEnImagen(registroDe(t), t.tipo, leidasDe(t), costosDe(t), ctx, &cargos))
          throw ctx.ErrorAnotado();
        ++hechos;
        porcentaje.Poner(hechos, total);
      }
      PrepararCargos(ctx);
      const size_t sumas = size_t(std::max(1, nucleos - 2));
      HacerEnParalelo(sumas, [&](size_t p) { SumarCargos(cargos, p, sumas, ctx); });
    } else {
      for (const Turno& t : orden) {
        const std::string_view enImagen = registroDe(t);
        if (LeerByte(enImagen, anulado) != 'X') {
          ImputarCostosEnImagen(enImagen, t.tipo, leidasDe(t), costosDe(t), ctx);
          if (!ctx.Error.isEmpty()) throw ctx.ErrorAnotado();
        }
        ++hechos;
        porcentaje.Poner(hechos, total);
      }
    }
    deCabeceras.Terminar();
    aparte.Terminar();
    anotar.Terminar();
    for (const auto& c : cambiados) {
      if (c[0]) img.Documentos[size_t(DocSalidas - 1)].datos.Escribible();
      if (c[1]) img.Documentos[size_t(DocTraslados - 1)].datos.Escribible();
    }
  } else {
    // Each document posted whole, one after another.
    for (const Turno& t : orden) {
      BytesArchivo& datos = img.Documentos[size_t(t.tipo - 1)].datos;
      const std::string_view enImagen = registroDe(t);
      if (LeerByte(enImagen, anulado) != 'X') {
        ctx.Detalle = detalleDe(enImagen);
        const LineasLeidas leidas = leidasDe(t);
        if (t.tipo == DocSalidas || t.tipo == DocTraslados) {
          // Exits and transfers receive their costs: posted on a copy, written back once.
          reg.assign(enImagen);
          ImputarSalidaEnImagen(enImagen, &reg, t.tipo, ctx, &leidas);
          if (!ctx.Error.isEmpty()) throw ctx.ErrorAnotado();
          RecalcularTotalesSalida(reg, ctx.DecimalesDinero);
          datos.Reemplazar(size_t(t.n - 1) * size_t(largo), reg);
        } else {
          ImputarDocumentoEnImagen(enImagen, t.tipo, ctx, &leidas);
          if (!ctx.Error.isEmpty()) throw ctx.ErrorAnotado();
        }
      }
      ++hechos;
      porcentaje.Poner(hechos, total);
    }
  }
  escribirYa(DocSalidas);
  escribirYa(DocTraslados);
  ctx.Detalle = nullptr;
  memoria.Candidatos = nullptr;
  memoria.CodigosEntradas = nullptr;
  memoria.CodigosIngresos = nullptr;
  memoria.SaldosInsumos = nullptr;
  memoria.SaldosDetalle = nullptr;
  memoria.DetalleCompleto = nullptr;
  if (ctx.Memoria == &propia) ctx.Memoria = nullptr;
  IgualarDetalle(saldosInsumos, saldosDetalle);
  // What stayed numbers becomes text, each file apart from the others and side by side:
  // the coverage never taken of three document files, the centres' executed values, the
  // imputation detail's amounts, the insumos' and the detail's balances.
  HacerEnParalelo(7, [&](size_t t) {
    switch (t) {
      case 0: case 1: case 2:
        LimpiarCoberturaPendiente(img.Documentos[size_t(conCobertura[t])].datos, memoria.Coberturas[t].pendiente);
        memoria.Coberturas[t] = {};
        break;
      case 3: memoria.Ejecutados.Volcar(); break;
      case 4: memoria.Imputados.Volcar(); break;
      case 5: VolcarSaldos(saldosInsumos, ctx.Insumos, ctx.DecimalesDinero); break;
      default: VolcarSaldos(saldosDetalle, detalle, ctx.DecimalesDinero); break;
    }
  });
  // Requisitions, orders and goods entries are final now: written while the payments
  // are posted and the other files are made ready.
  escribirYa(DocSolicitudes);
  escribirYa(DocOrdenes);
  escribirYa(DocEntradas);
}

void RecalcularTotalesSalida(std::string& reg, int dec) {
  constexpr const DisenoRegistro& dd = kDoc;
  double suma = 0;
  RenglonesImputables renglones;
  const int cuantos = LeerRenglonesImputables(reg, renglones);
  for (int x = 0; x < cuantos; ++x)
    suma += RedondearImputacion(renglones[size_t(x)].cantidad * renglones[size_t(x)].valorUnitario, dec);
  EscribirNumeroCampo(reg, dd.Campo(RegDocumento::Subtotal), suma, dec);
  EscribirNumeroCampo(reg, dd.Campo(RegDocumento::Total), suma, dec);
  FijarCampo(reg, dd.Campo(RegDocumento::Descuento), "");
  FijarCampo(reg, dd.Campo(RegDocumento::Impuesto), "");
}


// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Motor, "reconstruccion", &ReiniciarControlReconstruccion);
}  // namespace

}  // namespace velmara
