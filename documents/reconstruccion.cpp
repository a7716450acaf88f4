#include "documents/reconstruccion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "documents/costeo.h"
#include "documents/imputacion.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/registros.h"
#include "platform/cp1252.h"
#include "kernel/estado_proceso.h"

namespace velmara {

ControlReconstruccion& ControlPruebasReconstruccion() {
  static ControlReconstruccion c;
  return c;
}

void ReiniciarControlReconstruccion() { ControlPruebasReconstruccion() = ControlReconstruccion{}; }

namespace {

// The file and the system's reason for the last failed call (errno).
FalloArchivo FalloDeSistema(const QString& archivo, int codigo) {
  return {archivo, codigo ? TextoErrno(codigo) : QString()};
}

}  // namespace

// ---- Loading ----

namespace {

// Room for a large image in huge pages where the system gives them on request: a
// store's files fill hundreds of megabytes, and 4 KB pages make that many faults.
void PedirPaginasGrandes(std::string* datos, size_t bytes) {
  constexpr size_t kPagina = size_t(2) << 20;
  if (bytes < 4 * kPagina) return;
  datos->clear();
  datos->shrink_to_fit();
  datos->reserve(bytes);
  const uintptr_t inicio = (reinterpret_cast<uintptr_t>(datos->data()) + kPagina - 1) & ~(kPagina - 1);
  const uintptr_t fin = (reinterpret_cast<uintptr_t>(datos->data()) + bytes) & ~(kPagina - 1);
  if (fin > inicio) ::madvise(reinterpret_cast<void*>(inicio), fin - inicio, MADV_HUGEPAGE);
}

// The whole file into *datos with one read per chunk and no intermediate copy.
bool LeerImagen(const QString& ruta, std::string* datos) {
  const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0;
  if (ok) {
    PedirPaginasGrandes(datos, size_t(st.st_size));
    datos->resize(size_t(st.st_size));
    size_t hecho = 0;
    while (ok && hecho < datos->size()) {
      const ssize_t r = ::read(fd, datos->data() + hecho, datos->size() - hecho);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) ok = false;
      else hecho += size_t(r);
    }
  }
  ::close(fd);
  return ok;
}

bool CargarArchivo(ArchivoImagen& a, const QString& ruta, int largo, FalloArchivo* fallo) {
  a.ruta = ResolverNombre(ruta);
  a.largo = largo;
  a.datos.clear();
  a.existe = !ruta.isEmpty() && QFileInfo(a.ruta).isFile();
  if (!a.existe) return true;
  errno = 0;
  if (!LeerImagen(a.ruta, &a.datos)) {
    // A read that came short (the file shrank under us) leaves errno 0: say so.
    if (fallo) *fallo = FalloDeSistema(a.ruta, errno ? errno : EIO);
    return false;
  }
  return true;
}

}  // namespace

bool ImagenAlmacen::Cargar(const TablaRutasAlmacen& r, bool resumen, FalloArchivo* fallo) {
  if (!CargarArchivo(Insumos, r.RutaInsumos, RegInsumo::Largo, fallo)) return false;
  if (!CargarArchivo(Centros, r.RutaCentros, RegCentro::Largo, fallo)) return false;
  if (!CargarArchivo(Contratos, r.RutaContratos, RegContrato::Largo, fallo)) return false;
  if (!CargarArchivo(Proveedores, r.RutaProveedores, RegProveedor::Largo, fallo)) return false;
  if (!CargarArchivo(PagosGenerales, r.RutaPagosGenerales, RegPago::Largo, fallo)) return false;
  if (!CargarArchivo(PagosManoObra, r.RutaPagosMO, RegPago::Largo, fallo)) return false;
  const QString* docs[6] = {&r.RutaSolicitudes, &r.RutaOrdenes, &r.RutaIngresos,
                            &r.RutaEntradas,    &r.RutaSalidas, &r.RutaTraslados};
  for (int k = 0; k < 6; ++k)
    if (!CargarArchivo(Documentos[size_t(k)], *docs[k], RegDocumento::Largo, fallo)) return false;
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

void Blanquear(std::string& reg, int desde, int hasta) {
  if (desde < 1) return;
  for (int i = desde; i <= hasta && i <= int(reg.size()); ++i) reg[size_t(i - 1)] = ' ';
}

void Blanquear(std::string& reg, CampoRegistro c) { Blanquear(reg, c.inicio, c.inicio + c.largo - 1); }

int64_t Registros(const std::string& datos, int largo) { return largo > 0 ? int64_t(datos.size()) / largo : 0; }

std::string LeerReg(const std::string& datos, int largo, int64_t n) {
  return datos.substr(size_t(n - 1) * size_t(largo), size_t(largo));
}

void GrabarReg(std::string& datos, int largo, int64_t n, const std::string& reg) {
  datos.replace(size_t(n - 1) * size_t(largo), size_t(largo), reg);
}

}  // namespace

void IndexarImagen(const std::string& datos, int largo, IndiceCodigos* indice) {
  *indice = IndiceCodigos{};
  const int64_t total = Registros(datos, largo);
  // Grow once, back to front, then fill in order.
  if (total > 0) IndiceGrabarCodigo(indice, NumeroRegistro(total), std::string_view(datos.data() + size_t(total - 1) * size_t(largo), 9));
  for (int64_t n = 1; n < total; ++n)
    IndiceGrabarCodigo(indice, NumeroRegistro(n), std::string_view(datos.data() + size_t(n - 1) * size_t(largo), 9));
}

void ReiniciarSaldosImagen(ImagenAlmacen& img, int dec, PrecioPresupuestoFn precio, void* datosPrecio) {
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  {
    ArchivoImagen& a = img.Insumos;
    const int64_t total = Registros(a.datos, a.largo);
    for (int64_t n = 1; n <= total; ++n) {
      std::string r = LeerReg(a.datos, a.largo, n);
      Blanquear(r, 128, 253);
      Blanquear(r, di.Campo(RegInsumo::ValorSaldo));
      Blanquear(r, 328, 349);
      Blanquear(r, 350, 379);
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
    img.Detalle.datos = a.datos;
    img.Detalle.existe = a.existe;
    img.Imputaciones.datos.clear();
  }

  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
  {
    ArchivoImagen& a = img.Centros;
    const int64_t total = Registros(a.datos, a.largo);
    for (int64_t n = 1; n <= total; ++n) {
      char* p = a.datos.data() + size_t(n - 1) * size_t(a.largo);
      for (int f : {int(RegCentro::ValorEjecutado), int(RegCentro::ValorContratado), int(RegCentro::CantidadContratada)}) {
        const CampoRegistro c = dc.Campo(f);
        std::memset(p + c.inicio - 1, ' ', size_t(c.largo));
      }
    }
  }
  IndiceCodigos indiceCentros;
  IndexarImagen(img.Centros.datos, img.Centros.largo, &indiceCentros);

  const DisenoRegistro& dk = Diseno(TipoRegistro::Contrato);
  {
    ArchivoImagen& a = img.Contratos;
    const int64_t total = Registros(a.datos, a.largo);
    std::string cen;
    for (int64_t n = 1; n <= total; ++n) {
      std::string k = LeerReg(a.datos, a.largo, n);
      Blanquear(k, dk.Campo(RegContrato::ValorAmortizado));
      Blanquear(k, dk.Campo(RegContrato::Retegarantias));
      Blanquear(k, dk.Campo(RegContrato::ValorEjecutado));
      Blanquear(k, dk.Campo(RegContrato::Cumplido));
      for (int j = 1; j <= RegContrato::Renglones; ++j) {
        const std::string_view centro = RecortarEspacios(LeerCampo(k, dk.CampoRenglon(j, 1)));
        if (centro.empty()) continue;
        Blanquear(k, dk.CampoRenglon(j, 5));
        const NumeroRegistro nc = IndiceBuscarCodigo(indiceCentros, centro, -1);
        if (nc <= 0 || nc > Registros(img.Centros.datos, img.Centros.largo)) continue;
        const double cantidad = LeerNumeroCampo(k, dk.CampoRenglon(j, 3));
        const double valor = RedondearImputacion(cantidad * LeerNumeroCampo(k, dk.CampoRenglon(j, 4)), dec);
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
    for (int64_t n = 1; n <= total; ++n) {
      char* p = a.datos.data() + size_t(n - 1) * size_t(a.largo);
      const CampoRegistro c = dp.Campo(RegProveedor::ValorAcumulado);
      std::memset(p + c.inicio - 1, ' ', size_t(c.largo));
      p[RegProveedor::PosMarcaMovimiento - 1] = ' ';
    }
  }
}

// ---- Sorting and replay ----

void OrdenarPorFechaImagen(std::string& datos, int largo) {
  const int64_t total = Registros(datos, largo);
  struct Clave {
    std::array<unsigned char, 19> k;
    int64_t n;
  };
  std::vector<Clave> claves;
  claves.reserve(size_t(total));
  for (int64_t n = 1; n <= total; ++n) {
    const char* p = datos.data() + size_t(n - 1) * size_t(largo);
    if (std::string_view(p, size_t(largo)).find_first_not_of(' ') == std::string_view::npos) continue;
    Clave c;
    for (int i = 0; i < 10; ++i) c.k[size_t(i)] = MayusculaCp1252((unsigned char)p[30 + i]);
    for (int i = 0; i < 9; ++i) c.k[size_t(10 + i)] = MayusculaCp1252((unsigned char)p[i]);
    c.n = n;
    claves.push_back(c);
  }
  auto menor = [](const Clave& a, const Clave& b) { return a.k < b.k; };
  // A file already in order and without blank records stays as it is, uncopied.
  if (int64_t(claves.size()) == total && std::is_sorted(claves.begin(), claves.end(), menor)) {
    datos.resize(size_t(total) * size_t(largo));
    return;
  }
  std::stable_sort(claves.begin(), claves.end(), menor);
  std::string nuevo;
  nuevo.reserve(claves.size() * size_t(largo));
  for (const Clave& c : claves) nuevo.append(datos, size_t(c.n - 1) * size_t(largo), size_t(largo));
  datos.swap(nuevo);
}

namespace {

void LimpiarCobertura(std::string& datos) {
  const int largo = RegDocumento::Largo;
  const int64_t total = Registros(datos, largo);
  const int cumplido = InicioCamposDocumento(RegDocumento::Cumplido);
  for (int64_t n = 1; n <= total; ++n) {
    char* p = datos.data() + size_t(n - 1) * size_t(largo);
    p[cumplido - 1] = ' ';
    for (int i = 1; i <= RegDocumento::Renglones; ++i) {
      const int b = InicioRenglonesDocumento + LargoRenglonDocumento * (i - 1) + RegDocumento::OffsetCantidadCubierta;
      std::memset(p + b - 1, ' ', RegDocumento::LargoCantidadCubierta);
    }
  }
}

void ListarCandidatos(const std::string& datos, std::unordered_map<Codigo9, std::vector<CandidatoCosteo>, HashCodigo9>* mapa) {
  static_assert(RegDocumento::Renglones <= 32, "one bit per line");
  const int largo = RegDocumento::Largo;
  const int64_t total = Registros(datos, largo);
  const int anulado = InicioCamposDocumento(RegDocumento::Anulado);
  const CampoRegistro subtotal = Diseno(TipoRegistro::Documento).Campo(RegDocumento::Subtotal);
  for (int64_t n = 1; n <= total; ++n) {
    std::string_view d(datos.data() + size_t(n - 1) * size_t(largo), size_t(largo));
    if (LeerByte(d, anulado) == 'X' || LeerNumeroCampo(d, subtotal) <= 0) continue;
    for (int i = 1; i <= RegDocumento::Renglones; ++i) {
      const int b = InicioRenglonesDocumento + LargoRenglonDocumento * (i - 1);
      const std::string_view codigo = RecortarEspacios(LeerCampo(d, {b, 9}));
      if (codigo.empty()) continue;
      auto& v = (*mapa)[Codigo9(codigo)];
      if (v.empty() || v.back().registro != int32_t(n)) v.push_back({int32_t(n), 0});
      v.back().renglones |= uint32_t(1) << (i - 1);
    }
  }
}

}  // namespace

void ReproducirDocumentosImagen(ImagenAlmacen& img, ContextoImputacion& ctx, IndicesImputacion& indices,
                                const std::string& desde, const std::string& hasta, Progreso* avance) {
  const int largo = RegDocumento::Largo;
  IndiceCodigos* indicesDoc[6] = {&indices.Solicitudes, &indices.Ordenes, &indices.Ingresos,
                                  &indices.Entradas,    nullptr,           nullptr};
  static const char* const nombres[6] = {"Solicitudes", "Ordenes", "Ingresos", "Entradas", "Salidas", "Traslados"};
  for (int k = 0; k < 6; ++k) {
    ArchivoImagen& a = img.Documentos[size_t(k)];
    if (avance) avance->Titulo(QStringLiteral("Ordenamiento de ") + QLatin1String(nombres[k]));
    OrdenarPorFechaImagen(a.datos, largo);
    if (indicesDoc[k]) IndexarImagen(a.datos, largo, indicesDoc[k]);
    if (k == 0 || k == 1 || k == 3) LimpiarCobertura(a.datos);
  }
  CandidatosCosteo candidatos;
  ListarCandidatos(img.Documentos[3].datos, &candidatos.Entradas);
  ListarCandidatos(img.Documentos[2].datos, &candidatos.Ingresos);
  ctx.Candidatos = &candidatos;
  ctx.Solicitudes.UsarMemoria(&img.Documentos[0].datos, largo);
  ctx.Ordenes.UsarMemoria(&img.Documentos[1].datos, largo);
  ctx.Ingresos.UsarMemoria(&img.Documentos[2].datos, largo);
  ctx.Entradas.UsarMemoria(&img.Documentos[3].datos, largo);

  TablaRegistros detalle;
  detalle.UsarMemoria(&img.Detalle.datos, RegInsumo::Largo);
  // Balances stay numbers from one document to the next and become text once.
  CacheSaldos saldosInsumos, saldosDetalle;
  saldosInsumos.registros.resize(size_t(ctx.Insumos.NumRegistros()));
  saldosDetalle.registros.resize(size_t(detalle.NumRegistros()));
  ctx.SaldosInsumos = &saldosInsumos;
  ctx.SaldosDetalle = &saldosDetalle;

  if (avance) avance->Titulo(QStringLiteral("Imputación de Documentos"));
  AvancePorcentaje porcentaje(avance, QStringLiteral("Imputando Documentos"));
  int64_t siguiente[6];
  int64_t cuenta[6];
  int64_t total = 0;
  for (int k = 0; k < 6; ++k) {
    siguiente[k] = 1;
    cuenta[k] = Registros(img.Documentos[size_t(k)].datos, largo);
    total += cuenta[k];
  }
  const int posFecha = InicioCamposDocumento(RegDocumento::Fecha);
  const int largoFecha = LargoCamposDocumento(RegDocumento::Fecha);
  const int anulado = InicioCamposDocumento(RegDocumento::Anulado);
  auto fechaDe = [&](int k) -> std::string_view {
    if (siguiente[k] > cuenta[k]) return "99999999";
    const char* p = img.Documentos[size_t(k)].datos.data() + size_t(siguiente[k] - 1) * size_t(largo);
    return RecortarEspacios(std::string_view(p + posFecha - 1, size_t(largoFecha)));
  };
  int64_t hechos = 0;
  std::string reg;
  while (hechos < total) {
    int elegido = -1;
    std::string_view menor;
    for (int k = 0; k < 6; ++k) {
      if (siguiente[k] > cuenta[k]) continue;
      const std::string_view f = fechaDe(k);
      if (elegido < 0 || f < menor) {
        elegido = k;
        menor = f;
      }
    }
    if (elegido < 0) break;
    std::string& datos = img.Documentos[size_t(elegido)].datos;
    const int64_t n = siguiente[elegido];
    reg.assign(datos, size_t(n - 1) * size_t(largo), size_t(largo));
    if (LeerByte(reg, anulado) != 'X') {
      const std::string fecha(menor);
      ctx.Detalle = (fecha >= desde && fecha <= hasta) ? &detalle : nullptr;
      ImputarDocumento(reg, ModoAplicar, elegido + 1, ctx);
      if (!ctx.Error.isEmpty()) throw ErrorArchivoImputacion{ctx.Error};
      if (elegido + 1 == DocSalidas) RecalcularTotalesSalida(reg, ctx.DecimalesDinero);
      datos.replace(size_t(n - 1) * size_t(largo), size_t(largo), reg);
    }
    ++siguiente[elegido];
    ++hechos;
    porcentaje.Poner(hechos, total);
  }
  ctx.Detalle = nullptr;
  ctx.Candidatos = nullptr;
  ctx.SaldosInsumos = nullptr;
  ctx.SaldosDetalle = nullptr;
  VolcarSaldos(saldosInsumos, ctx.Insumos, ctx.DecimalesDinero);
  VolcarSaldos(saldosDetalle, detalle, ctx.DecimalesDinero);
}

void RecalcularTotalesSalida(std::string& reg, int dec) {
  const DisenoRegistro& dd = Diseno(TipoRegistro::Documento);
  double suma = 0;
  for (int i = 1; i <= RegDocumento::Renglones; ++i) {
    const int b = InicioRenglonesDocumento + LargoRenglonDocumento * (i - 1);
    if (RecortarEspacios(LeerCampo(reg, {b, 9})).empty()) continue;
    suma += RedondearImputacion(LeerNumeroCampo(reg, {b + 10, 10}) * LeerNumeroCampo(reg, {b + 20, 12}), dec);
  }
  EscribirNumeroCampo(reg, dd.Campo(RegDocumento::Subtotal), suma, dec);
  EscribirNumeroCampo(reg, dd.Campo(RegDocumento::Total), suma, dec);
  FijarCampo(reg, dd.Campo(RegDocumento::Descuento), "");
  FijarCampo(reg, dd.Campo(RegDocumento::Impuesto), "");
}

// ---- Replacing the store's files ----

QString RutaDiarioReconstruccion(const QString& base) { return base + QStringLiteral(".~RCJ"); }

namespace {

// Writes the bytes to a new uniquely named file beside the target, flushed to disk.
// Writes the bytes to a new uniquely named file beside the target and leaves it open in
// *fd, so that every new file is written before any is flushed (the disk then works on
// the first while the next is written).
bool EscribirTemporal(const QString& destino, const std::string& datos, QString* temporal, int* descriptor) {
  ControlReconstruccion& control = ControlPruebasReconstruccion();
  ++control.Escrituras;
  QByteArray plantilla = QFile::encodeName(destino) + ".~rcXXXXXX";
  errno = 0;
  const int fd = ::mkstemp(plantilla.data());
  if (fd < 0) return false;
  *temporal = QFile::decodeName(plantilla);
  bool ok = control.FallarEnEscritura <= 0 || control.Escrituras != control.FallarEnEscritura;
  size_t hecho = 0;
  while (ok && hecho < datos.size()) {
    const ssize_t w = ::write(fd, datos.data() + hecho, datos.size() - hecho);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      ok = false;
      break;
    }
    hecho += size_t(w);
  }
  // The new file takes the permissions the store file had (mkstemp gives 0600).
  struct stat st;
  mode_t modo;
  if (::stat(QFile::encodeName(destino).constData(), &st) == 0) {
    modo = st.st_mode & 07777;
  } else {
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    modo = 0666 & ~mascara;
  }
  if (ok && ::fchmod(fd, modo) != 0) ok = false;
  if (!ok) {
    const int codigo = errno ? errno : ENOSPC;  // a failure the tests inject acts as a full disk
    ::close(fd);
    ::unlink(plantilla.constData());
    temporal->clear();
    errno = codigo;
    return false;
  }
  *descriptor = fd;
  return true;
}

// True when the file already holds exactly these bytes (then it is left alone).
bool MismoContenido(const QString& ruta, const std::string& datos) {
  const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool igual = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) == datos.size();
  // Read in chunks rather than mapped: a file cut short by someone outside the program
  // while it is mapped would end the process.
  std::vector<char> buf(size_t(1) << 20);
  size_t hecho = 0;
  while (igual && hecho < datos.size()) {
    const ssize_t r = ::read(fd, buf.data(), std::min(buf.size(), datos.size() - hecho));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0 || std::memcmp(buf.data(), datos.data() + hecho, size_t(r)) != 0) igual = false;
    else hecho += size_t(r);
  }
  ::close(fd);
  return igual;
}

struct Paso {
  QString temporal;  // empty: the target is removed
  QString destino;
};

bool AplicarPasos(const std::vector<Paso>& pasos) {
  bool ok = true;
  for (const Paso& p : pasos) {
    if (p.temporal.isEmpty()) {
      if (QFileInfo::exists(p.destino)) ok = BorrarArchivo(p.destino) && ok;
    } else if (QFileInfo::exists(p.temporal)) {
      ok = ::rename(QFile::encodeName(p.temporal).constData(), QFile::encodeName(p.destino).constData()) == 0 && ok;
    }
  }
  return ok;
}

}  // namespace

bool ReemplazarArchivosAlmacen(const QString& base, const std::vector<SalidaReconstruccion>& salidas,
                               void (*antesDeReemplazar)(void*), void* datos, FalloArchivo* fallo,
                               std::vector<size_t>* reemplazados) {
  if (reemplazados) reemplazados->clear();
  std::vector<Paso> pasos;
  std::vector<int> abiertos;
  std::vector<QString> nombresAbiertos;  // the target of each open new file
  bool fallado = false;  // the first failure is the one told; undoing may fail again
  auto fallar = [&](const QString& archivo, int codigo) {
    if (fallo && !fallado) *fallo = FalloDeSistema(archivo, codigo);
    fallado = true;
  };
  auto cerrar = [&] {
    bool ok = true;
    for (size_t i = 0; i < abiertos.size(); ++i)
      if (::close(abiertos[i]) != 0 && ok) {
        ok = false;
        fallar(nombresAbiertos[i], errno);
      }
    abiertos.clear();
    nombresAbiertos.clear();
    return ok;
  };
  auto deshacer = [&] {
    cerrar();
    for (const Paso& p : pasos)
      if (!p.temporal.isEmpty()) ::unlink(QFile::encodeName(p.temporal).constData());
  };
  for (size_t i = 0; i < salidas.size(); ++i) {
    const SalidaReconstruccion& s = salidas[i];
    Paso p;
    p.destino = s.destino;
    if (s.datos && !s.siempre && MismoContenido(s.destino, *s.datos)) continue;
    if (!s.datos && !QFileInfo::exists(s.destino)) continue;
    if (s.datos) {
      int fd = -1;
      if (!EscribirTemporal(s.destino, *s.datos, &p.temporal, &fd)) {
        fallar(s.destino, errno);
        deshacer();
        return false;
      }
      abiertos.push_back(fd);
      nombresAbiertos.push_back(s.destino);
    }
    pasos.push_back(p);
    if (reemplazados) reemplazados->push_back(i);
  }
  // Every new file on disk before the journal says they are complete.
  bool sincronizado = true;
  for (size_t i = 0; i < abiertos.size(); ++i)
    if (::fdatasync(abiertos[i]) != 0 && sincronizado) {
      sincronizado = false;
      fallar(nombresAbiertos[i], errno);
    }
  if (!cerrar() || !sincronizado) {
    deshacer();
    return false;
  }
  // The journal names every new file; once it is on disk the rebuild is committed.
  std::string diario;
  for (const Paso& p : pasos) {
    diario += QFile::encodeName(p.temporal).toStdString();
    diario += '\t';
    diario += QFile::encodeName(p.destino).toStdString();
    diario += '\n';
  }
  ControlReconstruccion& control = ControlPruebasReconstruccion();
  ++control.Escrituras;
  const bool falla = control.FallarEnEscritura > 0 && control.Escrituras == control.FallarEnEscritura;
  errno = 0;
  if (falla || !GrabarArchivoCompleto(RutaDiarioReconstruccion(base), diario)) {
    fallar(RutaDiarioReconstruccion(base), errno ? errno : ENOSPC);
    deshacer();
    return false;
  }
  if (antesDeReemplazar) antesDeReemplazar(datos);
  errno = 0;
  const bool ok = AplicarPasos(pasos);
  if (ok) BorrarArchivo(RutaDiarioReconstruccion(base));
  else fallar(QFileInfo(base).absolutePath(), errno ? errno : EIO);
  return ok;
}

namespace {

// The store files a rebuild replaces, the only ones its journal may name.
constexpr const char* kArchivosReconstruidos[] = {"ISU", "CEN", "CON", "PRO", "SOL", "ODC", "ING", "EDA",
                                                  "SDA", "TRA", "PGR", "PMO", "INV", "MOV", "IPD"};

// New files of a rebuild that was cut short before its journal: "<store>.<ext>.~rc" and
// six characters. They were never part of the store.
void BorrarHuerfanos(const QString& base) {
  const QFileInfo fi(base);
  const QDir carpeta = fi.dir();
  // Only this store's own files: OBRA must not take those of OBRA.DOS.
  QStringList filtros;
  for (const char* e : kArchivosReconstruidos)
    filtros << fi.fileName() + u'.' + QLatin1String(e) + QStringLiteral(".~rc??????");
  const QStringList nombres = carpeta.entryList(filtros, QDir::Files | QDir::Hidden);
  for (const QString& n : nombres) ::unlink(QFile::encodeName(carpeta.filePath(n)).constData());
}

// The folder of a path as the file system resolves it (links and "..", so that the store
// opened through another spelling of its folder still knows its own journal); empty when
// the folder does not exist.
QString CarpetaReal(const QString& ruta) {
  const qsizetype barra = ruta.lastIndexOf(u'/');
  return QFileInfo(barra < 0 ? QStringLiteral(".") : barra == 0 ? QStringLiteral("/") : ruta.left(barra))
      .canonicalFilePath();
}

// True when the path is one of the files a rebuild of this store replaces: in the store's
// folder, named like the store (without regard to case, as store files are found) with
// one of those extensions.
bool EsArchivoReconstruido(const QString& base, const QString& ruta) {
  if (ruta.isEmpty() || ruta.endsWith(u'/')) return false;
  const QString carpeta = CarpetaReal(base);
  if (carpeta.isEmpty() || CarpetaReal(ruta) != carpeta) return false;
  const QString nombre = ruta.mid(ruta.lastIndexOf(u'/') + 1);
  const QString propio = base.mid(base.lastIndexOf(u'/') + 1);
  for (const char* e : kArchivosReconstruidos)
    if (nombre.compare(propio + u'.' + QLatin1String(e), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// True when the path is a new file the rebuild wrote for that target: the target's name,
// ".~rc" and the six letters or digits of a unique name; and, while it is still there, a
// plain file (a link could bring anything into the store).
bool EsTemporalDe(const QString& destino, const QString& temporal) {
  const QString prefijo = destino + QStringLiteral(".~rc");
  if (!temporal.startsWith(prefijo) || temporal.size() != prefijo.size() + 6) return false;
  for (qsizetype i = prefijo.size(); i < temporal.size(); ++i) {
    const char16_t c = temporal[i].unicode();
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return false;
  }
  struct stat st;
  if (::lstat(QFile::encodeName(temporal).constData(), &st) != 0) return errno == ENOENT;  // already renamed
  return S_ISREG(st.st_mode);
}

}  // namespace

bool CompletarReconstruccionPendiente(const QString& base, QString* error) {
  if (error) error->clear();
  const QString ruta = RutaDiarioReconstruccion(base);
  if (!QFileInfo::exists(ruta)) {
    BorrarHuerfanos(base);
    return true;
  }
  std::string diario;
  if (!LeerArchivoCompleto(ruta, &diario)) {
    if (error) *error = QStringLiteral("No fue posible leer el archivo:\n%1").arg(ruta);
    return false;
  }
  // Every line is checked before anything is done: a journal that is damaged, or that
  // belongs to another store, must not rename or delete anything.
  auto rechazarPor = [&](const QString& motivo) {
    if (error)
      *error = QStringLiteral("No se puede completar la última reconstrucción del almacén.\n\n"
                              "El registro de cambios pendientes\n%1\n%2\n\n"
                              "No se modificó ningún archivo. Revise o retire el registro\n"
                              "antes de volver a abrir el almacén.")
                     .arg(ruta, motivo);
    return false;
  };
  auto rechazar = [&](const QString& archivo) {
    return rechazarPor(QStringLiteral("nombra un archivo que no pertenece a este almacén:\n") + archivo);
  };
  std::vector<Paso> pasos;
  size_t i = 0;
  int numero = 0;
  while (i < diario.size()) {
    size_t fin = diario.find('\n', i);
    if (fin == std::string::npos) fin = diario.size();
    const std::string linea = diario.substr(i, fin - i);
    i = fin + 1;
    ++numero;
    const size_t tab = linea.find('\t');
    if (tab == std::string::npos || linea.find('\t', tab + 1) != std::string::npos)
      return rechazarPor(QStringLiteral("tiene una línea que no se puede leer (línea %1):\n").arg(numero) +
                         DeCp1252(linea));
    Paso p;
    p.temporal = QFile::decodeName(QByteArray::fromStdString(linea.substr(0, tab)));
    p.destino = QFile::decodeName(QByteArray::fromStdString(linea.substr(tab + 1)));
    if (!EsArchivoReconstruido(base, p.destino)) return rechazar(p.destino);
    // The only file a rebuild removes is the imputation detail it found empty.
    if (p.temporal.isEmpty() && !p.destino.endsWith(QLatin1String(".IPD"), Qt::CaseInsensitive))
      return rechazar(p.destino);
    if (!p.temporal.isEmpty() && !EsTemporalDe(p.destino, p.temporal)) return rechazar(p.temporal);
    pasos.push_back(p);
  }
  // A removal already done, or a new file already renamed, is simply passed over.
  if (!AplicarPasos(pasos) || !BorrarArchivo(ruta)) {
    if (error)
      *error = QStringLiteral("No fue posible completar la última reconstrucción del almacén:\n") + base +
               QStringLiteral("\nRevise que la carpeta del almacén permita escribir y vuelva a abrirlo.");
    return false;
  }
  BorrarHuerfanos(base);
  return true;
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Motor, "reconstruccion", &ReiniciarControlReconstruccion);
}  // namespace

}  // namespace velmara
