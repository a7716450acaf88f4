#include "editor/comandos_registro.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/estado_proceso.h"
#include "kernel/numeros.h"
#include "kernel/ordenar.h"
#include "kernel/registros.h"
#include "kernel/textos.h"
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

void AvisarFallo(const ArchivoRegistros& f) {
  MsgBox(f.UltimoError().isEmpty() ? QStringLiteral("No fue posible grabar el archivo ") + f.Ruta() : f.UltimoError(),
         Msg::Exclamacion);
}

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
  for (NumeroRegistro r = desde; atras ? r >= hasta : r <= hasta; r += paso) {
    if (!f.Leer(r, &reg)) return false;
    const std::string mayus = MayusculasCp1252(reg);
    std::string corrido;
    const int primera = r == desde ? c0 : (atras ? nc : 1);
    for (int c = primera; atras ? c >= 1 : c <= nc; c += paso) {
      if (c < 1 || c > nc || !columnas[size_t(c - 1)].Visible()) continue;
      const std::string_view campo = LeerCampo(mayus, Campo(columnas[size_t(c - 1)]));
      corrido.append(RecortarEspacios(campo));
      corrido += ' ';
      if (palabras.empty()) {
        // In the field, or across it and the fields before it joined by one blank.
        if (campo.find(texto) != std::string_view::npos || corrido.find(texto) != std::string::npos) {
          *h = {r, c};
          return true;
        }
      } else {
        int cuenta = 0;
        for (const std::string& p : palabras)
          if (campo.find(p) != std::string_view::npos) ++cuenta;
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
  if (std::none_of(columnas.begin(), columnas.end(), [](const CampoComando& c) { return c.Visible(); })) return {};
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
  } while (!columnas[size_t(c - 1)].Visible());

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

int ReemplazarTexto(const ArchivoComando& a, const std::vector<CampoComando>& columnas, const std::string& texto,
                    const std::string& reemplazo, bool palabrasCompletas) {
  if (!ExisteArchivo(a.Ruta) || !a.Permite(CambioRegistros::Modificar)) return -1;
  ArchivoRegistros f;
  if (!Abrir(a, &f, ArchivoRegistros::LecturaEscritura)) return -1;
  PunteroEspera espera;
  const std::string mayus = MayusculasCp1252(texto);
  int cuenta = 0;
  std::string reg;
  for (NumeroRegistro r = 1; r <= f.NumRegistros(); ++r) {
    if (!f.Leer(r, &reg)) break;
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
    if (cambiado && !f.Escribir(r, reg)) {
      AvisarFallo(f);
      return -1;
    }
  }
  return cuenta;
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
  // The sort works on a copy beside the file, which replaces it once sorted and checked
  // whole: the file stays as it was whatever fails on the way.
  ArchivoRegistros f;
  if (!Abrir(a, &f, ArchivoRegistros::Lectura)) return false;
  PunteroEspera espera;
  const QString ruta = f.Ruta();
  std::string todo;
  if (!LeerArchivoCompleto(ruta, &todo)) {
    MsgBox(QStringLiteral("No fue posible leer el archivo ") + ruta, Msg::Exclamacion);
    return false;
  }
  f.Cerrar();
  const size_t L = size_t(a.LargoRegistro);
  size_t quedan = 0;  // records of blanks leave the file
  for (size_t i = 0; i + L <= todo.size(); i += L)
    if (!RecortarEspacios(std::string_view(todo).substr(i, L)).empty()) ++quedan;
  ReemplazoArchivo copia(ruta);
  if (!copia.Escribir(todo) || !copia.Cerrar()) {
    copia.Descartar();
    MsgBox(QStringLiteral("No fue posible grabar el archivo ") + ruta, Msg::Exclamacion);
    return false;
  }
  const QString temporal = QFile::decodeName(copia.Temporal());
  if (!SortFileGeneralConList(temporal, a.LargoRegistro, inicios, largos, 0, sentido, 0, QString(),
                              QStringLiteral("Ordenando"), true))
    return false;  // the sort told the user
  if (QFileInfo(temporal).size() != qint64(quedan * L) || !copia.Confirmar()) {
    copia.Descartar();
    MsgBox(QStringLiteral("No fue posible grabar el archivo ") + ruta, Msg::Exclamacion);
    return false;
  }
  RecargarIndiceComando(a);
  Anotar(a);
  return true;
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
  ArchivoRegistros f;
  if (!Abrir(a, &f, ArchivoRegistros::Lectura)) return false;
  PunteroEspera espera;
  const QString ruta = f.Ruta();
  const int64_t total = f.NumRegistros();
  const size_t L = size_t(a.LargoRegistro);
  ReemplazoArchivo nuevo(ruta);
  bool ok = nuevo.Abierto();
  constexpr int64_t kBloque = 512;
  std::string bloque, salida;
  for (int64_t desde = 1; ok && desde <= total; desde += kBloque) {
    const int64_t cuantos = std::min(kBloque, total - desde + 1);
    if (!f.LeerVarios(desde, cuantos, &bloque)) {
      ok = false;
      break;
    }
    salida.clear();
    for (int64_t i = 0; i < cuantos; ++i) {
      const std::string_view reg(bloque.data() + size_t(i) * L, L);
      const int64_t r = desde + i;
      if ((n > 0 && r == n) || (n == 0 && MarcadoM(a, reg))) continue;
      salida.append(reg);
    }
    ok = nuevo.Escribir(salida);
  }
  if (ok && f.BytesSobrantes() > 0) {  // a partial record at the end is kept as it was
    std::string todo;
    ok = LeerArchivoCompleto(ruta, &todo) && todo.size() >= size_t(total) * L;
    if (ok) {
      const std::string resto = todo.substr(size_t(total) * L);
      ok = nuevo.Escribir(resto);
    }
  }
  f.Cerrar();
  if (!ok || !nuevo.Confirmar()) {
    nuevo.Descartar();
    MsgBox(QStringLiteral("No fue posible grabar el archivo ") + ruta, Msg::Exclamacion);
    return false;
  }
  RecargarIndiceComando(a);
  Anotar(a);
  return true;
}

// --- Copy, paste, insert, duplicate ----------------------------------------------------

CopiaRegistro& RegistroCopiado() {
  static CopiaRegistro c;
  return c;
}
void ReiniciarRegistroCopiado() { RegistroCopiado() = CopiaRegistro{}; }

bool PuedePegar(const ArchivoComando& a) {
  const CopiaRegistro& c = RegistroCopiado();
  return !c.Registro.empty() && int(c.Registro.size()) == a.LargoRegistro && c.Clase == a.Clase &&
         !RecortarEspacios(c.Registro).empty();
}

bool CopiarRegistro(const ArchivoComando& a, NumeroRegistro n) {
  std::string reg;
  if (!LeerRegistro(a.Ruta, a.LargoRegistro, n, &reg)) return false;
  RegistroCopiado() = {reg, a.Clase};
  return true;
}

namespace {

bool Insertar(const ArchivoComando& a, ArchivoRegistros& f, NumeroRegistro n, NumeroRegistro p,
              const std::string& codigo) {
  const NumeroRegistro total = NumeroRegistro(f.NumRegistros());
  p = std::clamp<NumeroRegistro>(p, 0, total);
  std::string reg;
  for (NumeroRegistro k = 1; k <= n; ++k)  // room at the end first
    if (!f.Escribir(total + k, RegistroEnBlanco(a.LargoRegistro))) return false;
  for (NumeroRegistro i = total; i > p; --i)
    if (!f.Leer(i, &reg) || !f.Escribir(i + n, reg)) return false;
  if (ConIndice(a)) {
    for (NumeroRegistro i = total; i > p; --i) IndiceGrabarCodigo(a.Indice, i + n, Ranura(*a.Indice, i));
    for (NumeroRegistro k = 1; k <= n; ++k) IndiceGrabarCodigo(a.Indice, p + k, std::string());
  }
  for (NumeroRegistro k = 1; k <= n; ++k) {
    std::string blanco = RegistroEnBlanco(a.LargoRegistro);
    if (ConIndice(a)) {
      const std::string c =
          n == 1 && !RecortarEspacios(codigo).empty() ? std::string(RecortarEspacios(codigo)) : IndiceSiguienteCodigo(*a.Indice);
      FijarCampo(blanco, CampoCodigo(a), c);
      IndiceGrabarCodigo(a.Indice, p + k, c);
    }
    if (!f.Escribir(p + k, blanco)) return false;
  }
  return true;
}

bool AbrirParaEscribir(const ArchivoComando& a, ArchivoRegistros* f) {
  if (a.LargoRegistro < 1) return false;
  if (f->Abrir(a.Ruta, a.LargoRegistro, ArchivoRegistros::Crear)) return true;
  MsgBox(f->UltimoError(), Msg::Exclamacion);
  return false;
}

// The code a copy of a record takes: a new one when its own is in the index.
std::string CodigoParaCopia(const ArchivoComando& a, std::string_view reg) {
  const std::string propio(LeerCampoRecortado(reg, CampoCodigo(a)));
  if (ConIndice(a) && IndiceBuscarCodigo(*a.Indice, propio) > 0) return IndiceSiguienteCodigo(*a.Indice);
  return propio;
}

}  // namespace

bool InsertarRegistros(const ArchivoComando& a, NumeroRegistro n, NumeroRegistro p, const std::string& codigo) {
  if (n < 1 || !a.Permite(CambioRegistros::Crear)) return false;
  ArchivoRegistros f;
  if (!AbrirParaEscribir(a, &f)) return false;
  PunteroEspera espera;
  const bool ok = Insertar(a, f, n, p, codigo);
  if (!ok) AvisarFallo(f);
  Anotar(a);
  return ok;
}

bool PegarRegistro(const ArchivoComando& a, NumeroRegistro actual, const CampoComando* sinCopia) {
  if (!PuedePegar(a)) {
    // A record of another file of the same length (insumos and employees are both 400
    // long) would land field by field in the wrong places: the user is told why.
    const CopiaRegistro& c = RegistroCopiado();
    if (int(c.Registro.size()) == a.LargoRegistro && c.Clase != a.Clase && !RecortarEspacios(c.Registro).empty())
      MsgBox(QStringLiteral("El registro copiado es de otro tipo y no se puede pegar aquí"), Msg::Informacion);
    return false;
  }
  if (!a.Permite(CambioRegistros::Crear)) return false;
  ArchivoRegistros f;
  if (!AbrirParaEscribir(a, &f)) return false;
  CopiaRegistro& copia = RegistroCopiado();
  const std::string codigo = CodigoParaCopia(a, copia.Registro);
  if (ConIndice(a)) FijarCampo(copia.Registro, CampoCodigo(a), codigo);
  actual = std::clamp<NumeroRegistro>(actual, 0, NumeroRegistro(f.NumRegistros()));
  bool ok = Insertar(a, f, 1, actual, codigo);
  if (sinCopia && sinCopia->Largo > 0) FijarCampo(copia.Registro, Campo(*sinCopia), std::string());
  ok = ok && f.Escribir(actual + 1, copia.Registro);
  if (!ok) AvisarFallo(f);
  Anotar(a);
  return ok;
}

int DuplicarRegistros(const ArchivoComando& a, int opcion, NumeroRegistro actual) {
  if ((opcion != 1 && opcion != 2) || !a.Permite(CambioRegistros::Crear)) return 0;
  ArchivoRegistros f;
  if (!Abrir(a, &f, ArchivoRegistros::LecturaEscritura)) return -1;
  const NumeroRegistro total = NumeroRegistro(f.NumRegistros());
  std::string reg;
  int copias = 0;
  bool ok = true;
  if (opcion == 1) {
    for (NumeroRegistro i = 1; ok && i <= total; ++i) {
      if (!(ok = f.Leer(i, &reg))) break;
      if (!Marcado(a, reg)) continue;
      FijarByte(reg, a.PosicionMarca, ' ');
      if (!(ok = f.Escribir(i, reg))) break;
      const std::string codigo = CodigoParaCopia(a, reg);
      if (ConIndice(a)) FijarCampo(reg, CampoCodigo(a), codigo);
      FijarByte(reg, a.PosicionMarca, 'M');
      ++copias;
      ok = f.Escribir(total + copias, reg);
      if (ConIndice(a)) IndiceGrabarCodigo(a.Indice, total + copias, codigo);
    }
  } else if (actual >= 1 && actual <= total) {
    ok = f.Leer(actual, &reg);
    if (ok) {
      const std::string codigo = CodigoParaCopia(a, reg);
      if (ConIndice(a)) FijarCampo(reg, CampoCodigo(a), codigo);
      ok = Insertar(a, f, 1, actual, codigo) && f.Escribir(actual + 1, reg);
      copias = 1;
    }
  }
  if (!ok) AvisarFallo(f);
  Anotar(a);
  return ok ? copias : -1;
}

bool MoverMarcadosEditor(const ArchivoComando& a, NumeroRegistro actual) {
  if (a.PosicionMarca <= 0 || !ExisteArchivo(a.Ruta)) return false;
  if (!MoverMarcados(a.Ruta, a.LargoRegistro, a.PosicionMarca, actual, true)) return false;
  RecargarIndiceComando(a);
  Anotar(a);
  return true;
}

// --- Recode, case, multiply ------------------------------------------------------------

bool RecodificarRegistros(const ArchivoComando& a, int opcion, std::int32_t codigoInicial,
                          std::vector<std::pair<std::string, std::string>>* cambios) {
  cambios->clear();
  if ((opcion != 1 && opcion != 2) || !a.Permite(CambioRegistros::Modificar)) return false;
  ArchivoRegistros f;
  if (!Abrir(a, &f, ArchivoRegistros::LecturaEscritura)) return false;
  PunteroEspera espera;
  IndiceCodigos vacio;
  IndiceCodigos* ind = a.Indice ? a.Indice : &vacio;
  const NumeroRegistro total = NumeroRegistro(f.NumRegistros());
  std::string reg;
  bool ok = true;
  for (NumeroRegistro i = 1; ok && i <= total; ++i) {
    if (!(ok = f.Leer(i, &reg))) break;
    std::string nuevo;
    if (opcion == 1) {
      if (!Marcado(a, reg)) continue;
      nuevo = codigoInicial <= 0 ? IndiceSiguienteCodigo(*ind) : IndiceCodigoLibreDesde(*ind, codigoInicial);
      if (nuevo.empty()) break;  // no free code left
      IndiceGrabarCodigo(ind, i, nuevo);
    } else {
      const long long v = codigoInicial <= 0 ? i : (long long)codigoInicial + i - 1;
      if (v > 999999999) break;
      char b[16];
      std::snprintf(b, sizeof b, "%09lld", v);
      nuevo = b;
    }
    const std::string viejo(LeerCampoRecortado(reg, CampoCodigo(a)));
    FijarCampo(reg, CampoCodigo(a), nuevo);
    if (!(ok = f.Escribir(i, reg))) break;
    if (a.ConIndiceCodigos) cambios->emplace_back(viejo, nuevo);
  }
  if (!ok) AvisarFallo(f);
  f.Cerrar();
  if (opcion == 2) RecargarIndiceComando(a);
  Anotar(a);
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
  ArchivoRegistros f;
  if (!Abrir(a, &f, ArchivoRegistros::LecturaEscritura)) return false;
  PunteroEspera espera;
  const NumeroRegistro total = NumeroRegistro(f.NumRegistros());
  const NumeroRegistro desde = alcance == 2 ? 1 : actual, hasta = alcance == 2 ? total : std::min(actual, total);
  std::string reg;
  for (NumeroRegistro i = std::max<NumeroRegistro>(desde, 1); i <= hasta; ++i) {
    if (!f.Leer(i, &reg)) return false;
    FijarCampo(reg, Campo(columna), ConvertirMayusculas(LeerCampo(reg, Campo(columna)), tipo));
    if (!f.Escribir(i, reg)) {
      AvisarFallo(f);
      return false;
    }
  }
  return true;
}

std::string MultiplicarCampo(std::string_view campo, float factor, int largo) {
  const double v = ValorNumerico(RecortarEspacios(campo)) * double(factor);
  return AjustarLongitud(TextoDeNumero(v), largo);
}

bool MultiplicarColumna(const ArchivoComando& a, const CampoComando& columna, float factor, int seleccion) {
  if (columna.Bloqueada) {
    MsgBox(QStringLiteral("Su nivel de acceso no le permite modificar esta columna"), Msg::Exclamacion);
    return false;
  }
  if ((seleccion != 1 && seleccion != 2) || !a.Permite(CambioRegistros::Modificar)) return false;
  ArchivoRegistros f;
  if (!Abrir(a, &f, ArchivoRegistros::LecturaEscritura)) return false;
  PunteroEspera espera;
  std::string reg;
  for (NumeroRegistro i = 1; i <= f.NumRegistros(); ++i) {
    if (!f.Leer(i, &reg)) return false;
    if (seleccion == 1 && !Marcado(a, reg)) continue;
    FijarCampo(reg, Campo(columna), MultiplicarCampo(LeerCampo(reg, Campo(columna)), factor, columna.Largo));
    if (!f.Escribir(i, reg)) {
      AvisarFallo(f);
      return false;
    }
  }
  return true;
}

}  // namespace velmara
