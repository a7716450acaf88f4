#include "platform/dialogo_archivo.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/mensajes.h"
#include "platform/ventanas.h"

namespace velmara {

namespace {
const QString kAlmacen = QStringLiteral("Almacén VELMARA (*.CAO)|*.CAO");
const QString kZelto = QStringLiteral("Presupuestos ZELTO (*.ZLT)|*.ZLT");
const QString kBackup = QStringLiteral("Copia de Seguridad (*.ZIP)|*.ZIP");

// Folder part including the last "/", empty when none.
QString Carpeta(const QString& ruta) {
  const int i = ruta.lastIndexOf(u'/');
  return i < 0 ? QString() : ruta.left(i + 1);
}

QString SinExtension(const QString& ruta) {
  const int i = ruta.lastIndexOf(u'.');
  return i < 0 ? ruta : ruta.left(i);
}

// "Desc (*.A;*.B)|*.A;*.B" as a Qt name filter; Linux names are case-sensitive, so the
// patterns match either case.
QString FiltroQt(const QString& filtro) {
  const QString descripcion = filtro.section(u'|', 0, 0);
  QStringList patrones;
  for (const QString& p : filtro.section(u'|', 1).split(u';', Qt::SkipEmptyParts)) {
    patrones << p.toUpper();
    if (p.toLower() != p.toUpper()) patrones << p.toLower();
  }
  return descripcion.section(u'(', 0, 0) + u'(' + patrones.join(u' ') + u')';
}
}  // namespace

TipoDialogoArchivo DescribirDialogoArchivo(int tipo) {
  // numero, titulo, filtro, ext, grabar, vacio, datos, conserva, almacen
  switch (tipo) {
    case 1: return {1, QStringLiteral("Abrir Almacén"), kAlmacen, QStringLiteral("CAO"), false, true, true, false, false};
    case 2: return {2, QStringLiteral("Grabar Almacén"), kAlmacen, QStringLiteral("CAO"), true, false, true, false, false};
    case 3: return {3, QStringLiteral("Exportar Archivo de Texto"), QStringLiteral("Archivo de Texto (*.TXT)|*.TXT"),
                    QStringLiteral("TXT"), true, false, false, false, false};
    case 4: return {4, QStringLiteral("Elegir Base de Datos"), kAlmacen, QStringLiteral("CAO"), false, false, true, false, true};
    case 5: return {5, QStringLiteral("Eliminar Almacén"), kAlmacen, QStringLiteral("CAO"), false, true, true, false, false};
    case 6: return {6, QStringLiteral("Nuevo Almacén Basado en..."), kAlmacen, QStringLiteral("CAO"), false, true, true, false, true};
    case 7: return {7, QStringLiteral("Cambiar Nombre al Almacén"), kAlmacen, QStringLiteral("CAO"), true, false, true, false, false};
    case 8: return {8, QStringLiteral("Importar Presupuesto ZELTO"), kZelto, QStringLiteral("ZLT"), true, false, true, false, false};
    case 9: return {9, QStringLiteral("Importar Recursos Básicos"), QStringLiteral("Recursos ZELTO (*.REC)|*.REC"),
                    QStringLiteral("REC"), true, false, true, false, false};
    case 10: return {10, QStringLiteral("Importar Items y Capítulos"), QStringLiteral("Items y Capítulos ZELTO (*.ITM)|*.ITM"),
                     QStringLiteral("ITM"), true, false, true, false, false};
    case 11: return {11, QStringLiteral("Asociar Presupuesto ZELTO"), kZelto, QStringLiteral("ZLT"), true, false, true, false, false};
    case 12: return {12, QStringLiteral("Elegir Logotipo"), QStringLiteral("Imágenes (*.BMP;*.JPG;*.JPEG)|*.BMP;*.JPG;*.JPEG"),
                     QStringLiteral("BMP"), false, false, false, true, false};
    case 13: return {13, QStringLiteral("Importar Análisis Básicos"), QStringLiteral("Análisis Básicos ZELTO (*.APU)|*.APU"),
                     QStringLiteral("APU"), true, false, true, false, false};
    case 14: return {14, QStringLiteral("Crear Backup"), kAlmacen, QStringLiteral("CAO"), false, true, true, false, false};
    case 15: return {15, QStringLiteral("Restaurar Copia de Seguridad"), kBackup, QStringLiteral("ZIP"), false, true, false, false, false};
    case 16: return {16, QStringLiteral("Sincronizar Almacén"), QStringLiteral("Archivo de Sincronización (*.SYN)|*.SYN"),
                     QStringLiteral("SYN"), false, true, true, false, false};
    case 17: return {17, QStringLiteral("Elegir Firma Digital"), QStringLiteral("Archivos de Imagen BMP (*.BMP)|*.BMP"),
                     QStringLiteral("BMP"), true, false, false, false, false};
    case 18: return {18, QStringLiteral("Combinar Almacén"), kBackup, QStringLiteral("ZIP"), false, false, true, false, false};
    case 19: return {19, QStringLiteral("Elegir Almacén"), kAlmacen, QStringLiteral("CAO"), false, false, true, false, false};
    case 20: return {20, QStringLiteral("Procesar Formato Mano de Obra"),
                     QStringLiteral("Formato Mano de Obra (*.XLS;*.XLSX)|*.XLS;*.XLSX"), QStringLiteral("XLS"), false, false,
                     true, true, false};
    case 21: return {21, QStringLiteral("Importar desde Almacén"), kAlmacen, QStringLiteral("CAO"), false, false, true, false, false};
    case 22: return {22, QStringLiteral("Generar Presupuesto ZELTO"), kZelto, QStringLiteral("ZLT"), true, false, true, false, false};
    case 23: return {23, QStringLiteral("Elegir Base de Datos ZELTO"), kZelto, QStringLiteral("ZLT"), true, false, true, false, false};
    case 24: return {24, QStringLiteral("Exportar a Excel"), QStringLiteral("Libro de Excel (*.XLS;*.XLSX)|*.XLS;*.XLSX"),
                     QStringLiteral("XLS"), true, false, true, true, false};
    default: return {};
  }
}

bool ElegirArchivo(int tipo, QString* valor, const QString& directorioDatos, const QString& almacenActual) {
  const TipoDialogoArchivo t = DescribirDialogoArchivo(tipo);
  if (t.numero == 0 || !valor) return false;

  const QString nombreInicial = t.nombreVacio ? QString() : *valor;
  QString carpeta = Carpeta(t.carpetaDeAlmacen ? almacenActual : *valor);
  if (carpeta.isEmpty() && t.carpetaDatos) carpeta = directorioDatos;

  QString elegido;
  if (GuionUsuario::Activo()) {
    // The question is recorded with its kind, title and first folder; a cancel is an
    // empty answer or a refused one.
    bool aceptado = false;
    QString respuesta;
    GuionUsuario::TomarRespuesta(QStringLiteral("ElegirArchivo"),
                                 t.titulo + u'|' + carpeta + u'|' + nombreInicial, nullptr, &respuesta, &aceptado);
    if (aceptado) elegido = respuesta;
  } else {
    QFileDialog d(VentanaPrincipal(), t.titulo, carpeta, FiltroQt(t.filtro));
    d.setAcceptMode(t.grabar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(t.grabar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    d.setDefaultSuffix(t.extension);
    if (!nombreInicial.isEmpty()) d.selectFile(QFileInfo(nombreInicial).fileName());
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) elegido = d.selectedFiles().first();
  }
  if (elegido.isEmpty()) return false;
  elegido = QDir::fromNativeSeparators(elegido);

  const QString carpetaElegida = Carpeta(elegido);
  if (!carpetaElegida.isEmpty() && !QFileInfo(carpetaElegida).isDir()) {
    MsgBox(QStringLiteral("La carpeta indicada no existe"), Msg::Informacion);
    return false;
  }
  *valor = t.conservaExtension ? elegido : SinExtension(elegido);
  return true;
}

}  // namespace velmara
