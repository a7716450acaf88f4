#include "contracts/ventanas/editor_registro.h"

#include <QFileInfo>
#include <algorithm>
#include <QRect>

#include "contracts/celdas_registro.h"
#include "contracts/registros_contrato.h"
#include "editor/escala_vista.h"
#include "editor/teclas_editor.h"
#include "platform/aspecto.h"
#include "platform/cp1252.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/archivos.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "platform/carpetas.h"

namespace velmara {
namespace {

const DisenoRegistro& DisenoDe(FamiliaRegistro f) {
  return Diseno(f == FamiliaRegistro::Contratos ? TipoRegistro::Contrato : TipoRegistro::Pago);
}

// The columns of both records: caption, width in the table and on the card, format,
// alignment (0 left, 1 right, 2 centred) and place on the card (x 0: none). Line fields
// come after the header, once for the five fields of a line.
struct ColumnaRegistro {
  const char* titulo;
  int anchoTabla, anchoFicha;
  const char* formato;  // nullptr: blanks of the field's width
  int alineacion;
  int x, y;
};

constexpr ColumnaRegistro kContrato[] = {
    {"Código", 80, 80, nullptr, 0, 121, 74},
    {"Contrato No.", 80, 80, nullptr, 0, 121, 90},
    {"Contratista ", 80, 80, nullptr, 0, 121, 106},
    {"Fecha", 100, 120, nullptr, 1, 855, 74},
    {"Valor Amortizado", 100, 120, nullptr, 1, 855, 90},
    {"Valor Ejecutado", 100, 120, nullptr, 1, 855, 122},
    {"Total Nominal", 100, 120, "########0.00", 1, 734, 558},
    // 8 .. 23: the eight items, name and value (their rows are set below).
    {"Concepto Descuento", 260, 260, nullptr, 0, 473, 0}, {"Valor Descuento", 120, 120, "-#######0.00%", 1, 734, 0},
    {"Concepto Descuento", 260, 260, nullptr, 0, 473, 0}, {"Valor Descuento", 120, 120, "-#######0.00%", 1, 734, 0},
    {"Concepto Descuento", 260, 260, nullptr, 0, 473, 0}, {"Valor Descuento", 120, 120, "-#######0.00%", 1, 734, 0},
    {"Concepto Descuento", 260, 260, nullptr, 0, 473, 0}, {"Valor Descuento", 120, 120, "-#######0.00%", 1, 734, 0},
    {"Concepto Descuento", 260, 260, nullptr, 0, 473, 0}, {"Valor Descuento", 120, 120, "-#######0.00%", 1, 734, 0},
    {"Concepto Descuento", 260, 260, nullptr, 0, 473, 0}, {"Valor Descuento", 120, 120, "-#######0.00%", 1, 734, 0},
    {"Concepto Descuento", 260, 260, nullptr, 0, 473, 0}, {"Valor Descuento", 120, 120, "-#######0.00%", 1, 734, 0},
    {"Concepto Descuento", 260, 260, nullptr, 0, 473, 0}, {"Valor Descuento", 120, 120, "-#######0.00%", 1, 734, 0},
    {"Valor Anticipo", 120, 120, "#######0.00%", 1, 121, 558},
    {"Total Neto", 120, 120, "#######0.00%", 1, 734, 702},
    {"Observaciones", 200, 420, nullptr, 0, 40, 574},
    {"Mano de Obra", 30, 30, nullptr, 2, 0, 0},
    {"Aprobado", 30, 30, "X", 2, 0, 0},
    {"Cumplido", 30, 30, nullptr, 2, 0, 0},
    {"Anulado", 30, 30, nullptr, 2, 0, 0},
    {"Retegarantías", 120, 120, nullptr, 1, 855, 106},
    {"Fecha Inicio", 80, 80, nullptr, 1, 121, 129},
    {"Fecha Fin", 80, 80, nullptr, 1, 291, 129},
    {"", 0, 0, "", 0, 0, 0},
    {"", 0, 0, "", 0, 0, 0},
    // A line.
    {"Código", 80, 80, nullptr, 0, 40, 0},
    {"Descripción", 470, 470, nullptr, 0, 121, 0},
    {"Cantidad", 80, 80, "######0.00", 1, 592, 0},
    {"Valor Unitario", 120, 120, "########0.00", 1, 734, 0},
    {"Cantidad Ejecutada", 60, 60, "#######0.00%", 1, 976, 0},
};

constexpr ColumnaRegistro kPago[] = {
    {"Consecutivo", 80, 80, nullptr, 0, 121, 74},
    {"Pago No.", 80, 80, nullptr, 0, 121, 90},
    {"Contrato", 80, 80, nullptr, 0, 121, 106},
    {"Fecha", 80, 80, nullptr, 1, 896, 74},
    {"Cuenta PUC", 80, 80, nullptr, 0, 896, 90},
    {"Frente", 80, 80, nullptr, 0, 896, 106},
    {"Total Nominal", 120, 120, "########0.00", 1, 734, 542},
    {"Concepto Descuento", 260, 260, nullptr, 0, 473, 0}, {"Valor Descuento", 120, 120, "-#######0.00%", 1, 734, 0},
    {"Concepto Descuento", 260, 260, nullptr, 0, 473, 0}, {"Valor Descuento", 120, 120, "-#######0.00%", 1, 734, 0},
    {"Concepto Descuento", 260, 260, nullptr, 0, 473, 0}, {"Valor Descuento", 120, 120, "-#######0.00%", 1, 734, 0},
    {"Concepto Descuento", 260, 260, nullptr, 0, 473, 0}, {"Valor Descuento", 120, 120, "-#######0.00%", 1, 734, 0},
    {"Concepto Descuento", 260, 260, nullptr, 0, 473, 0}, {"Valor Descuento", 120, 120, "-#######0.00%", 1, 734, 0},
    {"Concepto Descuento", 260, 260, nullptr, 0, 473, 0}, {"Valor Descuento", 120, 120, "-#######0.00%", 1, 734, 0},
    {"Concepto Descuento", 260, 260, nullptr, 0, 473, 0}, {"Valor Descuento", 120, 120, "-#######0.00%", 1, 734, 0},
    {"Concepto Descuento", 260, 260, nullptr, 0, 473, 0}, {"Valor Descuento", 120, 120, "-#######0.00%", 1, 734, 0},
    {"Valor Amortización", 120, 120, "#######0.00%", 1, 121, 542},
    {"Retegarantias", 120, 120, "-######0.00%", 1, 121, 558},
    {"Total Neto", 120, 120, "########0.00", 1, 734, 686},
    {"Observaciones", 100, 420, nullptr, 0, 40, 590},
    {"Aprobado", 30, 30, "X", 2, 0, 0},
    {"Anulado", 30, 30, nullptr, 0, 0, 0},
    {"Código", 80, 80, nullptr, 0, 40, 0},
    {"Descripción", 470, 470, nullptr, 0, 121, 0},
    {"Cantidad", 80, 80, "-######0.00", 1, 592, 0},
    {"Valor Unitario", 120, 120, "########0.00", 1, 734, 0},
    {"Impuesto Particular", 60, 60, "#######0.00%", 1, 976, 0},
};

// The two caption rows of a table column (the picture carries them; the sort dialog and
// the listings read them): a long caption breaks at its first blank.
std::vector<QString> TitulosColumna(const char* titulo) {
  const QString t = QString::fromUtf8(titulo).trimmed();
  const qsizetype blanco = t.indexOf(u' ');
  if (t.isEmpty()) return {QString(), QString()};
  if (blanco < 0 || t.size() <= 12) return {u' ' + t + u' ', QString()};
  return {u' ' + t.left(blanco) + u' ', u' ' + t.mid(blanco + 1) + u' '};
}

const ColumnaRegistro& Columna(FamiliaRegistro f, int k) {
  const int inicio = CampoInicioRenglones(f);
  const ColumnaRegistro* t = f == FamiliaRegistro::Contratos ? kContrato : kPago;
  return k < inicio ? t[k - 1] : t[inicio - 1 + (k - inicio) % CamposPorRenglon];
}

}  // namespace

QString TituloCampoRegistro(FamiliaRegistro f, int campo) {
  if (campo < 1 || campo > NumCamposRegistro(f)) return {};
  return QString::fromUtf8(Columna(f, campo).titulo);
}

namespace {

// The words the card's picture shows for a header field where they differ from the
// column's title (the card heads some fields in short, and its boxes of items as a
// whole): what a message about the field names.
QString RotuloFicha(FamiliaRegistro f, int k) {
  if (f == FamiliaRegistro::Contratos) {
    if (k == 5) return QStringLiteral("V. Amortizado");
    if (k == 6) return QStringLiteral("V. Ejecutado");
    if (k >= 8 && k <= 23) return QStringLiteral("Indirectos");
    if (k == 24) return QStringLiteral("Anticipo");
    return {};
  }
  if (k >= 8 && k <= 23) return QStringLiteral("Descuentos");
  if (k == 24) return QStringLiteral("Amortización");
  if (k == 25) return QStringLiteral("Retegarantías");
  return {};
}

// Which columns each view shows and locks, before the window's own rules (rights): the
// table shows a few header fields, the card every field with a place on it; the computed
// and posted fields are never typed into.
void ColumnasDeVista(ModeloEditor& e, FamiliaRegistro f, const std::function<void(ModeloEditor&, int)>& reglas,
                     int vista) {
  const int inicio = CampoInicioRenglones(f);
  const bool contratos = f == FamiliaRegistro::Contratos;
  const bool tabla = vista == Vista::Tabla;
  for (int k = 1; k <= e.NumColumnas(); ++k) {
    ColumnaEditor& c = e.Col(k);
    const ColumnaRegistro& r = Columna(f, k);
    const int lugar = k < inicio ? 0 : (k - inicio) % CamposPorRenglon + 1;  // place in its line
    c.Ancho = tabla ? r.anchoTabla : r.anchoFicha;
    c.Rotulo = tabla || k >= inicio ? QString() : RotuloFicha(f, k);
    if (tabla) {
      c.Oculta = contratos ? !(k <= 7 || (k >= 26 && k <= 29)) : !(k <= 4 || k == 7 || k == 26 || k == 28);
    } else {
      c.Oculta = k < inicio ? r.x == 0 : lugar == CamposPorRenglon;
    }
    if (contratos) {
      c.Bloqueada = k == 5 || k == 6 || k == 7 || k == 25 || (k >= 27 && k <= 30) || (k >= 34 && k < inicio) ||
                    lugar == 2 || (!tabla && lugar == CamposPorRenglon);
    } else {
      c.Bloqueada = k == 3 || k == 7 || k == 26 || k == 29 || (!tabla && (lugar == 4 || lugar == 5)) || (tabla && k >= 5 && k != 28);
    }
  }
  const DisposicionFicha& d = DisposicionDe(f);
  // Observaciones is a box of several lines on the card.
  const int alto = e.AltoRenglonFuentes();
  e.Col(d.CampoObservaciones).LineasCampo = tabla ? 0 : std::max(1, d.AltoCajaObservaciones / alto);
  // The card's record indicator stands one text line above field 1.
  int mayor = 0;
  for (int k = 1; k < inicio; ++k) mayor = std::max(mayor, e.Col(k).Ancho);
  e.IzquierdaImagenFicha = e.Col(1).XFicha - mayor - 3;
  e.ArribaImagenFicha = e.Col(1).YFicha - 2;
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

namespace {
bool Editable(const ModeloEditor& e, int c) { return !e.Col(c).Oculta && !e.Col(c).Bloqueada; }

// From `desde` on (paso 1) or back (-1) to a field neither locked nor hidden, over the
// header and the lines of the page.
int Usable(const ModeloEditor& e, int desde, int paso) {
  const int inicio = e.NumColumnas() - RenglonesRegistro * CamposPorRenglon + 1;
  int c = desde;
  for (int n = 0; n <= e.NumColumnas(); ++n) {
    if (c > e.UltimoCampoVisible) c = 1;
    if (c < 1) c = e.UltimoCampoVisible;
    if (e.LugarEnFicha(c) == 0) c = paso > 0 ? e.PrimerCampoVisible : inicio - 1;
    if (Editable(e, c)) return c;
    c += paso;
  }
  return desde;
}
}  // namespace

int CampoInicioFinFicha(const ModeloEditor& e, FamiliaRegistro fam, int tecla) {
  const bool contratos = fam == FamiliaRegistro::Contratos;
  const int f = e.ColumnaActual, P = e.PrimerCampoVisible, U = e.UltimoCampoVisible;
  const int inicio = e.NumColumnas() - RenglonesRegistro * CamposPorRenglon + 1;
  const bool linea = f >= P && f <= U;
  if (f >= inicio && !linea) return 0;
  const int L = (f - P) / CamposPorRenglon + 1, q = (f - P) % CamposPorRenglon + 1;
  if (tecla == 35) {  // End: backward from there while locked or hidden
    int d = f;
    if (linea) {
      if (q == (contratos ? 4 : 3)) d = L == RenglonesPorPaginaRegistro ? (contratos ? 26 : 27) : U - 1;
      else d = P + CamposPorRenglon * L - 1;
    } else if (contratos ? (f <= 4 || f == 32 || f == 33) : f <= 6) {
      d = P;
    }
    return Usable(e, d, -1);
  }
  // Home: forward from there while locked or hidden. The header fields after
  // Observaciones follow the lines' rule as if they were lines before the page, in groups
  // of five aligned with them (contracts 27-30 and 31-35, payments 25-29).
  int d = f;
  const int obs = contratos ? 26 : 27;
  if (linea || f > obs) {
    const int desde = f - P;
    const int l = (desde >= 0 ? desde / CamposPorRenglon : -((-desde + CamposPorRenglon - 1) / CamposPorRenglon)) + 1;
    const int lugar = desde - CamposPorRenglon * (l - 1) + 1;
    d = f == P ? 1 : lugar > 1 ? P + CamposPorRenglon * (l - 1) : P;
  } else if (f <= (contratos ? 4 : 6)) {
    d = 1;
  } else {
    d = contratos ? U - 1 : U - 2;
  }
  return Usable(e, d, 1);
}

bool TeclaFichaRegistro(ModeloEditor& e, FamiliaRegistro fam, int& codigo, int shift) {
  e.RangoRenglonesVisibles();
  const int f = e.ColumnaActual, P = e.PrimerCampoVisible, U = e.UltimoCampoVisible;
  const bool linea = f >= P && f <= U;
  auto Comprobar = [&] { e.ConfirmarCeldaFicha(); };
  auto Ir = [&](int destino) {
    e.ColumnaActual = std::clamp(destino, 1, e.NumColumnas());
    e.UbicarCajaEdicion();
    codigo = 0;
    return true;
  };
  // Inside the lines of the page, wrapping at its ends.
  auto PasoPagina = [&](int paso) {
    int c = f;
    for (int n = 0; n < RenglonesPorPaginaRegistro * CamposPorRenglon; ++n) {
      c += paso;
      if (c > U) c = P;
      if (c < P) c = U;
      if (Editable(e, c)) return c;
    }
    return f;
  };
  if (shift == 0 && (codigo == 13 || codigo == 38 || codigo == 40)) {
    const int destino = CampoPorOrdenFicha(e, fam, codigo);
    if (destino <= 0) return false;
    Comprobar();
    return Ir(destino);
  }
  if (shift == 0 && (codigo == 36 || codigo == 35)) {
    const int destino = CampoInicioFinFicha(e, fam, codigo);
    if (destino <= 0) return false;
    Comprobar();
    return Ir(destino);
  }
  if ((shift == 0 && (codigo == 9 || codigo == 39)) || (codigo == 9 && shift == Mayus::Shift) || (codigo == 37 && shift == 0)) {
    Comprobar();
    const bool adelante = shift == 0 && codigo != 37;
    return Ir(linea ? PasoPagina(adelante ? 1 : -1) : f);
  }
  return false;
}

int NumCamposRegistro(FamiliaRegistro f) { return DisenoDe(f).NumeroCampos(); }

int CampoInicioRenglones(FamiliaRegistro f) {
  return NumCamposRegistro(f) - RenglonesRegistro * CamposPorRenglon + 1;
}

QString ImagenRegistro(FamiliaRegistro f, bool laborales, int vista) {
  const char* const vistas[] = {"01.bmp", "02.bmp", "03.bmp"};
  const QString nombre = QLatin1String(f == FamiliaRegistro::Contratos ? "contra" : laborales ? "pmo" : "pgr") +
                         QLatin1String(vistas[std::clamp(vista, 0, 2)]);
  const QString ruta = CarpetaSkin(Config().DirectorioSkin) + nombre;
  if (QFileInfo::exists(ruta)) return ruta;
  // A scheme without the contract and payment pictures shows the first scheme's; a
  // program folder older than the new record's card shows the card.
  const QString primero = CarpetaSkin(QString()) + nombre;
  if (vista == Vista::Creacion && !QFileInfo::exists(primero)) return ImagenRegistro(f, laborales, Vista::Ficha);
  return primero;
}

std::shared_ptr<VistaRegistro> ConfigurarEditorRegistro(ModeloEditor& e, FamiliaRegistro f, const QString& ruta,
                                                        const std::string& prefijo, const RolesEditorRegistro& roles,
                                                        bool laborales) {
  const DisenoRegistro& d = DisenoDe(f);
  e.RutaArchivoActual = ruta;
  e.LargoRegistroActual = LargoRegistroContrato;
  e.DisenoEditado = &d;
  e.PosicionMarca = LargoRegistroContrato;
  e.ConIndiceCodigos = true;
  e.InicioCodigo = 1;
  e.LargoCodigo = 9;
  // The store's index of the file, read again only when stale, is the editor's: opening
  // the window then reads only the page it shows.
  if (IndiceCodigos* indice = IndiceDeArchivo(ruta)) {
    if (!VerificarIndiceVigente(ruta)) IndiceCargar(false, ruta, LargoRegistroContrato, 1, 9, indice);
    IndiceCopiar(*indice, &e.IndiceCodigosEditor);
  }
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
  const DisposicionFicha& disp = DisposicionDe(f);
  for (int k = 1; k <= n; ++k) {
    const ColumnaRegistro& r = Columna(f, k);
    ColumnaEditor c = ColumnaDesdeDiseno(d, k, r.anchoTabla, std::min(r.alineacion, 1));
    c.Alineacion = r.alineacion;
    c.Titulos = TitulosColumna(r.titulo);
    c.Formato = r.formato ? std::string(r.formato) : std::string(size_t(c.LargoCampo), ' ');
    c.XFicha = r.x;
    c.YFicha = r.y;
    if (k >= 8 && k <= 23) {  // the eight items, one row each under the first of the panel
      const int fila = (k - 8) / 2 + 1;
      c.YFicha = f == FamiliaRegistro::Contratos ? 558 + 16 * fila : 558 + 16 * (fila - 1);
    } else if (k >= inicio) {  // line i on screen line ((i - 1) mod 24) + 1
      const int linea = (k - inicio) / CamposPorRenglon + 1;
      c.YFicha = (f == FamiliaRegistro::Contratos ? 158 : 142) + 16 * ((linea - 1) % RenglonesPorPaginaRegistro + 1);
    }
    e.Columnas.push_back(std::move(c));
  }
  // The pictures, the table's origin on its picture, the mark box and the scroll bar of the card.
  e.ImagenTabla = ImagenRegistro(f, laborales, Vista::Tabla);
  e.ImagenFicha = ImagenRegistro(f, laborales, Vista::Ficha);
  e.ImagenCreacion = ImagenRegistro(f, laborales, Vista::Creacion);
  // The card shows its values alone: the totals panel is where amounts are summed up.
  e.SinEcoFicha = true;
  e.TitulosSobreImagen = false;
  e.IzquierdaImagenTabla = f == FamiliaRegistro::Contratos ? 38 : 225;
  e.ArribaImagenTabla = 79;
  e.MostrarPosicion = true;
  e.MostrarMarcaFicha = true;
  e.PosXMarcaFicha = disp.PosicionMarcaX;
  e.PosYMarcaFicha = disp.PosicionMarcaY;
  e.BarraFichaDisenada = QRect(997, 58, 16, 680);
  e.CentrarVentanaEditor = true;
  e.NuevoEnPrimerCampo = true;
  e.FinEnPrimerCampo = true;
  e.MarcarEnFicha = true;
  e.AvisoSinMarcados = false;
  const Configuracion& cfg = Config();
  e.FuenteEditor = QStringLiteral("Arial");
  if (cfg.FuenteTamanoEdicion > 0) FijarFuenteEdicion(e, cfg.FuenteTamanoEdicion);
  e.NegrillaEditor = false;
  e.ColorTextoEditor = 0;
  if (cfg.FondoFormato > 0) e.ColorFondoEditor = e.ColorColumnaAlterna = ColorEditor(cfg.FondoFormato);
  if (cfg.FondoCelda > 0) e.ColorFondoCaja = ColorEditor(cfg.FondoCelda);
  e.ColorTextoCaja = 0;
  if (cfg.FondoInfo > 0) e.ColorFondoInfo = ColorEditor(cfg.FondoInfo);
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
  e.Ganchos.OrdenCampos = [&e, f](int tecla, int, int) { return CampoPorOrdenFicha(e, f, tecla); };
  e.Ganchos.ValidarCelda = roles.ValidarCelda;
  auto vista = std::make_shared<VistaRegistro>(e, f, roles);
  e.Ganchos.DescripcionCampo = [vista](int campo, bool conTotales) { vista->DibujarDescripcionCampo(campo, conTotales); };
  e.Ganchos.PaginaCargada = [vista] { vista->CalcularTotales(); };
  e.Ganchos.Dibujar = [vista](QPainter& p, int renglon, int columna) { vista->Dibujar(p, renglon, columna); };
  e.Ganchos.TeclaFicha = [&e, f](int& codigo, int shift) {
    return TeclaFichaRegistro(e, f, codigo, shift);
  };
  e.Ganchos.ColumnasVista = [&e, f, reglas = roles.ColumnasPorVista](int vista) {
    ColumnasDeVista(e, f, reglas, vista);
  };
  return vista;
}

void AbrirEditorRegistro(ModeloEditor& e, const RolesEditorRegistro&) {
  const QFileInfo info(e.RutaArchivoActual);
  if (!info.exists() || info.size() < e.LargoRegistroActual) {
    e.ModoEditor = Vista::Creacion;
    e.PrimerRegistroVisible = e.RegistroActual = 1;
    e.ColumnaActual = 1;
  }
  if (e.RegistroActual <= 0) e.RegistroActual = 1;
  if (e.Ganchos.ColumnasVista) e.Ganchos.ColumnasVista(e.ModoEditor);
  e.IniciarEditor();
  e.ActivarEditor();
}

bool CambiarModalidad(ModeloEditor& e, int nueva) { return e.CambiarVistaEditor(nueva); }

}  // namespace velmara
