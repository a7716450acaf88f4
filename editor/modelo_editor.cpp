// Opening, the rows on screen, committing a cell, saving the page and closing.
#include "editor/modelo_editor.h"

#include <QColor>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "editor/tipos_campo.h"
#include "kernel/archivos.h"
#include "kernel/fechas.h"
#include "kernel/numeros.h"
#include "kernel/numeros_campo.h"
#include "kernel/numeros_texto.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/nombres_archivo.h"
#include "platform/mensajes.h"

namespace velmara {

// ---- Colours and columns ----

ColorEditor QBColor(int n) {
  static constexpr ColorEditor kColores[16] = {
      0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
      0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
  };
  return kColores[n & 15];
}


ColumnaEditor ColumnaDesdeDiseno(const DisenoRegistro& diseno, int campo, int ancho, int alineacion) {
  const CampoDiseno& d = diseno.Describir(campo);
  ColumnaEditor c;
  c.InicioCampo = d.inicio;
  c.LargoCampo = d.largo;
  c.Titulos = {QLatin1Char(' ') + QString::fromUtf8(d.nombre) + QLatin1Char(' ')};
  c.Ancho = ancho;
  switch (d.tipo) {
    case TipoCampo::Numero:
      c.Formato = "#########0.00";
      c.Alineacion = 1;
      break;
    case TipoCampo::Porcentaje:
      c.Formato = "#########0.00%";
      c.Alineacion = 1;
      break;
    case TipoCampo::Fecha:
      c.Formato = "FFFFFFFF";
      break;
    default:
      c.Formato = std::string(size_t(d.largo > 0 ? d.largo : 1), ' ');
      break;
  }
  if (alineacion >= 0) c.Alineacion = alineacion;
  return c;
}

int EstadoEditor::AnchoColumna(int k) const {
  if (k >= 1 && k <= ColumnasFijas) return AnchoColumnaFija;
  const int c = k - ColumnasFijas;
  return c >= 1 && c <= NumColumnas() ? Col(c).Ancho : 0;
}

int EstadoEditor::AlineacionColumna(int k) const {
  if (k >= 1 && k <= ColumnasFijas) return AlineacionColumnaFija;
  const int c = k - ColumnasFijas;
  return c >= 1 && c <= NumColumnas() ? Col(c).Alineacion : 0;
}

// ---- State ----

void ModeloEditor::Reiniciar() {
  archivo_.Cerrar();
  imagenVista_ = imagenPantalla_ = QImage();
  textosCortados_.clear();
  for (auto& m : metricas_) m.reset();
  avisoLecturaDado_ = false;
  paginasPreparadas_ = false;
  renglonesPaginados_ = camposPorRenglon_ = inicioRenglones_ = 0;
  DesplazadorRenglones.PaginaLineas = DesplazadorRenglones.TotalPaginasLineas = 1;
  static_cast<EstadoEditor&>(*this) = EstadoEditor{};
  Ganchos = GanchosEditor{};
}

namespace {
QString Q(std::string_view s) { return DeCp1252(s); }

std::string Recortado(std::string_view s) { return std::string(RecortarEspacios(s)); }

// One past the last byte that is not a blank (0 when all are): whole blocks compared at
// once from the end, then the block that differs byte by byte.
size_t FinSinBlancos(std::string_view s) {
  static const std::string kBlancos(512, ' ');
  size_t n = s.size();
  while (n >= kBlancos.size() && std::memcmp(s.data() + n - kBlancos.size(), kBlancos.data(), kBlancos.size()) == 0)
    n -= kBlancos.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return n;
}
}  // namespace

// ---- Opening ----

int ModeloEditor::AltoRenglonFuentes() const { return std::max({1, Metricas(1).height(), Metricas(2).height()}); }

void ModeloEditor::IniciarEditor() {
  // The row height; the decimal separator of typed numbers.
  PrepararFuentes();
  AltoRenglon = AltoRenglonFuentes();
  SeparadorDecimalEditor = '.';

  // A file that would not open has been told once; it is not opened again for its index.
  const bool abierto = archivo_.Abierto() || AbrirArchivoEditor();
  if (abierto && ConIndiceCodigos) {
    // The index handed over describes the file while its footprint is the file's own;
    // otherwise it is rebuilt from the file.
    const HuellaArchivo ahora = LeerHuellaArchivo(RutaArchivoActual);
    const bool vigente = !IndiceCodigosEditor.Huella().ruta.isEmpty() && IndiceCodigosEditor.Huella() == ahora &&
                         (NumRegistros == 0 || IndiceContarCodigos(IndiceCodigosEditor) >= NumRegistros);
    if (!vigente) {
      archivo_.Cerrar();
      IndiceCargar(false, RutaArchivoActual, LargoRegistroActual, InicioCodigo, LargoCodigo, &IndiceCodigosEditor);
      IndiceCodigosEditor.AnotarHuella(RutaArchivoActual);
      AbrirArchivoEditor();
    }
  }

  if (!paginasPreparadas_ && (RenglonesPorPagina > 0 || (FichaPersonalizada && RenglonesMatriz > 0)))
    PrepararPaginasRenglones();
  CargarImagenVista();
  if (ModoEditor == Vista::Tabla) {
    MargenIzquierdoEditor = imagenVista_.isNull() ? 0 : IzquierdaImagenTabla;
    MargenSuperiorEditor = imagenVista_.isNull() ? 0 : ArribaImagenTabla;
    RenglonesVisibles = std::min<int32_t>(RenglonesPagina, NumRegistros);
    RenglonesMatriz = CamposRenglon = 0;
    PrimerCampoComponente = NumColumnas() + 1;
    AjustarGeometriaTabla();
  } else {
    MargenIzquierdoEditor = imagenVista_.isNull() ? 0 : IzquierdaImagenFicha;
    MargenSuperiorEditor = imagenVista_.isNull() ? 0 : ArribaImagenFicha;
    if (!FichaPersonalizada) RenglonesMatriz = CamposRenglon = 0;
    // A designed card takes its lines back after the table view set them aside.
    if (FichaPersonalizada && paginasPreparadas_ && RenglonesMatriz == 0) {
      RenglonesMatriz = renglonesPaginados_;
      CamposRenglon = camposPorRenglon_;
    }
    PrimerCampoComponente = NumColumnas() - RenglonesMatriz * CamposRenglon + 1;
    RenglonesVisibles = 1;
    AjustarGeometriaFicha();
    if (ModoEditor == Vista::Creacion) RegistroActual = NumRegistros + 1;
  }
  ModoNavegacion = true;
  CambiosPendientes = false;
  ArchivoModificado = false;
  EditorActivado = false;
  RutaListado = RutaListadoDe(RutaArchivoActual);
  OrdenColumnasListado.assign(size_t(NumColumnas()), 0);
  for (int i = 0; i < NumColumnas(); ++i) OrdenColumnasListado[size_t(i)] = i + 1;
  VisibleColumnaListado.assign(size_t(NumColumnas()), true);
  CeldasEditor.assign(size_t(RenglonesVisibles), std::vector<std::string>(size_t(NumColumnas() + 1)));
  Caja.ColorFondo = ColorFondoCaja;
  Caja.ColorTexto = ColorTextoCaja;
  Caja.Visible = false;
}

bool ModeloEditor::AbrirArchivoEditor() {
  archivo_.Cerrar();
  // A file this user may read but not write (another user's) is shown as it stands: its
  // saves are refused, naming its owner.
  if (!archivo_.Abrir(RutaArchivoActual, LargoRegistroActual, ArchivoRegistros::Crear) &&
      !(PuedeLeerArchivo(ResolverNombre(RutaArchivoActual)) && ExisteArchivo(ResolverNombre(RutaArchivoActual)) &&
        archivo_.Abrir(RutaArchivoActual, LargoRegistroActual, ArchivoRegistros::Lectura))) {
    // The reason's text names the file already.
    MsgBox(archivo_.UltimoError(), Msg::Exclamacion);
    NumRegistros = 0;
    return false;
  }
  // Counts are 32-bit; whole records only (a partial record at the end stays as it is
  // until a new record is written over it).
  NumRegistros = int32_t(std::min<int64_t>(archivo_.NumRegistros(), INT32_MAX - 1));
  return true;
}

void ModeloEditor::CerrarArchivoEditor() { archivo_.Cerrar(); }

std::string ModeloEditor::LeerRegistroEditor(int32_t n) {
  std::string r;
  if (n < 1 || n > NumRegistros || !archivo_.Abierto()) return {};
  if (!archivo_.Leer(n, &r)) {
    MsgBox(QStringLiteral("No se pudo leer el registro ") + QString::number(n) + QStringLiteral(".\n") +
               archivo_.UltimoError(),
           Msg::Exclamacion);
    return {};
  }
  return r;
}

std::string_view ModeloEditor::RegistroDeLaPagina(int32_t n) const {
  const size_t L = size_t(LargoRegistroActual);
  if (primeroLotePagina_ < 1 || n < primeroLotePagina_ || n > NumRegistros || L == 0) return {};
  const size_t desde = size_t(n - primeroLotePagina_) * L;
  if (desde + L > lotePagina_.size()) return {};
  return std::string_view(lotePagina_).substr(desde, L);
}

bool ModeloEditor::EscribirRegistroEditor(int32_t n, std::string_view registro) {
  std::string r(registro);
  r.resize(size_t(LargoRegistroActual), ' ');
  if (!archivo_.Abierto() || !archivo_.Escribir(n, r)) {
    MsgBox(QStringLiteral("No se pudo grabar el registro ") + QString::number(n) + QStringLiteral(".\n") +
               archivo_.UltimoError(),
           Msg::Exclamacion);
    return false;
  }
  if (n > NumRegistros) NumRegistros = n;
  if (ConIndiceCodigos) IndiceCodigosEditor.AnotarHuella(RutaArchivoActual);
  // A record of the page written from its hook: the page's copy follows.
  if (primeroLotePagina_ >= 1 && n >= primeroLotePagina_) {
    const size_t desde = size_t(n - primeroLotePagina_) * r.size();
    if (desde + r.size() <= lotePagina_.size()) lotePagina_.replace(desde, r.size(), r);
  }
  return true;
}

int32_t ModeloEditor::RegistroDeRenglon(int renglon) const {
  return ModoEditor == Vista::Tabla ? PrimerRegistroVisible + renglon - 1 : RegistroActual;
}

void ModeloEditor::CargarRenglones(int32_t primero) {
  avisoLecturaDado_ = false;  // the unreadable-value message once per page read
  const int filas = ModoEditor == Vista::Tabla ? RenglonesVisibles : 1;
  // The rows are kept from page to page (their cells are all written below).
  CeldasEditor.resize(size_t(std::max(filas, 0)));
  for (auto& fila : CeldasEditor) fila.resize(size_t(NumColumnas() + 1));
  if (ConIndiceCodigos) CambiosCodigo.assign(size_t(std::max(filas, 0)), {});
  std::string& lote = lotePagina_;
  // One read for the whole page, over the last page's buffer.
  const int32_t enArchivo =
      primero <= NumRegistros ? std::min<int32_t>(filas, NumRegistros - primero + 1) : 0;
  if (enArchivo <= 0 || !archivo_.Abierto()) {
    lote.clear();
  } else if (!archivo_.LeerVarios(primero, enArchivo, &lote)) {
    MsgBox(QStringLiteral("No se pudo leer el archivo.\n") + archivo_.UltimoError(), Msg::Exclamacion);
    lote.clear();
  }
  const size_t L = size_t(LargoRegistroActual);
  // Each column's bytes in the record, side by side for the rows' loop.
  std::vector<std::pair<size_t, size_t>> campos(static_cast<size_t>(NumColumnas()));
  for (int c = 1; c <= NumColumnas(); ++c) {
    const size_t desde = size_t(std::max(Col(c).InicioCampo, 1) - 1);
    campos[size_t(c - 1)] = {desde, desde + size_t(std::max(Col(c).LargoCampo, 0))};
  }
  for (int i = 1; i <= filas; ++i) {
    const int32_t r = primero + i - 1;
    std::string propio;  // a record not read as it stands: blank, mended or new
    std::string_view reg;
    if (r <= NumRegistros) {
      const size_t desde = size_t(i - 1) * L;
      if (desde < lote.size()) {
        reg = std::string_view(lote).substr(desde, L);
      } else {
        propio = RegistroEnBlanco(LargoRegistroActual);
        reg = propio;
      }
      if (RepararRetornos && reg.find('\r') != std::string_view::npos) {
        propio = std::string(reg);
        for (char& c : propio)
          if (static_cast<unsigned char>(c) < 32) c = ' ';
        EscribirRegistroEditor(r, propio);
        // The page's copy follows what was written.
        if (desde < lote.size() && propio.size() == L) lote.replace(desde, L, propio);
        reg = propio;
      }
      if (ConIndiceCodigos)
        CambiosCodigo[size_t(i - 1)].first = Recortado(LeerCampo(reg, {InicioCodigo, LargoCodigo}));
    } else {
      propio = RegistroEnBlanco(LargoRegistroActual);
      std::string codigo;
      if (EditorDesdeInforme) {
        if (RecortarEspacios(CodigoPropuesto).empty() && ConIndiceCodigos)
          CodigoPropuesto = IndiceSiguienteCodigo(IndiceCodigosEditor);
        codigo = CodigoPropuesto;
      } else if (ConIndiceCodigos) {
        codigo = IndiceSiguienteCodigo(IndiceCodigosEditor);
      }
      CodigoPropuesto.clear();
      if (ConIndiceCodigos) FijarCampo(propio, {InicioCodigo, LargoCodigo}, codigo);
      for (int c = 1; c <= NumColumnas(); ++c) {
        const ColumnaEditor& col = Col(c);
        if (Recortado(col.Formato) == "FFFFFFFF" && !col.Oculta && !col.Bloqueada)
          FijarCampo(propio, {col.InicioCampo, col.LargoCampo}, FechaHoy());
        if (!col.ValorPredeterminado.empty()) FijarCampo(propio, {col.InicioCampo, col.LargoCampo}, col.ValorPredeterminado);
      }
      if (Ganchos.RegistroNuevo) Ganchos.RegistroNuevo(propio);
      reg = propio;
      // A new record starts on its first lines, and the page number follows.
      if (PaginaRenglonesActiva()) {
        PrimerRenglon = 1;
        DesplazadorRenglones.PaginaLineas = 1;
        DesplazadorRenglones.ActualizarIndicadorPagina();
        RangoRenglonesVisibles();
      }
      if (NuevoEnPrimerCampo) ColumnaActual = PrimeraEditable();
    }
    auto& fila = CeldasEditor[size_t(i - 1)];
    // A record's fields past its last written byte are blank (most lines of a record are
    // unused): their cells stay empty without looking at them.
    std::string_view cuerpo = reg;
    if (PosicionMarca >= 1 && size_t(PosicionMarca) == cuerpo.size()) cuerpo.remove_suffix(1);
    const size_t fin = FinSinBlancos(cuerpo);
    for (int c = 1; c <= NumColumnas(); ++c) {
      const auto [desde, hasta] = campos[size_t(c - 1)];
      std::string& celda = fila[size_t(c - 1)];
      if (desde >= fin && hasta <= cuerpo.size()) {
        if (!celda.empty()) celda.clear();
        continue;
      }
      celda.assign(RecortarEspacios(LeerCampo(reg, {Col(c).InicioCampo, Col(c).LargoCampo})));
    }
    fila[size_t(NumColumnas())] = std::string(1, LeerByte(reg, PosicionMarca));
  }
  if (Ganchos.PaginaCargada) {
    primeroLotePagina_ = primero;
    Ganchos.PaginaCargada();
    primeroLotePagina_ = 0;
  }
  CambiosPendientes = false;
  if (UltimoCodigo.empty() && MostrarUltimoCodigo && NumRegistros > 0) {
    const std::string ultimo = LeerRegistroEditor(NumRegistros);
    UltimoCodigo = Recortado(LeerCampo(ultimo, {InicioCodigo, LargoCodigo}));
    if (NumColumnas() >= 2) UltimaDescripcion = Recortado(LeerCampo(ultimo, {Col(2).InicioCampo, Col(2).LargoCampo}));
  }
}

void ModeloEditor::AvisoLectura() {
  if (avisoLecturaDado_) return;
  avisoLecturaDado_ = true;
  MsgBox(QStringLiteral("Ocurrió un error al leer el registro debido a información corrupta"));
}

std::string ModeloEditor::TextoCelda(int renglon, int columna) {
  const int f = RenglonCeldas(renglon);
  if (f < 1 || size_t(f) > CeldasEditor.size() || columna < 1 || columna > NumColumnas()) return {};
  bool error = false;
  const std::string& celda = CeldasEditor[size_t(f - 1)][size_t(columna - 1)];
  std::string t = Ganchos.TextoCelda ? Ganchos.TextoCelda(celda, Col(columna).Formato, &error)
                                     : TextoSegunFormato(celda, Col(columna).Formato, &error);
  if (error) AvisoLectura();
  return t;
}

ModeloEditor::ClaseCelda ModeloEditor::ClaseDeCelda(int columna) const {
  if (columna < 1 || columna > NumColumnas()) return ClaseCelda::Texto;
  const ColumnaEditor& col = Col(columna);
  if (col.LargoCampo <= 0) return ClaseCelda::Texto;
  TipoCampo tipo = TipoCampo::Texto;
  if (DisenoEditado)
    for (const CampoDiseno& c : DisenoEditado->Campos())
      if (c.inicio == col.InicioCampo && c.largo == col.LargoCampo) {
        tipo = c.tipo;
        break;
      }
  const bool numero = tipo == TipoCampo::Numero || tipo == TipoCampo::Porcentaje;
  if (!EsFormatoCifra(col.Formato) && !(numero && ClaseDeFormato(col.Formato) == ClaseFormato::Texto))
    return ClaseCelda::Texto;
  return tipo == TipoCampo::Porcentaje ? ClaseCelda::Porcentaje : ClaseCelda::Numero;
}

bool ModeloEditor::GuardarCelda(const std::string& textoDado, int renglon, int columna) {
  const int f = RenglonCeldas(renglon);
  if (f < 1 || size_t(f) > CeldasEditor.size() || columna < 1 || columna > NumColumnas()) return false;
  ColumnaEditor& col = Col(columna);
  std::string& celda = CeldasEditor[size_t(f - 1)][size_t(columna - 1)];
  // A number goes into its field whole: never a digit of its whole part cut; a rate is a
  // share of the whole. A refused text leaves the cell as it was, and the edit box shows
  // it again, so that storing it once more asks nothing.
  std::string texto = textoDado;
  const ClaseCelda clase = col.Bloqueada ? ClaseCelda::Texto : ClaseDeCelda(columna);
  if (clase != ClaseCelda::Texto && Recortado(textoDado) != Recortado(celda)) {
    auto Rechazar = [&](const QString& mensaje, const QString& titulo) {
      MsgBox(mensaje, Msg::Exclamacion, titulo);
      if (renglon == RegistroActual && columna == ColumnaActual) Caja.Texto = Q(TextoCelda(renglon, columna));
      return false;
    };
    // Letters come only by a paste: the keys of a number cell do not type them.
    if (!Recortado(textoDado).empty() && !EsTextoNumerico(RecortarEspacios(textoDado)))
      return Rechazar(MensajeCeldaNoNumerica(textoDado, NombreColumna(columna)), QStringLiteral("Número no válido"));
    if (clase == ClaseCelda::Porcentaje && !PorcentajeDeCeldaValido(textoDado))
      return Rechazar(MensajePorcentajeNoValido(textoDado, NombreColumna(columna)), QStringLiteral("Porcentaje no válido"));
    std::string ajustado;
    if (!TextoNumeroParaCampo(textoDado, col.LargoCampo, &ajustado))
      return Rechazar(MensajeCeldaNoCabe(textoDado, NombreColumna(columna), col.LargoCampo),
                      QStringLiteral("Número demasiado grande"));
    if (ajustado != Recortado(textoDado)) texto = ajustado;
  }
  bool cambio = false;
  // The change is judged by the format of the column being stored, whichever column the
  // edit box stands on (a picked code may be stored into another one).
  if (!col.Bloqueada && (Ganchos.CambiaCelda ? Ganchos.CambiaCelda(celda, texto, col.Formato)
                                             : CambiaValor(celda, texto, col.Formato))) {
    CambiosPendientes = true;
    cambio = true;
  }
  if (ModoEditor == Vista::Creacion && ConIndiceCodigos && col.InicioCampo == InicioCodigo) {
    const std::string codigo = Recortado(texto);
    const int32_t n = codigo.empty() ? 0 : IndiceBuscarCodigo(IndiceCodigosEditor, codigo);
    if (n > 0 && n != RegistroActual)
      MsgBox(QStringLiteral("El código ") + Q(codigo) + QStringLiteral(" ya existe."), Msg::Exclamacion,
             QStringLiteral("Código repetido"));
  }
  if (col.Bloqueada) return true;
  celda = ReemplazarCaracteresNoImprimibles(texto);
  if (cambio) {
    int n = 0;
    for (int c : ColumnasAvisoCambio) {
      if (++n > 200) break;
      if (c == columna) {
        EnviarAviso(QStringLiteral("CAMPO"));
        break;
      }
    }
  }
  return true;
}

QString ModeloEditor::NombreColumna(int c) const {
  const ColumnaEditor& col = Col(c);
  QString nombre = col.Rotulo.isEmpty() ? col.TituloCompleto() : col.Rotulo;
  // No caption known: the field's name in the record's layout.
  if (nombre.isEmpty())
    return UbicarCampo(std::string(size_t(std::max(LargoRegistroActual, 0)), ' '), {col.InicioCampo, col.LargoCampo}).Campo;
  if (CamposRenglon > 0 && c >= PrimerCampoComponente)
    nombre += QStringLiteral(" del renglón %1").arg((c - PrimerCampoComponente) / CamposRenglon + 1);
  return nombre;
}

bool ModeloEditor::AjustarCeldasACampos(int fila, bool mostrarMensajes) {
  if (fila < 1 || size_t(fila) > CeldasEditor.size()) return true;
  std::vector<std::string>& celdas = CeldasEditor[size_t(fila - 1)];
  for (int c = 1; c <= NumColumnas() && size_t(c) <= celdas.size(); ++c) {
    const ColumnaEditor& col = Col(c);
    std::string& celda = celdas[size_t(c - 1)];
    if (int(Recortado(celda).size()) <= col.LargoCampo || ClaseDeCelda(c) == ClaseCelda::Texto) continue;
    std::string ajustado;
    if (TextoNumeroParaCampo(celda, col.LargoCampo, &ajustado)) {
      celda = ajustado;
      continue;
    }
    if (mostrarMensajes) {
      const QString campo = NombreColumna(c);
      std::string codigo;
      for (int k = 1; k <= NumColumnas(); ++k)
        if (Col(k).InicioCampo == InicioCodigo && Col(k).LargoCampo == LargoCodigo) codigo = Recortado(celdas[size_t(k - 1)]);
      const QString registro = codigo.empty() ? QStringLiteral("nuevo") : QStringLiteral("[") + Q(codigo) + QStringLiteral("]");
      const double v = ValorTexto(RecortarEspacios(celda));
      MsgBox(MensajeCampoNoCabe(v, campo, col.LargoCampo, registro) + QStringLiteral("\n\nNo se grabó ningún cambio."),
             Msg::Exclamacion, QStringLiteral("Número demasiado grande"));
    }
    return false;
  }
  return true;
}

void ModeloEditor::CeldaEditor(std::string& valor, int renglon, int columna, bool escribir) {
  const int f = RenglonCeldas(renglon);
  if (f < 1 || size_t(f) > CeldasEditor.size() || columna < 1 || columna > NumColumnas() + 1) return;
  std::string& celda = CeldasEditor[size_t(f - 1)][size_t(columna - 1)];
  if (!escribir) {
    valor = celda;
    return;
  }
  if (RecortarEspacios(celda) != RecortarEspacios(valor)) CambiosPendientes = true;
  celda = valor;
}

void ModeloEditor::EnviarAviso(const QString& palabra, QString* respuesta) {
  QString r;
  if (Ganchos.Aviso) r = Ganchos.Aviso(palabra);
  if (respuesta) *respuesta = r;
}

// ---- Saving the page ----

bool ModeloEditor::GrabarPaginaEditor(bool mostrarMensajes) {
  if (!CambiosPendientes) return true;
  // Before any check or question: the gate of the save, then the lock (a window whose lock
  // another copy took after an access reset would write over what that copy saved).
  // Always told, even on a silent save.
  std::optional<OrdenEnCurso> orden;
  if (Ganchos.PuertaGrabar && !orden.emplace(Ganchos.PuertaGrabar())) return false;
  if (!Ganchos.BloqueoVigente()) return false;
  // A family's save carries more than its page (postings, references): it never joins a
  // caller's transaction.
  const bool propia = bool(Ganchos.ValidarPagina);
  if (propia && transaccionPagina_) return false;
  const int filas = ModoEditor == Vista::Tabla ? RenglonesVisibles : 1;
  auto Falla = [&](const QString& texto, const QString& titulo) {
    if (mostrarMensajes) MsgBox(texto, Msg::Exclamacion, titulo);
    return false;
  };
  // Every check first: a page is written whole or not at all. A family with checks of its
  // own says them in its words.
  for (int i = 1; !propia && i <= filas && size_t(i) <= CeldasEditor.size(); ++i) {
    const int32_t n = RegistroDeRenglon(i);
    const auto& fila = CeldasEditor[size_t(i - 1)];
    for (int c = 1; c <= NumColumnas(); ++c) {
      const ColumnaEditor& col = Col(c);
      const std::string campo = AjustarLongitud(fila[size_t(c - 1)], col.LargoCampo);
      const std::string recortado = Recortado(campo);
      if (ConIndiceCodigos && col.InicioCampo == InicioCodigo && col.LargoCampo == LargoCodigo &&
          !recortado.empty()) {
        const int32_t en = IndiceBuscarCodigo(IndiceCodigosEditor, recortado, 0);
        if (en > 0 && en != n)
          return Falla(QStringLiteral("El código ") + Q(recortado) + QStringLiteral(" ya existe."),
                       QStringLiteral("Código repetido"));
      }
      if (col.Obligatoria && recortado.empty())
        return Falla(QStringLiteral("El Dato [") + col.Titulo().trimmed() +
                         QStringLiteral("] no se ha\ndigitado y es obligatorio.\n"),
                     QStringLiteral("Dato requerido"));
      if (Recortado(col.Formato) == "FFFFFFFF" && !recortado.empty() && !ValidarFecha(recortado))
        return Falla(QStringLiteral("La fecha [") + Q(recortado) + QStringLiteral("] \nno es Válida.\n"),
                     QStringLiteral("Fecha no válida"));
      if (c == ColumnaLista) {
        bool esta = false;
        for (const auto& v : ValoresLista) esta = esta || v == recortado;
        if (!esta)
          return Falla(QStringLiteral("El ") + col.Titulo() + QStringLiteral("no es Válido.\n"),
                       QStringLiteral("Dato no válido"));
      }
      if (c == ColumnaReferencia && !recortado.empty() &&
          (!IndiceReferencia || IndiceBuscarCodigo(*IndiceReferencia, recortado) == 0))
        return Falla(QStringLiteral("El ") + col.Titulo() + QStringLiteral("no es Válido.\n"),
                     QStringLiteral("Dato no válido"));
    }
  }
  // The records the rows on screen make (the record as stored, each field replaced by
  // its cell, the mark from the row).
  auto ConstruirRegistros = [&] {
    RegistrosPagina registros;
    for (int i = 1; i <= filas && size_t(i) <= CeldasEditor.size(); ++i) {
      const int32_t n = RegistroDeRenglon(i);
      std::string reg = n <= NumRegistros ? LeerRegistroEditor(n) : std::string();
      if (reg.size() != size_t(LargoRegistroActual)) reg = RegistroEnBlanco(LargoRegistroActual);
      RegistroAnteriorEditor = reg;
      const auto& fila = CeldasEditor[size_t(i - 1)];
      for (int c = 1; c <= NumColumnas(); ++c)
        FijarCampo(reg, {Col(c).InicioCampo, Col(c).LargoCampo}, fila[size_t(c - 1)]);
      const std::string& marca = fila[size_t(NumColumnas())];
      FijarByte(reg, PosicionMarca, marca.empty() ? ' ' : marca[0]);
      registros.emplace_back(n, std::move(reg));
    }
    return registros;
  };
  // The user's rights, before the window's questions: a new record needs the right to
  // create, a changed stored record the right to modify (a card with changes pending is
  // a change, whatever it holds beside its cells); a refusal keeps the page as typed.
  if (Ganchos.Permitir) {
    bool crea = false, modifica = false;
    for (const auto& [n, reg] : ConstruirRegistros()) {
      if (n == NumRegistros + 1) crea = true;
      else if (n <= NumRegistros && (ModoEditor != Vista::Tabla || LeerRegistroEditor(n) != reg)) modifica = true;
    }
    if (crea && !Ganchos.Permitir(CambioRegistros::Crear, mostrarMensajes)) return false;
    if (modifica && !Ganchos.Permitir(CambioRegistros::Modificar, mostrarMensajes)) return false;
  }
  // No number is cut to fit its field. A window with checks of its own has them look
  // first (they work out its totals), then every row is fitted here.
  auto CeldasCaben = [&] {
    for (int i = 1; i <= filas && size_t(i) <= CeldasEditor.size(); ++i)
      if (!AjustarCeldasACampos(i, mostrarMensajes)) return false;
    return true;
  };
  // The window's own checks and questions.
  if (propia) {
    if (!Ganchos.ValidarPagina(mostrarMensajes) || !CeldasCaben()) return false;
  } else {
    if (!CeldasCaben()) return false;
    if (Ganchos.Validar)
      for (const auto& [n, reg] : ConstruirRegistros())
        if (n <= NumRegistros + 1 && !Ganchos.Validar(reg, n, mostrarMensajes)) return false;
  }
  // Codes changed on screen: the window carries them through the store in its save, or
  // refuses.
  if (!propia && ModoEditor != Vista::Creacion && ConIndiceCodigos && NumColumnas() >= 1) {
    bool alguno = false;
    for (int i = 1; i <= filas && size_t(i) <= CambiosCodigo.size(); ++i) {
      auto& par = CambiosCodigo[size_t(i - 1)];
      par.second = Recortado(CeldasEditor[size_t(i - 1)][0]);
      if (RegistroDeRenglon(i) <= NumRegistros && par.second != par.first) alguno = true;
    }
    // Their references need a transaction of their own: not inside a caller's.
    if (alguno && transaccionPagina_) return false;
    if (alguno) {
      QString respuesta;
      EnviarAviso(QStringLiteral("CAMBIO"), &respuesta);
      if (respuesta == QLatin1String("CANCELAR")) {
        RefrescarEditor(-1);
        UbicarCajaEdicion();
        return false;
      }
    }
  }
  // The page in one transaction: all of it reaches the file, or none and the page keeps
  // its edits. Only here is the user told of a failed write; a save inside a caller's
  // transaction leaves the telling to that caller.
  RegistrosPagina registros = ConstruirRegistros();
  if (transaccionPagina_) {
    if (!EscribirPagina(*transaccionPagina_, registros)) return false;
  } else {
    const ResultadoTransaccion r =
        Ganchos.Grabar ? Ganchos.Grabar(registros, mostrarMensajes) : GrabarPaginaTransaccion(registros);
    if (!r.Correcto) {
      if (!r.Motivo.isEmpty()) {
        if (Ganchos.FalloGrabacion) Ganchos.FalloGrabacion(r);
        else MsgBox(r.Mensaje(), Msg::Critico);
      }
      if (ConIndiceCodigos) IndiceCodigosEditor.AnotarHuella(RutaArchivoActual);
      return false;
    }
  }
  if (Ganchos.Grabado && !transaccionPagina_) {
    ArchivoModificado = true;
    CambiosPendientes = false;
    Ganchos.Grabado(mostrarMensajes);
    return true;
  }
  for (const auto& [n, reg] : registros)
    if (n <= NumRegistros + 1) NumRegistros = std::max(NumRegistros, n);
  for (auto& [n, reg] : registros) {
    if (n > NumRegistros) continue;
    RegistroNuevoEditor = reg;
    if (ConIndiceCodigos) IndiceGrabarCodigo(&IndiceCodigosEditor, n, LeerCampo(reg, {InicioCodigo, LargoCodigo}));
    if (MostrarUltimoCodigo && n == NumRegistros) {
      UltimoCodigo = Recortado(LeerCampo(reg, {InicioCodigo, LargoCodigo}));
      if (NumColumnas() >= 2) UltimaDescripcion = Recortado(LeerCampo(reg, {Col(2).InicioCampo, Col(2).LargoCampo}));
    }
  }
  if (ConIndiceCodigos) {
    for (size_t i = 0; i < CambiosCodigo.size(); ++i) CambiosCodigo[i].first = CambiosCodigo[i].second;
    IndiceCodigosEditor.AnotarHuella(RutaArchivoActual);
  }
  ArchivoModificado = true;
  CambiosPendientes = false;
  if (transaccionPagina_) avisoGrabarPendiente_ = true;
  else EnviarAviso(QStringLiteral("GRABAR"));
  return true;
}

bool ModeloEditor::EscribirPagina(TransaccionAlmacen& tx, const RegistrosPagina& registros) const {
  const int64_t largo = LargoRegistroActual;
  int64_t total = NumRegistros;
  for (const auto& [n, reg] : registros) {
    if (n > total + 1) continue;
    std::string r = reg;
    r.resize(size_t(largo), ' ');
    if (!tx.Escribir(RutaArchivoActual, int64_t(n - 1) * largo, r)) return false;
    total = std::max<int64_t>(total, n);
  }
  return true;
}

ResultadoTransaccion ModeloEditor::GrabarPaginaTransaccion(const RegistrosPagina& registros) const {
  // The file's own folder and name: a store file joins its store's transactions, a file
  // of the program folder keeps its journal beside it.
  TransaccionAlmacen tx(QuitarExtension(RutaArchivoActual));
  if (EscribirPagina(tx, registros) && tx.Confirmar()) return {};
  tx.Descartar();
  return tx.Resultado();
}

bool ModeloEditor::GrabarPaginaEnTransaccion(TransaccionAlmacen& tx, bool mostrarMensajes) {
  transaccionPagina_ = &tx;
  avisoGrabarPendiente_ = false;
  const bool ok = GrabarPaginaEditor(mostrarMensajes);
  transaccionPagina_ = nullptr;
  return ok;
}

void ModeloEditor::PaginaConfirmadaEditor() {
  if (!avisoGrabarPendiente_) return;
  avisoGrabarPendiente_ = false;
  EnviarAviso(QStringLiteral("GRABAR"));
}

// ---- Closing ----

bool ModeloEditor::ConfirmarCierreEditor(bool mantenerAbierto) {
  // The edit box holds a cell's text once the view was shown.
  if (EditorActivado && NumColumnas() >= 1 && ColumnaActual >= 1 && ColumnaActual <= NumColumnas())
    GuardarCelda(ACp1252(Caja.Texto), RegistroActual, ColumnaActual);
  if (CambiosPendientes) {
    const int r = MsgBox(PreguntaCierre, Msg::SiNoCancelar | Msg::Pregunta);
    if (r == RespSi) {
      if (!GrabarPaginaEditor(true)) return false;
    } else if (r == RespNo) {
      CambiosPendientes = false;
    } else {
      return false;
    }
  }
  if (!mantenerAbierto) archivo_.Cerrar();
  return true;
}

}  // namespace velmara
