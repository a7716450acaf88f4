#include "reporting/exportar_hoja.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/configuracion.h"
#include "kernel/estado_proceso.h"
#include "platform/carpetas.h"
#include "platform/dialogo_archivo.h"
#include "platform/libro_hoja.h"
#include "platform/mensajes.h"
#include "reporting/archivo_texto.h"
#include "reporting/config_impresion.h"
#include "reporting/imprimir_tabla.h"
#include "reporting/ventana_informe.h"
#include "shell/arranque.h"
#include "shell/ayuda.h"

namespace velmara {

ValoresExportacion& Exportacion() {
  static ValoresExportacion v;
  return v;
}
void ReiniciarExportacion() {
  Exportacion() = {};
  ControlPruebasEscrituraHoja() = {};
}

namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "exportar_hoja", ReiniciarExportacion);


// Through the one service that hands documents to the desktop: only an existing
// workbook or text file; a refusal or a failure is told there.
void Abrir(const QString& ruta) {
  QCoreApplication::processEvents();
  AbrirDocumentoPermitido(ruta, ClaseDocumento::Hoja);
}
}  // namespace

bool Reemplazable(const QString& ruta) {
  const QString negativa = NegativaReemplazo(ruta);
  if (!negativa.isEmpty()) MsgBox(negativa, Msg::Critico);
  return negativa.isEmpty();
}

bool PuedeReemplazar(const QString& ruta) {
  if (!Reemplazable(ruta)) return false;
  if (!QFileInfo::exists(ruta)) return true;
  // What may have changed while the question waited is judged again after the answer.
  return MsgBox(QStringLiteral("El archivo ") + ruta + QStringLiteral(" ya existe; desea Reemplazarlo?"),
                Msg::SiNo | Msg::Pregunta) == RespSi &&
         Reemplazable(ruta);
}

namespace {
// ExportarCuadricula; true when the export was written (and then opened).
bool Exportar(const QString& destino, bool directo) {
  Cuadricula* grilla = Impresion().GrillaImpresion;
  if (!grilla || destino.trimmed().isEmpty()) return false;
  QString abrir;
  if (directo) {
    abrir = RutaLibroExportado(destino);
    // The old workbook stays whole until the new one replaces it.
    if (!PuedeReemplazar(abrir)) return false;
    Exportacion().BordesExportacion.clear();
    Exportacion().CeldasCombinadas.clear();
    const ConfigImpresion& c = ConfigImpresionActual();
    if (!ExportarGrillaExcel(abrir, *grilla, c.ColumnasTexto, c.Lineas, c.Sombreado, c.Titulos, false)) return false;
  } else {
    abrir = ExportarTablaPlantilla(destino);
    if (abrir.isEmpty()) return false;
  }
  Abrir(abrir);
  return true;
}
}  // namespace

void ExportarCuadricula(const QString& destino, bool directo) { Exportar(destino, directo); }

bool ExportarGrillaExcel(const QString& destino, const Cuadricula& grilla, const ColumnasTextoHoja& columnasTexto,
                         bool bordes, bool sombreado, const std::array<QString, 6>& titulos, bool avance) {
  PunteroEspera espera;
  Progreso* progreso = avance ? &AvanceProceso() : nullptr;
  if (progreso) MostrarAvance(TituloExportacion::Caption, TituloExportacion::Iniciando);
  OpcionesHojaGrilla opciones;
  opciones.ColumnasTexto = columnasTexto;
  opciones.Bordes = bordes;
  opciones.Sombreado = sombreado;
  opciones.Titulos = titulos;
  opciones.BordesExportacion = Exportacion().BordesExportacion;
  opciones.CeldasCombinadas = Exportacion().CeldasCombinadas;
  LibroHoja libro;
  QString error;
  bool ok = ConstruirLibroGrilla(grilla, opciones, &libro, progreso, &error);
  if (ok) {
    if (progreso) progreso->Titulo(TituloExportacion::Cerrando);
    ok = libro.Grabar(RutaLibroExportado(destino), &error);
  }
  if (progreso) {
    if (ok) progreso->Paso(100);
    progreso->Cerrar();
  }
  if (!ok) MsgBox(error, Msg::Critico);
  return ok;
}

void InstalarExportaciones() {
  FijarExportadorCuadricula([](const QString& archivo, bool directa) { ExportarCuadricula(archivo, directa); });
  FijarExportacionDirectaTabla([] { return Programa().ExportacionDirecta != 0; });
  EnganchesInforme().ExportarTablaTexto = [](Cuadricula& grilla, const QString& archivo) {
    ExportarTablaTexto(grilla, archivo);
  };
}

void QuitarExportaciones() {
  FijarExportadorCuadricula(nullptr);
  FijarExportacionDirectaTabla(nullptr);
  EnganchesInforme().ExportarTablaTexto = nullptr;
}

QString ExportarTablaPlantilla(const QString& destino) {
  Cuadricula* grilla = Impresion().GrillaImpresion;
  if (!grilla) return QString();
  const QString carpeta = ExtraerCarpetaRuta(destino);
  const QString nombre = QuitarExtensionNombre(destino.mid(carpeta.size()));
  const QString rutaDatos = carpeta + nombre + QStringLiteral(".TXT");
  const QString rutaLibro = RutaLibroExportado(destino);
  const std::string datos = DatosPlantilla(*grilla, ConfigImpresionActual(), rutaLibro);
  // Nothing of the user's is touched before he agrees to replace the workbook, nor when the
  // text the workbook is made from may not be replaced, before or after his answer.
  if (!Reemplazable(rutaDatos) || !PuedeReemplazar(rutaLibro) || !Reemplazable(rutaDatos)) return QString();

  PunteroEspera espera;
  QString error;
  LibroHoja libro;
  bool ok = GrabarConTemporal(
      rutaDatos,
      [&](const QString& temporal, QString* motivo) {
        QFile f(temporal);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(datos.data(), qint64(datos.size())) != qint64(datos.size()) || !f.flush()) {
          *motivo = f.errorString();
          return false;
        }
        return true;
      },
      &error);
  if (ok) ok = LibroDesdeDatosPlantilla(datos, &libro, &error);
  if (ok) ok = libro.Grabar(rutaLibro, &error);
  if (!ok) {
    MsgBox(error, Msg::Critico);
    return QString();
  }
  return rutaLibro;
}

void ExportarTablaTexto(Cuadricula& grilla, const QString& nombrePredeterminado) {
  ValoresExportacion& v = Exportacion();
  v.ArchivoExportacion = nombrePredeterminado;
  const QString datos = Config().DirectorioDatos.isEmpty() ? CarpetaDatosPredeterminada() : Config().DirectorioDatos;
  if (!ElegirArchivo(3, &v.ArchivoExportacion, datos)) return;
  const QString texto = v.ArchivoExportacion + QStringLiteral(".TXT");
  // Every file the export writes is refused before any question when it is another user's
  // this one may not replace: the text and the workbook made from it.
  if (!Reemplazable(texto) || !Reemplazable(RutaLibroExportado(v.ArchivoExportacion))) return;
  if (QFileInfo::exists(texto) &&
      (MsgBox(QStringLiteral("El archivo ya existe, desea reemplazarlo?"), Msg::SiNo | Msg::Pregunta,
              QStringLiteral("Reemplazar Archivo")) != RespSi ||
       !Reemplazable(texto) || !Reemplazable(RutaLibroExportado(v.ArchivoExportacion))))
    return;
  ArchivoTexto() = texto;
  Impresion().GrillaImpresion = &grilla;
  // Only a file this export wrote is announced.
  if (Exportar(v.ArchivoExportacion, false) && QFileInfo(texto).isFile())
    MsgBox(QStringLiteral("Se terminó de generar el archivo ") + texto, Msg::Informacion);
}

}  // namespace velmara
