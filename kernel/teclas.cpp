/*
 * Decides whether a key typed in an edit box passes, changes or becomes 0. One entry point chooses
 * its rule by column mask, falling back to a number pattern, and the other by field kind. Both
 * judge the key against the text the box holds before the key enters it, and keep nothing between
 * calls. The decimal separator is shared by the whole process, and its reset is registered at
 * load.
 */
#include "kernel/teclas.h"

#include "platform/cp1252.h"
#include "kernel/estado_proceso.h"

namespace velmara {
namespace {

constexpr int kRetroceso = 8, kTab = 9, kEnter = 13, kEscape = 27, kBlanco = 32;

bool EsDigito(int c) { return c >= '0' && c <= '9'; }
bool EsLetraAscii(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
int MayusculaAscii(int c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

// Passes the key when its upper case is one of the letters, unchanged.
void SoloLetras(int& codigo, const char* letras) {
  const int m = MayusculaAscii(codigo);
  for (const char* l = letras; *l; ++l)
    if (m == *l) return;
  codigo = 0;
}

// Upper case the Windows-1252 way (ñ -> Ñ); characters outside that table stay as typed.
int MayusculaTecla(int codigo) {
  // A code above 16 bits does not fit the single QChar built below.
  if (codigo <= 0 || codigo > 0xFFFF) return codigo;
  const std::string b = ACp1252(QString(QChar(char16_t(codigo))));
  // A "?" that was not typed marks a character without a Windows-1252 equivalent; without this
  // test such a key would turn into a question mark.
  if (b.size() != 1 || (b[0] == '?' && codigo != '?')) return codigo;
  return DeCp1252(std::string(1, char(MayusculaCp1252(static_cast<unsigned char>(b[0]))))).at(0).unicode();
}

void FiltrarNumero(const QString& texto, int cursor, int& codigo, const QString& mascara) {
  const qsizetype puntoMascara = mascara.indexOf(u'.');
  // For "######0.00" the point is at index 7 of 10 characters, which leaves 2 decimals.
  const qsizetype decimalesMascara = puntoMascara < 0 ? 0 : mascara.size() - (puntoMascara + 1);
  const bool admitePorcentaje = mascara.contains(u'%');
  // Positions counted from 1, 0 when absent, as the caret count compares with them.
  const qsizetype p = texto.indexOf(u'.') + 1;
  // Counts what follows the point: "12.5" has its point at position 3 of 4, so 1.
  const qsizetype d = p == 0 ? 0 : texto.size() - p;
  const qsizetype q = texto.indexOf(u'%') + 1;

  // With "12.34" in the box and two decimals in the mask, a digit typed at the end is swallowed,
  // while one at cursor 1 still enters the whole part. The number of digits before the point is
  // not limited here.
  if (EsDigito(codigo)) {
    if (q > 0 && cursor > q) codigo = 0;
    else if (p > 0 && d == decimalesMascara && cursor > p) codigo = 0;
    return;
  }
  if (codigo == Teclado().CodigoSeparadorDecimal) {
    // The mask must have decimals and the text no point yet.
    if (!(puntoMascara >= 0 && p == 0 && (q == 0 || cursor <= q))) codigo = 0;
    return;
  }
  if (codigo == '%') {
    // One percent sign at most, and only at the end of the text.
    if (!(admitePorcentaje && q == 0 && cursor == texto.size())) codigo = 0;
    return;
  }
  codigo = 0;
}

}  // namespace

ValoresTeclado& Teclado() {
  static ValoresTeclado v;
  return v;
}

void ReiniciarTeclado() { Teclado() = ValoresTeclado{}; }

void FiltrarTecla(const QString& textoCaja, int cursor, int& codigo, const QString& mascara) {
  QString m = mascara.trimmed();
  if (m.isEmpty()) return;
  // With neither point nor percent sign, the rewritten date mask ends in the number branch, where
  // only digits pass.
  if (m == QLatin1String("FFFFFFFF")) m = QStringLiteral("########");
  // These must leave before the mask branches, which would turn them into 0.
  if (codigo == kRetroceso || codigo == kTab || codigo == kEnter || codigo == kEscape) return;
  // The sign is settled here because the number filter swallows it; it passes only as the first
  // character of a text without one.
  if (codigo == '-' && m.startsWith(u'-') && cursor == 0 && !textoCaja.contains(u'-')) return;

  if (m == QLatin1String("A")) {
    codigo = EsLetraAscii(codigo) ? MayusculaAscii(codigo) : 0;
  } else if (m == QLatin1String("B")) {
    // A blank gives N when the box holds "S", and S otherwise, also for an empty box.
    if (codigo == kBlanco)
      codigo = textoCaja == QLatin1String("S") ? 'N' : 'S';
    else if (MayusculaAscii(codigo) == 'S' || MayusculaAscii(codigo) == 'N')
      codigo = MayusculaAscii(codigo);
    else
      codigo = 0;
  } else if (m == QLatin1String("V")) {
    SoloLetras(codigo, "BEI");
  } else if (m == QLatin1String("T")) {
    SoloLetras(codigo, "ES");
  } else if (m == QLatin1String("S")) {
    SoloLetras(codigo, "FM");
  } else if (m == QLatin1String("Z")) {
    SoloLetras(codigo, "RU");
  } else {
    FiltrarNumero(textoCaja, cursor, codigo, m);
  }
}

void FiltrarTeclaTipoCampo(const QString& textoCaja, int& codigo, const QString& tipo) {
  const int separador = Teclado().CodigoSeparadorDecimal;
  if (tipo == QLatin1String("D") || tipo == QLatin1String("P")) {
    // Codes up to the blank are exempt, so editing keys such as Backspace still work.
    if (codigo > kBlanco && !EsDigito(codigo) && codigo != separador) codigo = 0;
    // The separator passes once: with "3.5" in the box a second point is swallowed.
    if (codigo == separador && textoCaja.contains(QChar(separador))) codigo = 0;
  } else if (tipo == QLatin1String("E")) {
    if (codigo > kBlanco && !EsDigito(codigo)) codigo = 0;
  } else if (tipo == QLatin1String("S")) {
    if (codigo != '+' && codigo != '-') codigo = 0;
  } else if (tipo == QLatin1String("M")) {
    codigo = MayusculaTecla(codigo);
  }
  // Placed after the branches so that it also covers kinds that match none of them.
  if (codigo == kEnter || codigo == kTab) codigo = 0;
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "teclado", &ReiniciarTeclado);
}  // namespace

}  // namespace velmara
