/*
 * Checks a store's requests, orders, entries, exits and two payment files against its code indexes
 * and writes each finding as an 80-byte record in a work file. A table pairs each document file
 * with the codes to look up, and one generic loop reads the files and applies it. Findings collect
 * in memory, are sorted there and replace the work file in one go at the end. The count and the
 * grid rows are read back from that file alone, so they reflect the last successful generation and
 * not the present state of the store.
 */
#include "tools/verificacion_almacen.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "documents/costeo.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/disenos.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/cp1252.h"
#include "platform/nombres_archivo.h"

namespace velmara {

namespace {

// Shared by the writer and both readers of the work file; changing it makes an existing file
// unreadable until it is generated again.
constexpr int L = LargoRegistroVerificacion;

// Where a check reads its code.
enum class Donde { Encabezado, Renglones };

struct Chequeo {
  const char* elemento;                         // element kind
  Donde donde;
  CampoRegistro campo;                          // header field, or line 1's field
  int renglones = 0, largoRenglon = 0;          // for line checks
  // A pointer to member, so that the table names an index without holding one; it is applied to
  // the open store's indexes while checking.
  IndiceCodigos TablaIndicesAlmacen::*indice;
  bool valorInicial = false;                    // exits' insumos: the initial-value test
};

struct Documento {
  const char* tipo;                             // document kind
  QString TablaRutasAlmacen::*ruta;
  int largo;
  std::vector<Chequeo> chequeos;
};

std::vector<Documento> Tabla() {
  // Columns 21 to 29 hold the third party in both record layouts; the document kind decides
  // whether that code is an employee, a supplier or a contract.
  const CampoRegistro tercero{21, 9};
  const CampoRegistro asociado = Diseno(TipoRegistro::Documento).Campo(RegDocumento::DocAsociado);
  const Chequeo insumos{"INSUMO", Donde::Renglones, {RegDocumento::InicioRenglones, 9}, RegDocumento::Renglones,
                        RegDocumento::LargoRenglon, &TablaIndicesAlmacen::IndiceInsumos};
  // Exits look up the same insumo lines as the other documents, with the initial-value test added.
  Chequeo insumosSalida = insumos;
  insumosSalida.valorInicial = true;
  const Chequeo centros{"CENTRO", Donde::Renglones, RegDocumento::CampoCentro(1), RegDocumento::Renglones,
                        RegDocumento::LargoRenglon, &TablaIndicesAlmacen::IndiceCentros};
  const Chequeo contrato{"CONTRATO", Donde::Encabezado, tercero, 0, 0, &TablaIndicesAlmacen::IndiceContratos};
  // A payment line starts with its cost centre, whereas a warehouse line starts with the insumo
  // and has its centre in a field of its own.
  const Chequeo centrosPago{"CENTRO", Donde::Renglones, {RegPago::InicioRenglones, 9}, RegPago::Renglones,
                            RegPago::LargoRenglon, &TablaIndicesAlmacen::IndiceCentros};
  const Chequeo empleado{"EMPLEADO", Donde::Encabezado, tercero, 0, 0, &TablaIndicesAlmacen::IndiceEmpleados};
  const Chequeo proveedor{"PROVEEDOR", Donde::Encabezado, tercero, 0, 0, &TablaIndicesAlmacen::IndiceProveedores};
  return {
      {"SOLICITUD", &TablaRutasAlmacen::RutaSolicitudes, RegDocumento::Largo, {empleado, insumos}},
      {"ORDEN", &TablaRutasAlmacen::RutaOrdenes, RegDocumento::Largo,
       {proveedor, insumos,
        {"SOLICITUD", Donde::Encabezado, asociado, 0, 0, &TablaIndicesAlmacen::IndiceSolicitudes}}},
      {"ENTRADA", &TablaRutasAlmacen::RutaEntradas, RegDocumento::Largo,
       {proveedor, insumos, {"ORDEN", Donde::Encabezado, asociado, 0, 0, &TablaIndicesAlmacen::IndiceOrdenes}}},
      {"SALIDA", &TablaRutasAlmacen::RutaSalidas, RegDocumento::Largo, {empleado, insumosSalida, centros}},
      {"PAGOSMO", &TablaRutasAlmacen::RutaPagosMO, RegPago::Largo, {contrato, centrosPago}},
      {"PAGOSG", &TablaRutasAlmacen::RutaPagosGenerales, RegPago::Largo, {contrato, centrosPago}},
  };
}

// Strips spaces only, and returns a view into the caller's bytes, which must outlive it.
std::string_view Recortar(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Appends one finding. Callers pass the element's code as `elemento`, the element kind as `tipo`,
// the document kind as `documento` and the document's number as `codigo`. The sort and
// FilasVerificacion depend on these columns.
void Anotar(std::string* salida, std::string_view elemento, std::string_view tipo, std::string_view documento,
            std::string_view codigo, std::string_view problema) {
  std::string r(size_t(L), ' ');
  FijarCampo(r, {1, 9}, Recortar(elemento));
  FijarCampo(r, {11, 10}, tipo);
  FijarCampo(r, {21, 10}, documento);
  FijarCampo(r, {31, 9}, Recortar(codigo));
  FijarCampo(r, {41, 10}, problema);
  salida->append(r);
}

// The insumo file, read once when an exit first needs it.
class Insumos {
 public:
  // True when record n, counted from 1, has an initial balance above zero and an initial value of
  // zero. A number outside the file gives false, so an insumo file that is missing or fails to
  // read yields no such findings.
  bool SinValorInicial(NumeroRegistro n) {
    if (!leido_) {
      // Set before the read, so a failed read is not tried again for every exit line.
      leido_ = true;
      const QString ruta = ResolverNombre(RutasAlmacen().RutaInsumos);
      if (ExisteArchivo(ruta) && !LeerArchivoCompleto(ruta, &bytes_)) bytes_.clear();
    }
    const size_t largo = size_t(RegInsumo::Largo);
    if (n < 1 || size_t(n) * largo > bytes_.size()) return false;
    const std::string_view reg(bytes_.data() + size_t(n - 1) * largo, largo);
    const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
    return ConvertirEnNumero(LeerCampo(reg, d.Campo(RegInsumo::SaldoInicial))) > 0 &&
           ConvertirEnNumero(LeerCampo(reg, d.Campo(RegInsumo::ValorInicial))) == 0;
  }

 private:
  bool leido_ = false;
  std::string bytes_;
};

}  // namespace

ResultadoVerificacion GenerarVerificacionAlmacen(Progreso* avance) {
  ResultadoVerificacion res;
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  TablaIndicesAlmacen& indices = IndicesAlmacen();
  std::string salida;
  Insumos insumos;
  int64_t total = 0, hecho = 0;
  // The estimate of records for the progress; a missing file has size 0 and adds nothing.
  for (const Documento& doc : Tabla()) total += QFileInfo(ResolverNombre(rutas.*doc.ruta)).size() / doc.largo;
  AvancePorcentaje paso(avance);
  for (const Documento& doc : Tabla()) {
    QString error;
    const QString ruta = ResolverNombre(rutas.*doc.ruta);
    const bool leido = RecorrerRegistros(ruta, doc.largo, &error, [&](std::string_view reg) {
      paso.Poner(++hecho, total);
      const std::string_view consecutivo = LeerCampo(reg, {1, 9});
      for (const Chequeo& c : doc.chequeos) {
        const IndiceCodigos& indice = indices.*c.indice;
        const int veces = c.donde == Donde::Encabezado ? 1 : c.renglones;
        for (int i = 0; i < veces; ++i) {
          const std::string_view codigo =
              Recortar(LeerCampo(reg, {c.campo.inicio + i * c.largoRenglon, c.campo.largo}));
          if (codigo.empty()) continue;
          const NumeroRegistro n = IndiceBuscarCodigo(indice, codigo, -1);
          // A positive result is the record number in the element's own file, which is why the
          // insumo test can use it directly.
          if (n <= 0)
            Anotar(&salida, codigo, c.elemento, doc.tipo, consecutivo, "NO EXISTE");
          else if (c.valorInicial && insumos.SinValorInicial(n))
            Anotar(&salida, codigo, c.elemento, doc.tipo, consecutivo, "VALOR INI");
        }
      }
    });
    // Returning here leaves the previous work file untouched.
    if (!leido) {
      res.Correcto = false;
      res.Error = error;
      return res;
    }
  }
  paso.Poner(total, total);
  // These findings come from the costing in memory, not from the files just read; s holds the exit
  // kind, the document number and the insumo.
  for (const auto& s : Costeo().SalidasNoImputadas)
    Anotar(&salida, s[2], "INSUMO", s[0] == "TRA" ? "TRASLADO" : "SALIDA", s[1], "SALDO NEG");

  const size_t cuantos = salida.size() / size_t(L);
  if (cuantos > 1) {
    // Problem, element kind, element, document kind; equal keys keep their order, and
    // keys compare without regard to case, as every sort of a work file does.
    std::vector<std::string> regs(cuantos), claves(cuantos);
    for (size_t i = 0; i < cuantos; ++i) {
      regs[i] = salida.substr(i * size_t(L), size_t(L));
      // substr counts from 0 and the fields from 1: offset 40 is the problem at column 41. The
      // fixed widths keep the parts of the key aligned.
      claves[i] = MayusculasCp1252(regs[i].substr(40, 10) + regs[i].substr(10, 10) + regs[i].substr(0, 9) +
                                   regs[i].substr(20, 10));
    }
    std::vector<size_t> orden(cuantos);
    for (size_t i = 0; i < cuantos; ++i) orden[i] = i;
    // Sorts positions instead of records, so each key stays paired with its record through the
    // index.
    std::stable_sort(orden.begin(), orden.end(), [&](size_t a, size_t b) { return claves[a] < claves[b]; });
    std::string ordenada;
    ordenada.reserve(salida.size());
    for (size_t i : orden) ordenada += regs[i];
    salida.swap(ordenada);
  }
  // The work file is built again whenever the user asks: no need to wait for the disk.
  ReemplazoArchivo nuevo(rutas.RutaVerificacion);
  nuevo.SinSincronizar();
  // The steps run in order and stop at the first failure, which discards the replacement.
  if (!nuevo.Abierto() || !nuevo.Escribir(salida) || !nuevo.Cerrar() || !nuevo.Confirmar()) {
    nuevo.Descartar();
    res.Correcto = false;
    res.Error = TextoFalloReemplazo(rutas.RutaVerificacion,
                                    QStringLiteral("No fue posible grabar el archivo ") + rutas.RutaVerificacion);
    return res;
  }
  res.Problemas = int(cuantos);
  return res;
}

int ContarProblemasVerificacion() {
  const QFileInfo fi(ResolverNombre(RutasAlmacen().RutaVerificacion));
  if (!fi.isFile()) return 0;
  // The generator writes whole records, so 240 bytes give 3; rounding matters only for a file with
  // a partial tail, which FilasVerificacion leaves out.
  return int(std::lround(double(fi.size()) / L));
}

std::vector<std::vector<QString>> FilasVerificacion() {
  std::vector<std::vector<QString>> filas;
  std::string bytes;
  const QString ruta = ResolverNombre(RutasAlmacen().RutaVerificacion);
  if (!ExisteArchivo(ruta) || !LeerArchivoCompleto(ruta, &bytes)) return filas;
  std::string_view anterior;
  bool primero = true;
  for (size_t desde = 0; desde + size_t(L) <= bytes.size(); desde += size_t(L)) {
    const std::string_view reg(bytes.data() + desde, size_t(L));
    const std::string_view elemento = LeerCampoRecortado(reg, {1, 9});
    // Only the neighbouring record is compared. As the problem sorts first, an element can be
    // shown again under another problem.
    filas.push_back({primero || elemento != anterior ? DeCp1252(elemento) : QString(),
                     DeCp1252(LeerCampoRecortado(reg, {11, 10})), DeCp1252(LeerCampoRecortado(reg, {21, 10})),
                     DeCp1252(LeerCampoRecortado(reg, {31, 9})), DeCp1252(LeerCampoRecortado(reg, {41, 10}))});
    anterior = elemento;
    primero = false;
  }
  return filas;
}

}  // namespace velmara
