/*
 * Brings the inventory file up to date from the insumo file, sets filter marks inside its records,
 * and describes the listing that the report engine draws from them. The marks tie the steps
 * together: the listing filters on bytes that MarcarInsumos wrote, and a fresh copy of the insumo
 * file overwrites them, so the order is prepare, mark, list. ListarInventario runs neither of the
 * first two itself. One field table gives the byte positions for both marking and listing, and the
 * mode number picks sort keys, group break and direction.
 */
#include "reports/inventario.h"

#include <QFileInfo>
#include <algorithm>

#include "kernel/archivos.h"
#include "kernel/clases_recursos.h"
#include "kernel/configuracion.h"
#include "kernel/numeros.h"
#include "kernel/permisos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"
#include "reporting/config_impresion.h"
#include "reporting/protocolo_informes.h"

namespace velmara {

namespace {

// Length of a record in bytes, used both for marking and for listing; the inventory is a byte copy
// of the insumo file, so the two share it.
constexpr int kLargo = 400;

struct CampoTabla {
  int inicio, largo;
  const char* titulo;
  const char* tipo;
};

// The 22 listing fields: start, width, title, type.
constexpr CampoTabla kCampos[CamposListadoInventario + 1] = {
    {0, 0, "", ""},
    {1, 9, " Código ", ""},
    {11, 90, " Descripción ", ""},
    {101, 6, " Unidad ", ""},
    {107, 3, " Grupo ", ""},
    {110, 8, " Clasificación ", ""},
    {118, 9, " Vínculo ", ""},
    {312, 4, " Factor ", "C"},
    {276, 12, " Cantidad de Obra ", "C"},
    {288, 12, " Saldo Inicial ", "C"},
    {300, 12, " Valor Inicial ", "V"},
    {128, 12, " Solicitudes ", "C"},
    {140, 12, " Ordenes ", "C"},
    {152, 12, " Entradas ", "C"},
    {164, 12, " Salidas ", "C"},
    {176, 12, " Saldo ", "C"},
    {188, 10, " Precio Bruto ", "V"},
    {198, 10, " Precio Neto ", "V"},
    {208, 10, " Fecha del Precio", "F"},
    {220, 12, " Valor Entradas ", "V"},
    {232, 12, " Valor Salidas ", "V"},
    {264, 12, " Valor Saldo ", "V"},
    {380, 10, " Precio Ppto ", "V"},
};

// Keys and break are field numbers of kCampos, while numerica counts from 1 within claves: in
// {InvGrupo, InvClasificacion, InvSaldo} a 3 points at InvSaldo.
struct ModoListado {
  std::vector<int> claves;
  int corte;     // 0: none
  int numerica;  // position of the numeric key among the keys, 0: none
};

// Rows follow the mode numbers from PrimerModoInventario, so a new mode must take the same place
// here and in TextosModosInventario. A mode out of range falls back to ModoInicialInventario.
const ModoListado& Modo(int modo) {
  static const ModoListado modos[] = {
      {{InvGrupo, InvClasificacion, InvDescripcion}, InvClasificacion, 0},
      {{InvGrupo, InvClasificacion, InvSaldo}, InvClasificacion, 3},
      {{InvGrupo, InvDescripcion}, InvGrupo, 0},
      {{InvGrupo, InvSaldo}, InvGrupo, 2},
      {{InvDescripcion}, 0, 0},
      {{InvSaldo}, 0, 1},
      {{InvValorEntradas}, 0, 1},
  };
  if (modo < PrimerModoInventario || modo > UltimoModoInventario) modo = ModoInicialInventario;
  return modos[modo - PrimerModoInventario];
}

}  // namespace

const std::vector<QString>& TextosModosInventario() {
  static const std::vector<QString> t = {
      QStringLiteral(" Grupo - Clf - Insumo [Ctrl+1] "), QStringLiteral(" Grupo - Clf - Saldo [Ctrl+2] "),
      QStringLiteral(" Grupo - Insumo [Ctrl+3] "),       QStringLiteral(" Grupo - Saldo [Ctrl+4] "),
      QStringLiteral(" Insumo [Ctrl+5] "),               QStringLiteral(" Saldo [Ctrl+6] "),
      QStringLiteral(" Valor Entradas [Ctrl+7] "),
  };
  return t;
}

QString RutaArchivoInventario(bool parcial) {
  return parcial ? RutasAlmacen().RutaMovimiento : RutasAlmacen().RutaInventario;
}

bool PrepararArchivoInventario(QString* error) {
  const QString isu = ResolverNombre(RutasAlmacen().RutaInsumos);
  const QString inv = ResolverNombre(RutasAlmacen().RutaInventario);
  // Without an insumo file there is nothing to copy, and an inventory already there is kept.
  if (!ExisteArchivo(isu)) return true;
  // Copies only when the insumo file is strictly newer; equal dates count as up to date, which
  // also keeps the marks already set.
  if (ExisteArchivo(inv) && !(ObtenerFechaArchivo(isu) > ObtenerFechaArchivo(inv))) return true;
  std::string bytes;
  if (!LeerArchivoCompleto(isu, &bytes) || !GrabarArchivoCompleto(inv, bytes)) {
    if (error) *error = TextoFalloReemplazo(inv, QStringLiteral("No fue posible preparar el archivo de inventario ") + inv);
    return false;
  }
  return true;
}

// Rewrites two bytes of each record, PosMovido and PosEnExistencia, from its quantities and group.
// A failure midway leaves the runs already written in place, so the marks are then a mixture until
// a full pass succeeds.
bool MarcarInsumos(const QString& ruta, int filtro, int grupo, QString* error) {
  const std::vector<std::string>& codigos = Clases().CodigosClasesDefecto;
  std::string elegido;
  // A negative index, GrupoTodos or one past the list leaves elegido empty, which below means
  // every group.
  if (grupo >= 0 && grupo < GrupoTodos && size_t(grupo) < codigos.size()) elegido = codigos[size_t(grupo)];
  ArchivoRegistros a;
  if (!a.Abrir(ruta, kLargo, ArchivoRegistros::LecturaEscritura)) {
    if (error) *error = a.UltimoError();
    return false;
  }
  // Read a block at a time; each run of records whose marks change is written back at
  // once, and nothing else of the file is written.
  constexpr int64_t kBloque = 2048;
  const int64_t n = a.NumRegistros();
  std::string bloque;
  for (int64_t desde = 1; desde <= n; desde += kBloque) {
    // The last block may be short: with 5000 records the third starts at 4097 and takes 904.
    const int64_t cuantos = std::min(kBloque, n - desde + 1);
    if (!a.LeerVarios(desde, cuantos, &bloque)) {
      if (error) *error = a.UltimoError();
      return false;
    }
    int64_t inicioTramo = -1;  // first changed record of the run being gathered
    // Writes the run from inicioTramo up to but not including hasta, both counted from 0 in the
    // block. In the block starting at record 2049, a run from 10 to 13 writes records 2059 to
    // 2061. With no run open it does nothing and succeeds.
    auto grabarTramo = [&](int64_t hasta) {
      if (inicioTramo < 0) return true;
      const std::string_view tramo(bloque.data() + size_t(inicioTramo) * kLargo, size_t(hasta - inicioTramo) * kLargo);
      const bool hecho = a.EscribirVarios(desde + inicioTramo, tramo);
      inicioTramo = -1;
      return hecho;
    };
    for (int64_t k = 0; k < cuantos; ++k) {
      char* reg = bloque.data() + size_t(k) * kLargo;
      const std::string_view vista(reg, kLargo);
      auto numero = [&](int campo) {
        return ConvertirEnNumero(LeerCampo(vista, {kCampos[campo].inicio, kCampos[campo].largo}));
      };
      const double entradas = numero(InvEntradas), salidas = numero(InvSalidas), saldo = numero(InvSaldo);
      const std::string_view g = LeerCampoRecortado(vista, {kCampos[InvGrupo].inicio, kCampos[InvGrupo].largo});
      // Records outside the chosen group get a blank in both bytes, so either filter also
      // restricts the listing to that group.
      const char marca = (!elegido.empty() && g != elegido) ? ' ' : 'M';
      // FiltroTodos marks the whole group, moved or not. A record with no entries or issues and a
      // balance of 4 gets both marks under FiltroTodos, but only the stock mark under the other
      // filters.
      const char movido = (filtro == FiltroTodos || entradas > 0 || salidas > 0) ? marca : ' ';
      const char existencia = saldo > 0 ? marca : ' ';
      // An unchanged record ends the open run.
      if (reg[PosMovido - 1] == movido && reg[PosEnExistencia - 1] == existencia) {
        if (!grabarTramo(k)) {
          if (error) *error = a.UltimoError();
          return false;
        }
        continue;
      }
      reg[PosMovido - 1] = movido;
      reg[PosEnExistencia - 1] = existencia;
      if (inicioTramo < 0) inicioTramo = k;
    }
    // The open run must go out before the next read replaces the block it points into.
    if (!grabarTramo(cuantos)) {
      if (error) *error = a.UltimoError();
      return false;
    }
  }
  return true;
}

// The order of insertion is the order of the columns. A partial listing leaves out the opening
// balance, the balance and the values of both.
std::vector<int> CamposVisiblesInventario(const OpcionesInventario& o, bool verPrecios) {
  std::vector<int> v = {InvCodigo, InvDescripcion, InvUnidad};
  if (o.GrupoClf) v.insert(v.end(), {InvGrupo, InvClasificacion});
  if (!o.Parcial && o.SaldoInicial) v.push_back(InvSaldoInicial);
  v.insert(v.end(), {InvSolicitudes, InvOrdenes, InvEntradas, InvSalidas});
  if (!o.Parcial) v.push_back(InvSaldo);
  if (o.PrecioPpto) v.push_back(InvPrecioPpto);
  if (o.Dinero && verPrecios) {
    v.insert(v.end(), {InvPrecioBruto, InvPrecioNeto, InvFechaPrecio});
    if (!o.Parcial && o.SaldoInicial) v.push_back(InvValorInicial);
    v.insert(v.end(), {InvValorEntradas, InvValorSalidas});
    if (!o.Parcial) v.push_back(InvValorSaldo);
  }
  return v;
}

DefinicionListado DefinicionListadoInventario(const OpcionesInventario& o, bool verPrecios) {
  DefinicionListado l;
  FuenteListado(l, o.Modo);
  l.Titulo = QStringLiteral(" Inventario");
  l.Ruta = ResolverNombre(RutaArchivoInventario(o.Parcial));
  l.LargoRegistro = kLargo;
  // Fields are added in number order, so the field numbers in Orden, Grupos, Visibles and Totales
  // match their place in Campos.
  for (int f = 1; f <= CamposListadoInventario; ++f)
    l.Campos.push_back({kCampos[f].inicio,
                        kCampos[f].largo,
                        {QString::fromUtf8(kCampos[f].titulo)},
                        kCampos[f].tipo,
                        f <= InvVinculo ? 0 : 1});
  l.ColumnasFijas = 1;
  l.Subtotales = true;
  l.TotalGeneral = true;
  // The filter byte: "Todos" keeps the group's records, or every record for all groups.
  switch (o.Filtro) {
    case FiltroTodos:
      // For a single group this counts on marks made with FiltroTodos and that same group; marks
      // left from another choice would list other records.
      l.Filtro = o.Grupo != GrupoTodos ? PosMovido : 0;
      break;
    case FiltroExistencia:
      l.Filtro = PosEnExistencia;
      break;
    case FiltroMarcados:
      l.Filtro = PosElegido;
      break;
    default:
      l.Filtro = PosMovido;
      break;
  }
  const ModoListado& m = Modo(o.Modo);
  l.Orden = m.claves;
  l.ClaveNumerica = m.numerica;
  // Modes without a break leave Grupos empty.
  if (m.corte > 0) l.Grupos = {m.corte};
  // Largest first: the list runs from the last sorted record to the first.
  l.OrdenInverso = o.Modo == UltimoModoInventario;
  l.Visibles = CamposVisiblesInventario(o, verPrecios);
  l.Totales = {InvValorInicial, InvValorEntradas, InvValorSalidas, InvValorSaldo};
  return l;
}

ResultadoInforme ListarInventario(const OpcionesInventario& o, Cuadricula& grilla, Progreso* avance) {
  // Changes the shared print settings before the listing runs, and the change stays after the
  // return.
  ConfigImpresionActual().ColumnasTexto[1] = 1;
  return ListarInforme(DefinicionListadoInventario(o, PuedeVerPreciosInformes()), grilla, avance);
}

}  // namespace velmara
