#include "tools/conversion_almacen.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "kernel/archivos.h"
#include "kernel/bytes_archivo.h"
#include "kernel/registros.h"
#include "kernel/reemplazo.h"
#include "kernel/rutas.h"
#include "platform/carpetas.h"
#include "tools/conversion_pasos.h"

namespace velmara {

namespace {

// The base of the group's files: the anchor's path ("<store>.~gt" and six characters).
QString BaseGrupo(const GrupoTrabajo& grupo) {
  QString r = grupo.Ruta(QStringLiteral("X"));
  r.chop(2);
  return r;
}

struct Identidad {
  bool existe = false;
  dev_t dispositivo = 0;
  ino_t nodo = 0;
};

Identidad IdentidadDe(const QString& ruta) {
  struct stat st;
  Identidad i;
  if (::stat(QFile::encodeName(ruta).constData(), &st) == 0) {
    i.existe = true;
    i.dispositivo = st.st_dev;
    i.nodo = st.st_ino;
  }
  return i;
}

}  // namespace

ResultadoConversionAlmacen ConvertirArchivosAlmacen(const PedidoConversion& p, Progreso& progreso) {
  ResultadoConversionAlmacen r;
  auto fallar = [&r](const QString& archivo, const QString& motivo) {
    r.Correcto = false;
    r.Archivo = archivo;
    r.Motivo = motivo;
    return r;
  };
  const GrupoTrabajo grupo(p.Base);
  if (!grupo.Creado())
    return fallar(CarpetaDeRuta(p.Base), QStringLiteral("No se pueden crear archivos de trabajo en la carpeta del almacén."));
  const QString trabajo = BaseGrupo(grupo);
  const ArchivosDeReemplazo conjunto = ArchivosConversion(p.Base);

  // The store's files as they are, taken into the group.
  struct Archivo {
    QString extension;
    QString destino;  // the store's file (its case on disk when it exists)
    QString copia;    // in the group
    Identidad original;
  };
  std::vector<Archivo> archivos;
  for (const QString& e : conjunto.extensiones) {
    Archivo a;
    a.extension = e;
    a.destino = ResolverNombre(p.Base + u'.' + e);
    a.copia = trabajo + u'.' + e;
    if (QFileInfo(a.destino).isFile() && e != QLatin1String("CAO")) {
      a.original = IdentidadDe(a.destino);
      if (::link(QFile::encodeName(a.destino).constData(), QFile::encodeName(a.copia).constData()) != 0) {
        // A file system without links: a real copy.
        if (ResultadoConversion c = CopiarArchivoEntero(a.destino, a.copia); !c) return fallar(c.Archivo, c.Motivo);
        a.original = {};
      }
    }
    archivos.push_back(a);
  }

  // The insumos of a 1.80 store, which a step reads only.
  if (const QString ins = ResolverNombre(p.Base + QStringLiteral(".INS")); QFileInfo(ins).isFile())
    if (::link(QFile::encodeName(ins).constData(), QFile::encodeName(trabajo + QStringLiteral(".INS")).constData()) != 0)
      if (ResultadoConversion c = CopiarArchivoEntero(ins, trabajo + QStringLiteral(".INS")); !c)
        return fallar(c.Archivo, c.Motivo);

  ContextoConversion contexto;
  contexto.VersionInicial = p.VersionAlmacen;
  contexto.progreso = &progreso;
  if (ResultadoConversion c = ConvertirDesde(p.PrimerPaso, RutasConversion(trabajo), contexto); !c) {
    // Name the store's file, not the work copy.
    QString archivo = c.Archivo;
    if (archivo.startsWith(trabajo + u'.')) {
      const QString extension = archivo.mid(trabajo.size() + 1).section(u'.', 0, 0);
      archivo = ResolverNombre(p.Base + u'.' + extension);
    }
    return fallar(archivo, c.Motivo);
  }
  r.AlmacenModificado = contexto.AlmacenModificado;
  if (ResultadoConversion c = AnexarAlArchivo(trabajo + QStringLiteral(".CAO"), p.Cabecera); !c)
    return fallar(ResolverNombre(p.Base + QStringLiteral(".CAO")), c.Motivo);

  // What changed replaces the store's files; what the steps removed goes.
  static const BytesArchivo kSinBytes;
  std::vector<std::unique_ptr<EscrituraAnticipada>> escritas;
  std::vector<SalidaReemplazo> salidas;
  for (const Archivo& a : archivos) {
    const Identidad ahora = IdentidadDe(a.copia);
    if (!ahora.existe) {
      bool borrable = false;
      for (const QString& b : conjunto.borrables) borrable = borrable || b == a.extension;
      if (borrable && QFileInfo::exists(a.destino)) salidas.push_back({a.destino, nullptr, false, nullptr});
      continue;
    }
    if (a.original.existe && ahora.dispositivo == a.original.dispositivo && ahora.nodo == a.original.nodo) continue;
    auto e = std::make_unique<EscrituraAnticipada>();
    FalloArchivo f;
    if (!AdoptarArchivoEscrito(a.copia, a.destino, e.get(), &f)) return fallar(f.archivo, f.motivo);
    salidas.push_back({a.destino, &kSinBytes, false, e.get()});
    escritas.push_back(std::move(e));
  }
  FalloArchivo fallo;
  if (ReemplazarArchivos(p.Base, conjunto.diario, salidas, nullptr, nullptr, &fallo)) return r;
  if (!QFileInfo::exists(conjunto.diario)) return fallar(fallo.archivo, fallo.motivo);
  // Committed: the journal holds every converted file. One more try now; otherwise the
  // next opening finishes it.
  if (QString e; CompletarReemplazoPendiente(conjunto, &e)) return r;
  r.Pendiente = true;
  return fallar(fallo.archivo, fallo.motivo);
}

ResultadoCopiaVersion CopiarVersionAnterior(const QString& base, const QString& sufijo, Progreso* avance) {
  ResultadoCopiaVersion r;
  r.Copia = base + u'_' + sufijo;
  auto fallar = [&r](const QString& archivo, const QString& motivo) {
    r.Correcto = false;
    r.Archivo = archivo;
    r.Motivo = motivo;
    return r;
  };
  const GrupoTrabajo grupo(base);
  if (!grupo.Creado())
    return fallar(CarpetaDeRuta(base), QStringLiteral("No se pueden crear archivos de trabajo en la carpeta del almacén."));
  struct Copia {
    QString trabajo, destino;
  };
  std::vector<Copia> copias;
  AvancePorcentaje paso(avance);
  for (int i = 1; i <= NumeroExtensiones; ++i) {
    paso.Poner(i - 1, NumeroExtensiones);
    const QString e = ExtensionArchivo(i);
    const QString origen = ResolverNombre(base + u'.' + e);
    if (!ExisteArchivo(origen)) continue;
    Copia c{grupo.Ruta(e), r.Copia + u'.' + e};
    if (ResultadoConversion k = CopiarArchivoEntero(origen, c.trabajo); !k) return fallar(k.Archivo, k.Motivo);
    copias.push_back(c);
  }
  // An earlier copy of another user's that this one may not read or write is not replaced.
  for (const Copia& c : copias)
    if (!NegativaReemplazo(c.destino).isEmpty()) return fallar(RutaConDueno(c.destino), TextoErrno(EACCES));
  // Each copy flushed before it takes its name, so that a copy under its name is whole.
  for (const Copia& c : copias) {
    QFile f(c.trabajo);
    if (!f.open(QIODevice::ReadWrite) || ::fdatasync(f.handle()) != 0)
      return fallar(c.destino, TextoErrno(errno ? errno : EIO));
  }
  for (const Copia& c : copias)
    if (RenombrarSobre(QFile::encodeName(c.trabajo), QFile::encodeName(c.destino)) != 0)
      return fallar(c.destino, TextoErrno(errno));
  paso.Poner(1, 1);
  return r;
}

QString SufijoCopiaVersion(const QString& linea, const QString& sufijoTabla) {
  if (!sufijoTabla.isEmpty()) return sufijoTabla;
  if (linea == QLatin1String("VELMARA 1.80")) return QStringLiteral("v180");
  if (linea == QLatin1String("VELMARA 1.82")) return QStringLiteral("v182");
  return {};
}

}  // namespace velmara
