/*
 * Loads, checks and saves the program's configuration, a Windows-1252 text file in which the
 * position of a line decides which setting it holds. One table lists the setting lines in order
 * and drives reading, writing and the first-start defaults, all working on the shared Config()
 * object. LeerConfiguracion picks a layout by the tag on the first line, gives presets, reads the
 * lines in that layout and corrects doubtful values. It then makes sure that the data folder
 * exists and works out the values that depend on the settings. Saving uses the newest layout
 * whatever was read, so the recent stores carried by older files are saved separately.
 */
#include "shell/configuracion_ini.h"

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "kernel/fechas.h"
#include "kernel/numeros_texto.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/entorno.h"
#include "platform/mensajes.h"
#include "kernel/campos_texto.h"
#include "shell/recientes.h"

namespace velmara {
namespace {

using Miembro = std::variant<std::monostate, int Configuracion::*, double Configuracion::*, QString Configuracion::*>;

// The class decides how a value is parsed, range-checked and written, so a new one needs a case in
// both AsignarValor and TextoValor. Bandera and Entero are treated alike: a flag stored as 1 stays
// 1. Only Estilo is brought to -1 or 0.
enum class Clase {
  Bandera,       // -1 / 0, 16-bit
  Entero,        // 16-bit integer
  Color,         // 32-bit colour value
  Numero,        // number with decimals
  Texto,         // text as it is
  Ruta,          // path: "\" of older files becomes "/"
  Fecha,         // "YYYYMMDD"
  Estilo,        // on when not zero; kept as -1 / 0
  ReservadoVacio,  // written with nothing after "= ", read and dropped
  ReservadoCero,   // written "0", read and dropped
};

// The class and the member's type must agree, because std::get throws when the variant holds
// something else: Texto, Ruta and Fecha need a QString member, Numero a double, and Bandera,
// Entero, Color and Estilo an int. The reserved classes carry no member and are handled before any
// std::get.
struct LineaAjuste {
  const char* clave;  // UTF-8 here, Windows-1252 on disk
  Clase clase;
  Miembro valor;
  // The value a first start gives, as the line's text would hold it; nullptr where the
  // setting keeps what it held (the data and backup folders are worked out apart).
  const char* predeterminado;
};

using C = Configuracion;

// The setting lines 47 to 120 in file order.
const std::vector<LineaAjuste>& Ajustes() {
  // The order of the entries is the file format. Older layouts are prefixes of this table: the
  // first 37 entries end at "Fondo Informes = ", the first 51 at "Vigencia Min Contratos = " and
  // the first 62 at "Base de datos Zelto = ". Inserting, removing or moving an entry would make
  // existing files load values into the wrong settings. Irregular spacing in a key, as in "Mano de
  // Obra= ", affects only the text written, since reading does not compare keys.
  static const std::vector<LineaAjuste> t = {
      {"Mostrar Pistas = ", Clase::Bandera, &C::MostrarPistas, "0"},
      {"Directorio Datos = ", Clase::Ruta, &C::DirectorioDatos, nullptr},
      {"Base Datos = ", Clase::Ruta, &C::BaseDatos, ""},
      {"Directorio Skin = ", Clase::Texto, &C::DirectorioSkin, "Skin01"},
      {"Fondo Formato = ", Clase::Color, &C::FondoFormato, "16777215"},
      {"Fondo Celda = ", Clase::Color, &C::FondoCelda, "2936308"},
      {"Fondo Info = ", Clase::Color, &C::FondoInfo, "14054755"},
      {"Fondo Panel = ", Clase::Color, &C::FondoPanel, "14406611"},
      {"Claro Panel = ", Clase::Color, &C::ClaroPanel, "16776701"},
      {"Oscuro Panel = ", Clase::Color, &C::OscuroPanel, "14465714"},
      {"Decimales para dinero = ", Clase::Entero, &C::DecimalesDinero, "0"},
      {"Usar separador miles en los informes = ", Clase::Bandera, &C::SeparadorMilesInformes, "-1"},
      {"Usar separador miles al editar Análisis = ", Clase::Bandera, &C::SeparadorMilesAnalisis, "-1"},
      {"Usar Sombras Informes = ", Clase::Bandera, &C::SombrasInformes, "-1"},
      {"Usar Signo $ en Informes = ", Clase::Bandera, &C::UsarSignoInformes, "0"},
      {"IVA vigente = ", Clase::Numero, &C::IVAVigente, "19"},
      {"Primer Plano Columnas = ", Clase::Color, &C::PrimerPlanoColumnas, "0"},
      {"Segundo Plano Columnas = ", Clase::Color, &C::SegundoPlanoColumnas, "12632256"},
      {"Primer Plano Totales = ", Clase::Color, &C::PrimerPlanoTotales, "0"},
      {"Segundo Plano Totales = ", Clase::Color, &C::SegundoPlanoTotales, "13500415"},
      {"Primer Plano Títulos = ", Clase::Color, &C::PrimerPlanoTitulos, "0"},
      {"Segundo Plano Títulos = ", Clase::Color, &C::SegundoPlanoTitulos, "14803425"},
      {"Ubicacion Creditos = ", Clase::Entero, &C::UbicacionCreditos, "0"},
      {"Archivo Logotipo = ", Clase::Ruta, &C::ArchivoLogotipo, ""},
      {"Ubicacion Logotipo = ", Clase::Entero, &C::UbicacionLogotipo, "0"},
      {"Tamaño Horizontal Logotipo = ", Clase::Numero, &C::TamanoHorizontalLogotipo, "0"},
      {"Tamaño Vertical Logotipo = ", Clase::Numero, &C::TamanoVerticalLogotipo, "0"},
      {"Usar formato en Documentos = ", Clase::Bandera, &C::UsarFormatoDocumentos, "0"},
      {"Margen Superior Documentos = ", Clase::Numero, &C::MargenSuperiorDocumentos, "1"},
      {"Resaltar la Referencia en las ODC = ", Clase::Bandera, &C::ResaltarReferenciaODC, "0"},
      {"Imprimir Logo en Documentos = ", Clase::ReservadoVacio, {}, nullptr},
      {"Fecha Planilla General = ", Clase::Fecha, &C::FechaPlanillaGeneral, nullptr},
      {"Fecha Planilla Mano de Obra= ", Clase::Fecha, &C::FechaPlanillaManoObra, nullptr},
      {"Acción Enter = ", Clase::Entero, &C::AccionEnter, "1"},
      {"Acción Flechas = ", Clase::Entero, &C::AccionFlechas, "1"},
      {"Busqueda dinamica en ventanas = ", Clase::Bandera, &C::BusquedaDinamica, "0"},
      {"Fondo Informes = ", Clase::Color, &C::FondoInformes, "16777215"},
      {"Fuente Tamano Edicion = ", Clase::Numero, &C::FuenteTamanoEdicion, "9"},
      {"Verificar Fuente Edicion = ", Clase::Entero, &C::VerificarFuenteEdicion, "1"},
      {"Cantidades en Ventana Insumos = ", Clase::Bandera, &C::CantidadesVentanaInsumos, "-1"},
      {"Ver comandos Crear y Varios = ", Clase::Bandera, &C::VerComandosCrearVarios, "-1"},
      {"Sigla para Identificación Fiscal = ", Clase::Texto, &C::SiglaIdentificacionFiscal, "N.I.T."},
      {"Grabar Backups Auto = ", Clase::Bandera, &C::GrabarBackupsAuto, "-1"},
      {"Carpeta Backups = ", Clase::Ruta, &C::CarpetaBackups, nullptr},
      {"Eliminar Anteriores A = ", Clase::Entero, &C::EliminarAnterioresA, "0"},
      {"Chequear Presupuestos al Abrir = ", Clase::Bandera, &C::ChequearPresupuestosAbrir, "0"},
      {"Bloquear Aprobados = ", Clase::Bandera, &C::BloquearAprobados, "0"},
      {"Numerar copias de documentos  = ", Clase::Bandera, &C::NumerarCopiasDocumentos, "0"},
      {"Tipo Formato Mano de Obra = ", Clase::Entero, &C::TipoFormatoManoObra, nullptr},
      {"Chequear Contratos al Abrir = ", Clase::Bandera, &C::ChequearContratosAbrir, "0"},
      {"Vigencia Min Contratos = ", Clase::Entero, &C::VigenciaMinContratos, nullptr},
      {"Mostrar Asistente de Inicio = ", Clase::Bandera, &C::MostrarAsistenteInicio, "-1"},
      {"Paginar Informes = ", Clase::Bandera, &C::PaginarInformes, "0"},
      {"Fechar Informes = ", Clase::Bandera, &C::FecharInformes, "0"},
      {"Numeracion Fuente = ", Clase::Texto, &C::NumeracionFuente, "Arial"},
      {"Numeracion Fuente Tamano = ", Clase::Entero, &C::NumeracionFuenteTamano, "8"},
      {"Numeracion Fuente Negrita = ", Clase::Estilo, &C::NumeracionFuenteNegrita, "0"},
      {"Numeracion Fuente Cursiva = ", Clase::Estilo, &C::NumeracionFuenteCursiva, "0"},
      {"Numeracion Fuente Alineacion = ", Clase::Entero, &C::NumeracionFuenteAlineacion, "1"},
      {"Modificar precios en EDA asociada = ", Clase::Bandera, &C::ModificarPreciosEDAAsociada, "0"},
      {"Actualizar Recursos Zelto = ", Clase::Bandera, &C::ActualizarRecursosZelto, nullptr},
      {"Base de datos Zelto = ", Clase::Ruta, &C::BaseDatosZelto, nullptr},
      {"Gráficos en Costo Total = ", Clase::Bandera, &C::GraficosCostoTotal, "0"},
      {"Asociar Salidas con Entradas = ", Clase::Bandera, &C::AsociarSalidasEntradas, "0"},
      {"Fuente Tamano Ventanas = ", Clase::Entero, &C::FuenteTamanoVentanas, "9"},
      {"Numero Renglones Ventanas = ", Clase::Entero, &C::NumeroRenglonesVentanas, "20"},
      {"Habilitar Exportación Siesa = ", Clase::Bandera, &C::HabilitarExportacionSiesa, nullptr},
      {"Imprimir Clasificacion en ODC = ", Clase::Bandera, &C::ImprimirClasificacionODC, "0"},
      {"Direccionar Solicitudes = ", Clase::Bandera, &C::DireccionarSolicitudes, "0"},
      {"Dividir Insumo en Documentos = ", Clase::Bandera, &C::DividirInsumoDocumentos, nullptr},
      {"Dividir Centro en Documentos = ", Clase::Bandera, &C::DividirCentroDocumentos, nullptr},
      {"Uso posterior 8 = ", Clase::ReservadoCero, {}, nullptr},
      {"Uso posterior 9 = ", Clase::ReservadoCero, {}, nullptr},
      {"Uso posterior 0 = ", Clase::ReservadoCero, {}, nullptr},
  };
  return t;
}

// Written as the first line by each save and compared whole on reading, so changing it sends
// existing files of this layout to the defaults.
constexpr const char* kTitulo = "[VELMARA18]";
// Fills the second line of the file; the reader skips it without comparing it, but the line must
// exist because the margins are counted from the third.
constexpr const char* kEncabezadoMargenes = "Margenes Bases de Datos L-R-T-B";
constexpr int kPrimeraLineaAjustes = 47;  // 1-based line of the first setting

QString TextoErrorLectura() { return QStringLiteral("Ocurrió un error al leer la configuración del programa"); }

// Only informs the user; the values that replace the lost ones come from the caller.
void AvisarRecuperacion() {
  MsgBox(QStringLiteral("El programa se recuperó de un error en la lectura\n"
                        "del archivo de configuración.\n"
                        "\n"
                        "Se recomienda revisar la configuración para asegurarse\n"
                        "de restablecer todos los parámetros."),
         Msg::Exclamacion);
}

QString Hoy() { return QString::fromLatin1(FechaHoy()); }

bool FechaValida(const QString& t) { return ValidarFecha(ACp1252(t)); }

// The currency symbol of the machine's regional settings.
QString SimboloMonedaSistema() { return LeerConfigRegional(ItemRegional::SimboloMoneda); }

// The data folder used when nothing else names one.
QString DatosPorOmision() { return CarpetaSinBarra(CarpetaDatosPredeterminada()); }

// Value text of a setting line: after the first "=", blanks removed at both ends.
std::string ValorDeLinea(const std::string& linea) {
  // Only the first "=" separates, so a path with another one survives: "Archivo Logotipo =
  // /a=b.png" gives "/a=b.png". A line without "=" is taken whole as the value.
  size_t igual = linea.find('=');
  return RecortarBlancos(igual == std::string::npos ? std::string_view(linea)
                                                    : std::string_view(linea).substr(igual + 1));
}

// Assigns one value; false when it cannot be taken (the setting keeps its value).
bool AsignarValor(const LineaAjuste& a, const std::string& valor) {
  // Used for lines of the file and for the table's default texts alike, so both go through the
  // same conversions and limits. Reserved lines report success without storing anything, which
  // lets the reader count them like the others.
  Configuracion& c = Config();
  switch (a.clase) {
    case Clase::ReservadoVacio:
    case Clase::ReservadoCero:
      return true;
    case Clase::Texto:
    case Clase::Fecha:
      c.*std::get<QString C::*>(a.valor) = DeCp1252(valor);
      return true;
    case Clase::Ruta:
      c.*std::get<QString C::*>(a.valor) = RutaDeArchivo(valor);
      return true;
    case Clase::Numero:
      c.*std::get<double C::*>(a.valor) = NumeroInicial(valor);
      return true;
    case Clase::Estilo:
      c.*std::get<int C::*>(a.valor) = NumeroInicial(valor) != 0 ? -1 : 0;
      return true;
    case Clase::Bandera:
    case Clase::Entero:
    case Clase::Color: {
      const double v = RedondearPar(NumeroInicial(valor));
      // The limits are tested before the conversion to int, which would be undefined for a double
      // outside the int range. 40000 is refused for a flag or a 16-bit integer but accepted for a
      // colour.
      const bool corto = a.clase != Clase::Color;
      const double minimo = corto ? -32768.0 : -2147483648.0;
      const double maximo = corto ? 32767.0 : 2147483647.0;
      if (v < minimo || v > maximo) return false;
      c.*std::get<int C::*>(a.valor) = int(v);
      return true;
    }
  }
  return false;
}

// The counterpart of AsignarValor: what it returns must be readable again by the same class. A
// flag or integer is written as held, while a style is reduced to "-1" or "0".
std::string TextoValor(const LineaAjuste& a) {
  const Configuracion& c = Config();
  switch (a.clase) {
    case Clase::ReservadoVacio: return {};
    case Clase::ReservadoCero: return "0";
    case Clase::Texto:
    case Clase::Fecha:
    case Clase::Ruta: return ACp1252(c.*std::get<QString C::*>(a.valor));
    case Clase::Numero: return TextoNumeroCorto(c.*std::get<double C::*>(a.valor));
    case Clase::Estilo: return c.*std::get<int C::*>(a.valor) != 0 ? "-1" : "0";
    case Clase::Bandera:
    case Clase::Entero:
    case Clase::Color: return std::to_string(c.*std::get<int C::*>(a.valor));
  }
  return {};
}

// A text setting that holds just "0" counts as not set, the same as an empty one; "00" would be
// kept as text.
bool TextoVacioOCero(const QString& t) { return t.isEmpty() || t == u'0'; }

// The corrections applied after a file of the given layout was read. Each looks at its
// own setting only; lines the layout lacks are checked too, on the value they kept.
void AplicarControles(int version) {
  Configuracion& c = Config();
  // An unusable sheet date, including an empty one, becomes today's date.
  if (!FechaValida(c.FechaPlanillaGeneral)) c.FechaPlanillaGeneral = Hoy();
  if (!FechaValida(c.FechaPlanillaManoObra)) c.FechaPlanillaManoObra = Hoy();
  // Only the upper side is tested here and in the similar checks below: -1, 0 and 1 pass, while 2
  // is replaced by the setting's fallback. That fallback is not the same for all: the two insumos
  // and commands flags return to -1, others to 0.
  if (c.AccionEnter > 1) c.AccionEnter = 1;
  if (c.AccionFlechas > 1) c.AccionFlechas = 1;
  if (c.BusquedaDinamica > 1) c.BusquedaDinamica = 0;
  if (c.FondoInformes == 0) c.FondoInformes = 16777215;
  // The accepted sizes include both limits; anything outside falls back to 9 and is not moved to
  // the nearest limit.
  if (c.FuenteTamanoEdicion < kFuenteEdicionMinima || c.FuenteTamanoEdicion > kFuenteEdicionMaxima)
    c.FuenteTamanoEdicion = 9;
  if (c.CantidadesVentanaInsumos > 1) c.CantidadesVentanaInsumos = -1;
  if (c.VerComandosCrearVarios > 1) c.VerComandosCrearVarios = -1;
  if (TextoVacioOCero(c.SiglaIdentificacionFiscal)) c.SiglaIdentificacionFiscal = QStringLiteral("N.I.T.");
  if (c.ChequearPresupuestosAbrir > 1) c.ChequearPresupuestosAbrir = 0;
  if (c.NumerarCopiasDocumentos > 1) c.NumerarCopiasDocumentos = 0;
  if (c.ChequearContratosAbrir > 1) c.ChequearContratosAbrir = 0;
  if (c.ModificarPreciosEDAAsociada > 1) c.ModificarPreciosEDAAsociada = 0;
  // For a layout 10 file this block is skipped: the backup folder already has its preset, and the
  // other two settings keep what they held before reading.
  if (version >= 15) {
    // Copies the data folder as just read from the file, so it relies on the settings having been
    // assigned first.
    if (TextoVacioOCero(c.CarpetaBackups)) c.CarpetaBackups = c.DirectorioDatos;
    if (c.BloquearAprobados > 1) c.BloquearAprobados = 0;
    if (c.VigenciaMinContratos < 0) c.VigenciaMinContratos = 0;
  }
  if (version >= 17) {
    if (TextoVacioOCero(c.NumeracionFuente)) c.NumeracionFuente = QStringLiteral("Arial");
    if (c.NumeracionFuenteTamano == 0) c.NumeracionFuenteTamano = 8;
    // The alignment is forced to 1 whatever the file says, so a stored value does not outlast a
    // load of layout 17 or 18.
    c.NumeracionFuenteAlineacion = 1;
    // A "0" here means no database; clearing it lets VerificarBaseZelto see an empty name and
    // switch the updating off.
    if (c.BaseDatosZelto == u'0') c.BaseDatosZelto.clear();
  }
  if (version >= 18) {
    if (c.GraficosCostoTotal > 1) c.GraficosCostoTotal = 0;
    if (c.AsociarSalidasEntradas > 1) c.AsociarSalidasEntradas = 0;
    // Sizes 6 to 14 are accepted and others return to 9. The row count below works differently: it
    // is raised to its minimum, so 5 becomes 10 and not the default 20, and it has no upper limit
    // here.
    if (c.FuenteTamanoVentanas < 6 || c.FuenteTamanoVentanas > 14) c.FuenteTamanoVentanas = 9;
    if (c.NumeroRenglonesVentanas < 10) c.NumeroRenglonesVentanas = 10;
    if (c.ImprimirClasificacionODC > 1) c.ImprimirClasificacionODC = 0;
    if (c.DireccionarSolicitudes > 1) c.DireccionarSolicitudes = 0;
  }
}

// Reads the file in a layout with the given number of setting lines; the older layouts
// then carry the recent-stores list.
void LeerDisposicion(int version, int ajustes) {
  // The caller has already read the file once for its tag; this reads it again in full. If that
  // fails, the presets stay and neither the margins, the settings nor the corrections are touched.
  Configuracion& c = Config();
  std::vector<std::string> l;
  if (!LeerLineasTexto(RutaArchivoConfiguracion(), &l)) {
    MsgBox(TextoErrorLectura(), Msg::Critico);
    return;
  }
  size_t n = 2;  // tag and margins heading dropped
  bool completo = l.size() >= 2;
  for (int fila = 0; completo && fila < 11; ++fila)
    for (int k = 0; k < 4; ++k) {
      if (n >= l.size()) {
        completo = false;
        break;
      }
      c.MargenesBasesDatos[size_t(fila)][size_t(k)] = NumeroInicial(l[n++]);
    }
  const auto& tabla = Ajustes();
  // A file that ends early keeps what was read up to there. With 60 lines, the margins and the
  // first 14 settings are assigned, the rest keep their earlier values, and the user is told at
  // the end.
  for (int i = 0; completo && i < ajustes; ++i) {
    if (n >= l.size()) {
      completo = false;
      break;
    }
    // A refused value brings up the error box but does not stop the reading: the setting keeps its
    // earlier value and the next line still belongs to the next entry.
    if (!AsignarValor(tabla[size_t(i)], ValorDeLinea(l[n++]))) MsgBox(TextoErrorLectura(), Msg::Critico);
  }
  if (completo && version < 18) {
    c.CantidadRecientes = 0;
    c.ListaRecientes.clear();
    for (; n < l.size(); ++n) {
      c.ListaRecientes.push_back(RutaDeArchivo(l[n]));
      ++c.CantidadRecientes;
    }
  }
  if (!completo) AvisarRecuperacion();
  // Runs for an incomplete file too, since the settings it did not reach may hold unusable values.
  AplicarControles(version);
}

// Given before a file is read, so that a setting an older layout lacks keeps these values
// (they are not the first-start defaults: several settings without a default have one).
void DarPreajustes() {
  // Must run before the layout is read, or it would overwrite what came from the file. The data
  // folder is set first because the backup folder copies it.
  Configuracion& c = Config();
  c.DirectorioDatos = DatosPorOmision();
  c.GrabarBackupsAuto = -1;
  c.CarpetaBackups = c.DirectorioDatos;
  c.CantidadesVentanaInsumos = -1;
  c.VerComandosCrearVarios = -1;
  c.ChequearPresupuestosAbrir = 0;
  c.ChequearContratosAbrir = 0;
  c.ModificarPreciosEDAAsociada = 0;
  c.NumerarCopiasDocumentos = 0;
  c.ImprimirClasificacionODC = 0;
  c.DireccionarSolicitudes = 0;
  c.NumeracionFuente = QStringLiteral("Arial");
  c.NumeracionFuenteTamano = 8;
  c.NumeracionFuenteAlineacion = 1;
  c.GraficosCostoTotal = 0;
  c.AsociarSalidasEntradas = 0;
  c.FuenteTamanoVentanas = 9;
  c.NumeroRenglonesVentanas = 20;
  c.DividirInsumoDocumentos = -1;
  c.DividirCentroDocumentos = 0;
}

// A logo file named without any point gets the picture extension it always had (a point
// in a folder name, as in /home/j.perez/, does not count).
void CompletarLogotipo() {
  // A name that is unchanged when its extension is removed has none, so "logo" becomes "logo.BMP"
  // and "logo.png" stays. LeerConfiguracion applies this only to files of layouts 10 and 15.
  QString& logo = Config().ArchivoLogotipo;
  if (!logo.isEmpty() && QuitarExtensionNombre(logo) == logo) logo += QStringLiteral(".BMP");
}

// The data folder must exist; when it cannot be created the user's default one is used.
void VerificarCarpetaDatos() {
  Configuracion& c = Config();
  c.DirectorioDatos = CarpetaSinBarra(c.DirectorioDatos);
  // A missing folder is created without telling the user; the box below appears only when it can
  // be neither found nor created.
  if (ExisteCarpeta(c.DirectorioDatos) || CrearCarpetas(c.DirectorioDatos)) return;
  MsgBox(QStringLiteral("La Carpeta de Datos de la última sesión no se encontró"), Msg::Informacion,
         QStringLiteral("Imposible abrir la carpeta de Datos"));
  c.DirectorioDatos = DatosPorOmision();
  // The database path is moved along with the folder, because the old one may lie in the folder
  // that could not be opened.
  c.BaseDatos = c.DirectorioDatos + QStringLiteral("/BDatos");
  c.DirectorioDatos = CarpetaSinBarra(c.DirectorioDatos);
  CrearCarpetas(c.DirectorioDatos);
  // Saves the replacement so that the next start does not look for the lost folder again.
  GrabarConfiguracion();
}

// Switches off the updating of resources when no database is named or its ".REC" file is not
// found. The change is made in memory, and reaches the file with the next save.
void VerificarBaseZelto() {
  Configuracion& c = Config();
  if (c.ActualizarRecursosZelto == 0) return;
  const QString base = c.BaseDatosZelto.trimmed();
  if (base.isEmpty() || !ExisteArchivo(ResolverNombre(c.BaseDatosZelto + QStringLiteral(".REC"))))
    c.ActualizarRecursosZelto = 0;
}

}  // namespace

// A path set in RutaConfiguracion wins over the program's folder. The file name is appended
// directly, so CarpetaPrograma has to supply the final separator.
QString RutaArchivoConfiguracion() {
  const QString& r = Config().RutaConfiguracion;
  return r.isEmpty() ? CarpetaPrograma() + QStringLiteral("VELMARA.INI") : r;
}

// Each reader pairs a layout number, which selects the corrections, with the number of table
// entries that layout holds; the two must be changed together.
void LeerConfiguracion10() { LeerDisposicion(10, 37); }
void LeerConfiguracion15() { LeerDisposicion(15, 51); }
void LeerConfiguracion17() { LeerDisposicion(17, 62); }
// The count indexes the table directly, so kLineasAjustes must not exceed its 74 entries.
void LeerConfiguracion18() { LeerDisposicion(18, kLineasAjustes); }

// The order matters: the tag is read first, then come the presets, the layout with its
// corrections, the check of the data folder and finally the derived values. Those last steps also
// run after the defaults were used, so each path ends with a data folder checked and the derived
// fields filled in.
void LeerConfiguracion() {
  Configuracion& c = Config();
  const QString ruta = RutaArchivoConfiguracion();
  if (!ExisteArchivo(ruta)) {
    ConfiguracionPredeterminada();
  } else {
    std::vector<std::string> l;
    const bool leido = LeerLineasTexto(ruta, &l);
    if (leido && l.empty()) {
      // Nothing to read at all: start again from the defaults.
      AvisarRecuperacion();
      BorrarArchivo(ruta);
      ConfiguracionPredeterminada();
    } else {
      // Stays empty when the file could not be read, and then matches none of the known tags, so
      // the last branch applies the defaults.
      std::string titulo;
      if (leido)
        titulo = CampoLista(l.front());
      else
        MsgBox(TextoErrorLectura(), Msg::Critico);
      DarPreajustes();
      if (titulo == "[VELMARA10]" || titulo == "[VELMARA15]") {
        if (titulo == "[VELMARA10]")
          LeerConfiguracion10();
        else
          LeerConfiguracion15();
        CompletarLogotipo();
        // The file is rewritten in the newest layout, which has no room for the recent stores read
        // from the old one; without GrabarRecientes after it they would be lost.
        GrabarConfiguracion();
        GrabarRecientes();
        // Set after the save, so it holds for this session and is not in the file just written.
        c.MostrarAsistenteInicio = -1;
      } else if (titulo == "[VELMARA17]") {
        LeerConfiguracion17();
        GrabarRecientes();
        // Hints are switched off for this session whatever the file says; the same is done for
        // layout 18, but not for the two oldest layouts.
        c.MostrarPistas = 0;
      } else if (titulo == kTitulo) {
        LeerConfiguracion18();
        c.MostrarPistas = 0;
      } else {
        MsgBox(QStringLiteral("No se encontró el archivo de configuración"), Msg::Informacion,
               QStringLiteral("VELMARA"));
        ConfiguracionPredeterminada();
      }
    }
  }
  VerificarCarpetaDatos();
  // These fields are not stored in the file. They are computed from settings that must already be
  // corrected, so code that changes the decimals or the currency option later has to renew them
  // itself.
  c.FormatoDinero = CalcularFormatoDinero(c.DecimalesDinero);
  c.SignoMonedaInformes = c.UsarSignoInformes != 0 ? SimboloMonedaSistema() : QString();
  c.BusquedaDinamicaActiva = c.BusquedaDinamica;
  VerificarBaseZelto();
}

bool GrabarConfiguracion() {
  // Builds the lines in exactly the order the reader counts them: tag, heading, 44 margins, then
  // the table. Returns false after telling the user when the file could not be written; the
  // settings in memory are not affected.
  const Configuracion& c = Config();
  std::vector<std::string> l;
  l.reserve(kLineasConfiguracion);
  l.emplace_back(kTitulo);
  l.emplace_back(kEncabezadoMargenes);
  for (const auto& fila : c.MargenesBasesDatos)
    for (double m : fila) l.push_back(TextoNumeroCorto(m));
  // The keys are UTF-8 in the source and must be converted, or an accented key such as "Tamaño"
  // would reach the disk in a different encoding from the values beside it.
  for (const auto& a : Ajustes()) l.push_back(ACp1252(QString::fromUtf8(a.clave)) + TextoValor(a));
  const QString ruta = RutaArchivoConfiguracion();
  if (GrabarLineasTexto(ruta, l)) return true;
  MsgBox(TextoFalloReemplazo(ruta, QStringLiteral("No se pudo grabar la configuración del programa en el archivo\n") + ruta),
         Msg::Exclamacion);
  return false;
}

// Replaces the settings that have a default and saves the result at once, overwriting an existing
// file. Settings without a default keep what they held, except the data and backup folders, which
// are set here.
void ConfiguracionPredeterminada() {
  Configuracion& c = Config();
  for (auto& fila : c.MargenesBasesDatos) fila.fill(2);
  // An empty default clears its setting, while nullptr leaves it alone. The default texts are
  // decoded as Windows-1252, unlike the UTF-8 keys, so they should stay plain ASCII.
  for (const auto& a : Ajustes())
    if (a.predeterminado) AsignarValor(a, a.predeterminado);

  // USERPATH.DAT, when present, names the data folder (only read, never written).
  c.DirectorioDatos = DatosPorOmision();
  std::vector<std::string> l;
  const QString userpath = CarpetaPrograma() + QStringLiteral("USERPATH.DAT");
  // Only the first field of the first line counts. A missing, unreadable or empty file leaves the
  // default folder in place.
  if (ExisteArchivo(userpath) && LeerLineasTexto(userpath, &l) && !l.empty())
    c.DirectorioDatos = RutaDeArchivo(CampoLista(l.front()));
  // Has to follow the USERPATH.DAT step, so that backups go to the folder finally chosen.
  c.CarpetaBackups = c.DirectorioDatos;
  GrabarConfiguracion();
}

}  // namespace velmara
