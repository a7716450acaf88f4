#include "platform/documentos_escritorio.h"

#include <QFileInfo>

#include "platform/carpetas.h"
#include "platform/entorno.h"
#include "platform/mensajes.h"
#include "platform/nombres_archivo.h"

namespace velmara {

QStringList ExtensionesDocumento(ClaseDocumento clase) {
  switch (clase) {
    case ClaseDocumento::Imagen:
      return {QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
              QStringLiteral("gif")};
    case ClaseDocumento::Hoja:
      return {QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("txt"), QStringLiteral("csv")};
    case ClaseDocumento::Ayuda:
      return {QStringLiteral("hlp"), QStringLiteral("chm"), QStringLiteral("pdf"), QStringLiteral("html"),
              QStringLiteral("htm"), QStringLiteral("pps"), QStringLiteral("ppsx"), QStringLiteral("ppt"),
              QStringLiteral("pptx")};
    case ClaseDocumento::Carpeta: return {};
  }
  return {};
}

namespace {
// An existing document of the kind (a link must lead to one as well), or an existing folder.
bool EsDocumentoPermitido(const QString& ruta, ClaseDocumento clase) {
  const QFileInfo fi(ruta);
  if (ruta.isEmpty() || !fi.isAbsolute()) return false;
  if (clase == ClaseDocumento::Carpeta) return fi.isDir();
  return fi.isFile() && ExtensionesDocumento(clase).contains(fi.suffix().toLower()) &&
         ExtensionesDocumento(clase).contains(QFileInfo(fi.canonicalFilePath()).suffix().toLower());
}
}  // namespace

bool AbrirDocumentoPermitido(const QString& ruta, ClaseDocumento clase) {
  const QString r = ruta.trimmed();
  if (!EsDocumentoPermitido(r, clase)) {
    MsgBox((clase == ClaseDocumento::Carpeta ? QStringLiteral("No se encontró la carpeta ")
                                              : QStringLiteral("No se puede abrir el archivo ")) +
               r,
           Msg::Exclamacion);
    return false;
  }
  if (!AbrirConEscritorio(QFileInfo(r).absoluteFilePath())) {
    // The file is there (a sheet just exported, say): only no program of this computer
    // shows it, which must not read as a failure to write it.
    if (clase == ClaseDocumento::Carpeta)
      MsgBox(QStringLiteral("No fue posible abrir la carpeta ") + r + QStringLiteral("\nen este equipo."),
             Msg::Exclamacion);
    else
      MsgBox(QStringLiteral("El archivo está grabado en:\n") + r +
                 QStringLiteral("\n\nEn este equipo no hay un programa que lo abra; ábralo desde esa carpeta con el "
                                "programa que prefiera."),
             Msg::Informacion);
    return false;
  }
  return true;
}

// ---- Help file, tutor, quick guide ---------------------------------------------------------

const QString kAyudaNoInstalada = QStringLiteral("La ayuda no está instalada en este equipo.");

namespace {
// The documents that come with the program are named to the user by what they are, never
// by their file or folder.
bool AbrirArchivoAyuda(const QString& relativo, const QString& noInstalado, const QString& noSeAbre) {
  const QString ruta = ResolverNombre(CarpetaPrograma() + relativo);
  if (!QFileInfo(ruta).isFile()) {
    MsgBox(noInstalado, Msg::Exclamacion);
    return false;
  }
  if (!EsDocumentoPermitido(ruta, ClaseDocumento::Ayuda) || !AbrirConEscritorio(QFileInfo(ruta).absoluteFilePath())) {
    MsgBox(noSeAbre, Msg::Exclamacion);
    return false;
  }
  return true;
}
}  // namespace

bool ClickAyudaContenido() {
  return AbrirArchivoAyuda(QStringLiteral("VELMARA.HLP"), kAyudaNoInstalada,
                           QStringLiteral("No fue posible abrir la ayuda en este equipo."));
}
bool ClickTutor() {
  return AbrirArchivoAyuda(QStringLiteral("tutor.pps"), QStringLiteral("El tutor no está instalado en este equipo."),
                           QStringLiteral("No fue posible abrir el tutor en este equipo."));
}
bool ClickGuia() {
  return AbrirArchivoAyuda(QStringLiteral("guia/guiavelmara.html"),
                           QStringLiteral("La guía rápida no está instalada en este equipo."),
                           QStringLiteral("No fue posible abrir la guía rápida en este equipo."));
}

}  // namespace velmara
