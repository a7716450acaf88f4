#include "editor/comandos_registro.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/archivos.h"
#include "kernel/bloqueos.h"
#include "kernel/cambio_codigos.h"
#include "kernel/avance.h"
#include "kernel/estado_proceso.h"
#include "kernel/maestros_otro_almacen.h"
#include "kernel/numeros.h"
#include "kernel/numeros_campo.h"
#include "kernel/ordenar.h"
#include "kernel/registros.h"
#include "kernel/tabla_registros.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {

namespace {

[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "registro_copiado", &ReiniciarRegistroCopiado);

// Separators of a whole word in a replacement, Windows-1252 ("¿" and "¡" one byte each).
const std::string& Separadores() {
  static const std::string s = ACp1252(QStringLiteral(" ,.;:-/\\?¿!¡(){}"));
  return s;
}

CampoRegistro Campo(const CampoComando& c) { return {c.Inicio, c.Largo}; }
CampoRegistro CampoCodigo(const ArchivoComando& a) { return {a.InicioCodigo, a.LargoCodigo}; }

// Marked: the mark byte is not a blank. Deletion and the in-use check take only "M".
bool Marcado(const ArchivoComando& a, std::string_view reg) {
  return a.PosicionMarca > 0 && LeerByte(reg, a.PosicionMarca) != ' ';
}
bool MarcadoM(const ArchivoComando& a, std::string_view reg) {
  return a.PosicionMarca > 0 && LeerByte(reg, a.PosicionMarca) == 'M';
}

bool ConIndice(const ArchivoComando& a) { return a.ConIndiceCodigos && a.Indice; }

// The index slot of record n, blanks for a slot the index does not reach.
std::string Ranura(const IndiceCodigos& ind, NumeroRegistro n) {
  if (n < 1 || n > ind.Capacidad()) return std::string(size_t(kLargoRanura), ' ');
  return IndiceLeerCodigo(ind, n);
}

void Anotar(const ArchivoComando& a) {
  if (a.Indice) a.Indice->AnotarHuella(a.Ruta);
}

bool Abrir(const ArchivoComando& a, ArchivoRegistros* f, ArchivoRegistros::Modo modo) {
  if (a.LargoRegistro < 1 || !ExisteArchivo(a.Ruta)) return false;
  if (f->Abrir(a.Ruta, a.LargoRegistro, modo)) return true;
  MsgBox(f->UltimoError(), Msg::Exclamacion);
  return false;
}

const std::array<unsigned char, 256>& TablaMayusculas() {
  static const std::array<unsigned char, 256> tabla = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) t[size_t(c)] = MayusculaCp1252(static_cast<unsigned char>(c));
    return t;
  }();
  return tabla;
}

// The field upper-cased into *destino, whose storage the next field reuses: a find
// visits every field shown of every record.
void MayusculasEn(std::string_view campo, std::string* destino) {
  const std::array<unsigned char, 256>& tabla = TablaMayusculas();
  destino->resize(campo.size());
  for (size_t i = 0; i < campo.size(); ++i) (*destino)[i] = char(tabla[static_cast<unsigned char>(campo[i])]);
}

// The first position from desde up to hasta where the byte there, and the byte d
// further, agree with (valor1, valor2) outside the bits of (mascara1, mascara2); hasta + 1
// when none does. The bytes up to hasta + d are read; a vector of positions at a time.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
size_t SiguienteCandidato(const unsigned char* datos, size_t desde, size_t hasta, size_t d, unsigned char mascara1,
                          unsigned char valor1, unsigned char mascara2, unsigned char valor2) {
  size_t i = desde;
#if defined(__GNUC__)
  typedef unsigned char V32 __attribute__((vector_size(32)));
  V32 m1, v1, m2, v2;
  for (int j = 0; j < 32; ++j) {
    m1[j] = mascara1;
    v1[j] = valor1;
    m2[j] = mascara2;
    v2[j] = valor2;
  }
  for (; i + 64 <= hasta + 1; i += 64) {
    V32 a0, b0, a1, b1;
    std::memcpy(&a0, datos + i, 32);
    std::memcpy(&b0, datos + i + d, 32);
    std::memcpy(&a1, datos + i + 32, 32);
    std::memcpy(&b1, datos + i + d + 32, 32);
    const V32 t = (V32((a0 | m1) == v1) & V32((b0 | m2) == v2)) | (V32((a1 | m1) == v1) & V32((b1 | m2) == v2));
    uint64_t q[4];
    std::memcpy(q, &t, 32);
    if (q[0] | q[1] | q[2] | q[3]) break;  // the first of them is found below
  }
#endif
  for (; i <= hasta; ++i)
    if ((datos[i] | mascara1) == valor1 && (datos[i + d] | mascara2) == valor2) return i;
  return hasta + 1;
}

// A sieve over a block's raw bytes, before the work field by field: a text found in a
// field, or across fields joined by one blank, holds each of its blank-free pieces inside
// one field, so that piece lies in the record's bytes as they are, in any case. Only the
// records where one of the pieces sieved lies (compared upper-cased) get the exact check.
class CribaBloque {
 public:
  // One piece per sieve: the longest of the text's (non-empty texts only), or each word.
  void Agregar(const std::string& pieza) {
    if (pieza.empty()) return;
    Pieza p;
    p.texto = pieza;
    // Two bytes compared a vector at a time, the piece's first and last: a raw byte is
    // kept when it agrees with every raw form of the upper-case byte outside the bits
    // in which those forms differ (a superset, checked exactly afterwards).
    auto Formas = [](unsigned char mayuscula, unsigned char* mascara, unsigned char* valor) {
      const std::array<unsigned char, 256>& tabla = TablaMayusculas();
      int primera = -1;
      unsigned char difieren = 0;
      for (int c = 0; c < 256; ++c)
        if (tabla[size_t(c)] == mayuscula) {
          if (primera < 0) primera = c;
          difieren |= static_cast<unsigned char>(c ^ primera);
        }
      if (primera < 0) primera = mayuscula;  // no raw form: no record passes (checked exactly)
      *mascara = difieren;
      *valor = static_cast<unsigned char>(primera | difieren);
    };
    Formas(static_cast<unsigned char>(pieza.front()), &p.mascara1, &p.valor1);
    Formas(static_cast<unsigned char>(pieza.back()), &p.mascara2, &p.valor2);
    piezas_.push_back(std::move(p));
  }
  bool Activa() const { return !piezas_.empty(); }

  // marcas[k] set for each record k of the block (records of largo bytes) that holds a
  // piece; returns whether any does.
  bool Marcar(std::string_view bloque, size_t largo, std::vector<char>* marcas) const {
    const size_t registros = largo ? bloque.size() / largo : 0;
    marcas->assign(registros, 0);
    bool alguna = false;
    for (const Pieza& p : piezas_) alguna |= MarcarPieza(p, bloque, largo, marcas);
    return alguna;
  }

 private:
  struct Pieza {
    std::string texto;
    unsigned char mascara1 = 0, valor1 = 0, mascara2 = 0, valor2 = 0;
  };

  static bool Coincide(const Pieza& p, const unsigned char* desde) {
    const std::array<unsigned char, 256>& tabla = TablaMayusculas();
    for (size_t j = 0; j < p.texto.size(); ++j)
      if (tabla[desde[j]] != static_cast<unsigned char>(p.texto[j])) return false;
    return true;
  }

  static bool MarcarPieza(const Pieza& p, std::string_view bloque, size_t largo, std::vector<char>* marcas) {
    const size_t n = bloque.size(), m = p.texto.size();
    if (n < m || !largo) return false;
    const auto* datos = reinterpret_cast<const unsigned char*>(bloque.data());
    const size_t d = m - 1;        // from the first byte compared to the last
    const size_t ultima = n - m;   // the last position a piece can start at
    bool alguna = false;
    auto Probar = [&](size_t pos) {
      const size_t k = pos / largo;
      if (k < marcas->size() && !(*marcas)[k] && Coincide(p, datos + pos)) {
        (*marcas)[k] = 1;
        alguna = true;
      }
    };
    for (size_t pos = 0;
         (pos = SiguienteCandidato(datos, pos, ultima, d, p.mascara1, p.valor1, p.mascara2, p.valor2)) <= ultima;
         ++pos) {
      Probar(pos);
      // A record marked needs no other look: on to the next record.
      const size_t k = pos / largo;
      if (k < marcas->size() && (*marcas)[k]) pos = (k + 1) * largo - 1;
    }
    return alguna;
  }

  std::vector<Pieza> piezas_;
};

// The columns a find compares.
bool Comparada(const ArchivoComando& a, const CampoComando& c) {
  return a.BuscarEnBloqueadas ? !c.Oculta : c.Visible();
}

bool Buscar(const ArchivoComando& a, const std::vector<CampoComando>& columnas, const std::string& texto,
            NumeroRegistro desde, NumeroRegistro hasta, int c0, bool atras, const std::vector<std::string>& palabras,
            Hallazgo* h) {
  *h = {};
  ArchivoRegistros f;
  if (!Abrir(a, &f, ArchivoRegistros::Lectura)) return false;
  const int nc = int(columnas.size());
  const int paso = atras ? -1 : 1;
  int mejor = 0;
  std::string reg;
  // The sieve, unless a field can also match through what its code stands for (text
  // that is not in the record's bytes).
  CribaBloque criba;
  if (!a.DescripcionCampo) {
    if (palabras.empty()) {
      std::string larga;
      for (const std::string& p : DividirTexto(texto, ' '))
        if (p.size() > larga.size()) larga = p;
      criba.Agregar(larga);
    } else {
      for (const std::string& p : palabras) criba.Agregar(p);
    }
  }
  std::vector<char> marcas;
  // The records come a block at a time, in the direction of the search: a few system
  // calls for the whole pass and never the whole file in memory. Blocks grow from a
  // page's worth, so that a match close by reads little.
  const NumeroRegistro kBloqueMaximo =
      std::max<NumeroRegistro>(64, NumeroRegistro(256 * 1024) / std::max(1, a.LargoRegistro));
  NumeroRegistro kBloque = 64;
  const NumeroRegistro total = f.NumRegistros();
  static thread_local std::string bloque;
  std::string campo, corrido;
  NumeroRegistro b0 = 0, bn = 0;
  for (NumeroRegistro r = desde; atras ? r >= hasta : r <= hasta; r += paso) {
    if (r < b0 || r >= b0 + bn) {
      if (bn > 0) kBloque = std::min(kBloqueMaximo, kBloque * 2);
      b0 = atras ? std::max<NumeroRegistro>(1, r - kBloque + 1) : r;
      bn = std::min<NumeroRegistro>(kBloque, total - b0 + 1);
      if (bn < 1 || !f.LeerVarios(b0, bn, &bloque)) return false;
      if (criba.Activa() && !criba.Marcar(bloque, size_t(a.LargoRegistro), &marcas)) {
        // Nothing in this block can match: on to the block after it.
        r = atras ? b0 : b0 + bn - 1;
        continue;
      }
    }
    if (criba.Activa() && !marcas[size_t(r - b0)]) continue;
    const std::string_view registro(bloque.data() + size_t(r - b0) * size_t(a.LargoRegistro), size_t(a.LargoRegistro));
    if (a.DescripcionCampo) reg.assign(registro);
    corrido.clear();
    const int primera = r == desde ? c0 : (atras ? nc : 1);
    for (int c = primera; atras ? c >= 1 : c <= nc; c += paso) {
      if (c < 1 || c > nc || !Comparada(a, columnas[size_t(c - 1)])) continue;
      // Only the fields visited are upper-cased: a wide record shows few of them.
      MayusculasEn(LeerCampo(registro, Campo(columnas[size_t(c - 1)])), &campo);
      const size_t antes = corrido.size();
      corrido.append(RecortarEspacios(campo));
      corrido += ' ';
      if (palabras.empty()) {
        // In the field, or across it and the fields before it joined by one blank. The
        // joined text held no match before this field: a new one ends inside it.
        const size_t nuevo = antes >= texto.size() ? antes - texto.size() + 1 : 0;
        if (campo.find(texto) != std::string::npos || corrido.find(texto, nuevo) != std::string::npos) {
          *h = {r, c};
          return true;
        }
      } else {
        int cuenta = 0;
        for (const std::string& p : palabras)
          if (campo.find(p) != std::string::npos) ++cuenta;
        if (cuenta > mejor) {
          mejor = cuenta;
          *h = {r, c};
        }
      }
      // Then what the code stands for, when the family describes it.
      if (!a.DescripcionCampo) continue;
      const std::string descripcion = MayusculasCp1252(a.DescripcionCampo(reg, c));
      if (descripcion.empty()) continue;
      if (palabras.empty()) {
        if (descripcion.find(texto) != std::string::npos) {
          *h = {r, c};
          return true;
        }
      } else {
        int cuenta = 0;
        for (const std::string& p : palabras)
          if (descripcion.find(p) != std::string::npos) ++cuenta;
        if (cuenta > mejor) {
          mejor = cuenta;
          *h = {r, c};
        }
      }
    }
  }
  return false;
}
}  // namespace

NumeroRegistro ContarRegistrosComando(const ArchivoComando& a) {
  return a.LargoRegistro > 0 ? NumeroRegistro(ContarRegistros(a.Ruta, a.LargoRegistro)) : 0;
}

void RecargarIndiceComando(const ArchivoComando& a) {
  if (ConIndice(a)) IndiceCargar(false, a.Ruta, a.LargoRegistro, a.InicioCodigo, a.LargoCodigo, a.Indice);
}

// --- Find ------------------------------------------------------------------------------

bool BuscarEnRango(const ArchivoComando& a, const std::vector<CampoComando>& columnas, const std::string& texto,
                   NumeroRegistro desde, NumeroRegistro hasta, int c0, const std::vector<std::string>& palabras,
                   Hallazgo* h) {
  return Buscar(a, columnas, texto, desde, hasta, c0, hasta < desde, palabras, h);
}

Hallazgo BuscarTexto(const ArchivoComando& a, const std::vector<CampoComando>& columnas, const std::string& texto,
                     NumeroRegistro registro, int columna, bool cualquierOrden, bool haciaAtras) {
  const NumeroRegistro n = ContarRegistrosComando(a);
  const int nc = int(columnas.size());
  if (n < 1 || registro > n || registro < 1 || RecortarEspacios(texto).empty()) return {};
  if (std::none_of(columnas.begin(), columnas.end(), [&](const CampoComando& c) { return Comparada(a, c); })) return {};
  // The step passes over hidden and locked columns; with every shown column locked, over
  // the hidden ones only.
  const bool hayVisible = std::any_of(columnas.begin(), columnas.end(), [](const CampoComando& c) { return c.Visible(); });
  const auto Paso = [&](const CampoComando& c) { return hayVisible ? c.Visible() : Comparada(a, c); };
  const std::string mayus = MayusculasCp1252(texto);
  std::vector<std::string> palabras;
  if (cualquierOrden)
    for (std::string& p : DividirTexto(mayus, ' '))
      if (!p.empty()) palabras.push_back(std::move(p));
  // One cell after the current one, hidden and locked columns stepped over.
  NumeroRegistro r = registro;
  int c = columna;
  do {
    if (haciaAtras) {
      if (--c < 1) {
        c = nc;
        if (--r < 1) r = n;
      }
    } else if (++c > nc) {
      c = 1;
      if (++r > n) r = 1;
    }
  } while (!Paso(columnas[size_t(c - 1)]));

  Hallazgo h1, h2;
  if (!haciaAtras) {
    if (Buscar(a, columnas, mayus, r, n, c, false, palabras, &h1)) return h1;
    if (r > 1 && Buscar(a, columnas, mayus, 1, r - 1, 1, false, palabras, &h2)) return h2;
  } else {
    if (Buscar(a, columnas, mayus, r, 1, c, true, palabras, &h1)) return h1;
    if (r < n && Buscar(a, columnas, mayus, n, r + 1, nc, true, palabras, &h2)) return h2;
  }
  // Words in any order: the wrap-around pass's field, when it has one, is the answer.
  return h2.Registro > 0 ? h2 : h1;
}

// --- Replace ---------------------------------------------------------------------------

bool ReemplazarEnCampo(std::string* campo, const std::string& textoMayusculas, const std::string& reemplazo,
                       bool palabrasCompletas) {
  if (textoMayusculas.empty()) return false;
  const std::string mayus = MayusculasCp1252(*campo);
  const size_t p = mayus.find(textoMayusculas);
  if (p == std::string::npos) return false;
  const size_t fin = p + textoMayusculas.size();
  if (palabrasCompletas) {
    if (p > 0 && Separadores().find(mayus[p - 1]) == std::string::npos) return false;
    if (fin < mayus.size() && Separadores().find(mayus[fin]) == std::string::npos) return false;
  }
  const int largo = int(campo->size());
  *campo = AjustarLongitud(campo->substr(0, p) + reemplazo + campo->substr(fin), largo);
  return true;
}

namespace {

QString BaseDe(const ArchivoComando& a) {
  return a.BaseTransaccion.isEmpty() ? QuitarExtensionNombre(a.Ruta) : a.BaseTransaccion;
}

// One command's writes: all of them, with what the host's hook adds, or none. The
// command's body buffers into the transaction (through the table, or a replacement) and
// returns false to stop without writing; the code index follows the file, and is loaded
// again from the file as it stands when nothing was written (and, with recargar, after a
// file rewritten whole).
template <class Cuerpo>
bool EnTransaccion(const ArchivoComando& a, Cuerpo&& cuerpo, bool recargar = false) {
  // A window that lost its lock to another copy writes nothing; the file is as it was.
  if (!a.BloqueoVigente()) return false;
  TransaccionAlmacen tx(BaseDe(a));
  TablaRegistros t;
  t.Preparar(a.Ruta, a.LargoRegistro);
  t.UsarTransaccion(&tx);
  CambiosComandoRegistro cambios;
  QString error;
  bool ok = false;
  try {
    ok = tx.Resultado().Correcto && cuerpo(tx, t, cambios);
  } catch (const ErrorTablaRegistros& e) {
    error = e.mensaje;
  }
  ok = ok && (!a.GanchoTransaccion || a.GanchoTransaccion(tx, cambios)) && tx.Confirmar();
  if (!ok) {
    if (!tx.Resultado().Correcto) error = tx.Resultado().Mensaje();
    tx.Descartar();
    if (!error.isEmpty()) MsgBox(error, Msg::Exclamacion);
  }
  if (!ok || recargar) RecargarIndiceComando(a);
  Anotar(a);
  return ok;
}

// The whole file as the transaction sees it.
std::string LeerTodo(TransaccionAlmacen& tx, const QString& ruta) {
  std::string todo;
  const int64_t largo = tx.Largo(ruta);
  if (largo < 0 || !tx.Leer(ruta, 0, size_t(largo), &todo)) throw ErrorTablaRegistros{tx.Resultado().Mensaje()};
  return todo;
}

}  // namespace

int ReemplazarTexto(const ArchivoComando& a, const std::vector<CampoComando>& columnas, const std::string& texto,
                    const std::string& reemplazo, bool palabrasCompletas) {
  if (!ExisteArchivo(a.Ruta) || a.LargoRegistro < 1 || !a.Permite(CambioRegistros::Modificar)) return -1;
  PunteroEspera espera;
  const std::string mayus = MayusculasCp1252(texto);
  int cuenta = 0;
  const bool ok = EnTransaccion(a, [&](TransaccionAlmacen&, TablaRegistros& t, CambiosComandoRegistro&) {
    std::string reg;
    for (NumeroRegistro r = 1; r <= t.NumRegistros(); ++r) {
      t.Leer(r, &reg);
      if (a.Reemplazable && !a.Reemplazable(reg)) continue;
      bool cambiado = false;
      for (const CampoComando& c : columnas) {
        if (!c.Visible()) continue;
        if (a.ConIndiceCodigos && c.Inicio == a.InicioCodigo && c.Largo == a.LargoCodigo) continue;
        std::string campo(LeerCampo(reg, Campo(c)));
        if (!ReemplazarEnCampo(&campo, mayus, reemplazo, palabrasCompletas)) continue;
        FijarCampo(reg, Campo(c), campo);
        cambiado = true;
        ++cuenta;
      }
      if (cambiado) t.Escribir(r, reg);
    }
    return true;
  });
  return ok ? cuenta : -1;
}

// --- Sort ------------------------------------------------------------------------------

std::vector<int> OrdenConColumnaActual(int numColumnas, int columnaActual) {
  std::vector<int> orden;
  for (int c = 1; c <= numColumnas; ++c) orden.push_back(c);
  if (columnaActual >= 1 && columnaActual <= numColumnas) std::swap(orden[0], orden[size_t(columnaActual - 1)]);
  return orden;
}

bool OrdenarArchivoEditor(const ArchivoComando& a, const std::vector<CampoComando>& columnas,
                          const std::vector<int>& orden, int sentido) {
  std::vector<int> inicios, largos;
  for (int c : orden)
    if (c >= 1 && c <= int(columnas.size())) {
      inicios.push_back(columnas[size_t(c - 1)].Inicio);
      largos.push_back(columnas[size_t(c - 1)].Largo);
    }
  if (a.LargoRegistro < 1 || !ExisteArchivo(a.Ruta)) return false;
  PunteroEspera espera;
  return EnTransaccion(a, [&](TransaccionAlmacen& tx, TablaRegistros&, CambiosComandoRegistro&) {
    // The sort works on a copy in a work group beside the file (the sort replaces the copy
    // by another file, so only the group's anchor tells a store opened meanwhile that the
    // copy is still in use); the sorted copy then replaces the file in the transaction,
    // checked whole.
    const std::string todo = LeerTodo(tx, a.Ruta);
    const size_t L = size_t(a.LargoRegistro);
    size_t quedan = 0;  // records of blanks leave the file
    for (size_t i = 0; i + L <= todo.size(); i += L)
      if (!RecortarEspacios(std::string_view(todo).substr(i, L)).empty()) ++quedan;
    const QString ruta = ResolverNombre(a.Ruta);
    const GrupoTrabajo grupo(QuitarExtensionNombre(ruta));
    const QString temporal = grupo.Ruta(QStringLiteral("ORD"));
    if (!grupo.Creado() || !GrabarArchivoCompleto(temporal, todo))
      throw ErrorTablaRegistros{QStringLiteral("No fue posible grabar el archivo ") + ruta};
    if (!SortFileGeneralConList(temporal, a.LargoRegistro, inicios, largos, 0, sentido, 0, QString(),
                                QStringLiteral("Ordenando"), true))
      return false;  // the sort told the user; the copy goes with the group
    std::string ordenado;
    if (!LeerArchivoCompleto(temporal, &ordenado) || ordenado.size() != quedan * L)
      throw ErrorTablaRegistros{QStringLiteral("No fue posible grabar el archivo ") + ruta};
    return tx.Reemplazar(a.Ruta, std::move(ordenado));
  }, true);
}

// --- Delete ----------------------------------------------------------------------------

bool RegistrosEnUso(const ArchivoComando& a, NumeroRegistro n) {
  if (!a.VerificarUsoRegistros || a.PosicionUso <= 0) return false;
  ArchivoRegistros f;
  if (!ExisteArchivo(a.Ruta) || !f.Abrir(a.Ruta, a.LargoRegistro)) return false;
  const NumeroRegistro desde = n > 0 ? n : 1, hasta = n > 0 ? std::min<NumeroRegistro>(n, NumeroRegistro(f.NumRegistros())) : NumeroRegistro(f.NumRegistros());
  std::string reg;
  for (NumeroRegistro r = desde; r <= hasta; ++r) {
    if (!f.Leer(r, &reg)) return false;
    if (LeerByte(reg, a.PosicionUso) == 'M' && (n != 0 || MarcadoM(a, reg))) return true;
  }
  return false;
}

bool EliminarRegistrosArchivo(const ArchivoComando& a, NumeroRegistro n) {
  if (n == 0 && a.PosicionMarca <= 0) return true;
  if (a.LargoRegistro < 1 || !ExisteArchivo(a.Ruta)) return false;
  PunteroEspera espera;
  return EnTransaccion(a, [&](TransaccionAlmacen& tx, TablaRegistros&, CambiosComandoRegistro& c) {
    const std::string todo = LeerTodo(tx, a.Ruta);
    const size_t L = size_t(a.LargoRegistro);
    const size_t total = todo.size() / L;
    std::string salida;
    salida.reserve(todo.size());
    for (size_t i = 0; i < total; ++i) {
      const std::string_view reg(todo.data() + i * L, L);
      const int64_t r = int64_t(i) + 1;
      if ((n > 0 && r == n) || (n == 0 && MarcadoM(a, reg))) {
        c.Eliminados.emplace_back(reg);
        continue;
      }
      salida.append(reg);
    }
    salida.append(todo, total * L);  // a partial record at the end is kept as it was
    return tx.Reemplazar(a.Ruta, std::move(salida));
  }, true);
}

// --- Copy, paste, insert, duplicate ----------------------------------------------------

CopiaRegistro& RegistroCopiado() {
  static CopiaRegistro c;
  return c;
}
void ReiniciarRegistroCopiado() { RegistroCopiado() = CopiaRegistro{}; }

CopiaRegistro& RegistroCopiadoDe(const ArchivoComando& a) { return a.Copia ? *a.Copia : RegistroCopiado(); }

bool PuedePegar(const ArchivoComando& a) {
  const CopiaRegistro& c = RegistroCopiadoDe(a);
  return !c.Registro.empty() && int(c.Registro.size()) == a.LargoRegistro && c.Clase == a.Clase &&
         !RecortarEspacios(c.Registro).empty();
}

bool CopiarRegistro(const ArchivoComando& a, NumeroRegistro n) {
  std::string reg;
  if (!LeerRegistro(a.Ruta, a.LargoRegistro, n, &reg)) return false;
  RegistroCopiadoDe(a) = {reg, a.Clase};
  return true;
}

namespace {

std::string SiguienteCodigoComando(const ArchivoComando& a, const IndiceCodigos& indice) {
  return a.SiguienteCodigo ? a.SiguienteCodigo(indice) : IndiceSiguienteCodigo(indice);
}

// False when no code was left for a new record (nothing of it is kept).
bool Insertar(const ArchivoComando& a, TablaRegistros& t, NumeroRegistro n, NumeroRegistro p,
              const std::string& codigo, CambiosComandoRegistro* cambios = nullptr) {
  const NumeroRegistro total = NumeroRegistro(t.NumRegistros());
  p = std::clamp<NumeroRegistro>(p, 0, total);
  std::string reg;
  for (NumeroRegistro k = 1; k <= n; ++k)  // room at the end first
    t.Escribir(total + k, RegistroEnBlanco(a.LargoRegistro));
  for (NumeroRegistro i = total; i > p; --i) {
    t.Leer(i, &reg);
    t.Escribir(i + n, reg);
  }
  if (ConIndice(a)) {
    for (NumeroRegistro i = total; i > p; --i) IndiceGrabarCodigo(a.Indice, i + n, Ranura(*a.Indice, i));
    for (NumeroRegistro k = 1; k <= n; ++k) IndiceGrabarCodigo(a.Indice, p + k, std::string());
  }
  for (NumeroRegistro k = 1; k <= n; ++k) {
    std::string blanco = RegistroEnBlanco(a.LargoRegistro);
    if (ConIndice(a)) {
      const std::string c = n == 1 && !RecortarEspacios(codigo).empty() ? std::string(RecortarEspacios(codigo))
                                                                          : SiguienteCodigoComando(a, *a.Indice);
      if (c.empty()) return false;
      FijarCampo(blanco, CampoCodigo(a), c);
      IndiceGrabarCodigo(a.Indice, p + k, c);
    }
    t.Escribir(p + k, blanco);
    if (cambios) cambios->Creados.push_back(p + k);
  }
  return true;
}

// The code a copy of a record takes: a new one when its own is in the index.
std::string CodigoParaCopia(const ArchivoComando& a, std::string_view reg) {
  const std::string propio(LeerCampoRecortado(reg, CampoCodigo(a)));
  if (ConIndice(a) && IndiceBuscarCodigo(*a.Indice, propio) > 0) return SiguienteCodigoComando(a, *a.Indice);
  return propio;
}

}  // namespace

bool InsertarRegistros(const ArchivoComando& a, NumeroRegistro n, NumeroRegistro p, const std::string& codigo) {
  if (n < 1 || a.LargoRegistro < 1 || !a.Permite(CambioRegistros::Crear)) return false;
  PunteroEspera espera;
  return EnTransaccion(a, [&](TransaccionAlmacen&, TablaRegistros& t, CambiosComandoRegistro& c) {
    return Insertar(a, t, n, p, codigo, &c);
  });
}

bool PegarRegistro(const ArchivoComando& a, NumeroRegistro actual, const CampoComando* sinCopia) {
  if (!PuedePegar(a)) {
    // A record of another file of the same length (insumos and employees are both 400
    // long) would land field by field in the wrong places: the user is told why.
    const CopiaRegistro& c = RegistroCopiadoDe(a);
    if (int(c.Registro.size()) == a.LargoRegistro && c.Clase != a.Clase && !RecortarEspacios(c.Registro).empty())
      MsgBox(QStringLiteral("El registro copiado es de otro tipo y no se puede pegar aquí"), Msg::Informacion);
    return false;
  }
  if (!a.Permite(CambioRegistros::Crear)) return false;
  // The copy keeps its new code and loses the field sinCopia for the next paste, once
  // this one is written.
  std::string copia = RegistroCopiadoDe(a).Registro;
  const bool ok = EnTransaccion(a, [&](TransaccionAlmacen&, TablaRegistros& t, CambiosComandoRegistro& c) {
    const std::string codigo = CodigoParaCopia(a, copia);
    if (ConIndice(a) && codigo.empty()) return false;
    if (ConIndice(a)) FijarCampo(copia, CampoCodigo(a), codigo);
    actual = std::clamp<NumeroRegistro>(actual, 0, NumeroRegistro(t.NumRegistros()));
    if (!Insertar(a, t, 1, actual, codigo, &c)) return false;
    if (sinCopia && sinCopia->Largo > 0) FijarCampo(copia, Campo(*sinCopia), std::string());
    t.Escribir(actual + 1, copia);
    return true;
  });
  if (ok) RegistroCopiadoDe(a).Registro = copia;
  return ok;
}

int DuplicarRegistros(const ArchivoComando& a, int opcion, NumeroRegistro actual, const CampoComando* sinCopia) {
  if ((opcion != 1 && opcion != 2) || !a.Permite(CambioRegistros::Crear)) return 0;
  if (a.LargoRegistro < 1 || !ExisteArchivo(a.Ruta)) return -1;
  int copias = 0;
  const bool ok = EnTransaccion(a, [&](TransaccionAlmacen&, TablaRegistros& t, CambiosComandoRegistro& c) {
    const NumeroRegistro total = NumeroRegistro(t.NumRegistros());
    std::string reg;
    if (opcion == 1) {
      for (NumeroRegistro i = 1; i <= total; ++i) {
        t.Leer(i, &reg);
        if (!Marcado(a, reg)) continue;
        FijarByte(reg, a.PosicionMarca, ' ');
        t.Escribir(i, reg);
        const std::string codigo = CodigoParaCopia(a, reg);
        if (ConIndice(a) && codigo.empty()) return false;
        if (ConIndice(a)) FijarCampo(reg, CampoCodigo(a), codigo);
        FijarByte(reg, a.PosicionMarca, 'M');
        if (sinCopia && sinCopia->Largo > 0) FijarCampo(reg, Campo(*sinCopia), std::string());
        if (a.PrepararCopia) a.PrepararCopia(reg);
        ++copias;
        t.Escribir(total + copias, reg);
        c.Creados.push_back(total + copias);
        if (ConIndice(a)) IndiceGrabarCodigo(a.Indice, total + copias, codigo);
      }
    } else if (actual >= 1 && actual <= total) {
      t.Leer(actual, &reg);
      const std::string codigo = CodigoParaCopia(a, reg);
      if (ConIndice(a) && codigo.empty()) return false;
      if (ConIndice(a)) FijarCampo(reg, CampoCodigo(a), codigo);
      if (!Insertar(a, t, 1, actual, codigo, &c)) return false;
      if (sinCopia && sinCopia->Largo > 0) FijarCampo(reg, Campo(*sinCopia), std::string());
      if (a.PrepararCopia) a.PrepararCopia(reg);
      t.Escribir(actual + 1, reg);
      copias = 1;
    }
    return true;
  });
  return ok ? copias : -1;
}

bool MoverMarcadosEditor(const ArchivoComando& a, NumeroRegistro actual, bool avisar) {
  if (a.PosicionMarca <= 0 || a.PosicionMarca > a.LargoRegistro || !ExisteArchivo(a.Ruta)) return false;
  PunteroEspera espera;
  return EnTransaccion(a, [&](TransaccionAlmacen& tx, TablaRegistros&, CambiosComandoRegistro&) {
    const std::string todo = LeerTodo(tx, a.Ruta);
    const size_t L = size_t(a.LargoRegistro);
    std::vector<std::string> registros;
    for (size_t i = 0; i + L <= todo.size(); i += L) registros.push_back(todo.substr(i, L));
    if (std::none_of(registros.begin(), registros.end(), [&](const std::string& r) { return Marcado(a, r); })) {
      if (avisar) MsgBox(QStringLiteral("No hay registros marcados"), Msg::Informacion);
      return false;
    }
    std::string salida;
    salida.reserve(todo.size());
    for (const std::string& r : OrdenMoverMarcados(registros, a.PosicionMarca, int(actual))) salida += r;
    salida.append(todo, registros.size() * L);  // a partial record at the end stays there
    return tx.Reemplazar(a.Ruta, std::move(salida));
  }, true);
}

// --- Recode, case, multiply ------------------------------------------------------------

bool RecodificarRegistros(const ArchivoComando& a, int opcion, std::int32_t codigoInicial,
                          std::vector<std::pair<std::string, std::string>>* cambios) {
  cambios->clear();
  if ((opcion != 1 && opcion != 2) || !a.Permite(CambioRegistros::Modificar)) return false;
  if (a.LargoRegistro < 1 || !ExisteArchivo(a.Ruta)) return false;
  PunteroEspera espera;
  // Held until the recode and the references that follow it are on disk.
  std::optional<BloqueoAlmacenCompleto> bloqueo;
  std::vector<std::pair<std::string, std::string>> pares;
  const bool ok = EnTransaccion(a, [&](TransaccionAlmacen& tx, TablaRegistros& t, CambiosComandoRegistro& c) {
    IndiceCodigos vacio;
    IndiceCodigos* ind = a.Indice ? a.Indice : &vacio;
    const NumeroRegistro total = NumeroRegistro(t.NumRegistros());
    std::string reg;
    for (NumeroRegistro i = 1; i <= total; ++i) {
      t.Leer(i, &reg);
      std::string nuevo;
      if (opcion == 1) {
        if (!Marcado(a, reg)) continue;
        if (codigoInicial <= 0) nuevo = SiguienteCodigoComando(a, *ind);
        else nuevo = a.CodigoLibreDesde ? a.CodigoLibreDesde(*ind, codigoInicial) : IndiceCodigoLibreDesde(*ind, codigoInicial);
        if (nuevo.empty()) {  // no free code left: nothing is recoded
          if (!(codigoInicial <= 0 ? bool(a.SiguienteCodigo) : bool(a.CodigoLibreDesde))) AvisarSinCodigos();
          return false;
        }
        IndiceGrabarCodigo(ind, i, nuevo);
      } else {
        const long long v = codigoInicial <= 0 ? i : (long long)codigoInicial + i - 1;
        if (a.CodigoNumero) {
          nuevo = a.CodigoNumero(v);
          if (nuevo.empty()) return false;
        } else {
          if (v > 999999999) {
            AvisarSinCodigos();
            return false;
          }
          char b[16];
          std::snprintf(b, sizeof b, "%09lld", v);
          nuevo = b;
        }
      }
      const std::string viejo(LeerCampoRecortado(reg, CampoCodigo(a)));
      FijarCampo(reg, CampoCodigo(a), nuevo);
      t.Escribir(i, reg);
      if (a.ConIndiceCodigos) pares.emplace_back(viejo, nuevo);
    }
    c.Codigos = pares;
    if (a.TipoCambioCodigos.empty() || pares.empty()) return true;
    TablaCambiosCodigo tabla;
    for (const auto& [viejo, nuevo] : pares) tabla.push_back({viejo, nuevo});
    if (!bloqueo.emplace().Tomar()) return false;  // the user was told
    return AplicarCambioCodigos(tabla, a.TipoCambioCodigos, tx);
  });
  if (ok) {
    *cambios = std::move(pares);
    if (opcion == 2) RecargarIndiceComando(a);
  }
  return ok;
}

std::string ConvertirMayusculas(std::string_view texto, int tipo) {
  const std::string t(RecortarEspacios(texto));
  if (tipo == 1) return MayusculasCp1252(t);
  if (tipo == 2) return MinusculasCp1252(t);
  if (t.size() < 2) return MayusculasCp1252(t);
  return MayusculasCp1252(t.substr(0, 1)) + MinusculasCp1252(t.substr(1));
}

bool CambiarMayusculas(const ArchivoComando& a, const CampoComando& columna, int tipo, int alcance,
                       NumeroRegistro actual) {
  if (!a.Permite(CambioRegistros::Modificar)) return false;
  if (a.LargoRegistro < 1 || !ExisteArchivo(a.Ruta)) return false;
  PunteroEspera espera;
  return EnTransaccion(a, [&](TransaccionAlmacen&, TablaRegistros& t, CambiosComandoRegistro&) {
    const NumeroRegistro total = NumeroRegistro(t.NumRegistros());
    const NumeroRegistro desde = alcance == 2 ? 1 : actual, hasta = alcance == 2 ? total : std::min(actual, total);
    std::string reg;
    for (NumeroRegistro i = std::max<NumeroRegistro>(desde, 1); i <= hasta; ++i) {
      t.Leer(i, &reg);
      FijarCampo(reg, Campo(columna), ConvertirMayusculas(LeerCampo(reg, Campo(columna)), tipo));
      t.Escribir(i, reg);
    }
    return true;
  });
}

int LlenarColumnaVacia(const ArchivoComando& a, const CampoComando& columna, const std::string& valor) {
  if (valor.empty() || a.LargoRegistro < 1 || !ExisteArchivo(a.Ruta)) return 0;
  PunteroEspera espera;
  int llenas = 0;
  const bool ok = EnTransaccion(a, [&](TransaccionAlmacen&, TablaRegistros& t, CambiosComandoRegistro&) {
    const NumeroRegistro total = NumeroRegistro(t.NumRegistros());
    std::string reg;
    for (NumeroRegistro i = 1; i <= total; ++i) {
      t.Leer(i, &reg);
      if (!RecortarEspacios(LeerCampo(reg, Campo(columna))).empty()) continue;
      FijarCampo(reg, Campo(columna), valor);
      t.Escribir(i, reg);
      ++llenas;
    }
    return true;
  });
  return ok ? llenas : -1;
}

double MultiplicarCampo(std::string_view campo, float factor) {
  return ValorNumerico(RecortarEspacios(campo)) * double(factor);
}

bool MultiplicarColumna(const ArchivoComando& a, const CampoComando& columna, float factor, int seleccion) {
  if (columna.Bloqueada) {
    MsgBox(QStringLiteral("Su nivel de acceso no le permite modificar esta columna"), Msg::Exclamacion);
    return false;
  }
  if ((seleccion != 1 && seleccion != 2) || !a.Permite(CambioRegistros::Modificar)) return false;
  if (a.LargoRegistro < 1 || !ExisteArchivo(a.Ruta)) return false;
  PunteroEspera espera;
  return EnTransaccion(a, [&](TransaccionAlmacen&, TablaRegistros& t, CambiosComandoRegistro&) {
    std::string reg;
    for (NumeroRegistro i = 1; i <= t.NumRegistros(); ++i) {
      t.Leer(i, &reg);
      if (seleccion == 1 && !Marcado(a, reg)) continue;
      FijarNumeroCampo(reg, Campo(columna), MultiplicarCampo(LeerCampo(reg, Campo(columna)), factor));
      t.Escribir(i, reg);
    }
    return true;
  });
}

}  // namespace velmara
