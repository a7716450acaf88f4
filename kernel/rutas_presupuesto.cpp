#include "kernel/rutas_presupuesto.h"

#include <QFile>
#include <QFileInfo>
#include <functional>

#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/estado_proceso.h"
#include "kernel/rutas.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"

namespace velmara {

RutasPresupuestoVinculado& RutasPresupuesto() {
  static RutasPresupuestoVinculado r;
  return r;
}

void ReiniciarRutasPresupuesto() { RutasPresupuesto() = RutasPresupuestoVinculado{}; }

QString LeerVersionPresupuesto(const QString& ruta, QString* error) {
  if (error) error->clear();
  QString zlt = QuitarExtensionNombre(ruta) + QStringLiteral(".ZLT");
  zlt.replace(u'\\', u'/');
  zlt = ResolverNombre(zlt);
  if (!QFileInfo(zlt).isFile()) return {};
  QFile f(zlt);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("No fue posible leer el archivo ") + zlt;
    return {};
  }
  QByteArray l = f.readLine(4096);
  while (l.endsWith('\n') || l.endsWith('\r')) l.chop(1);
  return DeCp1252(std::string(l.constData(), size_t(l.size())));
}

bool ValidarPresupuestoAsociado(Aviso* aviso) { return ValidarPresupuesto(CabeceraAlmacen().PresupuestoAsociado, aviso); }

QString TextoVersionIncompatible(const QString& version) {
  return QStringLiteral("El presupuesto elegido corresponde a una\nversión de ZELTO [") + version +
         QStringLiteral("] no compatible con\nesta versión de VELMARA.\n\nPor favor conviértalo a la versión ") +
         QLatin1String(VersionPresupuestoCompatible) + QStringLiteral("\npara poder vincularlo al almacén.\n");
}

bool ValidarPresupuesto(const QString& vinculo, Aviso* aviso) {
  auto rechazar = [aviso](const QString& texto, const QString& titulo = QString()) {
    if (aviso) *aviso = {texto, Msg::Exclamacion, titulo};
    return false;
  };
  QString base = vinculo;
  if (base.trimmed().isEmpty()) return rechazar(QStringLiteral("No ha elegido el Presupuesto Asociado."));
  base.replace(u'\\', u'/');
  // The link is a base path without extension: ".ZLT" goes after it as it stands (a "."
  // in a folder name or in the file name is part of the base).
  const QString zlt = ResolverNombre(base + QStringLiteral(".ZLT"));
  if (!QFileInfo(zlt).isFile())
    return rechazar(
        QStringLiteral("No se encontró el presupuesto asociado:\n\n") + vinculo +
        QStringLiteral("\n\nEs posible que el archivo no exista en esa ubicación,\no que la carpeta no exista.\n"));
  // A main file this user may not read is no other version: it is refused as what it is.
  if (const Aviso sinLectura = AvisoPresupuestoSinLectura({zlt}); !sinLectura.Vacio()) {
    if (aviso) *aviso = sinLectura;
    return false;
  }
  QString error;
  const QString version = LeerVersionPresupuesto(zlt, &error);
  if (error.isEmpty() && version == QLatin1String(VersionPresupuestoCompatible)) return true;
  QString texto = TextoVersionIncompatible(version);
  // A file that is there but cannot be read says why, under the same box.
  if (!error.isEmpty()) texto += u'\n' + error + u'\n';
  return rechazar(texto, QStringLiteral("Versión Zelto incompatible"));
}

const std::array<ArchivoRegistrosPresupuesto, 6> ArchivosDatosPresupuesto{{
    {"REC", RegRecursoBasico::Largo},
    {"APU", RegAnalisisBasico::Largo},
    {"ITM", RegItemPresupuesto::Largo},
    {"FRN", RegFrente::Largo},
    {"ACT", RegActividad::Largo},
    {"FCP", RegFactor::Largo},
}};

namespace {
const QString& EncabezadoDanado(bool varios) {
  static const QString uno = QStringLiteral("El siguiente archivo del presupuesto está dañado:\n"),
                       varios_ = QStringLiteral("Los siguientes archivos del presupuesto están dañados:\n");
  return varios ? varios_ : uno;
}
}  // namespace

bool EsTextoPresupuestoDanado(const QString& texto) {
  return texto.startsWith(EncabezadoDanado(false)) || texto.startsWith(EncabezadoDanado(true));
}

QString TextoPresupuestoDanado(const std::vector<std::pair<QString, QString>>& archivos) {
  if (archivos.empty()) return {};
  QString t = EncabezadoDanado(archivos.size() > 1);
  for (const auto& [ruta, motivo] : archivos) t += u'\n' + ruta + u'\n' + motivo + QStringLiteral(".\n");
  t += archivos.size() == 1
           ? QStringLiteral("\nFue cortado o modificado fuera del programa. Recupérelo de una copia de seguridad:\n")
           : QStringLiteral("\nFueron cortados o modificados fuera del programa. "
                            "Recupérelos de una copia de seguridad:\n");
  t += QStringLiteral("mientras tanto no se usa el presupuesto ni se modifica ninguno de sus archivos.");
  return t;
}

namespace {

QString Codigo(std::string_view codigo) { return QStringLiteral("[") + DeCp1252(codigo) + QStringLiteral("]"); }

// Whether `ruta` is the file of that extension of the store's linked budget.
bool DelPresupuestoAsociado(const QString& ruta, const QString& extension) {
  QString base = CabeceraAlmacen().PresupuestoAsociado.trimmed();
  if (base.isEmpty()) return false;
  base.replace(u'\\', u'/');
  const QFileInfo vinculado(ResolverNombre(base + u'.' + extension)), archivo(ruta);
  return vinculado.absoluteFilePath() == archivo.absoluteFilePath() ||
         (!archivo.canonicalFilePath().isEmpty() && vinculado.canonicalFilePath() == archivo.canonicalFilePath());
}

// The first cost centre of the store linked to an item, in words; empty when none is.
QString CentroVinculado() {
  if (RutasAlmacen().RutaCentros.isEmpty()) return {};
  const DisenoRegistro& d = Diseno(TipoRegistro::Centro);
  QString hallado;
  RecorrerRegistros(ResolverNombre(RutasAlmacen().RutaCentros), RegCentro::Largo, nullptr, [&](std::string_view reg) {
    if (!hallado.isEmpty()) return;
    const std::string_view item = LeerCampoRecortado(reg, d.Campo(RegCentro::Vinculo));
    if (item.empty()) return;
    hallado = QStringLiteral("el centro de costos ") + Codigo(LeerCampoRecortado(reg, d.Campo(RegCentro::Codigo))) +
              QStringLiteral(" del almacén está vinculado al item ") + Codigo(item);
  });
  return hallado;
}

// For an empty record file of a budget: the first record of another file that names one of
// its records, in words ("el item [I1] nombra el recurso [R1]"); empty when none does, as in
// a budget that simply has no activities yet. A file that cannot be read names nothing here.
// `centros`: the store's cost centres name the items of this budget whatever budget the
// header names (an import that replaces them with its items).
QString QuienNombraSusRegistros(const QString& ruta, bool centros = false) {
  using R = RegAnalisisBasico;
  const QString base = QuitarExtension(ruta);
  const QString extension = QFileInfo(ruta).suffix().toUpper();
  auto Recorrer = [&](const QString& otra, int largo, const std::function<QString(std::string_view)>& nombra) {
    QString hallado;
    RecorrerRegistros(ResolverNombre(otra), largo, nullptr, [&](std::string_view reg) {
      if (hallado.isEmpty()) hallado = nombra(reg);
    });
    return hallado;
  };
  // Component lines of an analysis or item whose code is of that type ("R" or "A").
  auto Componentes = [&](const char* otra, const char* quien, char tipo, const char* que) {
    return Recorrer(base + u'.' + QLatin1String(otra), R::Largo, [&](std::string_view reg) -> QString {
      for (int j = 1; j <= R::NumeroComponentes; ++j) {
        const std::string_view codigo = LeerCampoRecortado(reg, R::Componente(j, R::CodigoComp));
        if (codigo.empty() || LeerByte(reg, R::Componente(j, R::TipoCodigo).inicio) != tipo) continue;
        return QString::fromUtf8(quien) + Codigo(LeerCampoRecortado(reg, R::Codigo)) + QStringLiteral(" nombra ") +
               QString::fromUtf8(que) + Codigo(codigo);
      }
      return {};
    });
  };
  if (extension == QLatin1String("REC")) {
    const QString t = Componentes("APU", "el análisis ", 'R', "el recurso ");
    return t.isEmpty() ? Componentes("ITM", "el item ", 'R', "el recurso ") : t;
  }
  if (extension == QLatin1String("APU")) return Componentes("ITM", "el item ", 'A', "el análisis ");
  if (extension == QLatin1String("ACT"))
    return Recorrer(base + QStringLiteral(".ITM"), R::Largo, [](std::string_view reg) -> QString {
      const std::string_view actividad = LeerCampoRecortado(reg, R::Actividad);
      if (actividad.empty()) return {};
      return QStringLiteral("el item ") + Codigo(LeerCampoRecortado(reg, R::Codigo)) +
             QStringLiteral(" nombra la actividad ") + Codigo(actividad);
    });
  // The items of the store's own budget are named by its cost centres.
  if (extension == QLatin1String("ITM") && (centros || DelPresupuestoAsociado(ruta, extension))) return CentroVinculado();
  // Costing gives every item it prices one record of its composition.
  if (extension == QLatin1String("IGR"))
    return Recorrer(base + QStringLiteral(".ITM"), R::Largo, [](std::string_view reg) -> QString {
      if (LeerByte(reg, R::PosCosteado) != 'M' || ConvertirEnNumero(LeerCampo(reg, R::Nivel)) > 0) return {};
      return QStringLiteral("el item ") + Codigo(LeerCampoRecortado(reg, R::Codigo)) + QStringLiteral(" ya fue costeado");
    });
  return {};
}

// What makes a file of 0 bytes damaged: 0 is a whole number of records, but a file that
// other files name records of was emptied, and read as it is the budget would price,
// schedule and import as if those records were not there.
QString DanoVacio(const QString& ruta, bool centros = false) {
  const QFileInfo fi(ruta);
  if (!fi.isFile() || fi.size() != 0) return {};
  const QString quien = QuienNombraSusRegistros(ruta, centros);
  return quien.isEmpty() ? QString() : QStringLiteral("está vacío (0 bytes), pero ") + quien;
}

}  // namespace

QString TextoDanoArchivoPresupuesto(const QString& ruta, int largo, std::string_view bytes) {
  const QString archivo = ResolverNombre(ruta);
  QString dano = DanoArchivoRegistros(bytes, largo);
  if (dano.isEmpty() && bytes.empty()) dano = DanoVacio(archivo);
  return dano.isEmpty() ? QString() : TextoPresupuestoDanado({{archivo, dano}});
}

QString TextoDanoItemsReemplazados(const QString& ruta, std::string_view bytes) {
  const QString archivo = ResolverNombre(ruta);
  QString dano = DanoArchivoRegistros(bytes, RegItemPresupuesto::Largo);
  if (dano.isEmpty() && bytes.empty()) dano = DanoVacio(archivo, true);
  return dano.isEmpty() ? QString() : TextoPresupuestoDanado({{archivo, dano}});
}

QString DanoPresupuesto(const QString& base, std::span<const ArchivoRegistrosPresupuesto> archivos, bool centros) {
  if (base.trimmed().isEmpty()) return {};
  QString b = base;
  b.replace(u'\\', u'/');
  std::vector<std::pair<QString, QString>> danados;
  for (const ArchivoRegistrosPresupuesto& a : archivos) {
    const QString ruta = ResolverNombre(b + u'.' + QLatin1String(a.Extension));
    QString dano, error;
    if (!DanoArchivoRegistros(ruta, a.Largo, &dano, &error)) continue;
    if (dano.isEmpty()) dano = DanoVacio(ruta, centros);
    if (!dano.isEmpty()) danados.emplace_back(ruta, dano);
  }
  return TextoPresupuestoDanado(danados);
}

QString DanoPresupuestoAsociado() { return DanoPresupuesto(CabeceraAlmacen().PresupuestoAsociado); }

Aviso AvisoPresupuestoDanado(const QString& texto) {
  return {texto, Msg::Critico, QString::fromUtf8(TituloPresupuestoDanado)};
}

Aviso AvisoPresupuestoSinLectura(const QStringList& rutas) {
  QStringList lineas;
  for (const QString& ruta : rutas)
    if (QFileInfo(ruta).isFile() && !PuedeLeerArchivo(ruta) && !lineas.contains(RutaConDueno(ruta)))
      lineas << RutaConDueno(ruta);
  if (lineas.isEmpty()) return {};
  const QString texto =
      lineas.size() == 1
          ? QStringLiteral("No se puede leer el archivo del presupuesto:\n%1\nPermiso denegado: este usuario no "
                           "tiene permiso para leerlo.\n\nNo se usará el presupuesto hasta que su dueño, o el "
                           "administrador del equipo, le dé permiso de lectura sobre él.")
          : QStringLiteral("No se pueden leer los siguientes archivos del presupuesto:\n%1\nPermiso denegado: este "
                           "usuario no tiene permiso para leerlos.\n\nNo se usará el presupuesto hasta que el dueño "
                           "de cada uno, o el administrador del equipo, le dé permiso de lectura sobre ellos.");
  return {texto.arg(lineas.join(u'\n')), Msg::Exclamacion, QStringLiteral("Acceso Denegado")};
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "rutas_presupuesto", &ReiniciarRutasPresupuesto);
}  // namespace

}  // namespace velmara
