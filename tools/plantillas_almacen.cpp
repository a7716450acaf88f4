/*
 * Reads and writes the two template catalogues, insumos (tipo 0) and works (any other tipo),
 * behind the dialog. Both kinds take the same steps; DescribirCatalogoPlantillas and RenglonesDe
 * supply the lengths and places that differ. A template is identified by its record number,
 * counted from 1. Its record is read whole and handed to GrabarEn with a code and a name, to be
 * saved in place when renaming or at the end of another store's file when sending. Text is CP1252
 * in the files and becomes QString on the way out.
 */
#include "tools/plantillas_almacen.h"

#include <QFileInfo>
#include <algorithm>

#include "contracts/grabar_contrato.h"
#include "documents/plantillas_insumos.h"
#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/disenos.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/maestros_otro_almacen.h"
#include "kernel/numeros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"
#include "tools/importacion_maestros.h"

namespace velmara {

namespace {

// A code fills the first nine characters of a template record and also of each line inside it.
constexpr int kLargoCodigo = 9;

// Line i of a record starts at inicio + largo * i, for i from 0 to cuantos - 1.
struct Renglones {
  int inicio, cuantos, largo;
};
Renglones RenglonesDe(int tipo) {
  if (tipo == 0) return {RegDocumento::InicioRenglones, RegDocumento::Renglones, RegDocumento::LargoRenglon};
  return {RegContrato::InicioRenglones, RegContrato::Renglones, RegContrato::LargoRenglon};
}

QString Texto(std::string_view bytes) { return DeCp1252(RecortarEspacios(bytes)); }

// The test of r comes first, so 0, the number for no selection, fails without touching the file.
bool LeerPlantilla(int tipo, const QString& ruta, int64_t r, std::string* reg) {
  return r > 0 && LeerRegistro(ruta, DescribirCatalogoPlantillas(tipo).LargoRegistro, r, reg);
}

// Writes the record `reg` with the code and name at position n of the catalogue of the
// store `base` (empty: the open store), through the catalogue's own save.
ResultadoTransaccion GrabarEn(int tipo, int64_t n, const std::string& codigo, const QString& nombre,
                              const std::string& reg, const QString& base) {
  // One save returns its result and the other fills it in through a pointer; callers see a single
  // form.
  if (tipo == 0)
    return GrabarPlantillaInsumosEn(n, codigo, nombre, DescribirCatalogoPlantillas(0).Descripcion, reg, base);
  ResultadoTransaccion r;
  GrabarPlantillaObraEn(n, codigo, nombre, reg, base, &r);
  return r;
}

}  // namespace

CatalogoPlantillas DescribirCatalogoPlantillas(int tipo) {
  if (tipo == 0)
    return {0, QStringLiteral("Administrar Plantillas de Insumos"), QStringLiteral("PLI"), RegDocumento::Largo, {148, 600}};
  return {1, QStringLiteral("Administrar Plantillas de Obra"), QStringLiteral("PLO"), RegContrato::Largo, {415, 600}};
}

QString RutaCatalogoPlantillas(int tipo) {
  return ResolverNombre(tipo == 0 ? RutasAlmacen().RutaPlantillasInsumos : RutasAlmacen().RutaPlantillasObra);
}

std::vector<EntradaPlantilla> LeerListaPlantillas(int tipo) {
  const CatalogoPlantillas c = DescribirCatalogoPlantillas(tipo);
  std::vector<EntradaPlantilla> lista;
  std::vector<std::string> claves;
  ArchivoRegistros archivo;
  // A catalogue that cannot be opened gives an empty list; an unreadable record ends the reading
  // and keeps those before it.
  if (!archivo.Abrir(RutaCatalogoPlantillas(tipo), c.LargoRegistro)) return lista;
  std::string reg;
  for (int64_t i = 1; i <= archivo.NumRegistros(); ++i) {
    if (!archivo.Leer(i, &reg)) break;
    // `d` looks into `reg`, which the next read overwrites, so the text and its upper-case key are
    // both copied out in this round.
    const std::string_view d = RecortarEspacios(LeerCampo(reg, c.Descripcion));
    lista.push_back({DeCp1252(d), i});
    claves.push_back(MayusculasCp1252(d));
  }
  std::vector<size_t> orden(lista.size());
  for (size_t i = 0; i < orden.size(); ++i) orden[i] = i;
  // Sorts positions, so that keys and entries stay matched. Descriptions "b" and "A" in records 1
  // and 2 have the keys "B" and "A", give orden {1, 0} and list record 2 first. Equal keys keep
  // their file order.
  std::stable_sort(orden.begin(), orden.end(), [&](size_t a, size_t b) { return claves[a] < claves[b]; });
  std::vector<EntradaPlantilla> ordenada;
  ordenada.reserve(lista.size());
  for (size_t i : orden) ordenada.push_back(std::move(lista[i]));
  return ordenada;
}

namespace {
// A stored quantity as quantities show elsewhere (".03" as "0.03"); a blank one stays blank.
QString CantidadMostrada(std::string_view campo) {
  const std::string_view t = RecortarEspacios(campo);
  return t.empty() ? QString() : QString::fromStdString(FormatearNumeroVariable(ConvertirEnNumero(t)));
}
}  // namespace

std::vector<LineaPlantilla> LineasPlantilla(int tipo, int64_t r) {
  std::vector<LineaPlantilla> lineas;
  std::string reg;
  if (!LeerPlantilla(tipo, RutaCatalogoPlantillas(tipo), r, &reg)) return lineas;
  const Renglones g = RenglonesDe(tipo);
  ArchivoRegistros insumos;
  std::string insumo;
  for (int i = 0; i < g.cuantos; ++i) {
    const int base = g.inicio + g.largo * i;
    const std::string_view codigo = LeerCampoRecortado(reg, {base, kLargoCodigo});
    // The first blank code ends the template, whatever the places behind it hold.
    if (codigo.empty()) break;
    LineaPlantilla l;
    l.Codigo = DeCp1252(codigo);
    if (tipo == 0) {
      l.Nombre = QStringLiteral("*** No se encontró el insumo");
      // These lines hold only code and quantity, so the name is looked up in the insumos file,
      // opened at the first code found and then kept open. If any step fails, the notice set above
      // stays as the name.
      const NumeroRegistro k = IndiceBuscarCodigo(IndicesAlmacen().IndiceInsumos, codigo);
      if (k > 0 && (insumos.Abierto() || insumos.Abrir(RutasAlmacen().RutaInsumos, RegInsumo::Largo)) &&
          insumos.Leer(k, &insumo))
        l.Nombre = Texto(LeerCampo(insumo, CampoDe<TipoRegistro::Insumo>(RegInsumo::Descripcion)));
      l.Cantidad = CantidadMostrada(LeerCampo(reg, {base + kLargoCodigo, 10}));
    } else {
      // A work line carries its own name: counted from its start, the code takes 0 to 8, the name
      // 9 to 98 and the quantity 99 to 108.
      l.Nombre = Texto(LeerCampo(reg, {base + kLargoCodigo, 90}));
      l.Cantidad = CantidadMostrada(LeerCampo(reg, {base + kLargoCodigo + 90, 10}));
    }
    lineas.push_back(std::move(l));
  }
  return lineas;
}

int BuscarEntradaPlantilla(const QStringList& descripciones, int seleccionada, const QString& texto) {
  const std::string buscado = MayusculasCp1252(ACp1252(texto));
  if (buscado.empty() || descripciones.isEmpty()) return -1;
  // Starts behind the selected entry, so repeating the search moves on. Of five entries, with 2
  // selected it looks at 3 and 4; with 4 selected, or none, it starts again at 0.
  int desde = seleccionada + 1;
  if (seleccionada < 0 || desde >= descripciones.size()) desde = 0;
  for (int i = desde; i < descripciones.size(); ++i)
    if (MayusculasCp1252(ACp1252(descripciones[i])).find(buscado) != std::string::npos) return i;
  return -1;
}

void QuitarEntradaPlantilla(std::vector<EntradaPlantilla>* lista, int i) {
  if (i < 0 || size_t(i) >= lista->size()) return;
  // The entries behind the removed record move down by one to match the file. Records 3, 1, 4, 2
  // without the entry at i = 1 become 2, 3, 1.
  const int64_t r = (*lista)[size_t(i)].Registro;
  lista->erase(lista->begin() + i);
  for (EntradaPlantilla& e : *lista)
    if (e.Registro > r) --e.Registro;
}

ResultadoTransaccion RenombrarPlantilla(int tipo, int64_t r, const QString& nombre) {
  std::string reg;
  if (!LeerPlantilla(tipo, RutaCatalogoPlantillas(tipo), r, &reg))
    return {false, RutaCatalogoPlantillas(tipo), QStringLiteral("No se pudo leer la plantilla.")};
  // Taken with its padding and saved at the same record number, so a new name changes neither the
  // code nor the place.
  const std::string codigo = reg.substr(0, kLargoCodigo);
  return GrabarEn(tipo, r, codigo, nombre, reg, QString());
}

ResultadoEnvioPlantilla EnviarPlantilla(int tipo, int64_t r, const QString& destino) {
  ResultadoEnvioPlantilla res;
  const CatalogoPlantillas c = DescribirCatalogoPlantillas(tipo);
  // The header's first line: a file with no line cannot be read; a missing one is just
  // not of this version.
  bool leida = false;
  const QString version = VersionAlmacenOrigen(destino, &leida);
  // Checked before anything else, so a store of another version is neither searched nor written.
  if (version != QString::fromLatin1(VersionActualCabecera)) {
    const bool existe = ExisteArchivo(ResolverNombre(destino + QStringLiteral(".CAO")));
    res.Resultado = !leida && existe ? ResultadoEnvioPlantilla::CabeceraIlegible : ResultadoEnvioPlantilla::OtraVersion;
    res.Version = version;
    return res;
  }
  std::string reg;
  if (!LeerPlantilla(tipo, RutaCatalogoPlantillas(tipo), r, &reg)) {
    res.Transaccion = {false, RutaCatalogoPlantillas(tipo), QStringLiteral("No se pudo leer la plantilla.")};
    return res;
  }
  const QString nombre = Texto(LeerCampo(reg, c.Descripcion));
  // A name already in use there stops the sending, while a code in use is merely replaced further
  // down.
  const bool existe = tipo == 0 ? BuscarPlantillaInsumos(nombre, c.Descripcion, nullptr, destino) > 0
                                : BuscarPlantillaObra(nombre, nullptr, destino) > 0;
  if (existe) {
    res.Resultado = ResultadoEnvioPlantilla::NombreExistente;
    return res;
  }
  const QString archivo = ResolverNombre(destino + u'.' + c.Extension);
  IndiceCodigos indice;
  // A local index read from the destination's file; the shared one covers the open store's codes.
  IndiceCargar(false, archivo, c.LargoRegistro, 1, kLargoCodigo, &indice);
  std::string codigo = reg.substr(0, kLargoCodigo);
  // The template keeps its code if that is free in the destination and otherwise takes the next
  // one there.
  if (IndiceBuscarCodigo(indice, codigo) > 0) {
    codigo = ObtenerSiguienteCodigo(indice);
    if (codigo.empty()) return res;  // no code left there (the user was told)
  }
  // Appends: a destination with 12 templates gets this one as record 13, an empty one as record 1.
  const int64_t n = ContarRegistros(archivo, c.LargoRegistro) + 1;
  res.Transaccion = GrabarEn(tipo, n, codigo, nombre, reg, destino);
  if (!res.Transaccion.Correcto) return res;
  res.Resultado = ResultadoEnvioPlantilla::Enviada;
  // Reports the code really used, which may differ from the source's.
  res.Codigo = codigo;
  return res;
}

}  // namespace velmara
