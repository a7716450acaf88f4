/*
 * Turns a cost centre's budget item into document lines in three steps that share no state of
 * their own. LeerCentroCarga finds the centre through the index, and its Vinculo is the item key
 * that RecursosDeCentro matches in .RIT. That function then goes once through the insumos file to
 * complete the rows, and AplicarRecursosCentro writes them into the cells in memory, saving
 * nothing to disk.
 */
#include "documents/recursos_centro.h"

#include "documents/celdas_documento.h"
#include "kernel/archivos.h"
#include "kernel/disenos.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"

namespace velmara {

namespace {
constexpr int kLargoRit = 180;
constexpr CampoRegistro kRitRecurso{1, 9}, kRitDescripcion{11, 90}, kRitGrupo{107, 3}, kRitCantidad{118, 9},
    kRitItem{165, 9};

std::string Recortar(std::string_view reg, CampoRegistro c) { return std::string(RecortarEspacios(LeerCampo(reg, c))); }
}  // namespace

CentroCarga LeerCentroCarga(const std::string& codigo) {
  CentroCarga c;
  c.Codigo = codigo;
  const NumeroRegistro n = IndiceBuscarCodigo(IndicesAlmacen().IndiceCentros, codigo);
  std::string reg;
  // A code absent from the index and a failed read end alike: Encontrado stays false and only
  // Codigo is filled.
  if (n <= 0 || !LeerRegistro(RutasAlmacen().RutaCentros, RegCentro::Largo, n, &reg)) return c;
  const DisenoRegistro& d = Diseno(TipoRegistro::Centro);
  c.Encontrado = true;
  c.Vinculo = Recortar(reg, d.Campo(RegCentro::Vinculo));
  c.Nombre = Recortar(reg, d.Campo(RegCentro::Descripcion));
  c.Unidad = Recortar(reg, d.Campo(RegCentro::Unidad));
  c.Cantidad = Recortar(reg, d.Campo(RegCentro::Cantidad));
  return c;
}

std::vector<RecursoCentro> RecursosDeCentro(const std::string& vinculo) {
  std::vector<RecursoCentro> filas;
  std::string rit;
  if (!LeerArchivoCompleto(ResolverNombre(RutasPresupuesto().RutaRIT), &rit)) return filas;
  // Whole records only: 400 bytes give records at 0 and 180, and the last 40 are ignored.
  for (size_t p = 0; p + kLargoRit <= rit.size(); p += kLargoRit) {
    const std::string_view reg(rit.data() + p, kLargoRit);
    // The record's side is trimmed, so `vinculo` must come trimmed too; an empty one would match
    // records with a blank item.
    if (Recortar(reg, kRitItem) != vinculo) continue;
    RecursoCentro f;
    f.Recurso = Recortar(reg, kRitRecurso);
    f.Descripcion = Recortar(reg, kRitDescripcion);
    f.Grupo = Recortar(reg, kRitGrupo);
    f.Cantidad = FormatearNumeroVariable(LeerCampo(reg, kRitCantidad));
    filas.push_back(std::move(f));
  }
  if (filas.empty()) return filas;
  std::string insumos;
  if (!LeerArchivoCompleto(ResolverNombre(RutasAlmacen().RutaInsumos), &insumos)) return filas;
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  for (size_t p = 0; p + RegInsumo::Largo <= insumos.size(); p += RegInsumo::Largo) {
    const std::string_view reg(insumos.data() + p, RegInsumo::Largo);
    const std::string vinculoInsumo = Recortar(reg, d.Campo(RegInsumo::Vinculo));
    // Without this, an unlinked insumo would fill a row whose resource is blank.
    if (vinculoInsumo.empty()) continue;
    for (RecursoCentro& f : filas) {
      if (f.Recurso != vinculoInsumo) continue;
      f.Insumo = Recortar(reg, d.Campo(RegInsumo::Codigo));
      f.Descripcion = Recortar(reg, d.Campo(RegInsumo::Descripcion));
      f.Grupo = Recortar(reg, d.Campo(RegInsumo::Grupo));
      f.Unidad = Recortar(reg, d.Campo(RegInsumo::Unidad));
      const double factor = ConvertirEnNumero(LeerCampo(reg, d.Campo(RegInsumo::Factor)));
      // With a factor of 50, a quantity of 200 becomes 4; skipping 0 avoids a division by zero.
      if (factor != 0 && factor != 1) f.Cantidad = FormatearNumeroVariable(ValorNumericoDocumento(f.Cantidad) / factor);
    }
  }
  return filas;
}

void AplicarRecursosCentro(std::vector<std::string>& celdas, const std::vector<ColumnaDocumento>& cols,
                           const std::vector<RecursoCentro>& filas, double factor, int opcion,
                           const std::string& centro) {
  auto Guardar = [&](int k, int f, const std::string& texto) {
    const int c = ColumnaRenglon(k, f);
    // Columns count from 1; one beyond `cols` is taken as unlocked, so `celdas` must reach the
    // last line's field 4.
    if (size_t(c) <= cols.size() && cols[size_t(c - 1)].Bloqueada) return;
    celdas[size_t(c - 1)] = texto;
  };
  for (int k = 1; k <= RenglonesDocumento; ++k)
    for (int f : {1, 2, 4}) Guardar(k, f, {});
  int k = 0;
  for (size_t i = 0; i < filas.size() && i < size_t(RenglonesDocumento); ++i) {
    const RecursoCentro& r = filas[i];
    if (r.Insumo.empty()) continue;
    if (opcion == CargaMateriales && r.Grupo != "MAT") continue;
    if (opcion == CargaEquipos && r.Grupo != "EQU") continue;
    ++k;
    Guardar(k, 1, r.Insumo);
    Guardar(k, 2, TextoDeNumero(factor * ValorNumericoDocumento(r.Cantidad)));
    Guardar(k, 4, centro);
  }
}

}  // namespace velmara
