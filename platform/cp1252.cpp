/*
 * Converts between Windows-1252 bytes and Qt's UTF-16 strings, and folds or compares case on the
 * bytes themselves. One 32-entry table serves both directions: decoding indexes it, encoding
 * searches it. Case is folded by fixed offsets within the code page, so the result depends on no
 * locale and keeps its length.
 */
#include "platform/cp1252.h"

namespace velmara {
namespace {

// Unicode of bytes 0x80-0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kAlto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t Unicode(unsigned char b) {
  return (b >= 0x80 && b <= 0x9F) ? kAlto[b - 0x80] : char16_t(b);
}

// Returns -1 for a character the code page lacks. The table is searched only outside the ranges
// where code and byte agree: the euro, 0x20AC, sits at index 0 and so gives 0x80.
int Byte(char16_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  for (int i = 0; i < 32; ++i)
    if (kAlto[i] == u) return 0x80 + i;
  return -1;
}

}  // namespace

QString DeCp1252(std::string_view bytes) {
  QString s;
  s.resize(qsizetype(bytes.size()));
  QChar* d = s.data();
  for (size_t i = 0; i < bytes.size(); ++i) d[i] = QChar(Unicode(static_cast<unsigned char>(bytes[i])));
  return s;
}

std::string ACp1252(const QString& texto) {
  std::string r;
  r.reserve(size_t(texto.size()));
  // Works on single UTF-16 units, so a character stored as a surrogate pair becomes two question
  // marks.
  for (QChar c : texto) {
    int b = Byte(c.unicode());
    r.push_back(b < 0 ? '?' : char(b));
  }
  return r;
}

unsigned char MayusculaCp1252(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c == 0x9A || c == 0x9C || c == 0x9E) return c - 16;  // š œ ž
  if (c == 0xFF) return 0x9F;                                // ÿ
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;    // à..þ except ÷
  return c;
}

static unsigned char MinusculaCp1252(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 16;
  if (c == 0x9F) return 0xFF;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

std::string MayusculasCp1252(std::string_view bytes) {
  std::string r(bytes);
  for (auto& c : r) c = char(MayusculaCp1252(static_cast<unsigned char>(c)));
  return r;
}

std::string MinusculasCp1252(std::string_view bytes) {
  std::string r(bytes);
  for (auto& c : r) c = char(MinusculaCp1252(static_cast<unsigned char>(c)));
  return r;
}

// Bytes compare as unsigned, so Ñ (0xD1) sorts after Z (0x5A). When one text is a prefix of the
// other, the shorter comes first: "ab" against "ABC" gives -1.
int CompararSinMayusculas(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = MayusculaCp1252(static_cast<unsigned char>(a[i]));
    unsigned char y = MayusculaCp1252(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace velmara
