/*
 * Collects the insumo and centre records with a blank link into one work file. Each source is read
 * whole and scanned by the same helper, which adds 30-byte records to a shared buffer and counts
 * them. The old work file is deleted only after both sources have been read, so a read failure
 * leaves it as it was. The sort runs last, on the file just written.
 */
#include "budget/sin_vinculo.h"

#include <string>

#include "kernel/archivos.h"
#include "kernel/disenos.h"
#include "kernel/ordenar.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/avance.h"

namespace velmara {

namespace {

// Appends the records of the file whose link is blank.
bool Agregar(const QString& ruta, int largo, CampoRegistro vinculo, const char* tipo, std::string* salida, int* cuantos) {
  std::string bytes;
  const QString r = ResolverNombre(ruta);
  // A source that does not exist is no error: bytes stays empty and the loop adds nothing.
  if (ExisteArchivo(r) && !LeerArchivoCompleto(r, &bytes)) return false;
  // Only whole records count: with largo 100 and 250 bytes, the scan takes those at 0 and 100 and
  // drops the last 50 bytes.
  for (size_t desde = 0; desde + size_t(largo) <= bytes.size(); desde += size_t(largo)) {
    const std::string_view reg(bytes.data() + desde, size_t(largo));
    if (!RecortarEspacios(LeerCampo(reg, vinculo)).empty()) continue;
    std::string s = RegistroEnBlanco(RegSinVinculo::Largo);
    FijarCampo(s, {RegSinVinculo::InicioCodigo, RegSinVinculo::LargoCodigo}, RecortarEspacios(CodigoRegistro(reg)));
    FijarCampo(s, {RegSinVinculo::InicioTipo, RegSinVinculo::LargoTipo}, tipo);
    *salida += s;
    ++*cuantos;
  }
  return true;
}

}  // namespace

QString GenerarElementosSinVinculo() {
  PunteroEspera espera;
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  const QString dsv = ResolverNombre(rutas.RutaSinVinculo);
  std::string bytes;
  int cuantos = 0;
  const CampoRegistro vinculoInsumo = Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Vinculo);
  const CampoRegistro vinculoCentro = Diseno(TipoRegistro::Centro).Campo(RegCentro::Vinculo);
  // The layout gives the start of the link field; its length is set here to 9 bytes.
  if (!Agregar(rutas.RutaInsumos, RegInsumo::Largo, {vinculoInsumo.inicio, 9}, "INSUMO", &bytes, &cuantos))
    return QStringLiteral("No fue posible leer el archivo:\n") + ResolverNombre(rutas.RutaInsumos);
  if (!Agregar(rutas.RutaCentros, RegCentro::Largo, {vinculoCentro.inicio, 9}, "CENTRO", &bytes, &cuantos))
    return QStringLiteral("No fue posible leer el archivo:\n") + ResolverNombre(rutas.RutaCentros);
  BorrarArchivo(dsv);
  if (!GrabarArchivoCompleto(dsv, bytes)) return QStringLiteral("No fue posible grabar el archivo:\n") + dsv;
  // One record or none is already in order. Kind is the first key, so "CENTRO" comes before
  // "INSUMO".
  if (cuantos > 1)
    SortFileGeneralConList(dsv, RegSinVinculo::Largo, {RegSinVinculo::InicioTipo, RegSinVinculo::InicioCodigo},
                           {RegSinVinculo::LargoTipo, RegSinVinculo::LargoCodigo}, 0, 1, 0, QString(),
                           QStringLiteral("Elementos sin Vínculo"), true);
  return {};
}

}  // namespace velmara
