/*
 * Brings a record from another store's file into the current store and returns the code it has
 * there, and offers the related helpers for picking free codes, finding a record by a field and
 * reloading an index. The public Traer functions only describe their kind of file in a Familia;
 * the shared Traer then finds the source record, reuses an equal one or appends a copy, and
 * updates file, index and value lists in that order. An empty result means that nothing was
 * brought. The index passed in must belong to the current store's file of the same kind, because
 * it decides which codes are free.
 */
#include "kernel/maestros_otro_almacen.h"

#include <cmath>
#include <vector>

#include "kernel/archivos.h"
#include "kernel/avisos.h"
#include "kernel/disenos.h"
#include "kernel/indices_almacen.h"
#include "kernel/listas.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {

void AvisarSinCodigos() {
  Avisar({QStringLiteral("No quedan códigos libres: el siguiente código no cabe en 9 caracteres."),
          Msg::Exclamacion, {}});
}

namespace {

constexpr int kLargoCodigo = 9;

// Pads with zeros but never cuts: 42 with 9 digits gives 000000042, while 1234 with 3 digits stays
// 1234. ObtenerSiguienteCodigoPrefijo relies on that to notice a number that does not fit.
std::string Rellenar(int64_t valor, int cifras) {
  std::string s = std::to_string(valor);
  if (int(s.size()) < cifras) s.insert(0, size_t(cifras - int(s.size())), '0');
  return s;
}

struct Familia {
  const QString* destino;  // the current store's file of this kind
  int largo;
  // The ranges in use start at 10, leaving out the code, so records equal in content match even
  // under different codes.
  int comparadoDesde, comparadoHasta;  // 1-based, inclusive
  int copiadoHasta;                    // characters 1..n of the source; the rest blank
  // Fields cleared in the copy although they lie within the copied range.
  std::vector<CampoRegistro> blanqueados;
  enum { Ninguna, Insumo, Centro } listas;
};

std::string Traer(const Familia& fam, std::string_view codigoDado, const QString& rutaOrigen,
                  IndiceCodigos* indice) {
  const std::string codigo(RecortarEspacios(codigoDado));
  if (codigo.empty()) return {};
  // 1. The record in the source.
  std::string origen;
  {
    ArchivoRegistros f;
    if (!f.Abrir(rutaOrigen, fam.largo, ArchivoRegistros::Lectura)) return {};
    std::string reg;
    // An empty origen means not found yet and also ends the loop, so the first record with the
    // code wins.
    for (int64_t n = 1; n <= f.NumRegistros() && origen.empty(); ++n)
      if (f.Leer(n, &reg) && LeerCampoRecortado(reg, {1, kLargoCodigo}) == codigo) origen = reg;
  }
  if (origen.empty()) return {};
  const size_t desde = size_t(fam.comparadoDesde - 1);
  const size_t cuantos = size_t(fam.comparadoHasta - fam.comparadoDesde + 1);
  const std::string_view comparado = std::string_view(origen).substr(desde, cuantos);

  // 2. An equal record of the store is reused as it is.
  const QString destino = *fam.destino;
  {
    ArchivoRegistros f;
    // A store file that cannot be opened for reading has nothing to reuse; the work goes on to the
    // append.
    if (f.Abrir(destino, fam.largo, ArchivoRegistros::Lectura)) {
      std::string reg;
      // The code returned is the store's own, which may differ from the one asked for: source
      // record 000000007 equal to the store's 000000031 gives 000000031 and writes nothing.
      for (int64_t n = 1; n <= f.NumRegistros(); ++n)
        if (f.Leer(n, &reg) && std::string_view(reg).substr(desde, cuantos) == comparado)
          return std::string(CodigoRegistro(reg));
    }
  }

  // 3. Its own code, or the next free one when the store uses that code already.
  std::string nuevo = codigo;
  if (IndiceBuscarCodigo(*indice, codigo, -1) != 0) {
    // An empty answer has already been reported to the user by the function itself, so no second
    // message is given here.
    nuevo = ObtenerSiguienteCodigo(*indice);
    if (nuevo.empty()) return {};
  }

  // 4. The copy, appended after the last record.
  std::string reg = RegistroEnBlanco(fam.largo);
  reg.replace(0, size_t(fam.copiadoHasta), origen, 0, size_t(fam.copiadoHasta));
  for (const CampoRegistro& c : fam.blanqueados) FijarCampo(reg, c, "");
  // Written after the copy, which brought the source's code along in the first nine characters.
  FijarCampo(reg, {1, kLargoCodigo}, AjustarLongitud(nuevo, kLargoCodigo));
  QString error;
  const int64_t n = AgregarRegistro(destino, fam.largo, reg, &error);
  if (n <= 0) {
    Avisar({error, Msg::Critico, {}});
    return {};
  }
  // Only after the append succeeded, and with the record number it returned, so that slot and
  // record correspond.
  IndiceGrabarCodigo(indice, NumeroRegistro(n), nuevo);

  // 5. Units and classifications join the store's lists.
  if (fam.listas == Familia::Insumo) {
    const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
    // Read from the finished copy, not from the source, so the list receives what the store's
    // record really holds. Empty or known values are ignored by the list.
    AgregarUnidadInsumo(LeerCampo(reg, d.Campo(RegInsumo::Unidad)));
    AgregarClaseInsumo(LeerCampo(reg, d.Campo(RegInsumo::Clasificacion)));
  } else if (fam.listas == Familia::Centro) {
    const DisenoRegistro& d = Diseno(TipoRegistro::Centro);
    AgregarUnidadCentro(LeerCampo(reg, d.Campo(RegCentro::Unidad)));
    AgregarClaseCentro(LeerCampo(reg, d.Campo(RegCentro::Clasificacion)));
  }
  return nuevo;
}

}  // namespace

std::string TraerCotizacion(std::string_view codigo, const QString& rutaOrigen, IndiceCodigos* indiceActual) {
  // Compares everything after the code, characters 10 to 180, and copies the whole record.
  return Traer({&RutasAlmacen().RutaCotizaciones, RegCotizacion::Largo, 10, 180, 180, {}, Familia::Ninguna}, codigo,
               rutaOrigen, indiceActual);
}

std::string TraerEmpleado(std::string_view codigo, const QString& rutaOrigen, IndiceCodigos* indiceActual) {
  return Traer({&RutasAlmacen().RutaEmpleados, RegEmpleado::Largo, 10, 400, 400, {}, Familia::Ninguna}, codigo,
               rutaOrigen, indiceActual);
}

std::string TraerCuentaEntrada(std::string_view codigo, const QString& rutaOrigen, IndiceCodigos* indiceActual) {
  return Traer({&RutasAlmacen().RutaCuentasEntrada, RegCuentaEntrada::Largo, 10, 150, 150, {}, Familia::Ninguna},
               codigo, rutaOrigen, indiceActual);
}

std::string TraerCuentaSalida(std::string_view codigo, const QString& rutaOrigen, IndiceCodigos* indiceActual) {
  return Traer({&RutasAlmacen().RutaCuentasSalida, RegCuentaSalida::Largo, 10, 160, 160, {}, Familia::Ninguna}, codigo,
               rutaOrigen, indiceActual);
}

std::string TraerProveedor(std::string_view codigo, const QString& rutaOrigen, IndiceCodigos* indiceActual) {
  // Only the first 190 characters are compared and copied; the rest of the record stays blank in
  // the new store.
  return Traer({&RutasAlmacen().RutaProveedores, RegProveedor::Largo, 10, 190, 190, {}, Familia::Ninguna}, codigo,
               rutaOrigen, indiceActual);
}

std::string TraerInsumo(std::string_view codigo, const QString& rutaOrigen, IndiceCodigos* indiceActual) {
  // Compared up to 109 but copied up to 117: insumos that differ only in characters 110 to 117
  // count as equal, and the store's record is then kept.
  return Traer({&RutasAlmacen().RutaInsumos, RegInsumo::Largo, 10, 109, 117, {}, Familia::Insumo}, codigo, rutaOrigen,
               indiceActual);
}

std::string TraerCentro(std::string_view codigo, const QString& rutaOrigen, IndiceCodigos* indiceActual) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Centro);
  // The copy takes the full length and then blanks four fields, while the comparison stops at 106,
  // so differences beyond that do not prevent reuse.
  return Traer({&RutasAlmacen().RutaCentros,
                RegCentro::Largo,
                10,
                106,
                RegCentro::Largo,
                {d.Campo(RegCentro::Cantidad), d.Campo(RegCentro::CuentaSalida), d.Campo(RegCentro::Vinculo),
                 d.Campo(RegCentro::ValorEjecutado)},
                Familia::Centro},
               codigo, rutaOrigen, indiceActual);
}

std::string ObtenerSiguienteCodigo(const IndiceCodigos& indice) {
  // One above the highest numeric code, without filling gaps: a highest code of 41 gives
  // 000000042. After 999999999 the next number needs ten digits and is refused.
  const int64_t siguiente = std::llround(IndiceMayorCodigoNumerico(indice) + 1);
  if (siguiente > 999999999) {
    AvisarSinCodigos();
    return {};
  }
  return Rellenar(siguiente, kLargoCodigo);
}

std::string ObtenerSiguienteCodigoPrefijo(std::string_view prefijo, const IndiceCodigos& indice) {
  const size_t n = prefijo.size();
  if (n >= size_t(kLargoCodigo)) {
    AvisarSinCodigos();
    return {};
  }
  double maximo = 0;
  // The first n characters are skipped, not compared with the prefix, so slots with other prefixes
  // count too. With prefix AB, a slot XY0000041 leads to AB0000042.
  for (NumeroRegistro i = 1; i <= indice.Capacidad(); ++i) {
    const double v = ValorInicial(indice.Ranura(i).substr(n));
    if (v > maximo) maximo = v;
  }
  const int cifras = kLargoCodigo - int(n);
  const int64_t siguiente = std::llround(maximo + 1);
  const std::string numero = Rellenar(siguiente, cifras);
  // An eight-character prefix leaves one digit: after 9 the next number is 10, two characters, and
  // the result is empty.
  if (int(numero.size()) > cifras) {
    AvisarSinCodigos();
    return {};
  }
  return std::string(prefijo) + numero;
}

// Gives the number of the first matching record, counted from 1, or 0 when there is none or the
// file cannot be read.
int64_t BuscarRegistroEnArchivo(const QString& ruta, int largoRegistro, int inicioCampo, int largoCampo,
                                std::string_view valor) {
  if (!ExisteArchivo(ResolverNombre(ruta))) return 0;
  ArchivoRegistros f;
  if (!f.Abrir(ruta, largoRegistro, ArchivoRegistros::Lectura)) return 0;
  std::string reg;
  for (int64_t n = 1; n <= f.NumRegistros(); ++n) {
    if (!f.Leer(n, &reg)) return 0;
    const std::string_view campo = LeerCampo(reg, {inicioCampo, largoCampo});
    // The comparison is exact and untrimmed, so valor must come padded to largoCampo; a shorter
    // value matches nothing.
    if (int(campo.size()) == largoCampo && campo == valor) return n;
  }
  return 0;
}

// Reloads the index behind an editor window from its file, without showing progress. Paths other
// than these six are ignored.
void RecargarIndiceVentana(const QString& rutaVentana) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  TablaIndicesAlmacen& ind = IndicesAlmacen();
  const struct {
    const QString* ruta;
    int largo;
    IndiceCodigos* indice;
  } filas[] = {
      {&r.RutaInsumos, RegInsumo::Largo, &ind.IndiceInsumos},
      {&r.RutaEmpleados, RegEmpleado::Largo, &ind.IndiceEmpleados},
      {&r.RutaCentros, RegCentro::Largo, &ind.IndiceCentros},
      {&r.RutaProveedores, RegProveedor::Largo, &ind.IndiceProveedores},
      {&r.RutaCuentasEntrada, RegCuentaEntrada::Largo, &ind.IndiceCuentasEntrada},
      {&r.RutaCuentasSalida, RegCuentaSalida::Largo, &ind.IndiceCuentasSalida},
  };
  // An empty path would otherwise match a store path that is not set.
  if (rutaVentana.isEmpty()) return;
  for (const auto& f : filas) {
    if (*f.ruta == rutaVentana) {
      IndiceCargar(false, *f.ruta, f.largo, 1, 9, f.indice);
      return;
    }
  }
}

}  // namespace velmara
