#include "contracts/reconstruccion_almacen.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <iterator>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "contracts/pagos.h"
#include "documents/costeo.h"
#include "documents/imputacion.h"
#include "documents/memoria_imputacion.h"
#include "documents/reconstruccion.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/bloqueos.h"
#include "kernel/paralelo.h"
#include "kernel/cabecera.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/indices_almacen.h"
#include "kernel/reemplazo.h"
#include "kernel/registros.h"
#include "kernel/restos.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/transaccion.h"
#include "platform/carpetas.h"

namespace velmara {

namespace {

// ---- The linked budget's resource prices ----

struct PreciosPresupuesto {
  std::string recursos;  // the .REC file, 255-byte records
  IndiceCodigos indice;
};

constexpr int kLargoRecurso = RegRecursoPresupuesto::Largo;

QString RutaRecursosPresupuestoAsociado() {
  QString base = CabeceraAlmacen().PresupuestoAsociado.trimmed();
  base.replace(u'\\', u'/');
  // A base path without extension: a "." in a folder name is part of it.
  return ResolverNombre(base + QStringLiteral(".REC"));
}

// The linked budget passes the gate (silently): its resources give their prices.
bool CargarPresupuesto(PreciosPresupuesto* pp) {
  if (!ValidarPresupuestoAsociado()) return false;
  const QString rec = RutaRecursosPresupuestoAsociado();
  if (QFileInfo(rec).isFile() && LeerArchivoCompleto(rec, &pp->recursos)) IndexarImagen(pp->recursos, kLargoRecurso, &pp->indice);
  return true;
}

bool PrecioRecurso(void* datos, std::string_view vinculo, double* precio) {
  auto* pp = static_cast<PreciosPresupuesto*>(datos);
  if (vinculo.empty()) return false;
  const NumeroRegistro n = IndiceBuscarCodigo(pp->indice, vinculo, -1);
  if (n <= 0 || int64_t(n) * kLargoRecurso > int64_t(pp->recursos.size())) return false;
  std::string_view r(pp->recursos.data() + size_t(n - 1) * kLargoRecurso, kLargoRecurso);
  *precio = LeerNumeroCampo(r, RegRecursoPresupuesto::Precio);
  return true;
}

void PurgarTrabajo(void* datos) { EliminarArchivosTrabajo(*static_cast<int*>(datos)); }

// A payment file worked out beside the documents: sorted, each payment posted onto its
// contract and its "Total Neto" written, what it adds to centres and contractor kept.
struct PagosPreparados {
  CargosPago cargos;
  std::vector<size_t> hasta;  // entry n - 1: end in `cargos` of payment n's share
};

void PrepararPagos(ArchivoImagen& a, int tipoPago, ContextoImputacion& ctx, PagosPreparados* p) {
  if (!a.existe) return;
  const int64_t total = int64_t(a.datos.size()) / RegPago::Largo;
  const int anulado = Diseno(TipoRegistro::Pago).Inicio(RegPago::Anulado);
  const CampoRegistro totalNeto = Diseno(TipoRegistro::Pago).Campo(RegPago::TotalNeto);
  p->hasta.reserve(size_t(total));
  std::string campo;
  for (int64_t n = 1; n <= total; ++n) {
    // Each payment is read where it lies; only its "Total Neto" is written back.
    const size_t desde = size_t(n - 1) * RegPago::Largo;
    const std::string_view reg(a.datos.data() + desde, RegPago::Largo);
    // Every payment that is not annulled counts in the store's balances, whatever its date.
    if (reg[size_t(anulado - 1)] != 'X') {
      if (!AplicarPagoEnImagen(reg, tipoPago, ctx, &campo, &p->cargos)) throw ctx.ErrorAnotado();
      a.datos.Reemplazar(desde + size_t(totalNeto.inicio - 1), campo);
    }
    p->hasta.push_back(p->cargos.size());
  }
}

// Posts what the prepared payments add to centres and contractors, in payment order,
// after the documents posted theirs.
void ReproducirPagos(const ArchivoImagen& a, const PagosPreparados& p, const QString& nombre, const QString& caption,
                     ContextoImputacion& ctx, Progreso& avance) {
  if (!a.existe) return;
  avance.Mostrar(caption, QStringLiteral("Ordenamiento de ") + nombre);
  avance.Titulo(QStringLiteral("Imputando ") + nombre + QStringLiteral("..."));
  const int64_t total = int64_t(p.hasta.size());
  AvancePorcentaje av(&avance, QStringLiteral("Imputando ") + nombre);
  size_t desde = 0;
  for (int64_t n = 1; n <= total; ++n) {
    AplicarCargosPago(p.cargos, desde, p.hasta[size_t(n - 1)], ctx);
    desde = p.hasta[size_t(n - 1)];
    av.Poner(n, total);
  }
  avance.Titulo(QStringLiteral("Imputando ") + nombre + QStringLiteral("... [OK]"));
  avance.Paso(100);
  avance.Cerrar();
}

// The payments' own share of the rebuild, run on a thread of its own while the documents
// are replayed: the payment files, the contracts and the payments' own context (indexes
// copied, lookups remembered apart) are touched by nothing else meanwhile. Once both files
// are posted the rest of the rebuild goes on; their new files, and the contracts' (final
// then), are still being written and flushed, and are waited for only where the
// replacement takes them over.
class PagosEnParalelo {
 public:
  PagosEnParalelo(ImagenAlmacen& img, const IndicesImputacion& indices, const ContextoImputacion& base) {
    IndiceCopiar(indices.Centros, &indices_.Centros);
    IndiceCopiar(indices.Contratos, &indices_.Contratos);
    IndiceCopiar(indices.Proveedores, &indices_.Proveedores);
    ctx_.Indices = &indices_;
    ctx_.DecimalesDinero = base.DecimalesDinero;
    ctx_.DireccionarSolicitudes = base.DireccionarSolicitudes;
    ctx_.AmortizacionCostoTotal = base.AmortizacionCostoTotal;
    ctx_.RetegarantiaCostoTotal = base.RetegarantiaCostoTotal;
    ctx_.Contratos.UsarMemoria(&img.Contratos.datos, RegContrato::Largo);
    ctx_.Memoria = &memoria_;
    // Looked at here, before any thread writes: see EscriturasEnCurso::Lanzar.
    const int modoContratos = img.Contratos.existe ? int(ModoArchivoNuevo(img.Contratos.ruta)) : -1;
    auto trabajo = [this, &img, modoContratos] {
      try {
        ArchivoImagen* archivos[2] = {&img.PagosGenerales, &img.PagosManoObra};
        HacerEnParalelo(2, [&](size_t k) {
          if (archivos[k]->existe) OrdenarPorFechaImagen(archivos[k]->datos, RegPago::Largo);
        });
        // Both post onto the contracts, one after the other; each file is final once
        // posted, and its new file is written while the rest goes on.
        PrepararPagos(img.PagosGenerales, TipoPagoGeneral, ctx_, &generales_);
        HacerEnParalelo(2, [&](size_t t) {
          // The labour payments are posted first (where there is no second thread, they
          // do not wait behind the general payments' write).
          if (t == 1) {
            if (img.PagosGenerales.existe)
              EscribirAnticipado(img.PagosGenerales.ruta, img.PagosGenerales.datos, &escritas_[0]);
            return;
          }
          try {
            PrepararPagos(img.PagosManoObra, TipoPagoManoObra, ctx_, &manoObra_);
          } catch (...) {
            Preparados(std::current_exception());
            throw;
          }
          Preparados(nullptr);
          // Nothing after the payments posts onto the contracts: they are written beside
          // the labour payments.
          HacerEnParalelo(2, [&](size_t k) {
            if (k == 0) {
              if (img.PagosManoObra.existe)
                EscribirAnticipado(img.PagosManoObra.ruta, img.PagosManoObra.datos, &escritas_[1]);
              return;
            }
            if (!img.Contratos.existe) return;
            try {
              EscribirAnticipado(img.Contratos.ruta, img.Contratos.datos, &escritas_[2], modoContratos);
            } catch (...) {
              escritas_[2].hecha = false;  // the replacement writes the file itself
            }
          });
        });
      } catch (...) {
        // What stopped the writes, once the payments were posted, is told before the
        // replacement.
        if (!Preparados(std::current_exception())) errorEscritura_ = std::current_exception();
      }
    };
    try {
      hilo_ = std::thread(trabajo);
    } catch (const std::system_error&) {
      trabajo();  // no thread to be had: the work is done here
    }
  }
  ~PagosEnParalelo() { Esperar(); }
  PagosEnParalelo(const PagosEnParalelo&) = delete;
  PagosEnParalelo& operator=(const PagosEnParalelo&) = delete;

  // Waits until both payment files are posted; rethrows what stopped that.
  void Terminar() {
    std::unique_lock<std::mutex> l(m_);
    listos_.wait(l, [this] { return preparados_; });
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
  }
  // Waits for the new payment files too; rethrows what stopped their writes.
  void TerminarEscrituras() {
    Terminar();
    Esperar();
    if (errorEscritura_) std::rethrow_exception(std::exchange(errorEscritura_, nullptr));
  }
  const PagosPreparados& Generales() const { return generales_; }
  const PagosPreparados& ManoObra() const { return manoObra_; }
  // The new files written ahead (0 general payments, 1 labour payments, 2 contracts), once
  // TerminarEscrituras has returned.
  EscrituraAnticipada* Escrita(int k) { return &escritas_[k]; }

 private:
  void Esperar() {
    if (hilo_.joinable()) hilo_.join();
  }
  // The payments are posted (error: or could not be). False when that was told already.
  bool Preparados(std::exception_ptr error) {
    std::lock_guard<std::mutex> l(m_);
    if (preparados_) return false;
    preparados_ = true;
    error_ = std::move(error);
    listos_.notify_all();
    return true;
  }
  IndicesImputacion indices_;
  ContextoImputacion ctx_;
  MemoriaReconstruccion memoria_;
  PagosPreparados generales_, manoObra_;
  EscrituraAnticipada escritas_[3];
  std::mutex m_;
  std::condition_variable listos_;
  bool preparados_ = false;
  std::exception_ptr error_, errorEscritura_;
  std::thread hilo_;
};

// A file that ends in a partial record (cut short outside the program) is rebuilt from
// its whole records; the partial one is kept beside it, byte for byte, and the rebuild
// says where. The rests belong to the new files: they are taken off the image at once
// and written only when the replacement is about to commit.
struct RestoPendiente {
  QString ruta;      // the store file
  std::string cola;  // its bytes after the last whole record
};

std::vector<RestoPendiente> SepararRegistrosParciales(ImagenAlmacen& img) {
  std::vector<ArchivoImagen*> archivos = {&img.Insumos, &img.Centros, &img.Contratos, &img.Proveedores,
                                          &img.PagosGenerales, &img.PagosManoObra};
  for (ArchivoImagen& d : img.Documentos) archivos.push_back(&d);
  std::vector<RestoPendiente> restos;
  for (ArchivoImagen* a : archivos) {
    if (!a->existe || a->largo <= 0) continue;
    const size_t cola = a->datos.size() % size_t(a->largo);
    if (cola == 0) continue;
    restos.push_back({a->ruta, std::string(a->datos.Vista().substr(a->datos.size() - cola))});
    a->datos.Recortar(a->datos.size() - cola);
  }
  return restos;
}

// The rests written beside their files, before the replacement's journal makes the new
// files (without them) the store's. Those this run made are listed in *creados, so that
// a replacement that does not commit takes them away again; a failure here takes them
// away at once.
void GuardarRestos(const std::vector<RestoPendiente>& pendientes, std::vector<QString>* restos,
                   std::vector<QString>* creados) {
  for (const RestoPendiente& p : pendientes) {
    QString resto;
    int codigo = 0;
    bool creado = false;
    if (!GuardarResto(p.ruta, p.cola, &resto, &codigo, &creado)) {
      for (const QString& c : *creados) BorrarArchivo(c);
      throw FalloDeSistema(p.ruta + QStringLiteral(".RESTO"), codigo);
    }
    restos->push_back(resto);
    if (creado) creados->push_back(resto);
  }
}

// The user stopped the run: nothing has been written yet.
struct Cancelacion {};

void VerCancelacion(Progreso& avance) {
  if (avance.Cancelado()) throw Cancelacion{};
}

}  // namespace

QString TextoSinAlmacen() { return QStringLiteral("No hay un almacén abierto."); }

QString CaptionReconstruccion(bool resumen) {
  return resumen ? QStringLiteral(" Generar Resumen del Movimiento") : QStringLiteral(" Reconstruir Almacén");
}

QString TituloReinicioReconstruccion() { return QStringLiteral("Reiniciando Insumos/Proveedores/Centros..."); }

QString TituloGrabacionReconstruccion() { return QStringLiteral("Grabando el almacén..."); }

QString DanoPreciosPresupuesto() {
  if (!ValidarPresupuestoAsociado()) return {};
  // The resources alone: the rebuild reads nothing else of the budget.
  static constexpr ArchivoRegistrosPresupuesto kRecursos[] = {{"REC", kLargoRecurso}};
  return DanoPresupuesto(CabeceraAlmacen().PresupuestoAsociado, kRecursos);
}

ResultadoReconstruccion ReconstruirAlmacen(int modo, Progreso& avance) {
  ResultadoReconstruccion resultado;
  const bool resumen = modo != 0;
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  if (rutas.RutaInsumos.isEmpty()) {
    resultado.estado = ResultadoReconstruccion::Rechazada;
    resultado.texto = TextoSinAlmacen();
    return resultado;
  }
  // Prices from part of the budget's resources would be written into the insumos: a
  // damaged resource file refuses the rebuild before anything is touched.
  if (QString dano = DanoPreciosPresupuesto(); !dano.isEmpty()) {
    resultado.estado = ResultadoReconstruccion::Rechazada;
    resultado.texto = std::move(dano);
    return resultado;
  }
  const QString base = QuitarExtension(rutas.RutaInsumos);
  BloqueoAlmacenCompleto bloqueo;
  if (!bloqueo.Tomar()) {
    resultado.estado = ResultadoReconstruccion::Rechazada;  // the lock has told the user
    return resultado;
  }
  // A replacement cut short by a crash is finished before anything is read; a journal
  // that cannot be obeyed stops the rebuild, which would otherwise write over it.
  QString errorDiario;
  if (!CompletarReconstruccionPendiente(base, &errorDiario)) {
    resultado.estado = ResultadoReconstruccion::Rechazada;
    resultado.texto = errorDiario;
    return resultado;
  }
  // So is a save whose files were not put back: its journal would undo the rebuild later.
  QString pendiente;
  if (!DeshacerTransaccionesPendientes(base, &pendiente)) {
    resultado.estado = ResultadoReconstruccion::Fallida;
    resultado.motivo = pendiente;
    return resultado;
  }

  const QString caption = CaptionReconstruccion(resumen);
  // The window comes before the store is read: on a large store that takes a while.
  avance.Mostrar(caption, TituloReinicioReconstruccion());
  Costeo().ReconstruccionEnCurso = true;
  Costeo().SalidasNoImputadas.clear();
  auto presupuesto = std::make_unique<PreciosPresupuesto>();
  const bool hayPresupuesto = CargarPresupuesto(presupuesto.get());

  std::string desde = "00000000";
  std::string hasta = CabeceraAlmacen().FechaCorteInventario.trimmed().toStdString();
  if (hasta.empty()) hasta = "99999999";
  if (resumen) {
    desde = CabeceraAlmacen().DesdeInventario.trimmed().toStdString();
    hasta = CabeceraAlmacen().HastaInventario.trimmed().toStdString();
    if (hasta.empty()) hasta = "99999999";
  }

  {
    PunteroEspera espera;
    try {
      auto img = std::make_unique<ImagenAlmacen>();
      FalloArchivo fallo;
      if (!img->Cargar(rutas, resumen, &fallo)) throw fallo;
      const std::vector<RestoPendiente> restosPendientes = SepararRegistrosParciales(*img);

      ContextoImputacion ctx;
      ctx.TomarConfiguracion();
      ReiniciarSaldosImagen(*img, ctx.DecimalesDinero, hayPresupuesto ? &PrecioRecurso : nullptr, presupuesto.get(),
                            &avance);
      avance.Paso(100);
      avance.Cerrar();
      VerCancelacion(avance);

      IndicesImputacion indices;
      IndexarImagen(img->Insumos.datos.Vista(), RegInsumo::Largo, &indices.Insumos);
      IndexarImagen(img->Centros.datos.Vista(), RegCentro::Largo, &indices.Centros);
      IndexarImagen(img->Proveedores.datos.Vista(), RegProveedor::Largo, &indices.Proveedores);
      IndexarImagen(img->Contratos.datos.Vista(), RegContrato::Largo, &indices.Contratos);
      ctx.Indices = &indices;
      ctx.Insumos.UsarMemoria(&img->Insumos.datos, RegInsumo::Largo);
      ctx.Centros.UsarMemoria(&img->Centros.datos, RegCentro::Largo);
      ctx.Proveedores.UsarMemoria(&img->Proveedores.datos, RegProveedor::Largo);
      ctx.Contratos.UsarMemoria(&img->Contratos.datos, RegContrato::Largo);
      ctx.Imputaciones.UsarMemoria(&img->Imputaciones.datos, LargoRegistroImputacion);
      ctx.ClavesCargadas = true;  // the detail starts empty
      MemoriaReconstruccion memoria;  // the indexes stay as they are until the end
      ctx.Memoria = &memoria;

      avance.Mostrar(caption, QStringLiteral("Ordenamiento de Solicitudes"));
      // The payments are worked out meanwhile (they post onto centres and suppliers
      // after the documents, in order, below).
      PagosEnParalelo pagos(*img, indices, ctx);
      // Document files final before the end are written meanwhile (declared after the
      // image, so the writes are waited for before it goes).
      std::array<EscrituraAnticipada, 6> documentosEscritos;
      // So are the insumos, the imputation detail, the inventory copy, the centres and the
      // suppliers, once final.
      EscrituraAnticipada insumosEscritos, imputacionesEscritas, detalleEscrito, centrosEscritos, proveedoresEscritos;
      EscriturasEnCurso escrituras;
      ReproducirDocumentosImagen(*img, ctx, indices, desde, hasta, &avance, &escrituras, &documentosEscritos);
      // Nothing the payments post touches the insumos, the imputation detail or the
      // inventory copy.
      if (img->Insumos.existe) escrituras.Lanzar(img->Insumos.ruta, img->Insumos.datos, &insumosEscritos);
      if (img->Detalle.existe) escrituras.Lanzar(img->Detalle.ruta, img->Detalle.datos, &detalleEscrito, true);
      if (!img->Imputaciones.datos.empty())
        escrituras.Lanzar(img->Imputaciones.ruta, img->Imputaciones.datos, &imputacionesEscritas);
      avance.Titulo(QStringLiteral("Imputando Documentos... [OK]"));
      avance.Paso(100);
      avance.Cerrar();
      VerCancelacion(avance);

      pagos.Terminar();
      // The payments have posted onto the contracts; what is left posts onto centres and
      // suppliers only.
      ReproducirPagos(img->PagosGenerales, pagos.Generales(), QStringLiteral("Pagos Generales"), caption, ctx, avance);
      ReproducirPagos(img->PagosManoObra, pagos.ManoObra(), QStringLiteral("Pagos de Mano de Obra"), caption, ctx,
                      avance);
      VerCancelacion(avance);
      if (img->Centros.existe) escrituras.Lanzar(img->Centros.ruta, img->Centros.datos, &centrosEscritos);
      if (img->Proveedores.existe) escrituras.Lanzar(img->Proveedores.ruta, img->Proveedores.datos, &proveedoresEscritos);

      // Everything is computed: write it beside the store and swap it in, under a window of
      // its own (the files are many megabytes on a large store). Its bar moves with each
      // write waited for, each step of the replacement, each index made again and each
      // file of the image let go, and is full only once that is all done.
      avance.Mostrar(caption, TituloGrabacionReconstruccion());
      int puesto = 0;
      auto poner = [&avance, &puesto](int p) {
        if (p <= puesto) return;
        puesto = p;
        avance.Paso(p);
      };
      // The share of the bar from `desde` to `hasta`, moved as a count of steps goes.
      auto tramo = [&poner](int desde, int hasta) {
        return [&poner, desde, hasta](int64_t hechos, int64_t total) {
          poner(desde + int(total > 0 ? (hasta - desde) * std::min(hechos, total) / total : hasta - desde));
        };
      };
      std::vector<SalidaReemplazo> salidas;
      auto agregar = [&](const ArchivoImagen& a) {
        if (a.existe) salidas.push_back({a.ruta, &a.datos});
      };
      agregar(img->Insumos);
      if (img->Insumos.existe) salidas.back().anticipada = &insumosEscritos;
      agregar(img->Centros);
      if (img->Centros.existe) salidas.back().anticipada = &centrosEscritos;
      agregar(img->Contratos);
      if (img->Contratos.existe) salidas.back().anticipada = pagos.Escrita(2);
      agregar(img->Proveedores);
      if (img->Proveedores.existe) salidas.back().anticipada = &proveedoresEscritos;
      escrituras.Esperar(tramo(0, 30));
      poner(30);
      pagos.TerminarEscrituras();
      poner(40);
      // The inventory copy is dated after every file it is compared with by date, which
      // are all written now: it never looks older than them.
      FecharAhora(&detalleEscrito);
      for (size_t k = 0; k < img->Documentos.size(); ++k) {
        agregar(img->Documentos[k]);
        if (img->Documentos[k].existe) salidas.back().anticipada = &documentosEscritos[k];
      }
      agregar(img->PagosGenerales);
      if (img->PagosGenerales.existe) salidas.back().anticipada = pagos.Escrita(0);
      agregar(img->PagosManoObra);
      if (img->PagosManoObra.existe) salidas.back().anticipada = pagos.Escrita(1);
      if (img->Detalle.existe) salidas.push_back({img->Detalle.ruta, &img->Detalle.datos, true, &detalleEscrito});
      // No exit and no directed requisition leaves no imputation detail at all.
      salidas.push_back({img->Imputaciones.ruta, img->Imputaciones.datos.empty() ? nullptr : &img->Imputaciones.datos});
      if (salidas.back().datos) salidas.back().anticipada = &imputacionesEscritas;
      int modoPurga = resumen ? 2 : 1;
      std::vector<size_t> reemplazados;
      std::vector<QString> restos, restosCreados;
      GuardarRestos(restosPendientes, &restos, &restosCreados);
      if (!ReemplazarArchivos(base, RutaDiarioReconstruccion(base), salidas, &PurgarTrabajo, &modoPurga, &fallo,
                              &reemplazados, tramo(40, 75))) {
        // Without its journal the replacement left every file as it was: so are the rests.
        // With it, the next opening finishes the job and the rests are needed.
        if (!ExisteArchivo(RutaDiarioReconstruccion(base)))
          for (const QString& c : restosCreados) BorrarArchivo(c);
        throw fallo;
      }
      poner(75);
      resultado.restos = std::move(restos);
      // The store's indexes of the files rewritten (sorted documents and payments above
      // all) follow them, and know the files as they are now: each file's apart from the
      // others, side by side.
      struct Reindexado {
        size_t salida;
        IndiceCodigos* indice;
        int largo;
      };
      std::vector<Reindexado> reindexar;
      for (size_t i : reemplazados) {
        int largo = 0;
        IndiceCodigos* indice = IndiceDeArchivo(salidas[i].destino, &largo);
        if (!indice || !salidas[i].datos) continue;
        std::erase_if(reindexar, [indice](const Reindexado& x) { return x.indice == indice; });
        reindexar.push_back({i, indice, largo});
      }
      HacerEnParaleloContando(
          reindexar.size(),
          [&](size_t k) {
            const Reindexado& x = reindexar[k];
            IndexarImagen(salidas[x.salida].datos->Vista(), x.largo, x.indice);
            x.indice->AnotarHuella(salidas[x.salida].destino);
          },
          [indexados = tramo(75, 88), n = int64_t(reindexar.size())](size_t hechos) {
            indexados(int64_t(hechos), n);
          });
      poner(88);
      // The image, file by file, and the indexes of the replay go before the bar is full;
      // the rest of the rebuild's memory goes as this block ends.
      salidas.clear();
      ArchivoImagen* const imagen[] = {&img->Insumos,      &img->Centros,       &img->Contratos,
                                       &img->Proveedores,  &img->PagosGenerales, &img->PagosManoObra,
                                       &img->Documentos[0], &img->Documentos[1], &img->Documentos[2],
                                       &img->Documentos[3], &img->Documentos[4], &img->Documentos[5],
                                       &img->Detalle,      &img->Imputaciones};
      auto soltados = tramo(88, 99);
      for (size_t k = 0; k < std::size(imagen); ++k) {
        imagen[k]->datos = BytesArchivo();
        soltados(int64_t(k + 1), int64_t(std::size(imagen)));
      }
      ctx.Indices = nullptr;
      indices = IndicesImputacion();
    } catch (const FalloArchivo& f) {
      resultado.estado = ResultadoReconstruccion::Fallida;
      resultado.archivo = f.archivo;
      resultado.motivo = f.motivo;
    } catch (const ErrorArchivoImputacion& e) {
      resultado.estado = e.Valor ? ResultadoReconstruccion::Detenida : ResultadoReconstruccion::Fallida;
      (e.Valor ? resultado.texto : resultado.motivo) = e.mensaje;
    } catch (const std::bad_alloc&) {
      resultado.estado = ResultadoReconstruccion::Detenida;
      resultado.texto = TextoErrno(ENOMEM);
    } catch (const Cancelacion&) {
      resultado.estado = ResultadoReconstruccion::Cancelada;
    }
    if (resultado.estado == ResultadoReconstruccion::Hecha) avance.Paso(100);
    avance.Cerrar();
  }
  Costeo().ReconstruccionEnCurso = false;
  if (resultado.estado != ResultadoReconstruccion::Hecha) return resultado;
  // The stored mark follows: reopening the store does not ask for the rebuild again. A
  // header that cannot be written keeps its mark, and the next report asks once more.
  Almacen().AlmacenModificado = 0;
  GrabarMarcaReconstruccion(0);
  resultado.salidasNoImputadas = int(Costeo().SalidasNoImputadas.size());
  return resultado;
}

}  // namespace velmara
