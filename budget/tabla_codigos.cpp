/*
 * Loads budget files whole and finds their fixed-length records by code. A read passes through two
 * layers: the plain one takes a missing file as empty, and the budget one adds the damage check.
 * TablaCodigos then owns such bytes and indexes them once, in its constructor, storing and
 * searching with the same normalised key.
 */
#include "budget/tabla_codigos.h"

#include <QFileInfo>

#include "budget/reparto_pagos.h"
#include "kernel/archivos.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/registros.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"

namespace velmara {

bool LeerArchivoComparativo(const QString& ruta, std::string* bytes, QString* error) {
  bytes->clear();
  if (ruta.isEmpty()) return true;
  const QString archivo = ResolverNombre(ruta);
  if (!QFileInfo(archivo).isFile()) return true;
  if (LeerArchivoCompleto(archivo, bytes)) return true;
  *error = QStringLiteral("No fue posible leer el archivo:\n%1").arg(archivo);
  return false;
}

bool LeerArchivoPresupuesto(const QString& ruta, int largo, std::string* bytes, QString* error) {
  if (!LeerArchivoComparativo(ruta, bytes, error)) return false;
  // A missing file is checked too, as an empty buffer, so it can still be refused here.
  QString dano = TextoDanoArchivoPresupuesto(ruta, largo, *bytes);
  if (dano.isEmpty()) return true;
  *error = std::move(dano);
  bytes->clear();
  return false;
}

bool LeerPresupuestoComparativo(ImagenPresupuesto* img, std::string* rit, QString* error) {
  const RutasPresupuestoVinculado& rp = RutasPresupuesto();
  // The chain stops at the first failure, so error holds the text of that file alone.
  return LeerArchivoPresupuesto(rp.RutaRecursosPresupuesto, RegRecursoBasico::Largo, &img->Rec, error) &&
         LeerArchivoPresupuesto(rp.RutaAPU, RegAnalisisBasico::Largo, &img->Apu, error) &&
         LeerArchivoPresupuesto(rp.RutaITM, RegItemPresupuesto::Largo, &img->Itm, error) &&
         LeerArchivoPresupuesto(rp.RutaACT, RegActividad::Largo, &img->Act, error) &&
         LeerArchivoPresupuesto(rp.RutaRIT, RegRecursoItem::Largo, rit, error);
}

TablaCodigos::TablaCodigos(std::string bytes, int largo, bool sinMayusculas)
    : bytes_(std::move(bytes)), largo_(largo), sinMayusculas_(sinMayusculas) {
  // An incomplete last record is cut off: 250 bytes of 100 give n = 2 and 200 bytes kept. largo
  // must not be zero.
  const size_t n = bytes_.size() / size_t(largo_);
  bytes_.resize(n * size_t(largo_));
  // emplace leaves a key already present alone, which makes the first of several equal codes win.
  for (size_t i = 0; i < n; ++i) indice_.emplace(Clave(CodigoRegistro(Registro(i))), i);
}

std::string TablaCodigos::Clave(std::string_view codigo) const {
  std::string c(RecortarEspacios(codigo));
  c.resize(9, ' ');
  if (sinMayusculas_)
    for (char& x : c) x = char(MayusculaCp1252(static_cast<unsigned char>(x)));
  return c;
}

int64_t TablaCodigos::Numero(std::string_view codigo) const {
  // Clave cuts to 9 characters, so without this length test "1234567890" would find the record of
  // "123456789".
  if (RecortarEspacios(codigo).empty() || RecortarEspacios(codigo).size() > 9) return -1;
  const auto it = indice_.find(Clave(codigo));
  return it == indice_.end() ? -1 : int64_t(it->second);
}

}  // namespace velmara
