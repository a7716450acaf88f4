#include "contracts/ventanas/editor_registro.h"

#include <QFileInfo>

#include "contracts/celdas_registro.h"
#include "contracts/registros_contrato.h"
#include "kernel/disenos.h"

namespace velmara {
namespace {

const DisenoRegistro& DisenoDe(FamiliaRegistro f) {
  return Diseno(f == FamiliaRegistro::Contratos ? TipoRegistro::Contrato : TipoRegistro::Pago);
}

// Card places: the header in two columns above, the lines of the page below, line i on
// screen line ((i - 1) mod 24) + 1.
constexpr int kXLineas[CamposPorRenglon] = {50, 130, 430, 520, 620};
constexpr int kAnchoLineas[CamposPorRenglon] = {76, 296, 86, 96, 96};
constexpr int kYLineas = 300, kAltoLinea = 17;

// Line fields are no columns of the table; the window's rules of the view follow.
void ColumnasDeVista(ModeloEditor& e, const std::function<void(ModeloEditor&, int)>& reglas, int vista) {
  const int inicio = e.NumColumnas() - RenglonesRegistro * CamposPorRenglon + 1;
  for (int c = std::max(1, inicio); c <= e.NumColumnas(); ++c) e.Col(c).Oculta = vista == Vista::Tabla;
  if (reglas) reglas(e, vista);
}

bool Utilizable(const ModeloEditor& e, int c) { return !e.Col(c).Oculta && !e.Col(c).Bloqueada && e.LugarEnFicha(c) > 0; }

// One field forward (paso 1) or back (-1) over the header and the lines of the page,
// the lines off the page passed over; past either end to `vuelta`; repeated while the
// field is locked or hidden.
int Paso(const ModeloEditor& e, int f, int paso, int vuelta) {
  int c = f;
  for (int n = 0; n <= e.NumColumnas(); ++n) {
    c += paso;
    if (c > e.UltimoCampoVisible || c < 1) c = vuelta;
    if (e.LugarEnFicha(c) == 0) c = paso > 0 ? e.PrimerCampoVisible : e.NumColumnas() - RenglonesRegistro * CamposPorRenglon;
    if (Utilizable(e, c)) return c;
  }
  return f;
}

}  // namespace

int CampoPorOrdenFicha(const ModeloEditor& e, FamiliaRegistro fam, int tecla) {
  const bool contratos = fam == FamiliaRegistro::Contratos;
  const int f = e.ColumnaActual, P = e.PrimerCampoVisible, U = e.UltimoCampoVisible;
  const int obs = contratos ? 26 : 27;           // Observaciones
  const int ultimaLinea = contratos ? U - 1 : U - 2;  // the line's last editable place, last line
  const bool linea = f >= P && f <= U;
  const int inicio = e.NumColumnas() - RenglonesRegistro * CamposPorRenglon + 1;
  if (f >= inicio && !linea) return 0;
  auto Adelante = [&](int vuelta) { return Paso(e, f, 1, vuelta); };
  auto Atras = [&](int vuelta) { return Paso(e, f, -1, vuelta); };
  if (tecla == 13 || tecla == 40) {  // Enter, Down
    if (contratos && f == 3) return 32;
    if (contratos && f == 33) return 4;
    if ((contratos && f == 4) || (!contratos && f == 6)) return P;
    if (f == obs) return 1;
    if (linea) {
      if (tecla == 13) return f == ultimaLinea ? 8 : Adelante(1);
      return f + CamposPorRenglon > U ? 8 : f + CamposPorRenglon;
    }
    return Adelante(1);
  }
  if (tecla == 38) {  // Up
    if (f == 1) return obs;
    if (contratos && f == 4) return 33;
    if (contratos && f == 32) return 3;
    if (contratos && f == 33) return 32;
    if (f == 8) return ultimaLinea;
    if (linea) {
      if (f - CamposPorRenglon < P) return contratos ? 4 : 6;
      return f - CamposPorRenglon;
    }
    if (f >= 9 && f <= obs) return Atras(ultimaLinea);
    return Atras(obs);
  }
  return 0;
}

int NumCamposRegistro(FamiliaRegistro f) { return DisenoDe(f).NumeroCampos(); }

int CampoInicioRenglones(FamiliaRegistro f) {
  return NumCamposRegistro(f) - RenglonesRegistro * CamposPorRenglon + 1;
}

void ConfigurarEditorRegistro(ModeloEditor& e, FamiliaRegistro f, const QString& ruta, const std::string& prefijo,
                              const RolesEditorRegistro& roles) {
  const DisenoRegistro& d = DisenoDe(f);
  e.RutaArchivoActual = ruta;
  e.LargoRegistroActual = LargoRegistroContrato;
  e.PosicionMarca = LargoRegistroContrato;
  e.ConIndiceCodigos = true;
  e.InicioCodigo = 1;
  e.LargoCodigo = 9;
  e.RepararRetornos = true;
  e.RenglonesPagina = FilasTablaRegistro;
  e.FilasTitulo = 2;
  e.ColumnasFijas = 0;
  e.FichaPersonalizada = true;
  e.RenglonesMatriz = RenglonesRegistro;
  e.CamposRenglon = CamposPorRenglon;
  e.RenglonesPorPagina = RenglonesPorPaginaRegistro;
  e.PrimerRenglon = 1;

  const int n = d.NumeroCampos();
  const int inicio = n - RenglonesRegistro * CamposPorRenglon + 1;
  e.Columnas.clear();
  e.Columnas.reserve(size_t(n));
  for (int k = 1; k <= n; ++k) {
    ColumnaEditor c = ColumnaDesdeDiseno(d, k, 90);
    // Dates are typed as free text here and judged by the window's check.
    if (c.Formato == "FFFFFFFF") c.Formato = std::string(8, ' ');
    if (c.Formato == "#########0.00") c.Formato = "########0.00";
    if (k < inicio) {
      c.XFicha = 150 + ((k - 1) % 2) * 420;
      c.YFicha = 20 + ((k - 1) / 2) * 16;
      c.Ancho = 200;
    } else {
      const int linea = (k - inicio) / CamposPorRenglon + 1;
      const int campo = (k - inicio) % CamposPorRenglon;
      c.XFicha = kXLineas[campo];
      c.YFicha = kYLineas + ((linea - 1) % RenglonesPorPaginaRegistro) * kAltoLinea;
      c.Ancho = kAnchoLineas[campo];
    }
    e.Columnas.push_back(std::move(c));
  }
  if (roles.ModeloColumnas) roles.ModeloColumnas(e);

  e.Ganchos.TextoCelda = [](std::string_view texto, const std::string& formato, bool* error) {
    return TextoCelda(texto, formato, error);
  };
  e.Ganchos.CambiaCelda = [](std::string_view anterior, std::string_view nuevo, const std::string& formato) {
    return CambiaTextoCelda(anterior, nuevo, formato);
  };
  e.Ganchos.FiltrarTecla = [&e](const QString& texto, int cursor, int& codigo, const std::string& formato) {
    FiltrarTeclaCelda(texto, cursor, codigo, formato, e.SeparadorDecimalEditor);
  };
  e.Ganchos.RegistroNuevo = [&e, f, prefijo, nuevo = roles.RegistroNuevo](std::string& reg) {
    const std::string codigo = f == FamiliaRegistro::Contratos ? CalcularCodigoSiguiente(e.IndiceCodigosEditor)
                                                               : CalcularCodigoSiguiente(e.IndiceCodigosEditor, prefijo);
    FijarCampo(reg, {e.InicioCodigo, e.LargoCodigo}, codigo);
    if (nuevo) nuevo(reg);
  };
  e.Ganchos.OrdenCampos = [&e, f](int tecla, int) { return CampoPorOrdenFicha(e, f, tecla); };
  e.Ganchos.ValidarCelda = roles.ValidarCelda;
  e.Ganchos.DescripcionCampo = roles.DescripcionCampo;
  if (roles.Totales) e.Ganchos.PaginaCargada = roles.Totales;
  e.Ganchos.ColumnasVista = [&e, reglas = roles.ColumnasPorVista](int vista) { ColumnasDeVista(e, reglas, vista); };
}

void AbrirEditorRegistro(ModeloEditor& e, const RolesEditorRegistro& roles) {
  const QFileInfo info(e.RutaArchivoActual);
  if (!info.exists() || info.size() < e.LargoRegistroActual) {
    e.ModoEditor = Vista::Creacion;
    e.PrimerRegistroVisible = e.RegistroActual = 1;
    e.ColumnaActual = 2;
  }
  if (e.RegistroActual <= 0) e.RegistroActual = 1;
  ColumnasDeVista(e, roles.ColumnasPorVista, e.ModoEditor);
  e.IniciarEditor();
  e.ActivarEditor();
}

bool CambiarModalidad(ModeloEditor& e, int nueva) { return e.CambiarVistaEditor(nueva); }

}  // namespace velmara
