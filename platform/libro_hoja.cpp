#include "platform/libro_hoja.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pugixml.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/archivos_trabajo.h"
#include "platform/carpetas.h"


namespace velmara {

// ---- names ----------------------------------------------------------------------------

QString LetraColumnaHoja(int columna) {
  QString letras;
  for (int n = columna; n > 0; n = (n - 1) / 26) letras.prepend(QChar(u'A' + (n - 1) % 26));
  return letras;
}

QString NombreCeldaHoja(int fila, int columna) {
  if (fila < 1 || columna < 1) return QString();
  return LetraColumnaHoja(columna) + QString::number(fila);
}

bool LeerNombreCeldaHoja(const QString& nombre, int* fila, int* columna) {
  static const QRegularExpression patron(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
  const auto m = patron.match(nombre.trimmed());
  if (!m.hasMatch()) return false;
  int c = 0;
  for (QChar ch : m.captured(1).toUpper()) c = c * 26 + (ch.unicode() - u'A' + 1);
  const int f = m.captured(2).toInt();
  if (f < 1 || f > kFilasHoja || c > kColumnasHoja) return false;
  *fila = f;
  *columna = c;
  return true;
}

QString RangoHoja::Nombre() const {
  return NombreCeldaHoja(fila1, columna1) + u':' + NombreCeldaHoja(fila2, columna2);
}

bool LeerRangoHoja(const QString& texto, RangoHoja* rango) {
  const QStringList partes = texto.split(u':');
  if (partes.size() > 2) return false;
  int f1, c1, f2, c2;
  if (!LeerNombreCeldaHoja(partes[0], &f1, &c1)) return false;
  if (partes.size() == 2) {
    if (!LeerNombreCeldaHoja(partes[1], &f2, &c2)) return false;
  } else {
    f2 = f1;
    c2 = c1;
  }
  *rango = {std::min(f1, f2), std::min(c1, c2), std::max(f1, f2), std::max(c1, c2)};
  return true;
}

// ---- numbers and colours ----------------------------------------------------------------

bool LeerNumeroHoja(const QString& texto, double* valor, QString* formato) {
  // Scanned by hand: every cell of an export passes here.
  const QString t = texto.trimmed();
  const int n = int(t.size());
  int i = 0;
  const bool negativo = n > 0 && t[0] == u'-';
  if (negativo) ++i;
  auto digito = [&](int j) { return j < n && t[j] >= u'0' && t[j] <= u'9'; };
  const int inicioEntero = i;
  while (digito(i)) ++i;
  bool miles = false;
  if (i < n && t[i] == u',') {
    // "," only between groups of three, after a first group of one to three digits.
    if (i - inicioEntero < 1 || i - inicioEntero > 3) return false;
    while (i < n && t[i] == u',') {
      if (!(digito(i + 1) && digito(i + 2) && digito(i + 3))) return false;
      i += 4;
      miles = true;
    }
    if (digito(i)) return false;
  }
  const int finEntero = i;
  int decimales = 0;
  if (i < n && t[i] == u'.') {
    ++i;
    while (digito(i)) {
      ++i;
      ++decimales;
    }
    if (decimales == 0) return false;
  }
  if (i != n || (finEntero == inicioEntero && decimales == 0)) return false;
  QString plano = t;
  if (miles) plano.remove(u',');
  bool ok = false;
  const double v = plano.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  *valor = v;
  if (formato) {
    QString f;
    if (miles) f = QStringLiteral("#,##0");
    else if (decimales > 0) f = QStringLiteral("0");
    if (decimales > 0) f += u'.' + QString(decimales, u'0');
    *formato = f;
  }
  return true;
}

namespace {
// Program colour (red + 256 green + 65536 blue) to and from 0xRRGGBB: the same swap of
// the red and blue bytes either way.
uint32_t ARgb(int64_t color) {
  const uint32_t c = uint32_t(color);
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
int64_t DeRgb(uint32_t rgb) { return int64_t(ARgb(int64_t(rgb))); }
}  // namespace

int64_t ColorIndiceHoja(int indice) {
  // The spreadsheet's standard 56-colour palette, as RGB.
  static const uint32_t paleta[56] = {
      0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
      0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
      0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
      0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
      0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
      0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
  if (indice < 1 || indice > 56) return -1;
  return DeRgb(paleta[indice - 1]);
}

// ---- the sheet ---------------------------------------------------------------------------

HojaLibro::HojaLibro(QString nombre) : nombre_(std::move(nombre)) {}

CeldaHoja& HojaLibro::Tomar(int fila, int columna) {
  ultimaFila_ = std::max(ultimaFila_, fila);
  columnas_ = std::max(columnas_, columna);
  return filas_[fila][columna];
}

const CeldaHoja* HojaLibro::Celda(int fila, int columna) const {
  const auto f = filas_.find(fila);
  if (f == filas_.end()) return nullptr;
  const auto c = f->second.find(columna);
  return c == f->second.end() ? nullptr : &c->second;
}

uint16_t HojaLibro::Internar(const EstiloHoja& e) {
  for (size_t i = 0; i < estilos_.size(); ++i)
    if (estilos_[i] == e) return uint16_t(i);
  estilos_.push_back(e);
  return uint16_t(estilos_.size() - 1);
}

void HojaLibro::CambiarEstiloCelda(int fila, int columna, const std::function<void(EstiloHoja&)>& cambio) {
  CeldaHoja& c = Tomar(fila, columna);
  EstiloHoja e = estilos_[c.estilo];
  cambio(e);
  c.estilo = Internar(e);
}

void HojaLibro::CambiarEstilo(const RangoHoja& r, const std::function<void(EstiloHoja&)>& cambio) {
  if (r.fila1 < 1 || r.columna1 < 1) return;
  for (int f = r.fila1; f <= r.fila2; ++f)
    for (int c = r.columna1; c <= r.columna2; ++c) CambiarEstiloCelda(f, c, cambio);
}

namespace {

// Works out a formula over one sheet: numbers, cell references ("C8", "$C$8"), the four
// operations, signs, brackets and SUM of ranges and cells (function names as the file
// keeps them). A text or empty cell counts 0. `profundidad` stops formulas that refer to
// each other in a circle.
class EvaluadorFormula {
 public:
  EvaluadorFormula(const HojaLibro& hoja, const QString& texto, int profundidad)
      : hoja_(hoja), t_(texto), profundidad_(profundidad) {}

  bool Evaluar(double* valor) {
    if (t_.startsWith(u'=')) ++i_;
    const double v = Suma();
    Blancos();
    if (!ok_ || i_ != t_.size() || !std::isfinite(v)) return false;
    *valor = v;
    return true;
  }

 private:
  void Blancos() {
    while (i_ < t_.size() && t_[i_].isSpace()) ++i_;
  }
  bool Tomar(QChar c) {
    Blancos();
    if (i_ < t_.size() && t_[i_] == c) return ++i_, true;
    return false;
  }
  double Suma() {
    double v = Producto();
    for (;;) {
      if (Tomar(u'+')) v += Producto();
      else if (Tomar(u'-')) v -= Producto();
      else return v;
    }
  }
  double Producto() {
    double v = Factor();
    for (;;) {
      if (Tomar(u'*')) {
        v *= Factor();
      } else if (Tomar(u'/')) {
        const double d = Factor();
        if (d == 0) ok_ = false;  // the spreadsheet shows an error there
        else v /= d;
      } else {
        return v;
      }
    }
  }
  double Factor() {
    if (!ok_ || ++nivel_ > 200) return ok_ = false, 0;
    const double v = FactorSimple();
    --nivel_;
    return v;
  }
  double FactorSimple() {
    if (Tomar(u'+')) return Factor();
    if (Tomar(u'-')) return -Factor();
    if (Tomar(u'(')) {
      const double v = Suma();
      if (!Tomar(u')')) ok_ = false;
      return v;
    }
    Blancos();
    static const QRegularExpression numero(QStringLiteral("\\G(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    static const QRegularExpression suma(QStringLiteral("\\GSUM\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m = numero.match(t_, i_, QRegularExpression::NormalMatch,
                                             QRegularExpression::AnchorAtOffsetMatchOption);
    if (m.hasMatch()) {
      i_ += m.capturedLength();
      return m.captured(0).toDouble();
    }
    m = suma.match(t_, i_, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (m.hasMatch()) {
      i_ += m.capturedLength();
      double v = 0;
      do {
        RangoHoja r;
        if (!Referencia(&r.fila1, &r.columna1)) return ok_ = false, 0;
        r.fila2 = r.fila1, r.columna2 = r.columna1;
        if (Tomar(u':') && !Referencia(&r.fila2, &r.columna2)) return ok_ = false, 0;
        for (int f = std::min(r.fila1, r.fila2); f <= std::max(r.fila1, r.fila2) && ok_; ++f)
          for (int c = std::min(r.columna1, r.columna2); c <= std::max(r.columna1, r.columna2) && ok_; ++c)
            v += ValorCelda(f, c);
      } while (Tomar(u';') || Tomar(u','));
      if (!Tomar(u')')) ok_ = false;
      return v;
    }
    int f = 0, c = 0;
    if (Referencia(&f, &c)) return ValorCelda(f, c);
    return ok_ = false, 0;
  }
  bool Referencia(int* fila, int* columna) {
    Blancos();
    static const QRegularExpression celda(QStringLiteral("\\G\\$?([A-Za-z]{1,3})\\$?(\\d{1,7})(?![A-Za-z0-9_(])"));
    const QRegularExpressionMatch m =
        celda.match(t_, i_, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch() || !LeerNombreCeldaHoja(m.captured(1).toUpper() + m.captured(2), fila, columna)) return false;
    i_ += m.capturedLength();
    return true;
  }
  double ValorCelda(int fila, int columna) {
    const CeldaHoja* c = hoja_.Celda(fila, columna);
    if (!c || c->tipo != CeldaHoja::Numero) return 0;
    if (c->formula.isEmpty()) return c->numero;
    if (profundidad_ >= 64) return ok_ = false, 0;
    double v = 0;
    if (!EvaluadorFormula(hoja_, c->formula, profundidad_ + 1).Evaluar(&v)) ok_ = false;
    return v;
  }

  const HojaLibro& hoja_;
  const QString& t_;
  qsizetype i_ = 0;
  int profundidad_;
  int nivel_ = 0;
  bool ok_ = true;
};

// The formula with every reference to row `fila` or below moved one row down (texts in
// quotes left alone), as the spreadsheet does when a row is inserted.
QString FormulaConFilaInsertada(const QString& formula, int fila) {
  static const QRegularExpression celda(QStringLiteral("(?<![A-Za-z0-9_.$!])(\\$?[A-Za-z]{1,3}\\$?)(\\d{1,7})(?![A-Za-z0-9_(])"));
  QString r;
  const QStringList partes = formula.split(u'"');
  for (qsizetype k = 0; k < partes.size(); ++k) {
    if (k > 0) r += u'"';
    if (k % 2 == 1) {
      r += partes[k];
      continue;
    }
    const QString& p = partes[k];
    qsizetype desde = 0;
    for (QRegularExpressionMatchIterator it = celda.globalMatch(p); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const int n = m.captured(2).toInt();
      r += p.mid(desde, m.capturedStart(0) - desde) + m.captured(1) +
           QString::number(n >= fila && n < kFilasHoja ? n + 1 : n);
      desde = m.capturedEnd(0);
    }
    r += p.mid(desde);
  }
  return r;
}

}  // namespace

void HojaLibro::Texto(int fila, int columna, const QString& texto) {
  if (fila < 1 || columna < 1) return;
  CeldaHoja& c = Tomar(fila, columna);
  if (anotarCambios_) cambiadas_.emplace(fila, columna);
  c.tipo = texto.isEmpty() ? CeldaHoja::Vacia : CeldaHoja::Texto;
  c.texto = texto;
  c.numero = 0;
  c.formula.clear();
}

void HojaLibro::Formula(int fila, int columna, const QString& formula) {
  if (fila < 1 || columna < 1) return;
  CeldaHoja& c = Tomar(fila, columna);
  if (anotarCambios_) cambiadas_.emplace(fila, columna);
  c.tipo = CeldaHoja::Numero;
  c.formula = formula.startsWith(u'=') ? formula : u'=' + formula;
  c.texto = c.formula;
  c.numero = 0;
}

double HojaLibro::ValorFormula(const QString& formula) const {
  double v = 0;
  return EvaluadorFormula(*this, formula, 0).Evaluar(&v) ? v : 0;
}

void HojaLibro::Numero(int fila, int columna, double valor, const QString& mostrado) {
  if (fila < 1 || columna < 1) return;
  CeldaHoja& c = Tomar(fila, columna);
  if (anotarCambios_) cambiadas_.emplace(fila, columna);
  c.tipo = CeldaHoja::Numero;
  c.numero = valor;
  c.texto = mostrado.isEmpty() ? QString::number(valor, 'g', 15) : mostrado;
  c.formula.clear();
}

void HojaLibro::Valor(int fila, int columna, const QString& texto) {
  if (fila < 1 || columna < 1) return;
  if (texto.startsWith(u'\'')) return Texto(fila, columna, texto.mid(1));
  if (texto.size() > 1 && texto.startsWith(u'=')) return Formula(fila, columna, texto);
  const CeldaHoja* c = Celda(fila, columna);
  const bool comoTexto = c && estilos_[c->estilo].Formato == QLatin1String("@");
  double v = 0;
  QString formato;
  if (!comoTexto && LeerNumeroHoja(texto, &v, &formato)) {
    Numero(fila, columna, v, texto.trimmed());
    // The number keeps the look it was typed with, unless the cell already has a format.
    if (!formato.isEmpty() && estilos_[Celda(fila, columna)->estilo].Formato.isEmpty())
      CambiarEstiloCelda(fila, columna, [&](EstiloHoja& e) { e.Formato = formato; });
    return;
  }
  Texto(fila, columna, texto);
}

void HojaLibro::FormatoNumero(const RangoHoja& r, const QString& formato) {
  CambiarEstilo(r, [&](EstiloHoja& e) { e.Formato = formato; });
}
void HojaLibro::Alinear(const RangoHoja& r, int alineacion) {
  CambiarEstilo(r, [&](EstiloHoja& e) { e.Alineacion = alineacion; });
}
void HojaLibro::Rellenar(const RangoHoja& r, int64_t color) {
  CambiarEstilo(r, [&](EstiloHoja& e) { e.Fondo = color; });
}
void HojaLibro::Negrita(const RangoHoja& r, bool negrita) {
  CambiarEstilo(r, [&](EstiloHoja& e) { e.Negrita = negrita; });
}

void HojaLibro::BordeAlrededor(const RangoHoja& r) {
  if (r.fila1 < 1 || r.columna1 < 1) return;
  for (int c = r.columna1; c <= r.columna2; ++c) {
    CambiarEstiloCelda(r.fila1, c, [](EstiloHoja& e) { e.Bordes |= BordeSuperior; });
    CambiarEstiloCelda(r.fila2, c, [](EstiloHoja& e) { e.Bordes |= BordeInferior; });
  }
  for (int f = r.fila1; f <= r.fila2; ++f) {
    CambiarEstiloCelda(f, r.columna1, [](EstiloHoja& e) { e.Bordes |= BordeIzquierdo; });
    CambiarEstiloCelda(f, r.columna2, [](EstiloHoja& e) { e.Bordes |= BordeDerecho; });
  }
}

bool HojaLibro::Combinar(const RangoHoja& r) {
  if (r.fila1 < 1 || r.columna1 < 1 || r.fila2 < r.fila1 || r.columna2 < r.columna1) return false;
  if (r.fila1 == r.fila2 && r.columna1 == r.columna2) return false;
  for (const RangoHoja& o : combinadas_)
    if (r.fila1 <= o.fila2 && o.fila1 <= r.fila2 && r.columna1 <= o.columna2 && o.columna1 <= r.columna2)
      return false;
  combinadas_.push_back(r);
  Tomar(r.fila2, r.columna2);
  return true;
}

void HojaLibro::InsertarFila(int fila) {
  if (fila < 1) return;
  if (fila <= ultimaFila_) {
    std::map<int, std::map<int, CeldaHoja>> movidas;
    for (auto& [f, celdas] : filas_) movidas.emplace(f >= fila ? f + 1 : f, std::move(celdas));
    filas_.swap(movidas);
    ++ultimaFila_;
  }
  for (auto& [f, celdas] : filas_)
    for (auto& [col, c] : celdas)
      if (!c.formula.isEmpty()) c.texto = c.formula = FormulaConFilaInsertada(c.formula, fila);
  for (RangoHoja& r : combinadas_) {
    if (r.fila1 >= fila) {
      ++r.fila1;
      ++r.fila2;
    } else if (r.fila2 >= fila) {
      ++r.fila2;
    }
  }
}

void HojaLibro::AjustarColumna(int columna) {
  if (columna < 1) return;
  int largo = 0;
  for (const auto& [f, celdas] : filas_) {
    const auto i = celdas.find(columna);
    if (i == celdas.end() || i->second.tipo == CeldaHoja::Vacia) continue;
    const CeldaHoja* c = &i->second;
    const bool combinada = std::any_of(combinadas_.begin(), combinadas_.end(), [&](const RangoHoja& r) {
      return f >= r.fila1 && f <= r.fila2 && columna >= r.columna1 && columna <= r.columna2;
    });
    if (!combinada) largo = std::max(largo, int(c->texto.size()));
  }
  if (largo > 0) anchos_[columna] = std::min(255.0, largo * 1.1 + 1.5);
}

void HojaLibro::FijarEstilo(int fila, int columna, const EstiloHoja& estilo) {
  if (fila < 1 || columna < 1) return;
  Tomar(fila, columna).estilo = Internar(estilo);
}

void HojaLibro::AnchoColumna(int columna, double caracteres) {
  if (columna >= 1) anchos_[columna] = std::clamp(caracteres, 0.0, 255.0);
}

double HojaLibro::Ancho(int columna) const {
  const auto i = anchos_.find(columna);
  return i == anchos_.end() ? 0 : i->second;
}

// ---- the workbook -------------------------------------------------------------------------

HojaLibro& LibroHoja::AgregarHoja(const QString& nombre) {
  hojas_.emplace_back(nombre.isEmpty() ? QStringLiteral("Hoja%1").arg(hojas_.size() + 1) : nombre);
  return hojas_.back();
}

ControlEscrituraHoja& ControlPruebasEscrituraHoja() {
  static ControlEscrituraHoja c;
  return c;
}

namespace {
bool FalloSimulado() {
  ControlEscrituraHoja& c = ControlPruebasEscrituraHoja();
  ++c.Escrituras;
  return c.FallarEnEscritura > 0 && c.Escrituras == c.FallarEnEscritura;
}

QString TextoErrorSistema(int e) { return QString::fromLocal8Bit(std::strerror(e)); }
}  // namespace

bool GrabarConTemporal(const QString& destino, const std::function<bool(const QString&, QString*)>& escribir,
                       QString* error) {
  // Another user's file that this one may not read or write is not replaced by rename.
  if (const QString negativa = NegativaReemplazo(destino); !negativa.isEmpty()) {
    if (error) *error = negativa;
    return false;
  }
  QString motivo;
  const QString carpeta = QFileInfo(destino).absolutePath();
  // The hidden file is locked while it is written (CrearTemporalDe), so that the cleanup of
  // files left by a killed writer never takes one still being written.
  QByteArray nativo;
  const int candado = CrearTemporalDe(destino, &nativo, true);
  if (candado < 0) {
    if (error)
      *error = QStringLiteral("No se puede escribir en la carpeta ") + carpeta + QStringLiteral(": ") +
               TextoErrorSistema(errno);
    return false;
  }
  struct Temporal {
    int fd;
    QByteArray ruta;
    bool quitar = true;
    ~Temporal() {
      if (quitar) ::unlink(ruta.constData());
      ::close(fd);
    }
  } temporal{candado, nativo};
  const QString ruta = QFile::decodeName(nativo);
  bool ok = true;
  if (FalloSimulado()) {
    motivo = QStringLiteral("falla simulada de escritura");
    ok = false;
  } else {
    ok = escribir(ruta, &motivo);
  }
  if (ok) {
    // On disk before it takes the old file's place.
    const int fd = ::open(nativo.constData(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) {
      motivo = TextoErrorSistema(errno);
      ok = false;
    }
    if (fd >= 0) ::close(fd);
  }
  if (ok) {
    ::chmod(nativo.constData(), mode_t(ModoArchivoNuevo(destino)));
    if (FalloSimulado()) {
      motivo = QStringLiteral("falla simulada al reemplazar el archivo");
      ok = false;
    } else if (RenombrarSobre(nativo, QFile::encodeName(destino)) != 0) {
      motivo = TextoErrorSistema(errno);
      ok = false;
    } else {
      temporal.quitar = false;  // it is the target now
    }
  }
  if (!ok && error) *error = QStringLiteral("No fue posible grabar el archivo ") + destino + QStringLiteral(": ") + motivo;
  return ok;
}

namespace {

class FormatosXlsx {
 public:
  explicit FormatosXlsx(lxw_workbook* libro) : libro_(libro) {}
  lxw_format* Formato(const EstiloHoja& e) {
    if (e == EstiloHoja{}) return nullptr;
    for (auto& [estilo, f] : hechos_)
      if (estilo == e) return f;
    lxw_format* f = workbook_add_format(libro_);
    if (!e.Formato.isEmpty()) format_set_num_format(f, e.Formato.toUtf8().constData());
    switch (e.Alineacion) {
      case 0: format_set_align(f, LXW_ALIGN_LEFT); break;
      case 1: format_set_align(f, LXW_ALIGN_RIGHT); break;
      case 2: format_set_align(f, LXW_ALIGN_CENTER); break;
      default: break;
    }
    if (e.Fondo >= 0) {
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_bg_color(f, ARgb(e.Fondo));
    }
    if (e.Bordes & BordeIzquierdo) format_set_left(f, LXW_BORDER_THIN);
    if (e.Bordes & BordeDerecho) format_set_right(f, LXW_BORDER_THIN);
    if (e.Bordes & BordeSuperior) format_set_top(f, LXW_BORDER_THIN);
    if (e.Bordes & BordeInferior) format_set_bottom(f, LXW_BORDER_THIN);
    if (e.Negrita) format_set_bold(f);
    hechos_.emplace_back(e, f);
    return f;
  }

 private:
  lxw_workbook* libro_;
  std::vector<std::pair<EstiloHoja, lxw_format*>> hechos_;
};

bool ErrorXlsx(lxw_error e, QString* motivo) {
  if (e == LXW_NO_ERROR) return false;
  *motivo = QString::fromUtf8(lxw_strerror(e));
  return true;
}

bool EscribirXlsx(const std::deque<HojaLibro>& hojas, const QString& ruta, QString* motivo) {
  lxw_workbook* libro = workbook_new(QFile::encodeName(ruta).constData());
  if (!libro) {
    *motivo = QStringLiteral("no se pudo crear el libro");
    return false;
  }
  FormatosXlsx formatos(libro);
  bool fallo = false;
  std::deque<HojaLibro> vacia;
  if (hojas.empty()) vacia.emplace_back(QStringLiteral("Hoja1"));
  for (const HojaLibro& h : hojas.empty() ? vacia : hojas) {
    lxw_worksheet* hoja = workbook_add_worksheet(libro, h.Nombre().toUtf8().constData());
    if (!hoja) {
      *motivo = QStringLiteral("nombre de hoja inválido: ") + h.Nombre();
      fallo = true;
      break;
    }
    for (int c = 1; c <= h.UltimaColumna() && !fallo; ++c)
      if (h.Ancho(c) > 0) fallo = ErrorXlsx(worksheet_set_column(hoja, lxw_col_t(c - 1), lxw_col_t(c - 1), h.Ancho(c), nullptr), motivo);
    for (const RangoHoja& r : h.Combinadas()) {
      if (fallo) break;
      const CeldaHoja* c = h.Celda(r.fila1, r.columna1);
      lxw_format* f = c ? formatos.Formato(h.EstiloDe(*c)) : nullptr;
      fallo = ErrorXlsx(worksheet_merge_range(hoja, lxw_row_t(r.fila1 - 1), lxw_col_t(r.columna1 - 1),
                                              lxw_row_t(r.fila2 - 1), lxw_col_t(r.columna2 - 1), "", f),
                        motivo);
    }
    for (const auto& [fila, celdas] : h.Celdas()) {
      if (fallo) break;
      for (const auto& [col, celda] : celdas) {
        if (fallo) break;
        const CeldaHoja* c = &celda;
        lxw_format* f = formatos.Formato(h.EstiloDe(*c));
        const lxw_row_t rr = lxw_row_t(fila - 1);
        const lxw_col_t cc = lxw_col_t(col - 1);
        // Cells inside a merged range other than its first were written by the merge.
        bool cubierta = false;
        for (const RangoHoja& r : h.Combinadas())
          if (fila >= r.fila1 && fila <= r.fila2 && col >= r.columna1 && col <= r.columna2 &&
              !(fila == r.fila1 && col == r.columna1))
            cubierta = true;
        if (cubierta) continue;
        switch (c->tipo) {
          case CeldaHoja::Texto:
            fallo = ErrorXlsx(worksheet_write_string(hoja, rr, cc, c->texto.toUtf8().constData(), f), motivo);
            break;
          case CeldaHoja::Numero:
            fallo = c->formula.isEmpty()
                        ? ErrorXlsx(worksheet_write_number(hoja, rr, cc, c->numero, f), motivo)
                        : ErrorXlsx(worksheet_write_formula_num(hoja, rr, cc, c->formula.toUtf8().constData(), f,
                                                                h.ValorFormula(c->formula)),
                                    motivo);
            break;
          case CeldaHoja::Vacia:
            if (f) fallo = ErrorXlsx(worksheet_write_blank(hoja, rr, cc, f), motivo);
            break;
        }
      }
    }
    if (fallo) break;
  }
  const lxw_error e = workbook_close(libro);
  if (!fallo && ErrorXlsx(e, motivo)) fallo = true;
  return !fallo;
}

}  // namespace

bool LibroHoja::Grabar(const QString& ruta, QString* error) const {
  return GrabarConTemporal(
      ruta, [&](const QString& temporal, QString* motivo) { return EscribirXlsx(hojas_, temporal, motivo); }, error);
}

// ---- reading --------------------------------------------------------------------------------

const CeldaLeida* HojaLeida::Celda(int fila, int columna) const {
  const auto i = celdas.find({fila, columna});
  return i == celdas.end() ? nullptr : &i->second;
}

QString HojaLeida::Texto(int fila, int columna) const {
  const CeldaLeida* c = Celda(fila, columna);
  return c ? c->texto : QString();
}

namespace {

class ZipLectura {
 public:
  explicit ZipLectura(const QString& ruta) {
    int err = 0;
    zip_ = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &err);
  }
  ~ZipLectura() {
    if (zip_) zip_discard(zip_);
  }
  bool Abierto() const { return zip_ != nullptr; }
  // A member read in pieces as they are asked for. A member that claims a huge size, or
  // inflates far beyond what it claims, costs no more than the limits: past them the
  // member fails (Excedido() then tells).
  class Miembro {
   public:
    Miembro(ZipLectura& zip, const QString& nombre) : zip_(zip), nombre_(nombre) {
      if (!zip.excedido_) f_ = zip_fopen(zip.zip_, nombre.toUtf8().constData(), 0);
    }
    ~Miembro() {
      if (f_) zip_fclose(f_);
    }
    Miembro(const Miembro&) = delete;
    Miembro& operator=(const Miembro&) = delete;
    bool Abierto() const { return f_ != nullptr; }
    // The next piece of at most n bytes into *pieza; false at the end, on a read error and
    // past the limits (Fallido() tells the last two).
    bool Pieza(QByteArray* pieza, size_t n = size_t(1) << 16) {
      pieza->clear();
      if (!f_ || fallido_ || terminado_) return false;
      pieza->resize(qsizetype(n));
      const zip_int64_t leidos = zip_fread(f_, pieza->data(), zip_uint64_t(n));
      if (leidos <= 0) {
        fallido_ = leidos < 0;
        terminado_ = true;
        pieza->clear();
        return false;
      }
      pieza->resize(qsizetype(leidos));
      leido_ += leidos;
      if (leido_ > kParteLeida || !zip_.Contar(leidos)) {
        zip_.excedido_ = true;
        fallido_ = true;
        pieza->clear();
        return false;
      }
      return true;
    }
    bool Fallido() const { return !f_ || fallido_; }
    // What the member says it inflates to, within the limit of a part (0: it does not
    // say): room for an honest part, so that it is not copied over and over as it grows.
    size_t TamanoDeclarado() const {
      zip_stat_t st;
      if (zip_stat(zip_.zip_, nombre_.toUtf8().constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return 0;
      return size_t(std::min<zip_uint64_t>(st.size, zip_uint64_t(kParteLeida)));
    }

   private:
    ZipLectura& zip_;
    QString nombre_;
    zip_file_t* f_ = nullptr;
    int64_t leido_ = 0;
    bool fallido_ = false, terminado_ = false;
  };
  // The part's bytes; false when it is missing or unreadable, or when it inflates past
  // the limits.
  bool Leer(const QString& nombre, std::string* datos) {
    datos->clear();
    Miembro m(*this, nombre);
    if (!m.Abierto()) return false;
    datos->reserve(m.TamanoDeclarado());
    QByteArray pieza;
    while (m.Pieza(&pieza)) datos->append(pieza.constData(), size_t(pieza.size()));
    if (m.Fallido()) datos->clear();
    return !m.Fallido();
  }
  bool Excedido() const { return excedido_; }

 private:
  // Counts what the members inflated to against the workbook's limit.
  bool Contar(int64_t leidos) {
    total_ += leidos;
    return total_ <= kLibroLeido;
  }
  zip_t* zip_ = nullptr;
  int64_t total_ = 0;
  bool excedido_ = false;
};

// The document is parsed in the part's own bytes (no copy), which must outlive it.
bool Parsear(std::string& datos, pugi::xml_document* doc) {
  return bool(doc->load_buffer_inplace(datos.data(), datos.size(), pugi::parse_default | pugi::parse_ws_pcdata));
}

// A part read as a stream of XML tokens, with no document in memory: the member is
// inflated in pieces as the reader asks for them, so neither its bytes nor their UTF-16
// text are ever held whole.
class FlujoXml {
 public:
  FlujoXml(ZipLectura& zip, const QString& parte) : miembro_(zip, parte) { Dar(); }
  bool Abierto() const { return miembro_.Abierto(); }
  size_t TamanoDeclarado() const { return miembro_.TamanoDeclarado(); }
  // The next token: EndDocument at the end, Invalid on an error (a member that could not
  // be inflated whole among them). A document type is refused: a workbook's parts declare
  // no entities.
  QXmlStreamReader::TokenType Siguiente() {
    for (;;) {
      const QXmlStreamReader::TokenType t = xml_.readNext();
      if (t == QXmlStreamReader::DTD) {
        xml_.raiseError(QStringLiteral("DTD"));
        return QXmlStreamReader::Invalid;
      }
      if (t != QXmlStreamReader::Invalid || xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError || !Dar())
        return t;
    }
  }
  QXmlStreamReader& Xml() { return xml_; }

 private:
  bool Dar() {
    QByteArray pieza;
    if (!miembro_.Pieza(&pieza)) {
      if (miembro_.Fallido()) xml_.raiseError(QStringLiteral("lectura"));
      return false;
    }
    xml_.addData(pieza);
    return true;
  }
  ZipLectura::Miembro miembro_;
  QXmlStreamReader xml_;
};

// The shared strings, kept as one block of UTF-8 text with where each item begins: a part
// of a great many strings costs about its text, not a node and a string object apiece. A
// string becomes a QString once, when a cell first names it, and is shared from there.
class CadenasCompartidas {
 public:
  // The items of the part, in order; the text of an item is its <t>, or the <t> of each
  // run (phonetic runs left out). False when the part is not readable XML.
  bool Leer(FlujoXml& flujo) {
    QXmlStreamReader& xml = flujo.Xml();
    int profundidad = 0;
    int item = 0;           // depth of the open <si> (0: none)
    bool run = false;       // inside a <r> of the item
    bool textoRun = false;  // that run's <t> was met
    bool enTexto = false;
    QByteArray pieza;
    // The text takes no more than its XML (the room is only reserved: what stays unused
    // costs no memory).
    texto_.reserve(flujo.TamanoDeclarado());
    for (QXmlStreamReader::TokenType t = flujo.Siguiente();
         t != QXmlStreamReader::EndDocument && t != QXmlStreamReader::Invalid; t = flujo.Siguiente()) {
      switch (t) {
        case QXmlStreamReader::StartElement: {
          ++profundidad;
          const QStringView nombre = xml.name();
          if (!item) {
            if (profundidad == 2 && nombre == u"si") {
              item = profundidad;
              inicios_.push_back(uint32_t(texto_.size()));
            }
          } else if (profundidad == item + 1) {
            enTexto = nombre == u"t";
            run = nombre == u"r";
            textoRun = false;
          } else if (profundidad == item + 2 && run && !textoRun && nombre == u"t") {
            enTexto = textoRun = true;
          }
          break;
        }
        case QXmlStreamReader::EndElement:
          if (profundidad == item) item = 0;
          if (profundidad <= item + 1) run = false;
          enTexto = false;
          --profundidad;
          break;
        case QXmlStreamReader::Characters:
          if (enTexto) {
            pieza = xml.text().toUtf8();
            texto_.append(pieza.constData(), size_t(pieza.size()));
          }
          break;
        default: break;
      }
    }
    if (xml.hasError()) {
      texto_.clear();
      inicios_.clear();
      return false;
    }
    return true;
  }
  qsizetype Cuantas() const { return qsizetype(inicios_.size()); }
  // Item i (below Cuantas()).
  const QString& Texto(qsizetype i) {
    auto [c, nueva] = hechas_.try_emplace(uint32_t(i));
    if (nueva) {
      const size_t desde = inicios_[size_t(i)];
      const size_t hasta = size_t(i) + 1 < inicios_.size() ? inicios_[size_t(i) + 1] : texto_.size();
      c->second = QString::fromUtf8(texto_.data() + desde, qsizetype(hasta - desde));
    }
    return c->second;
  }

 private:
  std::string texto_;
  std::vector<uint32_t> inicios_;  // where each item's text begins
  std::unordered_map<uint32_t, QString> hechas_;
};

// The folder of a part ("xl/" for "xl/workbook.xml") and a target relative to it.
QString ResolverDestino(const QString& base, const QString& destino) {
  if (destino.startsWith(u'/')) return destino.mid(1);
  return QDir::cleanPath(base + destino);
}

int64_t ColorDe(const pugi::xml_node& n) {
  const char* rgb = n.attribute("rgb").value();
  if (*rgb) {
    bool ok = false;
    const uint32_t v = QString::fromLatin1(rgb).right(6).toUInt(&ok, 16);
    return ok ? DeRgb(v) : -1;
  }
  if (n.attribute("indexed")) return ColorIndiceHoja(n.attribute("indexed").as_int() + 1 - 8);
  return -1;
}

struct EstiloLeido {
  QString formato;
  int64_t fondo = -1;
  uint8_t bordes = 0;
  int alineacion = -1;
  bool negrita = false;
};

QString FormatoIncorporado(int id) {
  switch (id) {
    case 0: return QString();
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 14: return QStringLiteral("mm-dd-yy");
    case 22: return QStringLiteral("m/d/yy h:mm");
    case 49: return QStringLiteral("@");
    default: return QString();  // other built-in looks: shown as general
  }
}

std::vector<EstiloLeido> LeerEstilos(ZipLectura& zip, const QString& ruta) {
  std::vector<EstiloLeido> estilos;
  std::string datos;
  pugi::xml_document doc;
  if (ruta.isEmpty() || !zip.Leer(ruta, &datos) || !Parsear(datos, &doc)) return estilos;
  const pugi::xml_node raiz = doc.child("styleSheet");
  std::map<int, QString> formatos;
  for (pugi::xml_node f : raiz.child("numFmts").children("numFmt"))
    formatos[f.attribute("numFmtId").as_int()] = QString::fromUtf8(f.attribute("formatCode").value());
  std::vector<int64_t> fondos;
  for (pugi::xml_node f : raiz.child("fills").children("fill")) {
    const pugi::xml_node p = f.child("patternFill");
    fondos.push_back(std::string(p.attribute("patternType").value()) == "solid" ? ColorDe(p.child("fgColor")) : -1);
  }
  std::vector<uint8_t> bordes;
  for (pugi::xml_node b : raiz.child("borders").children("border")) {
    uint8_t bits = 0;
    auto lado = [&](const char* nombre, uint8_t bit) {
      const char* estilo = b.child(nombre).attribute("style").value();
      if (*estilo && std::string(estilo) != "none") bits |= bit;
    };
    lado("left", BordeIzquierdo);
    lado("start", BordeIzquierdo);
    lado("right", BordeDerecho);
    lado("end", BordeDerecho);
    lado("top", BordeSuperior);
    lado("bottom", BordeInferior);
    bordes.push_back(bits);
  }
  std::vector<bool> negritas;
  for (pugi::xml_node f : raiz.child("fonts").children("font"))
    negritas.push_back(f.child("b") && std::string(f.child("b").attribute("val").as_string("1")) != "0" &&
                       std::string(f.child("b").attribute("val").as_string("1")) != "false");
  for (pugi::xml_node xf : raiz.child("cellXfs").children("xf")) {
    EstiloLeido e;
    const std::string horizontal = xf.child("alignment").attribute("horizontal").value();
    if (horizontal == "left") e.alineacion = 0;
    else if (horizontal == "right") e.alineacion = 1;
    else if (horizontal == "center") e.alineacion = 2;
    const size_t fuente = size_t(xf.attribute("fontId").as_int());
    if (fuente < negritas.size()) e.negrita = negritas[fuente];
    const int idFormato = xf.attribute("numFmtId").as_int();
    const auto i = formatos.find(idFormato);
    e.formato = i != formatos.end() ? i->second : FormatoIncorporado(idFormato);
    const size_t relleno = size_t(xf.attribute("fillId").as_int());
    if (relleno < fondos.size()) e.fondo = fondos[relleno];
    const size_t borde = size_t(xf.attribute("borderId").as_int());
    if (borde < bordes.size()) e.bordes = bordes[borde];
    estilos.push_back(e);
  }
  return estilos;
}

QString TextoNumero(double v) { return QString::number(v, 'g', 15); }

// Where the parts of a workbook are: its sheets in order (name, part), shared strings
// and styles, from the package's relationships.
struct PartesLibro {
  QString cadenas, estilos;
  std::vector<std::pair<QString, QString>> hojas;
};

bool UbicarPartes(ZipLectura& zip, PartesLibro* partes, QString* por) {
  std::string datos;
  pugi::xml_document doc;
  QString parteLibro = QStringLiteral("xl/workbook.xml");
  if (zip.Leer(QStringLiteral("_rels/.rels"), &datos) && Parsear(datos, &doc))
    for (pugi::xml_node r : doc.child("Relationships").children("Relationship"))
      if (QString::fromUtf8(r.attribute("Type").value()).endsWith(QLatin1String("/officeDocument")))
        parteLibro = ResolverDestino(QString(), QString::fromUtf8(r.attribute("Target").value()));
  const QString baseLibro = parteLibro.left(parteLibro.lastIndexOf(u'/') + 1);
  const QString relsLibro = baseLibro + QStringLiteral("_rels/") + parteLibro.mid(baseLibro.size()) + QStringLiteral(".rels");

  std::map<QString, QString> destinos;
  if (!zip.Leer(relsLibro, &datos) || !Parsear(datos, &doc)) return *por = QStringLiteral("faltan sus relaciones"), false;
  for (pugi::xml_node r : doc.child("Relationships").children("Relationship")) {
    const QString destino = ResolverDestino(baseLibro, QString::fromUtf8(r.attribute("Target").value()));
    const QString tipo = QString::fromUtf8(r.attribute("Type").value());
    destinos[QString::fromUtf8(r.attribute("Id").value())] = destino;
    if (tipo.endsWith(QLatin1String("/sharedStrings"))) partes->cadenas = destino;
    if (tipo.endsWith(QLatin1String("/styles"))) partes->estilos = destino;
  }
  if (!zip.Leer(parteLibro, &datos) || !Parsear(datos, &doc)) return *por = QStringLiteral("falta la parte del libro"), false;
  for (pugi::xml_node s : doc.child("workbook").child("sheets").children("sheet")) {
    const auto i = destinos.find(QString::fromUtf8(s.attribute("r:id").value()));
    if (i == destinos.end()) return *por = QStringLiteral("una hoja no tiene su parte"), false;
    partes->hojas.emplace_back(QString::fromUtf8(s.attribute("name").value()), i->second);
  }
  return true;
}


}  // namespace

namespace {

// Where the cells of a sheet go as they are read.
using DestinoCelda = std::function<void(int fila, int columna, CeldaLeida&& celda)>;

// One sheet part, read as a stream: its extent, column widths and merged ranges into *h,
// its cells into h->celdas or, when given, to `destinoCeldas`. False, with the reason in
// *por, for a part that is not readable or goes past what a sheet holds; *celdas counts
// the cells of the whole workbook.
bool LeerHoja(FlujoXml& flujo, const std::vector<EstiloLeido>& estilos, CadenasCompartidas& cadenas,
              int64_t* celdas, HojaLeida* h, const DestinoCelda& destinoCeldas, QString* por) {
  const QString& nombre = h->nombre;
  auto fallar = [&](const QString& motivo) {
    *por = motivo;
    return false;
  };
  const QString demasiadas = QStringLiteral("tiene más de %1 celdas").arg(kCeldasLeidas);
  QXmlStreamReader& xml = flujo.Xml();
  enum class Seccion { Otra, Datos, Columnas, Combinadas } seccion = Seccion::Otra;
  enum class Destino { Nada, Valor, Formula, Linea } destino = Destino::Nada;
  int profundidad = 0;
  int filaActual = 0, colActual = 0;
  int64_t columnasConAncho = 0;
  // The cell being read.
  bool enCelda = false, conValor = false, enLinea = false, enRun = false, textoRun = false;
  int f = 0, col = 0;
  size_t estilo = 0;
  QString tipo, valor, formula, linea;
  for (QXmlStreamReader::TokenType t = flujo.Siguiente();
       t != QXmlStreamReader::EndDocument && t != QXmlStreamReader::Invalid; t = flujo.Siguiente()) {
    if (t == QXmlStreamReader::Characters) {
      switch (destino) {
        case Destino::Valor: valor += xml.text(); break;
        case Destino::Formula: formula += xml.text(); break;
        case Destino::Linea: linea += xml.text(); break;
        case Destino::Nada: break;
      }
      continue;
    }
    if (t == QXmlStreamReader::EndElement) {
      if (profundidad == 4 && enCelda) {
        enCelda = false;
        CeldaLeida celda;
        if (estilo < estilos.size()) {
          const EstiloLeido& e = estilos[estilo];
          celda.formato = e.formato;
          celda.fondo = e.fondo;
          celda.bordes = e.bordes;
          celda.alineacion = e.alineacion;
          celda.negrita = e.negrita;
        }
        // A formula shared from another cell carries no text of its own: its value stays.
        if (!formula.isEmpty()) celda.formula = u'=' + formula;
        if (tipo == u"s") {
          bool ok = false;
          const int i = valor.trimmed().toInt(&ok);
          if (!ok || i < 0 || i >= cadenas.Cuantas()) return fallar(QStringLiteral("cadena compartida inexistente"));
          celda.texto = cadenas.Texto(i);
        } else if (tipo == u"inlineStr") {
          celda.texto = linea;
        } else if (tipo == u"str" || tipo == u"e" || tipo == u"d") {
          celda.texto = valor;
        } else if (tipo == u"b") {
          celda.texto = valor.trimmed().toInt() ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
        } else if (conValor) {
          celda.esNumero = true;
          celda.numero = valor.toDouble();
          celda.texto = TextoNumero(celda.numero);
        }
        h->filas = std::max(h->filas, f);
        h->columnas = std::max(h->columnas, col);
        if (destinoCeldas) destinoCeldas(f, col, std::move(celda));
        else h->celdas[{f, col}] = std::move(celda);
      }
      if (profundidad == 5) enLinea = false;
      if (profundidad == 6) enRun = false;
      if (profundidad == 2) seccion = Seccion::Otra;
      destino = Destino::Nada;
      --profundidad;
      continue;
    }
    if (t != QXmlStreamReader::StartElement) continue;
    ++profundidad;
    const QStringView n = xml.name();
    const QXmlStreamAttributes a = xml.attributes();
    if (profundidad == 2) {
      seccion = n == u"sheetData" ? Seccion::Datos
                : n == u"cols"    ? Seccion::Columnas
                : n == u"mergeCells" ? Seccion::Combinadas
                                     : Seccion::Otra;
    } else if (profundidad == 3 && seccion == Seccion::Datos && n == u"row") {
      // Counted in 64 bits and checked: a row numbered at the top of the integers, and
      // the one after it, must not wrap around.
      const int64_t fila = a.hasAttribute(QLatin1String("r")) ? a.value(QLatin1String("r")).trimmed().toLongLong() : int64_t(filaActual) + 1;
      if (fila < 1 || fila > kFilasHoja)
        return fallar(QStringLiteral("la hoja %1 tiene una fila fuera de la hoja (más allá de la %2)")
                          .arg(nombre, QString::number(kFilasHoja)));
      filaActual = int(fila);
      colActual = 0;
    } else if (profundidad == 4 && seccion == Seccion::Datos && n == u"c") {
      f = filaActual;
      col = colActual + 1;
      if (a.hasAttribute(QLatin1String("r")) && !LeerNombreCeldaHoja(a.value(QLatin1String("r")).toString(), &f, &col))
        return fallar(QStringLiteral("referencia de celda inválida o fuera de la hoja (más allá de XFD1048576)"));
      if (col > kColumnasHoja)
        return fallar(QStringLiteral("la hoja %1 tiene una celda más allá de la columna XFD").arg(nombre));
      if (++*celdas > kCeldasLeidas) return fallar(demasiadas);
      colActual = col;
      enCelda = true;
      conValor = false;
      estilo = size_t(std::max(0, a.value(QLatin1String("s")).toInt()));
      tipo = a.value(QLatin1String("t")).toString();
      valor.clear();
      formula.clear();
      linea.clear();
    } else if (profundidad == 5 && enCelda) {
      if (n == u"v") destino = Destino::Valor, conValor = true;
      else if (n == u"f") destino = Destino::Formula;
      enLinea = n == u"is";
    } else if (profundidad == 6 && enLinea) {
      // An inline string: its <t>, or the first <t> of each run (phonetic runs left out).
      if (n == u"t") destino = Destino::Linea;
      enRun = n == u"r";
      textoRun = false;
    } else if (profundidad == 7 && enRun && !textoRun && n == u"t") {
      destino = Destino::Linea;
      textoRun = true;
    } else if (profundidad == 3 && seccion == Seccion::Columnas && n == u"col") {
      // Widths over more columns than a sheet has (spans repeated or overlapping) are not
      // a workbook's: a handful of elements must not cost billions of steps.
      const int64_t desde = a.value(QLatin1String("min")).trimmed().toLongLong(), hasta = a.value(QLatin1String("max")).trimmed().toLongLong();
      if (desde < 1 || hasta < desde || hasta > kColumnasHoja || (columnasConAncho += hasta - desde + 1) > kColumnasHoja)
        return fallar(QStringLiteral("la hoja %1 da anchos a columnas que no existen").arg(nombre));
      if (!a.hasAttribute(QLatin1String("width"))) continue;
      // The file's width carries the cell padding (5 pixels of 7-pixel digits); the
      // width kept is in characters, as AnchoColumna takes it.
      const double pixeles = std::round(a.value(QLatin1String("width")).toDouble() * 7);
      const double caracteres = pixeles > 12 ? (pixeles - 5) / 7 : pixeles / 12;
      for (int c = int(desde); c <= int(hasta); ++c) h->anchos[c] = caracteres;
    } else if (profundidad == 3 && seccion == Seccion::Combinadas && n == u"mergeCell") {
      if (int(h->combinadas.size()) >= kCombinadasLeidas)
        return fallar(QStringLiteral("la hoja %1 tiene más de %2 rangos combinados")
                          .arg(nombre, QString::number(kCombinadasLeidas)));
      RangoHoja r;
      if (LeerRangoHoja(a.value(QLatin1String("ref")).toString(), &r)) h->combinadas.push_back(r);
    }
  }
  if (xml.hasError()) return fallar(QStringLiteral("no se puede leer la hoja ") + nombre);
  return true;
}

// An .xls by its name, or by the signature of the older binary workbooks whatever its name.
bool EsLibroXls(const QString& ruta) {
  if (ruta.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) return true;
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) && f.read(8) == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

// Opens the workbook and reads its sheets in order, each handed to `leida` once read.
// `destino`, when given, names for each sheet (by its name) where its cells go as they are
// read; the sheet then comes without them.
bool RecorrerLibroHoja(const QString& ruta, const std::function<void(HojaLeida&&)>& leida,
                       const std::function<DestinoCelda(const QString& nombre)>& destino, QString* error) {
  std::optional<ZipLectura> zip;
  auto fallar = [&](const QString& por) {
    if (error)
      *error = QStringLiteral("No se puede leer el libro ") + ruta + QStringLiteral(": ") +
               (zip && zip->Excedido()
                    ? QStringLiteral("sus partes ocupan más de %1 MB al descomprimirlas (%2 MB en total)")
                          .arg(kParteLeida >> 20)
                          .arg(kLibroLeido >> 20)
                    : por);
    return false;
  };
  if (!QFileInfo(ruta).isFile()) return fallar(QStringLiteral("el archivo no existe"));
  if (EsLibroXls(ruta))
    return fallar(QStringLiteral("es un libro .xls de versiones anteriores; ábralo en la hoja de cálculo, "
                                 "guárdelo como libro .xlsx y elija ese archivo"));
  zip.emplace(ruta);
  if (!zip->Abierto()) return fallar(QStringLiteral("no es un libro .xlsx"));

  PartesLibro partes;
  {
    QString por;
    if (!UbicarPartes(*zip, &partes, &por)) return fallar(por);
  }
  CadenasCompartidas cadenas;
  if (!partes.cadenas.isEmpty()) {
    FlujoXml flujo(*zip, partes.cadenas);
    if (flujo.Abierto()) cadenas.Leer(flujo);
  }
  const std::vector<EstiloLeido> estilos = LeerEstilos(*zip, partes.estilos);
  if (zip->Excedido()) return fallar(QString());

  int64_t celdas = 0;
  for (const auto& [nombre, parte] : partes.hojas) {
    HojaLeida h;
    h.nombre = nombre;
    QString por;
    FlujoXml flujo(*zip, parte);
    if (!flujo.Abierto()) return fallar(QStringLiteral("no se puede leer la hoja ") + nombre);
    if (!LeerHoja(flujo, estilos, cadenas, &celdas, &h, destino ? destino(nombre) : DestinoCelda(), &por))
      return fallar(por);
    leida(std::move(h));
  }
  return true;
}

}  // namespace

bool LeerLibroHoja(const QString& ruta, std::vector<HojaLeida>* hojas, QString* error) {
  hojas->clear();
  if (RecorrerLibroHoja(ruta, [&](HojaLeida&& h) { hojas->push_back(std::move(h)); }, nullptr, error)) return true;
  hojas->clear();
  return false;
}

bool CargarLibroHoja(const QString& ruta, LibroHoja* libro, QString* error) {
  // Each cell goes into its sheet as it is read, so that the cells are never held twice;
  // the sheets join `libro` only once all are read, so that a refused workbook adds none.
  LibroHoja nuevo;
  HojaLibro* h = nullptr;
  auto destino = [&](const QString& nombre) -> DestinoCelda {
    h = &nuevo.AgregarHoja(nombre);
    h->anotarCambios_ = false;  // what the file holds is no change
    return [h](int fila, int columna, CeldaLeida&& c) {
      if (!c.formula.isEmpty()) h->Formula(fila, columna, c.formula);
      else if (c.esNumero) h->Numero(fila, columna, c.numero, c.texto);  // the text read is the number's own
      else h->Texto(fila, columna, c.texto);
      EstiloHoja e;
      e.Formato = c.formato;
      e.Alineacion = c.alineacion;
      e.Fondo = c.fondo;
      e.Bordes = c.bordes;
      e.Negrita = c.negrita;
      h->FijarEstilo(fila, columna, e);
    };
  };
  auto leida = [&](HojaLeida&& l) {
    for (const RangoHoja& r : l.combinadas) h->Combinar(r);
    for (const auto& [columna, ancho] : l.anchos) h->AnchoColumna(columna, ancho);
    h->anotarCambios_ = true;
  };
  if (!RecorrerLibroHoja(ruta, leida, destino, error)) return false;
  for (HojaLibro& x : nuevo.hojas_) libro->hojas_.push_back(std::move(x));
  return true;
}

namespace {

// The number of each child element named `nombre` of `padre` ("r" attribute, or one after
// the previous), and where a new one numbered `n` goes: the node numbered `n` when there
// is one, else a new node before the first numbered higher (or at the end). Nodes without
// their number get it written, so that a node put among them does not move them.
pugi::xml_node NodoNumerado(pugi::xml_node padre, const char* nombre, int n, bool esFila, int fila) {
  int actual = 0;
  for (pugi::xml_node x : padre.children(nombre)) {
    int numero = actual + 1;
    if (const pugi::xml_attribute r = x.attribute("r")) {
      if (esFila) {
        numero = int(std::clamp<long long>(r.as_llong(), 0, kFilasHoja + 1LL));
      } else {
        int f = 0, c = 0;
        numero = LeerNombreCeldaHoja(QString::fromUtf8(r.value()), &f, &c) ? c : actual + 1;
      }
    } else {
      const QByteArray nombreNodo = (esFila ? QString::number(numero) : NombreCeldaHoja(fila, numero)).toUtf8();
      x.prepend_attribute("r").set_value(nombreNodo.constData());
    }
    if (numero == n) return x;
    if (numero > n) {
      pugi::xml_node nuevo = padre.insert_child_before(nombre, x);
      const QByteArray r = (esFila ? QString::number(n) : NombreCeldaHoja(fila, n)).toUtf8();
      nuevo.append_attribute("r").set_value(r.constData());
      return nuevo;
    }
    actual = numero;
  }
  pugi::xml_node nuevo = padre.append_child(nombre);
  const QByteArray r = (esFila ? QString::number(n) : NombreCeldaHoja(fila, n)).toUtf8();
  nuevo.append_attribute("r").set_value(r.constData());
  return nuevo;
}

QByteArray TextoNumeroExacto(double v) {
  QString t = QString::number(v, 'g', 15);
  if (t.toDouble() != v) t = QString::number(v, 'g', 17);
  return t.toUtf8();
}

// The cell's value in the sheet part's XML; its look ("s") and other marks stay.
void PonerCeldaXml(pugi::xml_node datosHoja, int fila, int columna, const HojaLibro& hoja) {
  pugi::xml_node c = NodoNumerado(NodoNumerado(datosHoja, "row", fila, true, 0), "c", columna, false, fila);
  for (const char* hijo : {"f", "v", "is"})
    while (pugi::xml_node n = c.child(hijo)) c.remove_child(n);
  c.remove_attribute("t");
  const CeldaHoja* celda = hoja.Celda(fila, columna);
  if (!celda || celda->tipo == CeldaHoja::Vacia) return;
  if (celda->tipo == CeldaHoja::Texto) {
    c.append_attribute("t").set_value("inlineStr");
    pugi::xml_node t = c.append_child("is").append_child("t");
    t.append_attribute("xml:space").set_value("preserve");
    t.text().set(celda->texto.toUtf8().constData());
    return;
  }
  double valor = celda->numero;
  if (!celda->formula.isEmpty()) {
    c.append_child("f").text().set(celda->formula.mid(1).toUtf8().constData());
    valor = hoja.ValorFormula(celda->formula);
  }
  c.append_child("v").text().set(TextoNumeroExacto(valor).constData());
}

struct EscritorXml : pugi::xml_writer {
  std::string datos;
  void write(const void* d, size_t n) override { datos.append(static_cast<const char*>(d), n); }
};

// A copy of `origen` at `destino` (which exists, empty), byte for byte.
bool CopiarArchivo(const QString& origen, const QString& destino, QString* motivo) {
  QFile de(origen), a(destino);
  if (!de.open(QIODevice::ReadOnly)) return *motivo = de.errorString(), false;
  if (!a.open(QIODevice::WriteOnly | QIODevice::Truncate)) return *motivo = a.errorString(), false;
  while (!de.atEnd()) {
    const QByteArray pieza = de.read(1 << 20);
    if (pieza.isEmpty() && de.error() != QFileDevice::NoError) return *motivo = de.errorString(), false;
    if (a.write(pieza) != pieza.size()) return *motivo = a.errorString(), false;
  }
  return a.flush() || (*motivo = a.errorString(), false);
}

}  // namespace

bool LibroHoja::GrabarCambios(const QString& ruta, QString* error) const {
  auto fallar = [&](const QString& por) {
    if (error) *error = QStringLiteral("No fue posible grabar el archivo ") + ruta + QStringLiteral(": ") + por;
    return false;
  };
  // The changed sheet parts, worked out from the file as it stands.
  std::vector<std::pair<QString, std::string>> parchadas;  // part, new XML
  {
    ZipLectura zip(ruta);
    if (!zip.Abierto()) return fallar(QStringLiteral("no es un libro .xlsx"));
    PartesLibro partes;
    QString por;
    if (!UbicarPartes(zip, &partes, &por)) return fallar(por);
    for (size_t i = 0; i < hojas_.size(); ++i) {
      const HojaLibro& h = hojas_[i];
      if (h.Cambiadas().empty()) continue;
      if (i >= partes.hojas.size()) return fallar(QStringLiteral("el libro no tiene la hoja ") + h.Nombre());
      const QString& parte = partes.hojas[i].second;
      std::string datos;
      pugi::xml_document doc;
      if (!zip.Leer(parte, &datos) ||
          !doc.load_buffer(datos.data(), datos.size(),
                           pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration | pugi::parse_doctype))
        return fallar(QStringLiteral("no se puede leer la hoja ") + h.Nombre());
      pugi::xml_node ws = doc.child("worksheet");
      pugi::xml_node datosHoja = ws.child("sheetData");
      if (!ws) return fallar(QStringLiteral("no se puede leer la hoja ") + h.Nombre());
      if (!datosHoja) datosHoja = ws.insert_child_after("sheetData", ws.child("sheetFormatPr") ? ws.child("sheetFormatPr") : ws.child("cols"));
      if (!datosHoja) datosHoja = ws.prepend_child("sheetData");
      for (const auto& [fila, columna] : h.Cambiadas()) PonerCeldaXml(datosHoja, fila, columna, h);
      EscritorXml w;
      doc.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
      parchadas.emplace_back(parte, std::move(w.datos));
    }
  }
  return GrabarConTemporal(
      ruta,
      [&](const QString& temporal, QString* motivo) {
        if (!CopiarArchivo(ruta, temporal, motivo)) return false;
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(temporal).constData(), 0, &err);
        if (!z) return *motivo = QStringLiteral("no es un libro .xlsx"), false;
        for (const auto& [parte, datos] : parchadas) {
          const zip_int64_t i = zip_name_locate(z, parte.toUtf8().constData(), 0);
          zip_source_t* fuente = zip_source_buffer(z, datos.data(), datos.size(), 0);
          if (i < 0 || !fuente || zip_file_replace(z, zip_uint64_t(i), fuente, ZIP_FL_ENC_UTF_8) < 0) {
            if (fuente) zip_source_free(fuente);
            *motivo = QString::fromUtf8(zip_strerror(z));
            zip_discard(z);
            return false;
          }
          zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 0);
        }
        if (zip_close(z) != 0) {
          *motivo = QString::fromUtf8(zip_strerror(z));
          zip_discard(z);
          return false;
        }
        return true;
      },
      error);
}

}  // namespace velmara
