#include "shell/ciclo_almacen.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "kernel/almacen.h"
#include "kernel/indices_almacen.h"
#include "kernel/listas.h"
#include "kernel/archivos.h"
#include "kernel/ordenar.h"
#include "kernel/avance.h"
#include "kernel/bitacora.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/estado_ventanas.h"
#include "kernel/numeros.h"
#include "kernel/pendientes_almacen.h"
#include "kernel/permisos.h"
#include "kernel/puerta.h"
#include "kernel/pila_retorno.h"
#include "kernel/restos.h"
#include "kernel/rutas.h"
#include "platform/zip.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/dialogo_archivo.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/almacen_basado.h"
#include "shell/arranque.h"
#include "shell/aviso_apertura.h"
#include "shell/ventana_ayuda.h"
#include "shell/datos_generales.h"
#include "kernel/firmas.h"
#include "shell/login.h"
#include "shell/menus_logica.h"
#include "kernel/prefijos.h"
#include "shell/recientes.h"
#include "shell/tablas_programa.h"
#include "shell/velmaraf.h"
#include "kernel/estado_proceso.h"

namespace velmara {

namespace {

const QString kRecuperado = QStringLiteral("Almacén recuperado automáticamente por VELMARA el ");

Velmaraf* Principal() { return qobject_cast<Velmaraf*>(VentanaPrincipal()); }

QString Hoy(const QString& formato) { return QDate::currentDate().toString(formato); }

void FijarCambiosSinRespaldo(int v) { Almacen().CambiosSinRespaldo = v; }

void CargarIndices(bool conAvance) {
  velmara::CargarIndicesAlmacen(conAvance);
}

void AsignarPresupuesto(const QString& base) {
  if (ServiciosAlmacen().AsignarArchivosPresupuesto) ServiciosAlmacen().AsignarArchivosPresupuesto(base);
}

void BackupAutomatico() {
  if (ServiciosPrograma().GrabarBackupAutomatico) ServiciosPrograma().GrabarBackupAutomatico();
}

void ResumenAlmacen(int completo) {
  if (ServiciosAlmacen().MostrarResumenAlmacen) ServiciosAlmacen().MostrarResumenAlmacen(completo);
}

// Paths of the store in use again after a refused command: the untitled store's paths
// when the previous store had no name.
void RestaurarAlmacen(const QString& viejo) {
  Almacen().AlmacenActual = viejo;
  AsignarRutasAlmacen(viejo.isEmpty() ? Almacen().AlmacenTemporal : viejo);
}

// What a refused open gives back: the previous store's name, paths and header values.
struct AlmacenPrevio {
  QString base = Almacen().AlmacenActual;
  DatosCabecera cabecera = CabeceraAlmacen();
  int modificado = Almacen().AlmacenModificado;
  CabeceraAbierta archivo = Almacen().Cabecera;
  void Restaurar() const {
    RestaurarAlmacen(base);
    CabeceraAlmacen() = cabecera;
    Almacen().AlmacenModificado = modificado;
    Almacen().Cabecera = archivo;
  }
};

QString Limpia(const QString& ruta) { return ruta.isEmpty() ? ruta : QDir::cleanPath(ruta); }

// The header's first line as text; empty when the file cannot be read. *vacio is set
// when the file exists and holds nothing.
QString LeerLineaVersion(const QString& ruta, bool* vacio) {
  *vacio = false;
  const QString r = ResolverNombre(ruta);
  QFileInfo fi(r);
  if (!fi.isFile()) return {};
  if (fi.size() == 0) {
    *vacio = true;
    return {};
  }
  QFile f(r);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray linea = f.readLine(4096);
  while (linea.endsWith('\n') || linea.endsWith('\r')) linea.chop(1);
  return DeCp1252(std::string(linea.constData(), size_t(linea.size())));
}

// New default general data with the dated recovery note, written to the current header.
bool RepararCabecera() {
  DatosGeneralesPredeterminados();
  CabeceraAlmacen().Comentarios = kRecuperado + Hoy(QStringLiteral("yyyyMMdd"));
  return GrabarCabeceraAlmacen(ParteCabecera::Todo);
}

void AvisarCabeceraReparada() {
  MsgBox(QStringLiteral("Ocurrió un ERROR al leer el archivo principal del almacén.\n"
                        "\n"
                        "El sistema ha recuperado el almacén pero debe revisarlo para\n"
                        "corregir posibles pérdidas de información en los Datos Generales.\n"),
         Msg::Critico);
}

void AvisarNoGrabado(const QString& ruta) {
  MsgBox(QStringLiteral("No se pudo grabar el archivo principal del almacén:\n") + ruta +
             QStringLiteral("\n\nEl almacén no se ha grabado.\n"),
         Msg::Critico, QStringLiteral("Grabar Almacén"));
}

void RefrescarRecientesMenu() {
  if (Velmaraf* v = Principal()) {
    const Configuracion& c = Config();
    v->MostrarRecientes(c.ListaRecientes.mid(0, qMin<qsizetype>(c.CantidadRecientes, c.ListaRecientes.size())));
  }
}

// Budget link check of an opened store (errors inside are ignored).
void VerificarPresupuestoAlAbrir() {
  const QString p = CabeceraAlmacen().PresupuestoAsociado;
  if (p.trimmed().isEmpty()) return;
  const QString zlt = p + QStringLiteral(".ZLT");
  bool fallo = !ExisteArchivo(ResolverNombre(zlt)) || ProbarAccesoCarpeta(zlt) > 0;
  if (!fallo && ServiciosAlmacen().CargarIndicesPresupuesto) ServiciosAlmacen().CargarIndicesPresupuesto();
  auto aviso = [&](const QString& primera, const QString& penultima) {
    MsgBox(primera + QStringLiteral("\n\n") + p +
               QStringLiteral("\n\nEs posible que el archivo no exista en esa ubicación,\n") + penultima +
               QStringLiteral("\n\nEl programa no aplicará el control presupuestal detallado.\n"),
           Msg::Exclamacion);
  };
  if (fallo) {
    if (Config().ChequearPresupuestosAbrir != 0)
      aviso(QStringLiteral("No se encontró el presupuesto asociado:"),
            QStringLiteral("que la carpeta no exista, o que no se tenga permitido el acceso."));
  } else if (!ExisteArchivo(ResolverNombre(RutasAlmacen().RutaCopiaRecursosItems))) {
    aviso(QStringLiteral("No se encontraron las cantidades de obra detalladas por Item del presupuesto:"),
          QStringLiteral("que la carpeta no exista, o que requiera recalcular el presupuesto."));
  }
}

// A file of the store that this user may not read: the opening names it once, with every
// other such file, in one box; what reads it then says nothing more.
bool NombradoSinPermiso(const QString& ruta) {
  const QString r = ResolverNombre(ruta);
  return !ruta.trimmed().isEmpty() && QFileInfo(r).isFile() && !PuedeLeerArchivo(r);
}

// The store's prefixes; a file that cannot be read or copied is told.
void LeerPrefijosAvisando() {
  QString error;
  if (!LeerPrefijos(&error) && !NombradoSinPermiso(RutasAlmacen().RutaPrefijos)) MsgBox(error, Msg::Exclamacion);
}

}  // namespace

void AvisarAlmacenNoEncontrado(const QString& base) {
  MsgBox(QStringLiteral("No se encontró el almacén ") + base, Msg::Exclamacion);
}

void AvisarArchivoNoValido(const QString& base) {
  QApplication::beep();
  MsgBox(QStringLiteral("No se puede abrir el archivo \n[") + base +
             QStringLiteral("]\n\nEl archivo no es un almacén válido, o fué creado con una versión de\n"
                            "VELMARA más reciente que la que está utilizando\n"),
         Msg::Exclamacion);
}

// ---- State and services ----------------------------------------------------------------

EstadoCicloAlmacen& CicloAlmacen() {
  static EstadoCicloAlmacen e;
  return e;
}

void ReiniciarCicloAlmacen() {
  CicloAlmacen() = EstadoCicloAlmacen{};
  SoltarAlmacenTemporal();
}

ServiciosCicloAlmacen& ServiciosAlmacen() { return TablaServicios<ServiciosCicloAlmacen>(&ReiniciarServiciosAlmacen); }

void ReiniciarServiciosAlmacen() {
  ServiciosCicloAlmacen& s = ServiciosAlmacen();
  s = ServiciosCicloAlmacen{};
  s.AsignarArchivosPresupuesto = [](const QString&) {};
  s.CargarIndicesPresupuesto = [] { return true; };
  s.GenerarContratosPorVencer = [] { return 0; };
  s.NuevoAlmacen = [] { AvisarNoDisponible(); };
  s.MostrarExplorador = [] { AvisarNoDisponible(); };
  s.MostrarLogUso = [] { AvisarNoDisponible(); };
  s.MostrarResumenAlmacen = MostrarResumenAlmacenBasico;
}

PasoVersion BuscarVersionAlmacen(const QString& linea) {
  struct Fila {
    const char* linea;
    const char* sufijo;
    const char* paso;
  };
  static const Fila kTabla[] = {
      {"VELMARA 1.0", "v100", "ConvertirA101"},  {"VELMARA 1.01", "v101", "ConvertirA120"},
      {"VELMARA 1.20", "v120", "ConvertirA121"}, {"VELMARA 1.21", "v121", "ConvertirA130"},
      {"VELMARA 1.30", "v130", "ConvertirA131"}, {"VELMARA 1.31", "v131", "ConvertirA140"},
      {"VELMARA 1.40", "v140", "ConvertirA150"}, {"VELMARA 1.50", "v150", "ConvertirA160"},
      {"VELMARA 1.60", "v160", "ConvertirA161"}, {"VELMARA 1.61", "v161", "ConvertirA162"},
      {"VELMARA 1.62", "v162", "ConvertirA163"}, {"VELMARA 1.63", "v163", "ConvertirA163"},
      {"VELMARA 1.80", "", "ConvertirA182"},     {"VELMARA 1.82", "", "ConvertirA183"},
  };
  for (const Fila& f : kTabla)
    if (linea == QLatin1String(f.linea)) return {QString::fromLatin1(f.sufijo), QString::fromLatin1(f.paso)};
  return {};
}

QString DirectorioDatosActual() {
  return CarpetaConBarra(Config().DirectorioDatos.trimmed().isEmpty() ? CarpetaDatosPredeterminada()
                                                                    : Config().DirectorioDatos);
}

void ActualizarTituloPrincipal() {
  if (Velmaraf* v = Principal()) v->ActualizarTitulo();
}

void HabilitarMenusPrincipal() {
  // The menus follow the store and its link once the command that changed them is over
  // (and what a refused one changed is put back).
  AlAcabarOrdenes(QStringLiteral("menus"), [] {
    if (Velmaraf* v = Principal()) v->HabilitarMenus();
  });
}

bool AlmacenLibreDeBloqueos(const QString& base) {
  if (base.trimmed().isEmpty()) return true;
  // The lock files are named after the open store: pose as that store for the test.
  EstadoAlmacen& a = Almacen();
  const QString actual = a.AlmacenActual;
  a.AlmacenActual = base;
  const bool libre = VerificarProcesosLibres();
  a.AlmacenActual = actual;
  return libre;
}

bool AccesoCarpetaConAviso(const QString& ruta) {
  Aviso denegado;
  if (ProbarAccesoCarpeta(ruta, &denegado) == AccesoPermitido) return true;
  MostrarAviso(denegado);
  return false;
}

bool PresupuestoConAviso(const QString& base) {
  Aviso rechazo;
  if (ValidarPresupuesto(base, &rechazo)) return true;
  MostrarAviso(rechazo);
  return false;
}

bool PresupuestoAsociadoConAviso() { return PresupuestoConAviso(CabeceraAlmacen().PresupuestoAsociado); }

bool PresupuestoSanoConAviso(const QString& base) {
  const QString dano = DanoPresupuesto(base);
  if (dano.isEmpty()) return true;
  MsgBox(dano, Msg::Critico, QString::fromUtf8(TituloPresupuestoDanado));
  return false;
}

bool PresupuestoAsociadoSanoConAviso() { return PresupuestoSanoConAviso(CabeceraAlmacen().PresupuestoAsociado); }

// ---- Untitled store ----------------------------------------------------------------------

namespace {
// The untitled store's files carry a lock beside them (its base and ".LCK") for as long as
// this run uses them. A run that ended without closing leaves its lock behind, naming a
// process that is gone: the next untitled store prepared in that folder removes those files.
std::unique_ptr<QLockFile>& BloqueoTemporal() {
  static std::unique_ptr<QLockFile> b;
  return b;
}

QString RutaBloqueoTemporal(const QString& base) { return base + QStringLiteral(".LCK"); }

void TomarBloqueoTemporal(const QString& base) {
  auto l = std::make_unique<QLockFile>(RutaBloqueoTemporal(base));
  l->setStaleLockTime(0);  // stale only when its process is gone, never by age
  if (l->tryLock(0)) BloqueoTemporal() = std::move(l);
}

void EliminarTemporalesAbandonados(const QString& carpeta) {
  QDir dir(carpeta);
  const QStringList bloqueos =
      dir.entryList({QStringLiteral("~~TMP*.LCK")}, QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& n : bloqueos) {
    const QString base = n.left(n.size() - 4);
    QLockFile l(dir.filePath(n));
    l.setStaleLockTime(0);
    if (!l.tryLock(0)) continue;  // in use by a program that is still running
    // Exactly this base's files: ~~TMP1 does not take ~~TMP10's.
    const QString prefijo = base + u'.';
    for (const QString& f : dir.entryList({prefijo + u'*'}, QDir::Files | QDir::Hidden | QDir::System))
      if (f.startsWith(prefijo, Qt::CaseInsensitive) && f.compare(n, Qt::CaseInsensitive) != 0)
        BorrarArchivo(dir.filePath(f));
    l.unlock();
  }
}
}  // namespace

void SoltarAlmacenTemporal() { BloqueoTemporal().reset(); }

void NuevoAlmacenVacio() {
  EstadoAlmacen& a = Almacen();
  EstadoCicloAlmacen& c = CicloAlmacen();
  a.AlmacenActual.clear();
  c.ArchivoExportacionSiesa.clear();
  if (!a.AlmacenTemporal.trimmed().isEmpty()) EliminarArchivosAlmacen(a.AlmacenTemporal, false);
  SoltarAlmacenTemporal();
  const QString datos = DirectorioDatosActual();
  CrearCarpetas(datos);
  EliminarTemporalesAbandonados(datos);
  BorrarTrabajoOrdenAbandonado(datos);
  a.AlmacenTemporal = BuscarNombreTemporal(datos);
  TomarBloqueoTemporal(a.AlmacenTemporal);
  AsignarRutasAlmacen(a.AlmacenTemporal);
  ++a.AperturasAlmacen;  // a window still open from the previous store writes no more
  EliminarArchivosAlmacen(a.AlmacenTemporal, false);
  AnotarCabeceraAlmacen();

  Permisos().MatrizPermisos = {};
  MostrarAviso(CargarPermisos(0));
  if (!Programa().SimboloMonedaRegional.isEmpty())
    CabeceraAlmacen().SimboloMonedaRegional = Programa().SimboloMonedaRegional;
  DatosGeneralesPredeterminados();
  AsignarPresupuesto(CabeceraAlmacen().PresupuestoAsociado);
  c.FechaModificacion = Hoy(QStringLiteral("yyyy-MM-dd"));
  CabeceraAlmacen().SimboloMoneda = CabeceraAlmacen().SimboloMonedaRegional;
  Config().SignoMonedaInformes = Config().UsarSignoInformes != 0 ? CabeceraAlmacen().SimboloMoneda : QString();

  ReiniciarEstadoVentanas();
  IniciarOpcionesInformes();
  ReiniciarPrefijos();
  ReiniciarFirmas();
  LeerPrefijosAvisando();

  c.UltimoCodigo.clear();
  VaciarPilaRetorno();
  CargarIndices(false);
  HabilitarMenusPrincipal();
  a.AlmacenSinGrabar = 0;
  ActualizarTituloPrincipal();
  FijarCambiosSinRespaldo(0);
}

// ---- Open ----------------------------------------------------------------------------------

bool AbrirAlmacen(const QString& ruta) {
  EstadoAlmacen& a = Almacen();
  EstadoCicloAlmacen& c = CicloAlmacen();
  const AlmacenPrevio previo;
  if (!ruta.trimmed().isEmpty()) {
    a.AlmacenActual = ruta;
  } else {
    QString elegido = a.AlmacenActual;
    if (!ElegirArchivo(1, &elegido, DirectorioDatosActual(), a.AlmacenActual)) return false;
    a.AlmacenActual = elegido;
  }
  AsignarRutasAlmacen(a.AlmacenActual);
  // The opening's own steps may rewrite the header (a repair, a conversion): the file is
  // noted once they are done.
  OlvidarCabeceraAlmacen();

  if (!AccesoCarpetaConAviso(RutasAlmacen().RutaPrincipal)) {
    previo.Restaurar();
    return false;
  }
  // A store chosen a moment ago (in a list drawn before) and renamed, moved or deleted
  // since, from another copy or by another user: it is not there, which is no store of an
  // unknown version.
  if (!QFileInfo(ResolverNombre(RutasAlmacen().RutaPrincipal)).isFile()) {
    AvisarAlmacenNoEncontrado(a.AlmacenActual);
    previo.Restaurar();
    return false;
  }
  // What a crash or a kill left pending (a save, a rebuild, a budget refresh, work files)
  // is put right before anything of the store is read.
  const ResultadoPendientes pendientes = CompletarPendientesAlmacen(a.AlmacenActual);
  if (!pendientes.Correcto) {
    MsgBox(pendientes.error, Msg::Critico);
    previo.Restaurar();
    return false;
  }
  if (!pendientes.aviso.isEmpty()) MsgBox(pendientes.aviso, Msg::Exclamacion);
  // What an automatic backup killed at the last exit left in its folder.
  if (!Config().CarpetaBackups.trimmed().isEmpty()) BorrarTrabajoZipAbandonado(Config().CarpetaBackups.trimmed());
  // Files of another user of the computer that this one may not read or write are named
  // now, before any window: a save that reaches one fails.
  if (const QString ajenos = TextoArchivosAlmacenSinPermiso(); !ajenos.isEmpty()) MsgBox(ajenos, Msg::Exclamacion);
  if (pendientes.ConversionCompletada) {
    // The old version's report files go, as after a conversion that ran to its end.
    EliminarArchivosTrabajo(1);
    MsgBox(QStringLiteral("La conversión del almacén\n[") + a.AlmacenActual +
               QStringLiteral("]\na la versión ") + QString::fromLatin1(VersionActualCabecera) +
               QStringLiteral(" se había interrumpido y se completó al abrirlo."),
           Msg::Informacion, QStringLiteral("Convertir Proyecto "));
  }

  // The header's version line; an empty header file is rebuilt with default general data.
  bool vacio = false;
  QString linea = LeerLineaVersion(RutasAlmacen().RutaPrincipal, &vacio);
  bool reparado = false;
  if (vacio) {
    if (!RepararCabecera()) {
      AvisarNoGrabado(RutasAlmacen().RutaPrincipal);
      previo.Restaurar();
      return false;
    }
    linea = QString::fromLatin1(VersionActualCabecera);
    reparado = true;
    AvisarCabeceraReparada();
  }

  if (linea != QLatin1String(VersionActualCabecera)) {
    const PasoVersion v = BuscarVersionAlmacen(linea);
    const bool convertible = !v.paso.isEmpty() || linea == QLatin1String("ERROR");
    if (!convertible) {
      AvisarArchivoNoValido(a.AlmacenActual);
      previo.Restaurar();
      return false;
    }
    c.ConvertirAceptado = 0;
    c.GrabarCopiaAntigua = 0;
    c.VersionActual = QString::fromLatin1(VersionActualCabecera);
    c.VersionAlmacen = linea;
    if (!ServiciosAlmacen().ConvertirAlmacen) {
      MsgBox(QStringLiteral("El almacén \n[") + a.AlmacenActual + QStringLiteral("]\nfue grabado con la versión ") +
                 linea + QStringLiteral(".\n\nEsta versión de VELMARA todavía no puede convertirlo a la versión ") +
                 c.VersionActual + QStringLiteral(".\nEl almacén no se ha abierto ni modificado.\n"),
             Msg::Exclamacion, QStringLiteral("Convertir Proyecto "));
      previo.Restaurar();
      return false;
    }
    if (!ServiciosAlmacen().ConvertirAlmacen(linea)) {
      previo.Restaurar();
      return false;
    }
    if (LeerCabeceraAlmacen() != ResultadoCabecera::Leida) {
      AvisarArchivoNoValido(a.AlmacenActual);
      previo.Restaurar();
      return false;
    }
    // The rebuild mark goes into the rewritten header, or the read below would lose it.
    a.AlmacenModificado = -1;
    if (!GrabarCabeceraAlmacen(ParteCabecera::Todo)) {
      AvisarNoGrabado(RutasAlmacen().RutaPrincipal);
      previo.Restaurar();
      return false;
    }
    EliminarArchivosTrabajo(1);
  }

  PunteroEspera reloj;
  ResultadoCabecera r = LeerCabeceraAlmacen();
  if (r == ResultadoCabecera::Danada && !reparado) {
    // A header cut short loads nothing: rebuild it rather than show the previous store's data.
    if (!RepararCabecera()) {
      AvisarNoGrabado(RutasAlmacen().RutaPrincipal);
      previo.Restaurar();
      return false;
    }
    AvisarCabeceraReparada();
    r = LeerCabeceraAlmacen();
  }
  if (r != ResultadoCabecera::Leida) {
    AvisarArchivoNoValido(a.AlmacenActual);
    previo.Restaurar();
    return false;
  }
  AsignarPresupuesto(CabeceraAlmacen().PresupuestoAsociado);
  AsignarRutasAlmacen(a.AlmacenActual);
  AnotarCabeceraAlmacen();
  ++a.AperturasAlmacen;  // a window still open from the previous store writes no more
  ReiniciarEstadoVentanas();
  IniciarOpcionesInformes();
  ReiniciarPrefijos();
  ReiniciarFirmas();
  LeerPrefijosAvisando();
  QString error;
  if (!LeerFirmas(&error) && !NombradoSinPermiso(RutasAlmacen().RutaFirmas)) MsgBox(error, Msg::Exclamacion);
  Permisos().MatrizPermisos = {};
  MostrarAviso(CargarPermisos(0));
  {
    const Aviso propios = CargarPermisos(1);
    if (!NombradoSinPermiso(RutasAlmacen().RutaPermisosAlmacen)) MostrarAviso(propios);
  }
  c.ArchivoExportacionSiesa.clear();
  c.UltimoCodigo.clear();
  VaciarPilaRetorno();
  CargarIndices(false);
  velmara::ReconstruirListasAuxiliares();
  // Files cut short are read up to their last whole record: the user learns which.
  if (const std::vector<RegistroParcial> parciales = ArchivosConRegistroParcial(); !parciales.empty())
    MsgBox(TextoRegistrosParciales(parciales), Msg::Exclamacion, QString::fromUtf8(TituloRegistrosParciales));

  VerificarPresupuestoAlAbrir();

  HabilitarMenusPrincipal();
  AgregarReciente(a.AlmacenActual);
  GrabarRecientes();
  a.AlmacenSinGrabar = 0;
  ActualizarTituloPrincipal();
  FijarCambiosSinRespaldo(0);
  RegistrarActividad(RutaLogUso(), a.AlmacenActual, ActividadAbrir);
  ResumenAlmacen(1);

  if (Config().ChequearContratosAbrir != 0 && ServiciosAlmacen().GenerarContratosPorVencer &&
      ServiciosAlmacen().GenerarContratosPorVencer() > 0)
    MsgBox(QStringLiteral("Se han detectado contratos vencidos o próximos a vencer.\n"
                          "Acceda al informe de Contratos por Vencer en el menú Informes\n"
                          "para visualizar el detalle de estos contratos.\n"),
           Msg::Exclamacion, QStringLiteral("Contratos por Vencer"));
  return true;
}

// ---- Save ----------------------------------------------------------------------------------

bool GrabarAlmacen(int comoOtro) {
  EstadoAlmacen& a = Almacen();
  // A store renamed or deleted elsewhere is not written again where it was.
  if (!AlmacenEnSuLugar()) return false;
  CicloAlmacen().FechaModificacion = Hoy(QStringLiteral("yyyy-MM-dd"));
  if (!GrabarCabeceraAlmacen(ParteCabecera::Todo)) {
    AvisarNoGrabado(RutasAlmacen().RutaPrincipal);
    return false;
  }
  FijarCambiosSinRespaldo(-1);
  const QString viejo = a.AlmacenActual;

  if (comoOtro != 0 || a.AlmacenActual.isEmpty()) {
    if (a.AlmacenActual.isEmpty()) a.AlmacenActual = DirectorioDatosActual() + QStringLiteral("NUEVO");
    QString elegido = a.AlmacenActual;
    if (!ElegirArchivo(2, &elegido, DirectorioDatosActual(), a.AlmacenActual)) {
      a.AlmacenActual = viejo;
      return false;
    }
    if (Limpia(elegido) == Limpia(a.AlmacenTemporal)) {
      a.AlmacenActual = viejo;
      MsgBox(QStringLiteral("Debe escribir un nombre de archivo válido"), Msg::Exclamacion);
      return false;
    }
    a.AlmacenActual = elegido;
    const QString destino = ResolverNombre(elegido + QStringLiteral(".CAO"));
    if (comoOtro != 0 && Limpia(destino).toUpper() == Limpia(ResolverNombre(RutasAlmacen().RutaPrincipal)).toUpper())
      return GrabarAlmacen(0);
    // Replacing another store rewrites it whole: nobody else may be working in it. Told
    // before the question, as the store explorer tells it.
    if (!AlmacenLibreDeBloqueos(elegido)) {
      a.AlmacenActual = viejo;
      return false;
    }
    int resp = RespSi;
    if (ExisteArchivo(destino))
      resp = MsgBox(QStringLiteral("El archivo ya existe, desea reemplazarlo?"), Msg::SiNo | Msg::Pregunta,
                    QStringLiteral("Reemplazar Archivo"));
    if (resp == RespSi) {
      PunteroEspera reloj;
      if (!CopiarAlmacenComo(elegido)) {
        a.AlmacenActual = viejo;
        MsgBox(QStringLiteral("No se pudo grabar el almacén en:\n") + elegido +
                   (NombreDemasiadoLargo(elegido, true)
                        ? QStringLiteral("\n\nEl nombre indicado es demasiado largo para un nombre de archivo.\n"
                                         "Escriba un nombre más corto.\n")
                        : QStringLiteral("\n\nRevise que la carpeta exista y que tenga permiso de escritura.\n")),
               Msg::Critico, QStringLiteral("Grabar Almacén"));
        return false;
      }
    } else {
      a.AlmacenActual = viejo;
      if (viejo.isEmpty()) return false;
    }
  }

  RegistrarActividad(RutaLogUso(), a.AlmacenActual, ActividadGrabar);
  AsignarRutasAlmacen(a.AlmacenActual);
  AnotarCabeceraAlmacen();  // under another name: the store is now that one
  AgregarReciente(a.AlmacenActual);
  GrabarRecientes();
  a.AlmacenSinGrabar = 0;
  ActualizarTituloPrincipal();
  return true;
}

void RefrescarCabeceraParaOrden() {
  const QString vinculo = CabeceraAlmacen().PresupuestoAsociado;
  if (!RefrescarCabeceraAlmacen()) return;
  const QString p = CabeceraAlmacen().PresupuestoAsociado;
  if (p != vinculo) {
    AsignarPresupuesto(p);
    // As the opening loads it, without its messages: the commands that need the budget
    // tell what is wrong with it.
    const QString zlt = p + QStringLiteral(".ZLT");
    if (!p.trimmed().isEmpty() && ExisteArchivo(ResolverNombre(zlt)) && ProbarAccesoCarpeta(zlt) == AccesoPermitido &&
        ServiciosAlmacen().CargarIndicesPresupuesto)
      ServiciosAlmacen().CargarIndicesPresupuesto();
  }
  HabilitarMenusPrincipal();
  ActualizarTituloPrincipal();
}

// ---- Leaving the store ----------------------------------------------------------------------

bool PreguntarGrabarAntesDeSalir(PreguntaSalida clase) {
  EstadoAlmacen& a = Almacen();
  if (a.AlmacenSinGrabar == 0) return true;
  QString primera = QStringLiteral("Ha realizado modificaciones al presente almacén, \n");
  QString pregunta, titulo;
  switch (clase) {
    case PreguntaSalida::Nuevo:
      pregunta = QStringLiteral("Desea grabar este almacén antes de iniciar uno nuevo?");
      titulo = QStringLiteral("Grabar Almacén");
      break;
    case PreguntaSalida::NuevoBasado:
      pregunta = QStringLiteral("Desea grabar este almacénantes de iniciar uno nuevo?");
      titulo = QStringLiteral("Grabar Almacén");
      break;
    case PreguntaSalida::Abrir:
      pregunta = QStringLiteral("Desea grabar este almacén antes de abrir otro?");
      titulo = QStringLiteral("Abrir Almacén");
      break;
    case PreguntaSalida::Historial:
      primera = QStringLiteral("Ha realizado modificaciones al presente proyecto, \n");
      pregunta = QStringLiteral("Desea grabar este proyecto antes de abrir otro?");
      titulo = QStringLiteral("Abrir Presupuesto");
      break;
    case PreguntaSalida::ImportarPravonel:
      pregunta = QStringLiteral("Desea grabar este almacén antes de importar uno nuevo?");
      titulo = QStringLiteral("Importar Almacén PRAVONEL");
      break;
  }
  const int r = MsgBox(primera + QStringLiteral("que aún no han sido grabadas. \n\n") + pregunta + u'\n',
                       Msg::SiNoCancelar | Msg::Pregunta, titulo);
  if (r == RespCancelar) return false;
  // A save that did not complete keeps the store and its work as they are.
  if (r == RespSi) return GrabarAlmacen(0);
  if (a.AlmacenActual.isEmpty() || a.AlmacenActual == a.AlmacenTemporal) EliminarArchivosAlmacen(a.AlmacenActual, false);
  return true;
}

void ClickNuevo() {
  if (!PreguntarGrabarAntesDeSalir(PreguntaSalida::Nuevo)) return;
  BackupAutomatico();
  NuevoAlmacenVacio();
  if (MostrarDatosGenerales() && ServiciosAlmacen().NuevoAlmacen) ServiciosAlmacen().NuevoAlmacen();
  // A budget linked in the new store's general data opens its reports and charts at once.
  HabilitarMenusPrincipal();
  ActualizarTituloPrincipal();
}

void CerrarAlmacenActual() {
  NuevoAlmacenVacio();
  ActualizarTituloPrincipal();
}

void CerrarAlmacenPerdido() {
  // What stands at its path now is not this copy's (another store made there, the store
  // replaced from another copy): not one file there is touched, not even the report work
  // files a closing purges; only the untitled store's.
  AsignarRutasAlmacen(Almacen().AlmacenTemporal);
  CerrarAlmacenActual();
  // Every window of it goes too, without a question (nothing can be saved into it any
  // more), so that none goes on into the untitled store open now; the help stays.
  CerrarVentanasAbiertas([](QWidget* w) { return w == VentanaAyudaAbierta(); });
}

void ClickCerrar() {
  if (!PreguntarGrabarAntesDeSalir(PreguntaSalida::Nuevo)) return;
  BackupAutomatico();
  CerrarAlmacenActual();
}

void ClickAbrir() {
  if (!PreguntarGrabarAntesDeSalir(PreguntaSalida::Abrir)) return;
  BackupAutomatico();
  AbrirAlmacen(QString());
}

void ClickExplorador() {
  Almacen().AlmacenElegido.clear();
  if (ServiciosAlmacen().MostrarExplorador) ServiciosAlmacen().MostrarExplorador();
  const QString elegido = Almacen().AlmacenElegido;
  if (elegido.isEmpty()) return;
  if (!PreguntarGrabarAntesDeSalir(PreguntaSalida::Abrir)) return;
  BackupAutomatico();
  AbrirAlmacen(elegido);
}

namespace {
// The usage log's window in one of its modes; the store picked there is opened.
void AbrirDesdeLogUso(int modo) {
  CicloAlmacen().ModoLogUso = modo;
  Almacen().AlmacenElegido.clear();
  if (ExisteArchivo(RutaLogUso())) {
    if (ServiciosAlmacen().MostrarLogUso) ServiciosAlmacen().MostrarLogUso();
  } else if (modo == 1) {
    MsgBox(QStringLiteral("No se encontró el Log de uso"), Msg::Informacion, QStringLiteral("Log de Uso"));
  } else {
    MsgBox(QStringLiteral("No se encontró el Historial"), Msg::Informacion, QStringLiteral("Historial de Archivos"));
  }
  const QString elegido = Almacen().AlmacenElegido;
  if (elegido.isEmpty()) return;
  if (!PreguntarGrabarAntesDeSalir(PreguntaSalida::Historial)) return;
  BackupAutomatico();
  AbrirAlmacen(elegido);
}
}  // namespace

void ClickHistorialArchivos() { AbrirDesdeLogUso(0); }

void ClickLogUso() { AbrirDesdeLogUso(1); }

void ClickReciente(int i) {
  const Configuracion& c = Config();
  if (i < 1 || i > qMin<qsizetype>(c.CantidadRecientes, c.ListaRecientes.size())) return;
  const QString ruta = c.ListaRecientes[i - 1];
  if (!ExisteArchivo(ResolverNombre(ruta + QStringLiteral(".CAO")))) {
    AvisarAlmacenNoEncontrado(ruta);
    return;
  }
  // Like every other way of leaving the store: otherwise an untitled store's work is lost.
  if (!PreguntarGrabarAntesDeSalir(PreguntaSalida::Abrir)) return;
  BackupAutomatico();
  AbrirAlmacen(ruta);
}

void ClickGrabar() { GrabarAlmacen(0); }
void ClickGrabarComo() { GrabarAlmacen(-1); }

// ---- Delete and rename ------------------------------------------------------------------------

void ClickEliminar() {
  EstadoCicloAlmacen& c = CicloAlmacen();
  QString elegido = c.AlmacenSeleccionado;
  if (!ElegirArchivo(5, &elegido, DirectorioDatosActual(), Almacen().AlmacenActual)) return;
  c.AlmacenSeleccionado = elegido;
  if (!Almacen().AlmacenActual.isEmpty() && Limpia(elegido) == Limpia(Almacen().AlmacenActual)) {
    MsgBox(QStringLiteral("No puede eliminar el almacén que está abierto."), Msg::Critico,
           QStringLiteral("Eliminar Almacén"));
    return;
  }
  // A store another copy, user or computer is working in is refused before the question,
  // as the store explorer refuses it.
  if (!AlmacenLibreDeBloqueos(elegido)) return;
  if (MsgBox(QStringLiteral("En realidad desea eliminar el almacén \n") + elegido + QStringLiteral("?\n\n"),
             Msg::SiNo | Msg::Critico, QStringLiteral("Eliminar Almacén")) != RespSi)
    return;
  PunteroEspera reloj;
  // A file the trash refused stays where it was (the user has been told): the store is not gone.
  if (!EliminarArchivosAlmacen(elegido, true)) return;
  RegistrarActividad(RutaLogUso(), elegido, ActividadEliminar);
  QuitarReciente(elegido);
  GrabarRecientes();
}

void ClickRenombrar() {
  EstadoAlmacen& a = Almacen();
  const QString titulo = QStringLiteral("Cambiar Nombre al Almacén");
  if (a.AlmacenActual.isEmpty()) {
    MsgBox(QStringLiteral("Todavía no ha dado al almacén un nombre de archivo "), Msg::Informacion, titulo);
    return;
  }
  if (!AlmacenEnSuLugar()) return;
  // Both stores are rewritten whole: nobody else may be working in either. Each is told
  // before its question (the new name, the replacement), as the store explorer tells it.
  const QString viejo = a.AlmacenActual;
  if (!AlmacenLibreDeBloqueos(viejo)) return;
  QString nuevo = viejo;
  if (!ElegirArchivo(7, &nuevo, DirectorioDatosActual(), viejo)) return;
  if (Limpia(nuevo) == Limpia(viejo)) return;
  if (!AlmacenLibreDeBloqueos(nuevo)) return;
  if (ExisteArchivo(ResolverNombre(nuevo + QStringLiteral(".CAO"))) &&
      MsgBox(QStringLiteral("El archivo ") + nuevo + QStringLiteral(" ya existe, desea reemplazarlo?"),
             Msg::SiNo | Msg::Pregunta, titulo) != RespSi)
    return;
  {
    PunteroEspera reloj;
    AsignarRutasAlmacen(viejo);
    if (!CopiarAlmacenComo(nuevo)) {
      MsgBox(QStringLiteral("No se pudo copiar el almacén a:\n") + nuevo +
                 (NombreDemasiadoLargo(nuevo, true)
                      ? QStringLiteral("\n\nEl nombre indicado es demasiado largo para un nombre de archivo.")
                      : QString()) +
                 QStringLiteral("\n\nEl almacén conserva su nombre anterior.\n"),
             Msg::Critico, titulo);
      return;
    }
    // The lists, formats and report files go with it: none is left for a store later made
    // under the old name (one that could not be moved goes to the trash with the rest).
    MoverArchivosAdicionales(viejo, nuevo);
    a.AlmacenActual = nuevo;
    RegistrarActividad(RutaLogUso(), nuevo, ActividadGrabar);
    EliminarArchivosAlmacen(viejo, true);
    RegistrarActividad(RutaLogUso(), viejo, ActividadEliminar);
    AsignarRutasAlmacen(nuevo);
    AnotarCabeceraAlmacen();
    ActualizarTituloPrincipal();
    QuitarReciente(viejo);
    AgregarReciente(nuevo);
    GrabarRecientes();
  }
  MsgBox(QStringLiteral("Se ha cambiado el nombre del almacén \n") + viejo + QStringLiteral("\npor \n") + nuevo +
             u'\n',
         Msg::Informacion, titulo);
}

// ---- Locks ------------------------------------------------------------------------------------

void ClickResetearAcceso() {
  const QString actual = Almacen().AlmacenActual;
  if (actual.isEmpty()) {
    MsgBox(QStringLiteral("No ha abierto ningún almacén"));
    return;
  }
  const QString t = QStringLiteral("Usted se dispone a Resetear el Acceso del almacén:\n") + actual +
                    QStringLiteral(".CAO\n\n"
                                   "Este procedimiento libera el acceso a un almacén que se encuentra\n"
                                   "bloqueado porque no se cerró correctamente.\n\n"
                                   "Antes de resetear el acceso, ASEGURESE DE QUE NINGUN OTRO USUARIO\n"
                                   "TENGA ABIERTO ESTE MISMO ALMACEN.\n\n"
                                   "Desea proceder a Resetear el Acceso del Almacén?\n");
  if (MsgBox(t, Msg::SiNo | Msg::Pregunta, QStringLiteral("Resetear Acceso")) != RespSi) return;
  for (int p = 0; p < NumeroProcesos; ++p) {
    const QString ruta = ObtenerArchivoBloqueo(p);
    if (!ruta.isEmpty() && ExisteArchivo(ruta)) BorrarArchivo(ruta);
  }
}

// ---- Recent stores ------------------------------------------------------------------------------

void AgregarReciente(const QString& ruta) {
  Configuracion& c = Config();
  QStringList l = c.ListaRecientes.mid(0, qMax(0, qMin<int>(c.CantidadRecientes, int(c.ListaRecientes.size()))));
  AgregarAListaRecientes(l, 4, ruta);
  c.ListaRecientes = l;
  c.CantidadRecientes = int(l.size());
  RefrescarRecientesMenu();
}

void QuitarReciente(const QString& ruta) {
  Configuracion& c = Config();
  QStringList l = c.ListaRecientes.mid(0, qMax(0, qMin<int>(c.CantidadRecientes, int(c.ListaRecientes.size()))));
  if (l.removeOne(ruta)) {
    c.ListaRecientes = l;
    c.CantidadRecientes = int(l.size());
  }
  MostrarRecientes();
}

void MostrarRecientes() { RefrescarRecientesMenu(); }

// ---- Summary and properties ------------------------------------------------------------------

void MostrarResumenAlmacenBasico(int completo) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  const DatosCabecera& h = CabeceraAlmacen();
  auto cuenta = [](const QString& ruta, int largo) -> QString {
    const QFileInfo fi(ResolverNombre(ruta));
    const qint64 n = fi.isFile() ? fi.size() / largo : 0;
    return QString::number(n);
  };
  QString t;
  if (completo != 0) {
    t = QStringLiteral("Obra:  ") + h.NombreObra + QStringLiteral("\nPropietario:  ") + h.PropietarioObra +
        QStringLiteral("\nContratista:  ") + h.NombreContratista + QStringLiteral("\n\n");
    const struct {
      const char* nombre;
      const QString* ruta;
      int largo;
    } filas[] = {
        {"Insumos: ", &r.RutaInsumos, RegInsumo::Largo},
        {"Empleados: ", &r.RutaEmpleados, RegEmpleado::Largo},
        {"Proveedores y Contratistas: ", &r.RutaProveedores, RegProveedor::Largo},
        {"Centros de Costos: ", &r.RutaCentros, RegCentro::Largo},
        {"Contratos: ", &r.RutaContratos, RegContrato::Largo},
        {"Cuentas de Entrada: ", &r.RutaCuentasEntrada, RegCuentaEntrada::Largo},
        {"Cuentas de Salida: ", &r.RutaCuentasSalida, RegCuentaSalida::Largo},
        {"Cotizaciones: ", &r.RutaCotizaciones, RegCotizacion::Largo},
        {"Solicitudes: ", &r.RutaSolicitudes, RegDocumento::Largo},
        {"Ordenes de Compra: ", &r.RutaOrdenes, RegDocumento::Largo},
        {"Entradas de Almacén: ", &r.RutaEntradas, RegDocumento::Largo},
        {"Salidas de Almacén: ", &r.RutaSalidas, RegDocumento::Largo},
        {"Traslados: ", &r.RutaTraslados, RegDocumento::Largo},
        {"Ingresos de Insumos: ", &r.RutaIngresos, RegDocumento::Largo},
        {"Pagos de Mano de Obra: ", &r.RutaPagosMO, RegPago::Largo},
        {"Pagos Generales: ", &r.RutaPagosGenerales, RegPago::Largo},
    };
    for (const auto& f : filas) t += QString::fromUtf8(f.nombre) + cuenta(*f.ruta, f.largo) + u'\n';
    t += QStringLiteral("\n Revisión: ") + QString::fromLatin1(VersionActualCabecera) + u'\n';
  } else {
    t = QStringLiteral("La importación se realizó exitosamente\n\n") + QStringLiteral("Insumos: ") +
        cuenta(r.RutaInsumos, RegInsumo::Largo) + QStringLiteral("\nCentros de Costos: ") +
        cuenta(r.RutaCentros, RegCentro::Largo) + QStringLiteral("\nCuentas de Salida: ") +
        cuenta(r.RutaCuentasSalida, RegCuentaSalida::Largo) + u'\n';
  }
  // The untitled store has no name to show: its work files' base is the program's business.
  MsgBox(t, Msg::Informacion, Almacen().AlmacenActual);
}

void ClickResumenAlmacen() { ResumenAlmacen(1); }

void MostrarPropiedadesAlmacen() {
  const QString actual = Almacen().AlmacenActual;
  const QString carpeta = CarpetaDeRuta(actual);
  const QString nombre = actual.mid(carpeta.size());
  const TablaRutasAlmacen& r = RutasAlmacen();
  const QString* rutas[] = {&r.RutaInsumos,   &r.RutaEmpleados,        &r.RutaProveedores,  &r.RutaCentros,
                            &r.RutaContratos, &r.RutaCuentasEntrada,   &r.RutaCuentasSalida, &r.RutaCotizaciones,
                            &r.RutaSolicitudes, &r.RutaOrdenes,        &r.RutaIngresos,      &r.RutaEntradas,
                            &r.RutaSalidas,   &r.RutaTraslados,        &r.RutaPagosMO,       &r.RutaPagosGenerales};
  auto kb = [](double v) {
    const bool entero = v == double(qint64(v));
    return QString::fromStdString(FormatearPatron(v, entero ? "###,###,##0" : "###,###,##0.00"));
  };
  double total = 0;
  QString lista;
  for (const QString* p : rutas) {
    const QFileInfo fi(ResolverNombre(*p));
    if (!fi.isFile()) continue;
    const double v = double(fi.size()) / 1024.0;
    total += v;
    lista += QStringLiteral("    ") + DeCp1252(CapitalizarPalabras(ACp1252(fi.fileName()))) + QStringLiteral(" (") +
             kb(v) + QStringLiteral(" Kb)\n");
  }
  auto cap = [](const QString& s) { return DeCp1252(CapitalizarPalabras(ACp1252(s))); };
  const DatosCabecera& h = CabeceraAlmacen();
  QString t = QStringLiteral("OBRA: ") + cap(h.NombreObra) + QStringLiteral("\nPROPIETARIO: ") + cap(h.PropietarioObra) +
              QStringLiteral("\nCONTRATISTA: ") + cap(h.NombreContratista) + QStringLiteral("\nPRESUPUESTO: ") +
              cap(h.PresupuestoAsociado) + QStringLiteral("\nUBICACION: ") + cap(carpeta) + QStringLiteral("\nTAMAÑO: ") +
              QString::fromStdString(FormatearPatron(total, "###,###,##0.00")) + QStringLiteral(" Kb\n\nARCHIVOS: \n\n");
  t += actual.isEmpty() ? QStringLiteral(" Sin grabar!\n") : lista;
  MsgBox(t, Msg::Aceptar, QStringLiteral("Propiedades de ") + nombre);
}

// ---- Wiring ----------------------------------------------------------------------------------

void RegistrarOrdenesAlmacen() {
  RegistrarOrdenMenu(QStringLiteral("mnuNuevo"), ClickNuevo);
  RegistrarOrdenMenu(QStringLiteral("mnuCerrar"), ClickCerrar);
  RegistrarOrdenMenu(QStringLiteral("mnuAbrir"), ClickAbrir);
  RegistrarOrdenMenu(QStringLiteral("mnuExplorador"), ClickExplorador);
  RegistrarOrdenMenu(QStringLiteral("mnuHistorialArchivos"), ClickHistorialArchivos);
  RegistrarOrdenMenu(QStringLiteral("mnuGrabar"), ClickGrabar);
  RegistrarOrdenMenu(QStringLiteral("mnuGrabarComo"), ClickGrabarComo);
  RegistrarOrdenMenu(QStringLiteral("mnuEliminar"), ClickEliminar);
  RegistrarOrdenMenu(QStringLiteral("mnuRenombrar"), ClickRenombrar);
  RegistrarOrdenMenu(QStringLiteral("mnuResumenAlmacen"), ClickResumenAlmacen);
  RegistrarOrdenMenu(QStringLiteral("mnuResetearAcceso"), ClickResetearAcceso);
  for (int i = 1; i <= 4; ++i)
    RegistrarOrdenMenu(QStringLiteral("mnuListArchivos(%1)").arg(i), [i] { ClickReciente(i); });
  RegistrarOrdenMenu(QStringLiteral("mnuGenerales"), ClickGenerales);
  RegistrarOrdenMenu(QStringLiteral("mnuNuevoBasado"), ClickNuevoBasado);
  RegistrarOrdenMenu(QStringLiteral("mnuRecuperarProyectos"), ClickRecuperarProyectos);
  RegistrarOrdenMenu(QStringLiteral("mnuClaveAdmin"), ClickClaveAdmin);
  RegistrarOrdenMenu(QStringLiteral("mnuClaveOperador"), ClickClaveOperador);
  RegistrarOrdenMenu(QStringLiteral("mnuCambiarUsuario"), ClickCambiarUsuario);
  RegistrarOrdenMenu(QStringLiteral("mnuPermisos"), [] { ClickPermisos(0); });
  RegistrarOrdenMenu(QStringLiteral("mnuPermisosProyecto"), [] { ClickPermisos(1); });

  // A store renamed, deleted or replaced elsewhere is closed as "Cerrar Almacén" closes
  // it, without its save question or its backup: there is nothing left there to save or
  // copy.
  RegistrarCierreAlmacenPerdido(CerrarAlmacenPerdido);

  ServiciosArranque& s = ServiciosPrograma();
  s.GrabarAlmacen = [] { return GrabarAlmacen(0); };
  s.AbrirAlmacen = [](const QString& base) { AbrirAlmacen(base); };
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "ciclo_almacen", [] {
  ReiniciarCicloAlmacen();
  ReiniciarServiciosAlmacen();
});
}  // namespace

}  // namespace velmara
