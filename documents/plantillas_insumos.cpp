/*
 * Stores documents as named records of one fixed length and copies their lines back into a
 * document. A save looks the name up in the file itself, writes the record in a transaction and
 * then brings the index up to date; a new name takes its code from that index. Record numbers
 * start at 1, and bytes 1 to 9 of a record hold the code.
 */
#include "documents/plantillas_insumos.h"

#include "documents/celdas_documento.h"
#include "kernel/archivos.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {
IndiceCodigos& IndicePlantillas() {
  const QString& ruta = RutasAlmacen().RutaPlantillasInsumos;
  IndiceCodigos& indice = IndicesAlmacen().IndicePlantillasInsumos;
  // The catalogue is created by the first save's transaction, not by looking at it.
  if (!ExisteArchivo(ResolverNombre(ruta)) || !VerificarIndiceVigente(ruta))
    IndiceCargar(false, ruta, RegDocumento::Largo, 1, 9, &indice);
  return indice;
}
}  // namespace

bool DocumentoConInsumos(const std::vector<std::string>& celdas) {
  for (int c = PrimeraColumnaRenglon; c <= NumColumnasDocumento && size_t(c) <= celdas.size(); ++c)
    if (!RecortarEspacios(celdas[size_t(c - 1)]).empty()) return true;
  return false;
}

namespace {
QString RutaCatalogo(const QString& base) {
  return base.isEmpty() ? RutasAlmacen().RutaPlantillasInsumos : ResolverNombre(base + QStringLiteral(".PLI"));
}
}  // namespace

// Reads record after record and returns the first match. A record that cannot be read ends the
// search with 0, as if no template had the name, and codigo is then left untouched.
int64_t BuscarPlantillaInsumos(const QString& nombre, CampoRegistro campoNombre, std::string* codigo,
                               const QString& base) {
  const QString ruta = RutaCatalogo(base);
  const int64_t total = ContarRegistros(ruta, RegDocumento::Largo);
  const std::string buscado = ACp1252(nombre.trimmed());
  std::string reg;
  for (int64_t n = 1; n <= total; ++n) {
    if (!LeerRegistro(ruta, RegDocumento::Largo, n, &reg)) break;
    if (CompararSinMayusculas(RecortarEspacios(LeerCampo(reg, campoNombre)), buscado) == 0) {
      if (codigo) *codigo = std::string(RecortarEspacios(CodigoRegistro(reg)));
      return n;
    }
  }
  return 0;
}

ResultadoTransaccion GrabarPlantillaInsumosEn(int64_t n, const std::string& codigo, const QString& nombre,
                                              CampoRegistro campoNombre, std::string imagen, const QString& base) {
  const QString ruta = RutaCatalogo(base);
  imagen.resize(size_t(RegDocumento::Largo), ' ');
  FijarCampo(imagen, {1, 9}, AjustarLongitud(codigo, 9));
  FijarCampo(imagen, campoNombre, AjustarLongitud(ACp1252(nombre.trimmed()), campoNombre.largo));
  TransaccionAlmacen tx(base.isEmpty() ? BaseTransaccionAlmacen() : base);
  tx.Escribir(ResolverNombre(ruta), (n - 1) * RegDocumento::Largo, imagen);
  // A failed write returns before the index is touched, so the index gets no code for a record
  // that is not on disk.
  if (!tx.Confirmar()) return tx.Resultado();
  if (!base.isEmpty()) return {};
  // Fetched after the commit, so a reload reads the file with the new record in it; the
  // fingerprint is noted last, from the file as written.
  IndiceCodigos& indice = IndicePlantillas();
  IndiceGrabarCodigo(&indice, n, codigo);
  indice.AnotarHuella(ruta);
  return {};
}

void CargarLineasPlantillaInsumos(std::vector<std::string>& celdas, const std::vector<ColumnaDocumento>& cols,
                                  const std::string& plantilla, double factor) {
  for (int c = PrimeraColumnaRenglon; c <= NumColumnasDocumento && size_t(c) <= cols.size(); ++c) {
    const ColumnaDocumento& col = cols[size_t(c - 1)];
    std::string& celda = celdas[size_t(c - 1)];
    const std::string campo(RecortarEspacios(LeerCampo(plantilla, {col.Inicio, col.Largo})));
    if (CampoDeColumna(c) == 2) {
      // With a factor of 2.5 a template quantity of 4 becomes 10.00; with a factor of 0 the
      // product is 0 and the cell is not touched.
      const double q = ValorNumericoDocumento(campo) * factor;
      if (q > 0) celda = FormatearPatron(q, "#######0.00");
    } else {
      celda = campo;
    }
  }
}

std::string SiguienteCodigoPlantillaInsumos() { return IndiceSiguienteCodigo(IndicePlantillas()); }

}  // namespace velmara
