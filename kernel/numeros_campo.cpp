/*
 * Turns doubles and cell texts into texts that fit a field's width, and words the refusal when
 * they cannot. Values go through TextoNumeroCampo, which drops decimals until the text fits. A
 * cell text that cannot be stored as it stands is read by ValorTexto first, and a percentage gives
 * up one character of the width to its "%". Failure comes back as false, as a text longer than the
 * field or, from FijarNumeroCampo, as an exception worded with the names UbicarCampo finds.
 */
#include "kernel/numeros_campo.h"

#include <QByteArray>
#include <cmath>

#include "kernel/numeros.h"
#include "kernel/numeros_texto.h"
#include "kernel/registros.h"
#include "kernel/tabla_registros.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"

namespace velmara {
namespace {

// No zero before the point: ".5", "-.5".
std::string SinCeroInicial(std::string t) {
  // Matches only at the start of the text, so "10.5" keeps its zero.
  if (t.rfind("0.", 0) == 0) t.erase(0, 1);
  else if (t.rfind("-0.", 0) == 0) t.erase(1, 1);
  return t;
}

bool ConExponente(std::string_view t) { return t.find_first_of("Ee") != std::string_view::npos; }

bool EsPorcentaje(std::string_view t) { return !t.empty() && t.back() == '%'; }

// The number a text writes plainly (sign, digits, point, exponent; no fraction, no "%").
bool NumeroPlano(std::string_view t, double* v) {
  t = RecortarEspacios(t);
  if (t.empty() || t.find_first_of("/%") != std::string_view::npos || !EsTextoNumerico(t)) return false;
  *v = ConvertirEnNumero(t);
  // The output is already written when a non-finite value is refused, so callers pass a local and
  // use it only on true.
  return std::isfinite(*v);
}

bool PorcentajeEnRango(double v) { return v >= 0 && v <= 100; }

}  // namespace

bool PorcentajeDeCeldaValido(std::string_view texto) {
  const std::string_view t = RecortarEspacios(texto);
  // Without a "%" any text passes, even an empty one: whether it is a number is not judged here.
  if (t.find('%') == std::string_view::npos) return true;
  double v = 0;
  // Only one "%" is taken off, so "5%%" fails, while "5 %" passes because NumeroPlano trims again.
  return t.back() == '%' && NumeroPlano(t.substr(0, t.size() - 1), &v) && PorcentajeEnRango(v);
}

QString MensajePorcentajeNoValido(std::string_view texto, const QString& campo) {
  // Both texts go in with a single arg call, so a "%" inside the typed text is not taken for a
  // place marker.
  return QStringLiteral("El porcentaje %1 no es válido en el campo [%2].\nDebe estar entre 0% y 100%.")
      .arg(DeCp1252(RecortarEspacios(texto)), campo.trimmed());
}

bool LeerPorcentaje(std::string_view texto, double* valor) {
  std::string_view t = RecortarEspacios(texto);
  if (!t.empty() && t.back() == '%') t.remove_suffix(1);
  double v = 0;
  if (!NumeroPlano(t, &v) || !PorcentajeEnRango(v)) return false;
  *valor = v;
  return true;
}

// Expects a trimmed text: with a blank after it, "15% " is read as a share, 0.15 instead of 15.
double ValorTexto(std::string_view t) {
  return EsPorcentaje(t) ? ConvertirEnNumero(t.substr(0, t.size() - 1)) : ConvertirEnNumero(t);
}

bool TextoNumeroCampo(double v, int ancho, std::string* texto, bool ceroInicial) {
  if (!std::isfinite(v)) return false;
  std::string t = TextoDeNumero(v);
  if (!ceroInicial) t = SinCeroInicial(std::move(t));
  const bool exponente = ConExponente(t);
  // A text with an exponent is never stored, however short: "1E+20" would fit 5 characters.
  if (!exponente && int(t.size()) <= ancho) {
    *texto = std::move(t);
    return true;
  }
  int decimales = 15;
  if (exponente) {
    if (std::fabs(v) >= 1) return false;  // a huge value: its whole part cannot fit
  } else {
    const size_t punto = t.find('.');
    decimales = punto == std::string::npos ? 0 : int(t.size() - punto - 1);
  }
  // Starts one decimal below the text that did not fit and rounds v itself each time, so roundings
  // do not add up: 12.345 in 4 characters fails with two decimals and gives "12.3". A whole number
  // starts at -1 and is refused at once.
  for (--decimales; decimales >= 0; --decimales) {
    std::string c = QByteArray::number(v, 'f', decimales).toStdString();
    if (c.find('.') != std::string::npos) {
      while (c.back() == '0') c.pop_back();
      if (c.back() == '.') c.pop_back();
    }
    if (!ceroInicial) c = SinCeroInicial(std::move(c));
    // A small negative can round away: -0.04 in 3 characters becomes "-0.0", then "-0", stored as
    // "0".
    if (c == "-0") c = "0";
    if (int(c.size()) <= ancho) {
      *texto = std::move(c);
      return true;
    }
  }
  return false;
}

bool TextoNumeroParaCampo(std::string_view texto, int ancho, std::string* salida) {
  const std::string_view t = RecortarEspacios(texto);
  // A text that fits is kept without checking that it is a number; one holding an "e" goes on to
  // be read.
  if (int(t.size()) <= ancho && !ConExponente(t)) {
    salida->assign(t);
    return true;
  }
  if (!EsTextoNumerico(t)) return false;
  const bool porcentaje = EsPorcentaje(t);
  std::string r;
  // "12.3456%" in 6 characters leaves 5 for the digits: "12.35", then "%".
  if (!TextoNumeroCampo(ValorTexto(t), ancho - (porcentaje ? 1 : 0), &r)) return false;
  *salida = porcentaje ? r + "%" : r;
  return true;
}

bool TextoCifraCampo(double v, int decimales, int ancho, std::string* texto) {
  if (!std::isfinite(v)) return false;
  const std::string patron = decimales > 0 ? "0." + std::string(size_t(decimales), '0') : std::string("0");
  std::string t = FormatearPatron(v, patron);
  if (int(t.size()) <= ancho) {
    *texto = std::move(t);
    return true;
  }
  // Shortens the figure already rounded to its decimals: 1234.5 with two decimals is "1234.50",
  // which in 6 characters becomes "1234.5".
  return TextoNumeroCampo(ValorTexto(t), ancho, texto, true);
}

std::string TextoNumeroAjustado(double v, int ancho, bool ceroInicial) {
  std::string t;
  return TextoNumeroCampo(v, ancho, &t, ceroInicial) ? t : TextoNumeroCompleto(v);
}

double MayorValorCampo(int ancho) { return ancho <= 0 ? 0 : std::pow(10.0, ancho) - 1; }

// The sign takes one character: 3 characters hold down to -99.
double MenorValorCampo(int ancho) { return ancho <= 1 ? 0 : -(std::pow(10.0, ancho - 1) - 1); }

std::string TextoNumeroCompleto(double v) {
  std::string t = TextoDeNumero(v);
  // Tiny values keep their exponent, since with no decimals they would read as 0.
  if (!ConExponente(t) || !(std::fabs(v) >= 1)) return t;
  return QByteArray::number(v, 'f', 0).toStdString();
}

QString MensajeCeldaNoCabe(std::string_view texto, const QString& campo, int ancho) {
  const std::string_view t = RecortarEspacios(texto);
  const bool porcentaje = EsPorcentaje(t);
  const double v = ValorTexto(t);
  const int cifras = ancho - (porcentaje ? 1 : 0);
  std::string limite = TextoNumeroCompleto(v < 0 ? MenorValorCampo(cifras) : MayorValorCampo(cifras));
  if (porcentaje) limite += '%';
  return QStringLiteral("El valor %1 no cabe en el campo [%2], de %3 caracteres.\n%4 %5.")
      .arg(DeCp1252(t), campo.trimmed(), QString::number(ancho),
           v < 0 ? QStringLiteral("El menor valor que admite es") : QStringLiteral("El mayor valor que admite es"),
           QString::fromStdString(limite));
}

QString MensajeCeldaNoNumerica(std::string_view texto, const QString& campo) {
  return QStringLiteral("El valor %1 no es un número válido para el campo [%2].")
      .arg(DeCp1252(RecortarEspacios(texto)), campo.trimmed());
}

QString MensajeCampoNoCabe(double v, const QString& campo, int ancho, const QString& registro) {
  return QStringLiteral("El valor %1 del campo [%2] del registro %3\nno cabe en sus %4 caracteres.")
      .arg(QString::fromStdString(TextoNumeroCompleto(v)), campo.trimmed(), registro, QString::number(ancho));
}

LugarCampo UbicarCampo(std::string_view reg, CampoRegistro campo) {
  LugarCampo l;
  l.Registro = QStringLiteral("[") + DeCp1252(RecortarEspacios(reg.substr(0, 9))) + QStringLiteral("]");
  for (int t = 0; t < NumeroTiposRegistro; ++t) {
    const DisenoRegistro& d = Diseno(TipoRegistro(t));
    // Layouts are told apart by length alone, so the length must match exactly.
    if (size_t(d.Largo) != reg.size()) continue;
    for (const CampoDiseno& c : d.Campos()) {
      if (c.inicio != campo.inicio || c.largo != campo.largo) continue;
      l.Campo = QString::fromUtf8(c.nombre);
      if (c.renglon > 0) l.Campo += QStringLiteral(" del renglón %1").arg(c.renglon);
      l.Registro += QStringLiteral(" de ") + QString::fromUtf8(d.nombre);
      return l;
    }
  }
  return l;
}

void FijarNumeroCampo(std::string& reg, CampoRegistro campo, double v, bool derecha) {
  std::string t;
  // Checked before FijarCampo, so a refused value leaves the record as it was.
  if (!TextoNumeroCampo(v, campo.largo, &t, true)) {
    const LugarCampo l = UbicarCampo(reg, campo);
    const QString nombre = l.Campo.isEmpty() ? QStringLiteral("posición %1").arg(campo.inicio) : l.Campo;
    throw ErrorTablaRegistros{MensajeCampoNoCabe(v, nombre, campo.largo, l.Registro), true};
  }
  FijarCampo(reg, campo, derecha ? AlinearDerecha(t, campo.largo) : t);
}

}  // namespace velmara
