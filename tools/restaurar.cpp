#include "tools/restaurar.h"

#include <QApplication>
#include <QSet>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/bloqueos.h"
#include "kernel/configuracion.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "platform/zip.h"
#include "tools/respaldo.h"
#include "tools/ventana_respaldo.h"

namespace velmara {
namespace {

constexpr const char* kExtensionesPresupuesto[] = {"ZLT", "REC", "APU", "ITM", "TAP", "TIT", "FRN", "ACT", "CRN"};

// The stores (base paths) that restoring the archive into the folder replaces; none when
// its index cannot be read (the extraction reports it).
QStringList AlmacenesDestino(const QString& zip, const QString& carpeta) {
  QStringList miembros;
  if (LeerIndiceZip(zip, &miembros, nullptr) != ZipCorrecto) return {};
  QSet<QString> bases;
  for (const QString& m : miembros) {
    if (!MiembroRestaurable(m)) continue;  // such an archive is refused whole anyway
    bases.insert(carpeta + u'/' + m.left(m.lastIndexOf(u'.')));
  }
  return QStringList(bases.begin(), bases.end());
}

// The stores of the archive that the restore would replace in the folder must not be in
// use elsewhere. False (after telling the user) when one is.
bool AlmacenesDestinoLibres(const QStringList& destinos) {
  for (const QString& base : destinos) {
    QString equipo, usuario;
    if (BloqueoAjeno(base, &equipo, &usuario)) {
      MsgBox(QStringLiteral("El almacén [%1] está siendo utilizado actualmente\n"
                            "en el equipo [%2] por el usuario [%3]\n"
                            "o no se cerró adecuadamente en ese equipo.\n\n"
                            "No se puede restaurar la copia de seguridad sobre él.\n")
                 .arg(base, equipo, usuario),
             Msg::Informacion, QStringLiteral("Almacén Bloqueado"));
      return false;
    }
  }
  return true;
}

// Where the restored store's linked budget was, when the header named like the archive
// lies beside it and names a budget in another folder than the restore folder.
void NotaPresupuesto(const QString& v, const QString& t, const QString& nombreZip) {
  const QString h = ResolverNombre(v + QStringLiteral(".CAO"));
  if (!ExisteArchivo(h)) return;
  std::vector<std::string> lineas;
  if (!LeerLineasTexto(h, &lineas) || lineas.size() < 6) return;
  const QString l = DeCp1252(lineas[5]).trimmed().replace(u'\\', u'/');
  if (l.isEmpty()) return;
  // Linux names keep their case: the folders are compared as they are.
  if (CarpetaDeRuta(l) == t + u'/') return;
  MsgBox(QStringLiteral("El Presupuesto asociado al Almacén que acaba de restaurar\n"
                        "estaba ubicado originalmente en una carpeta diferente a\n"
                        "la del almacén.\n\n"
                        "El programa restauró el presupuesto en la misma carpeta\n"
                        "del almacén y usted debe actualizar la ubicación en los\n"
                        "Datos Generales del almacén o crear la carpeta original\n"
                        "y copiar ahi el presupuesto asociado.\n\n"
                        "Almacén: %1/%2\n"
                        "Presupuesto asociado: %3\n")
             .arg(t, nombreZip, l),
         Msg::Informacion);
}

}  // namespace

bool MiembroRestaurable(const QString& nombre) {
  if (!NombreMiembroSeguro(nombre)) return false;
  const qsizetype punto = nombre.lastIndexOf(u'.');
  if (punto <= 0) return false;
  const QString ext = nombre.mid(punto + 1).toUpper();
  for (int i = 1; i <= NumeroExtensiones; ++i)
    if (ext == ExtensionArchivo(i)) return true;
  for (const char* e : kExtensionesPresupuesto)
    if (ext == QLatin1String(e)) return true;
  return false;
}

void AbrirRestaurar() {
  const EstadoAlmacen& a = Almacen();
  EstadoRespaldo& e = Respaldo();
  if (e.AlmacenRespaldo.trimmed().isEmpty()) e.AlmacenRespaldo = a.AlmacenActual;
  if (e.CarpetaRespaldo.trimmed().isEmpty()) {
    e.CarpetaRespaldo = CarpetaDeRuta(a.AlmacenActual);
    if (e.CarpetaRespaldo.trimmed().isEmpty()) e.CarpetaRespaldo = Config().DirectorioDatos;
  }
  if (!VerificarProcesosLibres()) return;
  MostrarVentanaRespaldo(ModoVentanaRespaldo::Restaurar);
}

bool RestaurarCopiaSeguridad(const QString& copia, const QString& carpeta, const std::function<void(bool)>& ocupado) {
  const QString v = copia.trimmed();
  const QString actual = Almacen().AlmacenActual;
  if (!actual.isEmpty() && v.compare(actual, Qt::CaseInsensitive) == 0) {
    MsgBox(QStringLiteral("No se permite restaurar el mismo almacén que está abierto"), Msg::Informacion);
    return false;
  }
  if (v.isEmpty()) {
    MsgBox(QStringLiteral("Debe elegir una copia de seguridad"), Msg::Informacion);
    return false;
  }
  const QString z = v + QStringLiteral(".ZIP");
  QString t = carpeta.trimmed();
  if (t.isEmpty()) {
    MsgBox(QStringLiteral("Debe elegir una carpeta para restaurar la copia de seguridad"), Msg::Informacion);
    return false;
  }
  if (MsgBox(QStringLiteral("VELMARA está a punto de restaurar los archivos \n"
                            "del almacén [%1]\n"
                            "en la carpeta [%2]. \n\n"
                            "Tenga presente que al restaurar, la información\n"
                            "será reemplazada y esta operación no es reversible.\n\n"
                            "Desea realizar la Restauración?")
                 .arg(z, t),
             Msg::AceptarCancelar | Msg::Pregunta, QStringLiteral("Restaurar Información")) != RespAceptar)
    return false;

  t = CarpetaSinBarra(t);
  const QString zip = ResolverNombre(z);
  const QStringList destinos = AlmacenesDestino(zip, t);
  if (!AlmacenesDestinoLibres(destinos)) return false;
  BloqueoAlmacenCompleto bloqueo;
  if (!bloqueo.Tomar()) return false;

  if (ocupado) ocupado(true);
  const QString p = CarpetaDeRuta(z);
  const QString nombreZip = z.mid(p.size());
  int r = ZipErrorEscritura;
  QString detalle;
  {
    PunteroEspera reloj;
    OpcionesZip op;
    op.aceptarMiembro = MiembroRestaurable;
    r = DescomprimirConAvance(QStringLiteral("Restaurar copia de seguridad"), zip, t, op, &detalle);
  }
  bloqueo.Soltar();
  if (ocupado) ocupado(false);
  RecordarEntrada(QStringLiteral("RESTORE1.RCF"), v);
  RecordarEntrada(QStringLiteral("RESTORE2.RCF"), t);

  if (r != ZipCorrecto) {
    QString texto = QStringLiteral("No se pudo restaurar la copia de seguridad [%1].\n").arg(z);
    texto += TextoFalloZip(r, detalle);
    if (r != ZipMovidoEnParte) texto += QStringLiteral("\nNo se modificó ningún archivo de la carpeta [%1].").arg(t);
    MsgBox(texto, Msg::Exclamacion, QStringLiteral("Restaurar Información"));
    return false;
  }
  // The folder on a line of its own, as in the question before: the box is as wide as its
  // longest line, so a path is never broken in the middle of a name.
  MsgBox(QStringLiteral("Se ha restaurado la copia de seguridad [%1]\nen [%2]").arg(z, t), Msg::Informacion);
  NotaPresupuesto(v, t, nombreZip);
  return true;
}

}  // namespace velmara
