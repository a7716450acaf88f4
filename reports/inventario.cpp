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

namespace velmara {

namespace {

constexpr int kLargo = 400;

struct CampoListado {
  int inicio, largo;
  const char* titulo;
  const char* tipo;
};

// The 22 listing fields: start, width, title, type.
constexpr CampoListado kCampos[CamposListadoInventario + 1] = {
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

struct ModoListado {
  std::vector<int> claves;
  int corte;     // 0: none
  int numerica;  // position of the numeric key among the keys, 0: none
};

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

bool EsColumnaDeValor(int campo) {
  return campo == InvValorInicial || campo == InvValorEntradas || campo == InvValorSalidas || campo == InvValorSaldo;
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
  if (!ExisteArchivo(isu)) return true;
  if (ExisteArchivo(inv) && !(ObtenerFechaArchivo(isu) > ObtenerFechaArchivo(inv))) return true;
  std::string bytes;
  if (!LeerArchivoCompleto(isu, &bytes) || !GrabarArchivoCompleto(inv, bytes)) {
    if (error) *error = QStringLiteral("No fue posible preparar el archivo de inventario ") + inv;
    return false;
  }
  return true;
}

bool MarcarInsumos(const QString& ruta, int filtro, int grupo, QString* error) {
  const std::vector<std::string>& codigos = Clases().CodigosClasesDefecto;
  std::string elegido;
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
    const int64_t cuantos = std::min(kBloque, n - desde + 1);
    if (!a.LeerVarios(desde, cuantos, &bloque)) {
      if (error) *error = a.UltimoError();
      return false;
    }
    int64_t inicioTramo = -1;  // first changed record of the run being gathered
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
      const char marca = (!elegido.empty() && g != elegido) ? ' ' : 'M';
      const char movido = (filtro == FiltroTodos || entradas > 0 || salidas > 0) ? marca : ' ';
      const char existencia = saldo > 0 ? marca : ' ';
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
    if (!grabarTramo(cuantos)) {
      if (error) *error = a.UltimoError();
      return false;
    }
  }
  return true;
}

bool PuedeVerPreciosInventario() { return TieneDerecho(AreaInformesAlmacen, DerechoVerPrecios); }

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

void ConfigurarListadoInventario(const OpcionesInventario& o, bool verPrecios, Cuadricula& grilla) {
  ReiniciarConfigInforme();
  ConfigInforme& c = ConfiguracionInforme();
  LeerConfigListado(o.Modo);
  c.ListadoFuente = Impresion().FuenteListado;
  c.ListadoTamanoFuente = Impresion().TamanoFuenteListado;
  c.ListadoNegrita = false;
  c.ListadoTitulo = QStringLiteral(" Inventario");
  c.RutaArchivoActual = ResolverNombre(RutaArchivoInventario(o.Parcial));
  c.LargoRegistroActual = kLargo;
  const size_t n = CamposListadoInventario + 1;
  c.InicioCamposActual.assign(n, 0);
  c.LargoCamposActual.assign(n, 0);
  c.ListadoTitulos.assign(n, {});
  c.AlineacionColumnas.assign(n, 0);
  c.ListadoTipoCampo.assign(n, "");
  for (int f = 1; f <= CamposListadoInventario; ++f) {
    c.InicioCamposActual[size_t(f)] = kCampos[f].inicio;
    c.LargoCamposActual[size_t(f)] = kCampos[f].largo;
    c.ListadoTitulos[size_t(f)] = {QString(), QString::fromUtf8(kCampos[f].titulo)};
    c.AlineacionColumnas[size_t(f)] = f <= InvVinculo ? 0 : 1;
    c.ListadoTipoCampo[size_t(f)] = kCampos[f].tipo;
  }
  c.FilasTitulo = 1;
  c.ColumnasFijas = 1;
  c.ColumnasEtiquetaSubtotal = 2;
  c.MostrarSubtotales = true;
  c.MostrarTotalGeneral = true;
  // The filter byte: "Todos" keeps the group's records, or every record for all groups.
  switch (o.Filtro) {
    case FiltroTodos:
      c.ListadoFiltroActivo = o.Grupo != GrupoTodos;
      c.ListadoFiltroPosicion = PosMovido;
      break;
    case FiltroExistencia:
      c.ListadoFiltroActivo = true;
      c.ListadoFiltroPosicion = PosEnExistencia;
      break;
    case FiltroMarcados:
      c.ListadoFiltroActivo = true;
      c.ListadoFiltroPosicion = PosElegido;
      break;
    default:
      c.ListadoFiltroActivo = true;
      c.ListadoFiltroPosicion = PosMovido;
      break;
  }
  const ModoListado& m = Modo(o.Modo);
  c.CamposOrdenInforme = {0};
  c.CamposOrdenInforme.insert(c.CamposOrdenInforme.end(), m.claves.begin(), m.claves.end());
  c.ListadoClaveNumerica = m.numerica;
  c.CamposCorteGrupo = {0};
  if (m.corte > 0) c.CamposCorteGrupo.push_back(m.corte);
  // Largest first: the list runs from the last sorted record to the first.
  c.ListadoOrdenInverso = o.Modo == UltimoModoInventario ? 1 : 0;

  const std::vector<int> visibles = CamposVisiblesInventario(o, verPrecios);
  c.NumeroColumnasVisibles = int(visibles.size());
  c.ListadoColumnasVisibles = {0};
  c.ListadoColumnasVisibles.insert(c.ListadoColumnasVisibles.end(), visibles.begin(), visibles.end());
  c.ColumnasConTotal.assign(visibles.size() + 1, 0);
  for (size_t i = 0; i < visibles.size(); ++i)
    if (EsColumnaDeValor(visibles[i])) c.ColumnasConTotal[i + 1] = 1;

  const Configuracion& k = Config();
  TomarColoresInforme(c);
  c.ListadoSombreado = k.SombrasInformes != 0;
  c.ListadoGrilla = &grilla;
  ConfigImpresionActual().ColumnasTexto[1] = 1;
}

ResultadoInforme ListarInventario(const OpcionesInventario& o, Cuadricula& grilla, Progreso* avance) {
  ConfigurarListadoInventario(o, PuedeVerPreciosInventario(), grilla);
  ResultadoInforme r = ListarInforme(avance);
  ConfiguracionInforme().ListadoOrdenInverso = 0;
  return r;
}

}  // namespace velmara
