#include "budget/importar_presupuesto.h"

#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "budget/aiu.h"
#include "budget/archivos_presupuesto.h"
#include "budget/principal.h"
#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/bloqueos.h"
#include "kernel/disenos.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/estado_proceso.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/maestros_otro_almacen.h"
#include "kernel/numeros.h"
#include "kernel/numeros_campo.h"
#include "kernel/numeros_texto.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"

namespace velmara {

EstadoImportacion& Importacion() {
  static EstadoImportacion e;
  return e;
}
void ReiniciarImportacion() { Importacion() = {}; }

namespace {

[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Motor, "importacion_presupuesto", &ReiniciarImportacion);

ResultadoImportacion Fallo(QString error) {
  ResultadoImportacion r;
  r.Correcto = false;
  r.Error = std::move(error);
  return r;
}

std::string Clave(std::string_view texto) { return MayusculasCp1252(RecortarEspacios(texto)); }

// A store file read whole, changed in memory and written back through a transaction:
// changed records in place, new ones appended. Its code index is the store's, reloaded
// from the file first and handed back only once the transaction is confirmed.
class ArchivoAlmacen {
 public:
  ArchivoAlmacen(const QString& ruta, int largo, IndiceCodigos* indice)
      : ruta_(ResolverNombre(ruta)), largo_(largo), indiceAlmacen_(indice), grabacion_(BaseTransaccionAlmacen()) {}

  // `vacio`: the import replaces the file, whose records are neither read nor kept.
  bool Cargar(QString* error, bool vacio = false) {
    // The records read here are written back at the end: no other user's posting may
    // fall between (their saves wait, or this import is refused).
    if (!grabacion_.Tomar()) {
      // Told of the store's file: the lock's own file is no file of the user's.
      *error = grabacion_.Resultado() == BloqueoGrabacion::Estado::Ocupado
                   ? grabacion_.Mensaje()
                   : QStringLiteral("No fue posible grabar el archivo:\n%1\n%2").arg(ruta_, grabacion_.Motivo());
      return false;
    }
    original_.clear();
    if (!vacio && QFileInfo(ruta_).isFile() && !LeerArchivoCompleto(ruta_, &original_)) {
      *error = QStringLiteral("No fue posible leer el archivo:\n%1").arg(ruta_);
      return false;
    }
    enteros_ = original_.size() / size_t(largo_);
    registros_.clear();
    registros_.reserve(enteros_);
    for (size_t i = 0; i < enteros_; ++i) registros_.emplace_back(original_, i * size_t(largo_), size_t(largo_));
    if (vacio) {
      indice_ = IndiceCodigos{};
    } else {
      IndiceCargar(false, ruta_, largo_, 1, 9, indiceAlmacen_);
      IndiceCopiar(*indiceAlmacen_, &indice_);
    }
    return true;
  }

  const QString& Ruta() const { return ruta_; }

  NumeroRegistro Cuantos() const { return NumeroRegistro(registros_.size()); }
  std::string& Registro(NumeroRegistro n) { return registros_[size_t(n - 1)]; }
  const IndiceCodigos& Indice() const { return indice_; }
  NumeroRegistro Buscar(std::string_view codigo) const {
    return RecortarEspacios(codigo).empty() ? 0 : IndiceBuscarCodigo(indice_, RecortarEspacios(codigo), 0);
  }
  NumeroRegistro Anexar(std::string registro) {
    registros_.push_back(std::move(registro));
    const NumeroRegistro n = Cuantos();
    IndiceGrabarCodigo(&indice_, n, CodigoRegistro(registros_.back()));
    return n;
  }
  // Every record as it now stands (for a whole reordering).
  std::vector<std::string>& Registros() { return registros_; }

  // Buffers what changed (a file whose records were reordered, whole); true when nothing
  // needed writing or it was buffered.
  bool Anotar(TransaccionAlmacen& tx) {
    if (reordenado_) {
      std::string todo;
      todo.reserve(registros_.size() * size_t(largo_));
      for (const std::string& r : registros_) todo += r;
      todo += original_.substr(enteros_ * size_t(largo_));
      if (todo == original_) return true;
      cambios_ = true;
      return tx.Reemplazar(ruta_, std::move(todo));
    }
    for (size_t i = 0; i < enteros_; ++i) {
      if (registros_[i].compare(0, std::string::npos, original_, i * size_t(largo_), size_t(largo_)) == 0) continue;
      cambios_ = true;
      if (!tx.Escribir(ruta_, int64_t(i) * largo_, registros_[i])) return false;
    }
    if (registros_.size() > enteros_) {
      std::string nuevos;
      for (size_t i = enteros_; i < registros_.size(); ++i) nuevos += registros_[i];
      cambios_ = true;
      // New records start at the end of the last whole one.
      if (!tx.Escribir(ruta_, int64_t(enteros_) * largo_, nuevos)) return false;
    }
    return true;
  }
  // After the transaction: the store's index follows the file.
  void Terminar(bool confirmado) {
    if (!cambios_) return;
    if (confirmado && !reordenado_) {
      IndiceCopiar(indice_, indiceAlmacen_);
      indiceAlmacen_->AnotarHuella(ruta_);
    } else {
      IndiceCargar(false, ruta_, largo_, 1, 9, indiceAlmacen_);
    }
  }
  void Reordenado() { reordenado_ = true; }

 private:
  QString ruta_;
  int largo_;
  IndiceCodigos* indiceAlmacen_;
  IndiceCodigos indice_;
  std::string original_;
  size_t enteros_ = 0;
  std::vector<std::string> registros_;
  bool cambios_ = false;
  bool reordenado_ = false;
  BloqueoGrabacion grabacion_;  // from the read to the end of the import
};

// The budget file a step reads, or why it cannot: as the refresh of the same import left it
// (`refresco`, may be null), else from the disk, checked whole. `items`: the items whose
// import replaces the store's cost centres (damaged when emptied while any centre is linked).
bool LeerOrigen(const char* extension, int largo, const ActualizacionPreparada* refresco, bool items,
                std::vector<std::string>* registros, ResultadoImportacion* r) {
  auto fallar = [r](QString error, bool danado = false) {
    *r = Fallo(std::move(error));
    r->Danado = danado;
    return false;
  };
  const QString base = Importacion().PresupuestoElegido;
  const QString ruta = ResolverNombre(base + u'.' + QLatin1String(extension));
  const BytesArchivo* nuevo = refresco ? refresco->Contenido(ruta) : nullptr;
  std::string leidos;
  std::string_view bytes;
  if (nuevo) {
    bytes = nuevo->Vista();
  } else {
    if (base.isEmpty() || !QFileInfo(ruta).isFile()) return fallar(QStringLiteral("No existe el archivo:\n%1").arg(ruta));
    if (!LeerArchivoCompleto(ruta, &leidos)) return fallar(QStringLiteral("No fue posible leer el archivo:\n%1").arg(ruta));
    bytes = leidos;
  }
  // A file cut short or emptied would import as a smaller budget: refused whole, nothing
  // touched.
  QString dano = items ? TextoDanoItemsReemplazados(ruta, bytes) : TextoDanoArchivoPresupuesto(ruta, largo, bytes);
  if (!dano.isEmpty()) return fallar(std::move(dano), true);
  registros->clear();
  for (size_t desde = 0; desde + size_t(largo) <= bytes.size(); desde += size_t(largo))
    registros->emplace_back(bytes.substr(desde, size_t(largo)));
  return true;
}

// Candidates among the records by their Vínculo: an insumo or centre imported before under
// another code is found again instead of being appended twice.
class PorVinculo {
 public:
  PorVinculo(ArchivoAlmacen& archivo, CampoRegistro vinculo) : archivo_(archivo), vinculo_(vinculo) {
    for (NumeroRegistro n = 1; n <= archivo.Cuantos(); ++n) Anotar(n);
  }
  void Anotar(NumeroRegistro n) {
    const std::string_view v = RecortarEspacios(LeerCampo(archivo_.Registro(n), vinculo_));
    if (!v.empty()) mapa_[Clave(v)].push_back(n);
  }
  // The first record linked to the code that the test accepts; 0 when none.
  template <typename Prueba>
  NumeroRegistro Buscar(std::string_view codigo, Prueba prueba) const {
    const auto it = mapa_.find(Clave(codigo));
    if (it == mapa_.end()) return 0;
    for (NumeroRegistro n : it->second)
      if (prueba(std::string_view(archivo_.Registro(n)))) return n;
    return 0;
  }

 private:
  ArchivoAlmacen& archivo_;
  CampoRegistro vinculo_;
  std::unordered_map<std::string, std::vector<NumeroRegistro>> mapa_;
};

template <TipoRegistro T>
CampoRegistro C(int k) {
  return Diseno(T).Campo(k);
}
const auto CI = C<TipoRegistro::Insumo>;
const auto CC = C<TipoRegistro::Centro>;
const auto CS = C<TipoRegistro::CuentaSalida>;

void Poner(std::string& reg, CampoRegistro campo, std::string_view valor) {
  FijarCampo(reg, campo, RecortarEspacios(valor));
}

// The text a budget number takes in a store field: itself, or with fewer decimals; false
// when its whole part does not fit. A blank or a text that is no number goes as it is.
bool TextoEnCampo(std::string_view valor, CampoRegistro campo, std::string* texto) {
  valor = RecortarEspacios(valor);
  if (valor.empty() || !EsTextoNumerico(valor)) {
    texto->assign(valor.substr(0, std::min(valor.size(), size_t(campo.largo))));
    return true;
  }
  return TextoNumeroParaCampo(valor, campo.largo, texto);
}
void PonerDerecha(std::string& reg, CampoRegistro campo, std::string_view valor) {
  FijarCampo(reg, campo, AlinearDerecha(RecortarEspacios(valor), campo.largo));
}

bool Iguales(std::string_view a, std::string_view b) { return Clave(a) == Clave(b); }

// The code a new record takes: its own when free, else the next free one (empty, after the
// user was told, when none fits).
std::string CodigoNuevo(const ArchivoAlmacen& archivo, std::string_view propio, bool libre) {
  if (libre) return std::string(RecortarEspacios(propio));
  return ObtenerSiguienteCodigo(archivo.Indice());
}

QString SinCodigos() { return QStringLiteral("No se importó nada: no quedan códigos libres."); }

}  // namespace

QString TituloEtapa(EtapaImportacion etapa) {
  switch (etapa) {
    case EtapaImportacion::Presupuesto: return QStringLiteral("Actualizando el presupuesto...");
    case EtapaImportacion::Recursos: return QStringLiteral("Importando Recursos Básicos...");
    case EtapaImportacion::Items: return QStringLiteral("Importando Items y Capítulos...");
    case EtapaImportacion::Indirectos: return QStringLiteral("Creando los Centros de Costos Indirectos...");
    case EtapaImportacion::Indices: return QStringLiteral("Cargando los índices del almacén...");
  }
  return {};
}

void EmpezarEtapa(Progreso& avance, EtapaImportacion etapa) {
  avance.Titulo(TituloEtapa(etapa));
  avance.Paso(0);
}

namespace {

// A step stopped: why, in the result.
bool Detener(ResultadoImportacion& resultado, QString error) {
  resultado.Correcto = false;
  resultado.Error = std::move(error);
  return false;
}

// The budget's resources into the insumos in memory.
bool PasoRecursos(ArchivoAlmacen& isu, const std::vector<std::string>& recursos, ResultadoImportacion& resultado,
                  Progreso* avance) {
  using R = RegRecursoBasico;
  const CampoRegistro descripcion = CI(RegInsumo::Descripcion), unidad = CI(RegInsumo::Unidad),
                      grupo = CI(RegInsumo::Grupo), factor = CI(RegInsumo::Factor), neto = CI(RegInsumo::PrecioNeto),
                      bruto = CI(RegInsumo::PrecioBruto), ppto = CI(RegInsumo::PrecioPresupuesto),
                      obra = CI(RegInsumo::CantidadObra), vinculo = CI(RegInsumo::Vinculo);
  PorVinculo vinculados(isu, vinculo);

  AvancePorcentaje paso(avance);
  for (size_t i = 0; i < recursos.size(); ++i) {
    paso.Poner(int64_t(i), int64_t(recursos.size()));
    const std::string& r = recursos[i];
    const std::string_view codigo = LeerCampo(r, R::Codigo);
    if (RecortarEspacios(codigo).empty()) continue;
    // The price goes into three fields of one width, the quantity into one.
    std::string precio, cantidad;
    if (!TextoEnCampo(LeerCampo(r, R::Precio), bruto, &precio) ||
        !TextoEnCampo(LeerCampo(r, R::CantidadObra), obra, &cantidad)) {
      resultado.Omitir(codigo, QStringLiteral("Recursos Básicos"));
      continue;
    }
    // What makes the resource a new insumo rather than an update of the found one.
    auto nuevo = [&](std::string_view ins) {
      const bool desc = !Iguales(LeerCampo(ins, descripcion), LeerCampo(r, R::Descripcion));
      const bool grp = !Iguales(LeerCampo(ins, grupo), LeerCampo(r, R::Clase));
      const bool uni = !Iguales(LeerCampo(ins, unidad), LeerCampo(r, R::Unidad));
      const double f = ConvertirEnNumero(LeerCampo(ins, factor));
      return desc || grp || (uni && (f == 1 || f == 0));
    };
    NumeroRegistro n = isu.Buscar(codigo);
    if (n == 0 || nuevo(isu.Registro(n))) {
      const NumeroRegistro m = vinculados.Buscar(codigo, [&](std::string_view ins) { return !nuevo(ins); });
      if (m == 0) {
        const std::string propio = CodigoNuevo(isu, codigo, n == 0);
        if (propio.empty()) return Detener(resultado, SinCodigos());
        std::string ins = RegistroEnBlanco(RegInsumo::Largo);
        Poner(ins, CI(RegInsumo::Codigo), propio);
        Poner(ins, descripcion, LeerCampo(r, R::Descripcion));
        Poner(ins, unidad, LeerCampo(r, R::Unidad));
        Poner(ins, grupo, LeerCampo(r, R::Clase));
        Poner(ins, CI(RegInsumo::Clasificacion), LeerCampo(r, R::Clasificacion));
        for (CampoRegistro p : {bruto, neto, ppto}) Poner(ins, p, precio);
        Poner(ins, obra, cantidad);
        Poner(ins, vinculo, codigo);
        PonerDerecha(ins, factor, "1");
        vinculados.Anotar(isu.Anexar(std::move(ins)));
        continue;
      }
      n = m;
    }
    std::string& ins = isu.Registro(n);
    const std::string antes = ins;
    if (!Iguales(LeerCampo(ins, unidad), LeerCampo(r, R::Unidad))) {
      // Only the unit differs: the insumo's factor converts the budget's units.
      const double f = ConvertirEnNumero(LeerCampo(ins, factor));
      std::string convertida, convertido;
      if (!TextoEnCampo(FormatearPatron(ConvertirEnNumero(cantidad) / f, "######0.00"), obra, &convertida) ||
          !TextoEnCampo(FormatearPatron(ConvertirEnNumero(precio) * f, "######0.00"), ppto, &convertido)) {
        resultado.Omitir(codigo, QStringLiteral("Recursos Básicos"));
        continue;
      }
      Poner(ins, obra, convertida);
      Poner(ins, ppto, convertido);
    } else if (RecortarEspacios(LeerCampo(ins, neto)) != precio) {
      for (CampoRegistro p : {bruto, neto, ppto}) Poner(ins, p, precio);
    } else if (RecortarEspacios(LeerCampo(ins, obra)) != cantidad) {
      Poner(ins, obra, cantidad);
      Poner(ins, ppto, precio);
    } else {
      continue;
    }
    if (ins == antes) continue;
    Poner(ins, vinculo, codigo);
    PonerDerecha(ins, factor, LeerCampo(ins, factor));
  }
  paso.Poner(1, 1);
  return true;
}

// The budget's analyses into the insumos in memory.
bool PasoAnalisis(ArchivoAlmacen& isu, const std::vector<std::string>& analisis, ResultadoImportacion& resultado,
                  Progreso* avance) {
  using A = RegAnalisisBasico;
  const CampoRegistro descripcion = CI(RegInsumo::Descripcion), vinculo = CI(RegInsumo::Vinculo);
  PorVinculo vinculados(isu, vinculo);
  AvancePorcentaje paso(avance);
  for (size_t i = 0; i < analisis.size(); ++i) {
    paso.Poner(int64_t(i), int64_t(analisis.size()));
    const std::string& a = analisis[i];
    const std::string_view codigo = LeerCampo(a, A::Codigo);
    if (RecortarEspacios(codigo).empty()) continue;
    std::string precio;
    if (!TextoEnCampo(LeerCampo(a, A::PrecioUnitario), CI(RegInsumo::PrecioNeto), &precio)) {
      resultado.Omitir(codigo, QStringLiteral("Análisis Unitarios"));
      continue;
    }
    // An insumo made from this analysis before, under the same description, is kept.
    if (vinculados.Buscar(codigo, [&](std::string_view ins) {
          return Iguales(LeerCampo(ins, descripcion), LeerCampo(a, A::Descripcion));
        }))
      continue;
    const std::string propio = CodigoNuevo(isu, codigo, isu.Buscar(codigo) == 0);
    if (propio.empty()) return Detener(resultado, SinCodigos());
    std::string ins = RegistroEnBlanco(RegInsumo::Largo);
    Poner(ins, CI(RegInsumo::Codigo), propio);
    Poner(ins, descripcion, LeerCampo(a, A::Descripcion));
    Poner(ins, CI(RegInsumo::Unidad), LeerCampo(a, A::Unidad));
    Poner(ins, CI(RegInsumo::Grupo), LeerCampo(a, A::Clase));
    Poner(ins, CI(RegInsumo::Clasificacion), LeerCampo(a, A::ClasificacionAnalisis));
    Poner(ins, CI(RegInsumo::PrecioNeto), precio);
    Poner(ins, vinculo, codigo);
    PonerDerecha(ins, CI(RegInsumo::Factor), "0001");
    vinculados.Anotar(isu.Anexar(std::move(ins)));
  }
  paso.Poner(1, 1);
  return true;
}

// The budget's chapters and items into the output accounts and cost centres in memory.
bool PasoItems(ArchivoAlmacen& cen, ArchivoAlmacen& cs, const std::vector<std::string>& items,
               ResultadoImportacion& resultado, Progreso* avance) {
  using A = RegItemPresupuesto;
  PorVinculo centrosVinculados(cen, CC(RegCentro::Vinculo));
  PorVinculo cuentasVinculadas(cs, CS(RegCuentaSalida::Vinculo));
  const CampoRegistro cdesc = CC(RegCentro::Descripcion), cuni = CC(RegCentro::Unidad);
  std::string cuenta;  // the account of the last chapter read
  AvancePorcentaje paso(avance);
  for (size_t i = 0; i < items.size(); ++i) {
    paso.Poner(int64_t(i), int64_t(items.size()));
    const std::string& it = items[i];
    const std::string_view codigo = LeerCampo(it, A::Codigo);
    if (RecortarEspacios(codigo).empty()) continue;
    if (ConvertirEnNumero(LeerCampo(it, A::Nivel)) > 0) {
      auto igual = [&](std::string_view c) {
        return Iguales(LeerCampo(c, CS(RegCuentaSalida::Descripcion)), LeerCampo(it, A::Descripcion));
      };
      NumeroRegistro n = cs.Buscar(codigo);
      if (n == 0 || !igual(cs.Registro(n))) {
        const NumeroRegistro m = cuentasVinculadas.Buscar(codigo, igual);
        if (m == 0) {
          const std::string propio = CodigoNuevo(cs, codigo, n == 0);
          if (propio.empty()) return Detener(resultado, SinCodigos());
          std::string c = RegistroEnBlanco(RegCuentaSalida::Largo);
          Poner(c, CS(RegCuentaSalida::Codigo), propio);
          Poner(c, CS(RegCuentaSalida::Descripcion), LeerCampo(it, A::Descripcion));
          Poner(c, CS(RegCuentaSalida::Vinculo), codigo);
          Poner(c, CS(RegCuentaSalida::Tipo), "D");
          n = cs.Anexar(std::move(c));
          cuentasVinculadas.Anotar(n);
        } else {
          n = m;
        }
      }
      cuenta = std::string(RecortarEspacios(CodigoRegistro(cs.Registro(n))));
      continue;
    }
    auto igual = [&](std::string_view c) {
      return Iguales(LeerCampo(c, cdesc), LeerCampo(it, A::Descripcion)) &&
             Iguales(LeerCampo(c, cuni), LeerCampo(it, A::Unidad));
    };
    auto llenar = [&](std::string& c) {
      Poner(c, cdesc, LeerCampo(it, A::Descripcion));
      Poner(c, cuni, LeerCampo(it, A::Unidad));
      Poner(c, CC(RegCentro::Cantidad), LeerCampo(it, A::Cantidad));
      Poner(c, CC(RegCentro::Clasificacion), LeerCampo(it, A::ClasificacionItem));
      Poner(c, CC(RegCentro::ValorUnitario), LeerCampo(it, A::PrecioUnitario));
      Poner(c, CC(RegCentro::CuentaSalida), cuenta);
      Poner(c, CC(RegCentro::Vinculo), codigo);
    };
    NumeroRegistro n = cen.Buscar(codigo);
    if (n == 0 || !igual(cen.Registro(n))) {
      const NumeroRegistro m = centrosVinculados.Buscar(codigo, igual);
      if (m == 0) {
        const std::string propio = CodigoNuevo(cen, codigo, n == 0);
        if (propio.empty()) return Detener(resultado, SinCodigos());
        std::string c = RegistroEnBlanco(RegCentro::Largo);
        Poner(c, CC(RegCentro::Codigo), propio);
        llenar(c);
        centrosVinculados.Anotar(cen.Anexar(std::move(c)));
        continue;
      }
      n = m;
    }
    std::string& c = cen.Registro(n);
    if (ConvertirEnNumero(LeerCampo(it, A::PrecioUnitario)) != ConvertirEnNumero(LeerCampo(c, CC(RegCentro::ValorUnitario))) ||
        ConvertirEnNumero(LeerCampo(it, A::ClasificacionItem)) !=
            ConvertirEnNumero(LeerCampo(c, CC(RegCentro::Clasificacion))))
      llenar(c);
  }
  paso.Poner(1, 1);
  return true;
}

const char kCostosIndirectos[] = "COSTOS INDIRECTOS";

bool EsIndirecta(std::string_view cuenta) { return RecortarEspacios(LeerCampo(cuenta, CS(RegCuentaSalida::Tipo))) == "I"; }

// The element's value in a centre's Cantidad; a value whose whole part does not fit
// writes nothing and the message naming the centre comes back.
QString PonerIndirecto(std::string& centro, const ElementoAIU& e) {
  const CampoRegistro cantidad = CC(RegCentro::Cantidad);
  std::string valor;
  if (!TextoNumeroCampo(e.Valor, cantidad.largo, &valor)) {
    const LugarCampo l = UbicarCampo(centro, cantidad);
    return MensajeCampoNoCabe(e.Valor, l.Campo, cantidad.largo, l.Registro);
  }
  Poner(centro, CC(RegCentro::Unidad), "PESOS");
  PonerDerecha(centro, cantidad, valor);
  Poner(centro, CC(RegCentro::ValorUnitario), "1");
  return {};
}

// The account "COSTOS INDIRECTOS" and a centre per AIU element, in memory.
bool PasoCrearIndirectos(ArchivoAlmacen& cen, ArchivoAlmacen& cs, ResultadoImportacion& resultado) {
  const std::vector<ElementoAIU>& aiu = PrincipalPresupuesto().TablaAIU;
  if (aiu.empty()) return true;
  std::string cuenta;
  for (NumeroRegistro n = 1; n <= cs.Cuantos() && cuenta.empty(); ++n)
    if (EsIndirecta(cs.Registro(n)) &&
        RecortarEspacios(LeerCampo(cs.Registro(n), CS(RegCuentaSalida::Descripcion))) == kCostosIndirectos)
      cuenta = std::string(RecortarEspacios(CodigoRegistro(cs.Registro(n))));
  if (cuenta.empty()) {
    cuenta = ObtenerSiguienteCodigoPrefijo("IND", cs.Indice());
    if (cuenta.empty()) return Detener(resultado, SinCodigos());
    std::string c = RegistroEnBlanco(RegCuentaSalida::Largo);
    Poner(c, CS(RegCuentaSalida::Codigo), cuenta);
    Poner(c, CS(RegCuentaSalida::Descripcion), kCostosIndirectos);
    Poner(c, CS(RegCuentaSalida::Tipo), "I");
    cs.Anexar(std::move(c));
  }
  for (const ElementoAIU& e : aiu) {
    NumeroRegistro n = 1;
    for (; n <= cen.Cuantos(); ++n) {
      const std::string& c = cen.Registro(n);
      if (RecortarEspacios(LeerCampo(c, CC(RegCentro::CuentaSalida))) == cuenta &&
          RecortarEspacios(LeerCampo(c, CC(RegCentro::Descripcion))) == RecortarEspacios(e.Nombre))
        break;
    }
    if (n > cen.Cuantos()) {
      const std::string codigo = ObtenerSiguienteCodigoPrefijo("IND", cen.Indice());
      if (codigo.empty()) return Detener(resultado, SinCodigos());
      std::string c = RegistroEnBlanco(RegCentro::Largo);
      Poner(c, CC(RegCentro::Codigo), codigo);
      Poner(c, CC(RegCentro::Descripcion), e.Nombre);
      Poner(c, CC(RegCentro::CuentaSalida), cuenta);
      n = cen.Anexar(std::move(c));
    }
    if (const QString noCabe = PonerIndirecto(cen.Registro(n), e); !noCabe.isEmpty()) return Detener(resultado, noCabe);
  }
  return true;
}

// The quantities of the indirect centres from the AIU elements, in memory.
bool PasoActualizarIndirectos(ArchivoAlmacen& cen, ArchivoAlmacen& cs, ResultadoImportacion& resultado) {
  const std::vector<ElementoAIU>& aiu = PrincipalPresupuesto().TablaAIU;
  if (aiu.empty()) return true;
  for (NumeroRegistro n = 1; n <= cen.Cuantos(); ++n) {
    std::string& c = cen.Registro(n);
    const NumeroRegistro k = IndiceBuscarCodigo(cs.Indice(), RecortarEspacios(LeerCampo(c, CC(RegCentro::CuentaSalida))));
    if (k == 0 || k > cs.Cuantos() || !EsIndirecta(cs.Registro(k))) continue;
    const std::string_view nombre = RecortarEspacios(LeerCampo(c, CC(RegCentro::Descripcion)));
    for (const ElementoAIU& e : aiu)
      if (e.Nombre == nombre) {
        if (const QString noCabe = PonerIndirecto(c, e); !noCabe.isEmpty()) return Detener(resultado, noCabe);
        break;
      }
  }
  return true;
}

// Indirect accounts behind the direct ones, and the centres of direct accounts before the
// first indirect centre, in memory.
void PasoOrdenarIndirectas(ArchivoAlmacen& cen, ArchivoAlmacen& cs) {
  // The Tipo of each account code, before the accounts move.
  std::unordered_map<std::string, bool> indirecta;
  int directas = 0;
  for (std::string& c : cs.Registros()) {
    const bool i = EsIndirecta(c);
    indirecta.emplace(std::string(RecortarEspacios(CodigoRegistro(c))), i);
    FijarByte(c, RegCuentaSalida::PosMarcaTrabajo, i ? 'M' : ' ');
    directas += !i;
  }
  if (directas < cs.Cuantos())
    cs.Registros() = OrdenMoverMarcados(cs.Registros(), RegCuentaSalida::PosMarcaTrabajo, cs.Cuantos() + 1);
  int primera = 0;
  bool marcados = false;
  for (NumeroRegistro n = 1; n <= cen.Cuantos(); ++n) {
    std::string& c = cen.Registro(n);
    const auto k = indirecta.find(std::string(RecortarEspacios(LeerCampo(c, CC(RegCentro::CuentaSalida)))));
    if (k != indirecta.end() && k->second && primera == 0) primera = n;
    const bool marca = primera != 0 && k != indirecta.end() && !k->second;
    FijarByte(c, RegCentro::PosMarcaResumen, marca ? 'M' : ' ');
    marcados |= marca;
  }
  if (marcados) cen.Registros() = OrdenMoverMarcados(cen.Registros(), RegCentro::PosMarcaResumen, primera);
  cen.Reordenado();
  cs.Reordenado();
}

}  // namespace

ResultadoImportacion EjecutarImportacionPresupuesto(const PedidoImportacion& pedido, Progreso* avance) {
  ResultadoImportacion resultado;
  const TablaRutasAlmacen& ra = RutasAlmacen();
  auto pide = [&pedido](std::initializer_list<PasoImportacion> pasos) {
    for (PasoImportacion p : pedido.Pasos)
      if (std::find(pasos.begin(), pasos.end(), p) != pasos.end()) return true;
    return false;
  };
  using P = PasoImportacion;
  const bool insumos = pide({P::Recursos, P::Analisis});
  const bool centros = pide({P::Items, P::CrearIndirectos, P::ActualizarIndirectos, P::OrdenarIndirectas});
  // In replace mode the imports of records start from empty files; the old ones go to the
  // trash as the new ones are written.
  const bool reemplazar = Importacion().ModoImportacion == 2;
  const bool vaciarInsumos = reemplazar && insumos, vaciarCentros = reemplazar && pide({P::Items});
  const bool cabecera = pedido.GrabarCabecera && !Almacen().AlmacenActual.isEmpty();

  // Every store file it writes, before anything is read, written or sent to the trash: one
  // another user keeps from this one is refused, naming him.
  QStringList destinos;
  if (insumos) destinos << ra.RutaInsumos;
  if (centros) destinos << ra.RutaCentros << ra.RutaCuentasSalida;
  if (cabecera) destinos << ra.RutaPrincipal;
  for (const QString& d : destinos)
    if (QString negativa = NegativaReemplazo(ResolverNombre(d)); !negativa.isEmpty()) return Fallo(std::move(negativa));

  // The budget refreshed in memory; its files, listings and the store's copy are written
  // with the store's changes, and the steps read its records as refreshed.
  ActualizacionPreparada refresco;
  // Indexes of the budget built from a refresh that is not written go back to the files.
  struct SinEscribir {
    ActualizacionPreparada& p;
    ~SinEscribir() {
      if (p.Lista) CargarIndicesPresupuesto(false);
    }
  } sinEscribir{refresco};
  if (pedido.Actualizar) {
    if (avance) EmpezarEtapa(*avance, EtapaImportacion::Presupuesto);
    std::optional<AvanceDentro> dentro;
    if (avance) dentro.emplace(*avance);
    resultado.Actualizacion = PrepararActualizacion(true, true, dentro ? &*dentro : nullptr, &refresco);
    if (!resultado.Actualizacion.error.isEmpty()) {
      resultado.Correcto = false;
      resultado.Error = std::exchange(resultado.Actualizacion.error, QString());
      resultado.Danado = resultado.Actualizacion.danado;
      return resultado;
    }
    if (QString negativa = refresco.Negativa(); !negativa.isEmpty()) return Fallo(std::move(negativa));
  }

  // What the steps read, each budget file checked whole first.
  std::vector<std::string> recursos, analisis, items;
  const ActualizacionPreparada* origen = refresco.Lista ? &refresco : nullptr;
  if (pide({P::Recursos}) && !LeerOrigen("REC", RegRecursoBasico::Largo, origen, false, &recursos, &resultado))
    return resultado;
  if (pide({P::Analisis}) && !LeerOrigen("APU", RegAnalisisBasico::Largo, origen, false, &analisis, &resultado))
    return resultado;
  if (pide({P::Items}) && !LeerOrigen("ITM", RegItemPresupuesto::Largo, origen, vaciarCentros, &items, &resultado))
    return resultado;

  ArchivoAlmacen isu(ra.RutaInsumos, RegInsumo::Largo, &IndicesAlmacen().IndiceInsumos);
  ArchivoAlmacen cen(ra.RutaCentros, RegCentro::Largo, &IndicesAlmacen().IndiceCentros);
  ArchivoAlmacen cs(ra.RutaCuentasSalida, RegCuentaSalida::Largo, &IndicesAlmacen().IndiceCuentasSalida);
  std::vector<ArchivoAlmacen*> archivos;
  if (insumos) archivos.push_back(&isu);
  if (centros) archivos.insert(archivos.end(), {&cen, &cs});
  QString error;
  if (insumos && !isu.Cargar(&error, vaciarInsumos)) return Fallo(error);
  if (centros && (!cen.Cargar(&error, vaciarCentros) || !cs.Cargar(&error, vaciarCentros))) return Fallo(error);

  for (PasoImportacion p : pedido.Pasos) {
    bool hecho = true;
    switch (p) {
      case P::Recursos:
        if (avance) EmpezarEtapa(*avance, EtapaImportacion::Recursos);
        hecho = PasoRecursos(isu, recursos, resultado, avance);
        break;
      case P::Analisis: hecho = PasoAnalisis(isu, analisis, resultado, avance); break;
      case P::Items:
        if (avance) EmpezarEtapa(*avance, EtapaImportacion::Items);
        hecho = PasoItems(cen, cs, items, resultado, avance);
        break;
      case P::CrearIndirectos:
      case P::ActualizarIndirectos:
        if (avance) EmpezarEtapa(*avance, EtapaImportacion::Indirectos);
        // The elements' values from the budget's totals as the refresh left them.
        if (pedido.Actualizar) CalcularFactorAIU();
        hecho = p == P::CrearIndirectos ? PasoCrearIndirectos(cen, cs, resultado)
                                        : PasoActualizarIndirectos(cen, cs, resultado);
        break;
      case P::OrdenarIndirectas: PasoOrdenarIndirectas(cen, cs); break;
    }
    if (!hecho) return resultado;
  }

  // All or none: the old files to the trash, then the store's changes (and the header) in
  // one transaction, which stands or falls with the refreshed budget's files; on any failure
  // the trash gives the old files back.
  PapeleraDeTarea papelera;
  const int pendiente = CabeceraAlmacen().RecalcularPresupuesto;
  bool grabado = false;  // the store's transaction was tried
  auto grabarAlmacen = [&]() -> bool {
    grabado = true;
    if ((vaciarInsumos && !papelera.Enviar(isu.Ruta())) ||
        (vaciarCentros && (!papelera.Enviar(cen.Ruta()) || !papelera.Enviar(cs.Ruta())))) {
      // The trash refused and said so.
      papelera.Devolver();
      resultado.Correcto = false;
      return false;
    }
    if (refresco.Lista) CabeceraAlmacen().RecalcularPresupuesto = 0;
    TransaccionAlmacen tx(BaseTransaccionAlmacen());
    tx.InformarAvance(avance);
    bool bien = tx.Resultado().Correcto;
    for (ArchivoAlmacen* a : archivos) bien = bien && a->Anotar(tx);
    std::function<void()> leida;
    if (bien && cabecera) bien = GrabarCabeceraAlmacen(tx, ParteCabecera::Informes, &leida);
    bien = bien && tx.Confirmar();
    if (!bien) {
      const QString mensaje = tx.Resultado().Mensaje();
      tx.Descartar();
      papelera.Devolver();
      CabeceraAlmacen().RecalcularPresupuesto = pendiente;
      Detener(resultado, mensaje);
      return false;
    }
    if (leida) leida();
    return true;
  };
  bool bien = false;
  if (refresco.Lista) {
    bien = EscribirActualizacion(refresco, grabarAlmacen, &resultado.Actualizacion);
    // The budget's own write failed before the store's was tried.
    if (!bien && !grabado) Detener(resultado, std::exchange(resultado.Actualizacion.error, QString()));
  } else {
    bien = grabarAlmacen();
  }
  for (ArchivoAlmacen* a : archivos) a->Terminar(bien);
  return resultado;
}

ResultadoImportacion ImportarRecursosPresupuesto(Progreso* avance) {
  return EjecutarImportacionPresupuesto({{PasoImportacion::Recursos}}, avance);
}
ResultadoImportacion ImportarItemsPresupuesto(Progreso* avance) {
  return EjecutarImportacionPresupuesto({{PasoImportacion::Items}}, avance);
}
ResultadoImportacion ImportarAnalisisPresupuesto(Progreso* avance) {
  return EjecutarImportacionPresupuesto({{PasoImportacion::Analisis}}, avance);
}
ResultadoImportacion CrearCentrosIndirectos(Progreso* avance) {
  return EjecutarImportacionPresupuesto({{PasoImportacion::CrearIndirectos}}, avance);
}
ResultadoImportacion ActualizarCentrosIndirectos() {
  return EjecutarImportacionPresupuesto({{PasoImportacion::ActualizarIndirectos}});
}
ResultadoImportacion OrdenarCuentasIndirectas() {
  return EjecutarImportacionPresupuesto({{PasoImportacion::OrdenarIndirectas}});
}

void ResultadoImportacion::Omitir(std::string_view codigo, const QString& archivo) {
  if (Omitidos++ == 0) PrimerOmitido = u'[' + DeCp1252(RecortarEspacios(codigo)) + QStringLiteral("] de ") + archivo;
}

ResultadoImportacion& operator+=(ResultadoImportacion& a, const ResultadoImportacion& b) {
  if (a.Omitidos == 0) a.PrimerOmitido = b.PrimerOmitido;
  a.Omitidos += b.Omitidos;
  return a;
}

QString TextoOmitidosPresupuesto(const ResultadoImportacion& r) {
  if (r.Omitidos == 0) return {};
  const QString motivo = QStringLiteral(" del presupuesto con números que no caben en los campos del almacén");
  if (r.Omitidos == 1) return QStringLiteral("\r\rSe omitió 1 registro") + motivo + QStringLiteral(": ") + r.PrimerOmitido + u'.';
  return QStringLiteral("\r\rSe omitieron ") + QString::number(r.Omitidos) + QStringLiteral(" registros") + motivo +
         QStringLiteral("; el primero es ") + r.PrimerOmitido + u'.';
}

}  // namespace velmara
