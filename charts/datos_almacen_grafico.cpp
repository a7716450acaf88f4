/*
 * Fills the series of the shared chart state from the warehouse files. One path adds up three cost
 * columns, for the whole project or a chosen centre. The other ranks the records of one file by
 * value: it copies the file, marks the eligible records where the kind needs it, totals them,
 * sorts the copy, lists records until a percentage is covered and adds the remainder as one slice.
 * Both paths empty the series first, so an early return leaves an empty chart and not the previous
 * one.
 */
#include "charts/datos_almacen_grafico.h"

#include <QString>
#include <string>

#include "charts/datos_grafico.h"
#include "kernel/archivos.h"
#include "kernel/disenos.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/ordenar.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

bool Existe(const QString& ruta) { return !ruta.isEmpty() && ExisteArchivo(ResolverNombre(ruta)); }

double ValorCampo(std::string_view reg, CampoRegistro c) { return ValorInicial(LeerCampoRecortado(reg, c)); }

// The column of the sort copy that marks the records a kind considers.
constexpr int kColumnaConsiderado = 496;

// One ranking request. The callers fill it by position, so the order of the fields matters. Only
// kinds 5 and 6 change the path taken, by restricting the ranking to marked records.
struct Representativo {
  QString fuente;
  int largo = 0;
  CampoRegistro valor, etiqueta;
  QString resto;
  int tipo = 3;
};

// Marks in the copy (column 496) the suppliers named in goods entries (kind 5) or the
// contractors of contracts that payments refer to (kind 6). False when the kind has no
// source to mark from.
bool MarcarConsiderados(int tipo, std::string& copia, int largo) {
  // The mark column may hold source data, so it is blanked in each record first; otherwise
  // leftover bytes would count as marks.
  for (size_t p = size_t(kColumnaConsiderado - 1); p < copia.size(); p += size_t(largo)) copia[p] = ' ';
  const TablaRutasAlmacen& r = RutasAlmacen();
  const TablaIndicesAlmacen& ind = IndicesAlmacen();
  auto marcar = [&](std::string_view codigo) {
    // The index gives a 1-based record number in the source file, so marking must come before the
    // sort moves the records. Record 3 has its mark at byte 2 * largo + 495. A number beyond the
    // end of the copy is ignored.
    const NumeroRegistro n = IndiceBuscarCodigo(ind.IndiceProveedores, codigo);
    if (n > 0 && int64_t(n) * largo <= int64_t(copia.size()))
      copia[size_t((n - 1) * largo + kColumnaConsiderado - 1)] = 'M';
  };
  std::string reg;
  if (tipo == 5) {
    if (!Existe(r.RutaEntradas)) return false;
    ArchivoRegistros f;
    if (!f.Abrir(r.RutaEntradas, RegDocumento::Largo)) return false;
    const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
    const CampoRegistro prov = d.Campo(RegDocumento::ProveedorEmpleado);
    // An annulled entry names no supplier.
    for (int64_t i = 1; i <= f.NumRegistros(); ++i)
      if (f.Leer(i, &reg) && LeerByte(reg, d.Inicio(RegDocumento::Anulado)) != 'X') marcar(LeerCampo(reg, prov));
    return true;
  }
  const bool hayGenerales = Existe(r.RutaPagosGenerales), hayMO = Existe(r.RutaPagosMO);
  // One of the two payment files is enough. Without a readable contracts file the result is still
  // true, but nothing gets marked and the ranking ends empty on its zero total.
  if (!hayGenerales && !hayMO) return false;
  ArchivoRegistros contratos;
  const bool hayContratos = Existe(r.RutaContratos) && contratos.Abrir(r.RutaContratos, RegContrato::Largo);
  const CampoRegistro campoContrato = Diseno(TipoRegistro::Pago).Campo(RegPago::Contrato);
  const int anuladoPago = Diseno(TipoRegistro::Pago).Inicio(RegPago::Anulado);
  const CampoRegistro campoContratista = Diseno(TipoRegistro::Contrato).Campo(RegContrato::Contratista);
  std::string contrato;
  for (const QString& ruta : {r.RutaPagosGenerales, r.RutaPagosMO}) {
    if (!Existe(ruta)) continue;
    ArchivoRegistros f;
    if (!f.Abrir(ruta, RegPago::Largo)) continue;
    for (int64_t i = 1; i <= f.NumRegistros(); ++i) {
      if (!f.Leer(i, &reg) || !hayContratos || LeerByte(reg, anuladoPago) == 'X') continue;
      // A payment holds only a contract code, so the contractor is reached in two steps: the index
      // gives the contract's record, and that record gives the code to mark.
      const NumeroRegistro n = IndiceBuscarCodigo(ind.IndiceContratos, LeerCampo(reg, campoContrato));
      if (n > 0 && contratos.Leer(n, &contrato)) marcar(LeerCampo(contrato, campoContratista));
    }
  }
  return true;
}

void DatosRepresentativos(const Representativo& k) {
  EstadoGraficos& g = EstadoGrafico();
  g.Serie.Limpiar();
  if (!Existe(k.fuente)) return;
  const QString fuente = ResolverNombre(k.fuente);
  // The name depends only on the source, so the supplier and contractor rankings use the same copy
  // and cannot run at the same time.
  const QString copia = QuitarExtension(fuente) + QStringLiteral(".TMG");
  // The copy goes on every path, once it may exist.
  struct Borrar {
    QString ruta;
    ~Borrar() { BorrarArchivo(ruta); }
  } borrar{copia};
  BorrarArchivo(copia);
  std::string bytes;
  if (!LeerArchivoCompleto(fuente, &bytes)) return;
  bytes.resize(bytes.size() - bytes.size() % size_t(k.largo));  // whole records only
  const bool marcas = k.tipo == 5 || k.tipo == 6;
  if (marcas && !MarcarConsiderados(k.tipo, bytes, k.largo)) return;
  // Kinds without marks take every record. The mark travels inside the record, so this test holds
  // both before and after the sort.
  auto considerado = [&](std::string_view reg) {
    return !marcas || (int(reg.size()) >= kColumnaConsiderado && reg[size_t(kColumnaConsiderado - 1)] != ' ');
  };
  double total = 0;
  for (size_t p = 0; p + size_t(k.largo) <= bytes.size(); p += size_t(k.largo)) {
    const std::string_view reg(bytes.data() + p, size_t(k.largo));
    if (considerado(reg)) total += ValorCampo(reg, k.valor);
  }
  {
    // The inner block ends the writer before the sort opens the same path.
    ReemplazoArchivo f(copia);
    if (!f.Abierto() || !f.Escribir(bytes) || !f.Confirmar()) return;
  }
  // The total is the divisor of the percentages below.
  if (total <= 0) return;
  if (!SortFileGeneralConList(copia, k.largo, {k.valor.inicio}, {k.valor.largo}, 0, 2, 1,
                              QStringLiteral("000000000000"), QStringLiteral("Ordenando"), false))
    return;
  ArchivoRegistros f;
  if (!f.Abrir(copia, k.largo)) return;
  int n = 0;
  double S = 0, T = 0;
  bool resto = false;
  std::string reg;
  for (int64_t i = 1; i <= f.NumRegistros(); ++i) {
    if (!f.Leer(i, &reg)) break;
    if (!considerado(reg)) continue;
    // The share is tested before the record is added, so the one that crosses the limit is still
    // listed. With a limit of 80 and values 500, 350, 100 and 50, the shares reach 50 and then 85;
    // the third record stops the loop and the remainder slice is 1000 - 850 = 150.
    if (S < g.Opciones.PorcentajeDetallar && n <= g.MaximoDetallados) {
      const double v = ValorCampo(reg, k.valor);
      ++n;
      g.Serie.Agregar(DeCp1252(LeerCampoRecortado(reg, k.etiqueta)), v);
      T += v;
      S += 100 * v / total;
    } else {
      resto = true;
      break;
    }
  }
  f.Cerrar();
  if (resto) g.Serie.Agregar(k.resto, total - T);
}

}  // namespace

void DatosComposicionProyectoCentros(bool unCentro) {
  EstadoGraficos& g = EstadoGrafico();
  g.Serie.Limpiar();
  const TablaRutasAlmacen& r = RutasAlmacen();
  std::string centro;
  if (unCentro) {
    // Record numbers start at 1, so zero or less means that no centre is chosen.
    if (g.CentroElegido <= 0) return;
    std::string reg;
    if (!Existe(r.RutaCentros) || g.CentroElegido > ContarRegistros(ResolverNombre(r.RutaCentros), RegCentro::Largo) ||
        !LeerRegistro(ResolverNombre(r.RutaCentros), RegCentro::Largo, g.CentroElegido, &reg))
      return;
    centro = std::string(LeerCampoRecortado(reg, {1, 9}));
    g.SubtituloGrafico = DeCp1252(LeerCampoRecortado(reg, Diseno(TipoRegistro::Centro).Campo(RegCentro::Descripcion)));
  } else {
    g.SubtituloGrafico = QStringLiteral("Composición del Costo Total");
  }
  if (!Existe(r.RutaResumenCentrosDetallado)) return;
  double v[3] = {0, 0, 0};
  RecorrerRegistros(ResolverNombre(r.RutaResumenCentrosDetallado), RegResumenCentroGrafico::Largo, nullptr,
                    [&](std::string_view reg) {
                      // The summary carries the centre code in columns 11 to 19. Both codes are
                      // compared trimmed, so padding does not matter.
                      if (!unCentro || LeerCampoRecortado(reg, {11, 9}) == centro) {
                        v[0] += ValorCampo(reg, {129, 12});
                        v[1] += ValorCampo(reg, {141, 12});
                        v[2] += ValorCampo(reg, {153, 12});
                      }
                    });
  // The three slices are added even when their sums are zero.
  g.Serie.Agregar(QStringLiteral("Salidas de Almacén"), v[0]);
  g.Serie.Agregar(QStringLiteral("Pagos Generales"), v[1]);
  g.Serie.Agregar(QStringLiteral("Pagos Mano de Obra"), v[2]);
}

void DatosInsumosRepresentativos() {
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  DatosRepresentativos({RutasAlmacen().RutaInsumos, RegInsumo::Largo, d.Campo(RegInsumo::ValorSalidas),
                        d.Campo(RegInsumo::Descripcion), QStringLiteral("OTROS INSUMOS"), 3});
}

void DatosCentrosRepresentativos() {
  const DisenoRegistro& d = Diseno(TipoRegistro::Centro);
  DatosRepresentativos({RutasAlmacen().RutaCentros, RegCentro::Largo, d.Campo(RegCentro::ValorEjecutado),
                        d.Campo(RegCentro::Descripcion), QStringLiteral("OTROS CENTROS"), 4});
}

// Percentages are relative to the suppliers named in entries that are not annulled, not to the
// whole supplier file.
void DatosProveedoresRepresentativos() {
  const DisenoRegistro& d = Diseno(TipoRegistro::Proveedor);
  DatosRepresentativos({RutasAlmacen().RutaProveedores, RegProveedor::Largo, d.Campo(RegProveedor::ValorAcumulado),
                        d.Campo(RegProveedor::Empresa), QStringLiteral("OTROS PROVEEDORES"), 5});
}

// Reads the same file and value field as the supplier ranking; only the marks differ. A firm
// marked in both counts with its full accumulated value in each.
void DatosContratistasRepresentativos() {
  const DisenoRegistro& d = Diseno(TipoRegistro::Proveedor);
  DatosRepresentativos({RutasAlmacen().RutaProveedores, RegProveedor::Largo, d.Campo(RegProveedor::ValorAcumulado),
                        d.Campo(RegProveedor::Empresa), QStringLiteral("OTROS CONTRATISTAS"), 6});
}

}  // namespace velmara
