#include "kernel/rutas_presupuesto.h"

#include <QFile>
#include <QFileInfo>

#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/registros.h"
#include "kernel/estado_proceso.h"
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

QString TextoPresupuestoDanado(const std::vector<std::pair<QString, QString>>& archivos) {
  if (archivos.empty()) return {};
  QString t = archivos.size() == 1 ? QStringLiteral("El siguiente archivo del presupuesto está dañado:\n")
                                   : QStringLiteral("Los siguientes archivos del presupuesto están dañados:\n");
  for (const auto& [ruta, motivo] : archivos) t += u'\n' + ruta + u'\n' + motivo + QStringLiteral(".\n");
  t += archivos.size() == 1
           ? QStringLiteral("\nFue cortado o modificado fuera del programa. Recupérelo de una copia de seguridad:\n")
           : QStringLiteral("\nFueron cortados o modificados fuera del programa. "
                            "Recupérelos de una copia de seguridad:\n");
  t += QStringLiteral("mientras tanto no se usa el presupuesto ni se modifica ninguno de sus archivos.");
  return t;
}

QString DanoPresupuesto(const QString& base, std::span<const ArchivoRegistrosPresupuesto> archivos) {
  if (base.trimmed().isEmpty()) return {};
  QString b = base;
  b.replace(u'\\', u'/');
  std::vector<std::pair<QString, QString>> danados;
  for (const ArchivoRegistrosPresupuesto& a : archivos) {
    const QString ruta = ResolverNombre(b + u'.' + QLatin1String(a.Extension));
    QString dano, error;
    if (DanoArchivoRegistros(ruta, a.Largo, &dano, &error) && !dano.isEmpty()) danados.emplace_back(ruta, dano);
  }
  return TextoPresupuestoDanado(danados);
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "rutas_presupuesto", &ReiniciarRutasPresupuesto);
}  // namespace

}  // namespace velmara
