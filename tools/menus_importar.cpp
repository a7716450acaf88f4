/*
 * Drives the text and store imports of the five master kinds, and the store verification, from
 * their menu entries. An import looks up its kind by number, checks rights, asks for source and
 * mode, takes the lock of the kind's window and hands the work to a routine whose result is turned
 * into messages here. ImportacionTexto() carries the separator, the last source store and the last
 * count between runs. RegistrarMenusImportarVerificar must run before the menu entries work, and
 * it also installs the summary that the budget import shows.
 */
#include "tools/menus_importar.h"

#include <QDir>
#include <QFileInfo>

#include "budget/importar_presupuesto.h"
#include "kernel/almacen.h"
#include "kernel/avance.h"
#include "kernel/archivos.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "platform/cp1252.h"
#include "platform/dialogo_archivo.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/nombres_archivo.h"
#include "platform/ventanas.h"
#include "reporting/archivo_texto.h"
#include "reporting/menus_informes.h"
#include "shell/aviso_apertura.h"
#include "shell/ciclo_almacen.h"
#include "shell/velmaraf.h"
#include "shell/avance_hasta_ventana.h"
#include "shell/ventana_avance.h"
#include "tools/importacion_maestros.h"
#include "tools/importar_zelto.h"
#include "tools/verificacion_almacen.h"
#include "tools/ventana_importar.h"

namespace velmara {

namespace {

// The lock of the kind's window, held for the run; one this program already holds (the
// window is open here) is left as it is.
class CandadoMaestro {
 public:
  // Two flags are kept because permission and ownership differ: tomado_ lets the run go on,
  // propio_ makes the destructor release. With the window open in this program the first is true
  // and the second false, so the end of the import does not free the window's lock. When the lock
  // cannot be taken both stay false.
  explicit CandadoMaestro(int proceso) : proceso_(proceso) {
    if (ProcesoEsNuestro(proceso_)) {
      tomado_ = true;
      return;
    }
    tomado_ = TomarProceso(proceso_);
    propio_ = tomado_;
  }
  ~CandadoMaestro() {
    if (propio_) LiberarProceso(proceso_);
  }
  bool Tomado() const { return tomado_; }

 private:
  int proceso_;
  bool tomado_ = false;
  bool propio_ = false;
};

// The text file to import, or empty when cancelled or its folder does not exist.
// The dialog starts on the last text file chosen or exported, in its folder; a workbook
// (the print dialog's export leaves one there) gives only its folder, never itself.
QString ElegirArchivoTexto() {
  // A reference to the shared name, so the assignment at the end also moves the starting point of
  // the next dialog.
  QString& ultimo = ArchivoTexto();
  const QString titulo = QStringLiteral("Importar archivo de Texto Delimitado");
  const QString carpeta = ultimo.isEmpty() ? DirectorioDatosActual() : CarpetaDeRuta(ultimo);
  // With lista.txt as the last file, that name is proposed; with lista.xlsx only its folder is
  // used and the name stays empty.
  const QString propuesto = ultimo.isEmpty() || EsLibroHojaCalculo(ultimo) ? QString() : ultimo;
  QString elegido;
  if (GuionUsuario::Activo()) {
    bool aceptado = false;
    QString respuesta;
    GuionUsuario::TomarRespuesta(QStringLiteral("ElegirArchivo"), titulo + u'|' + carpeta + u'|' + propuesto, nullptr,
                                 &respuesta, &aceptado);
    if (aceptado) elegido = respuesta;
  } else {
    elegido = MostrarDialogoAbrir(VentanaActiva(), titulo, QStringLiteral("Archivos de Texto (*.TXT *.txt)"), carpeta,
                                  propuesto);
  }
  if (elegido.isEmpty()) return {};
  // Tests the folder, not the file: a missing file in an existing folder passes here and is
  // reported when LeerTextoImportacion fails to read it.
  if (!QFileInfo(QFileInfo(elegido).absolutePath()).isDir()) {
    MsgBox(QStringLiteral("La carpeta indicada no existe"), Msg::Informacion);
    return {};
  }
  ultimo = elegido;
  return elegido;
}

// What the closing message adds about the lines left out; empty when none was.
QString TextoOmitidas(const ResultadoImportacionMaestros& r) {
  if (r.Omitidas == 0) return {};
  const QString motivo = QStringLiteral(
      " sin el separador elegido, con columnas numéricas que no son números o con números que no caben en su campo");
  if (r.Omitidas == 1)
    return QStringLiteral("\r\rSe omitió 1 línea") + motivo + QStringLiteral(": la línea ") +
           QString::number(r.PrimeraOmitida) + u'.';
  return QStringLiteral("\r\rSe omitieron ") + QString::number(r.Omitidas) + QStringLiteral(" líneas") + motivo +
         QStringLiteral("; la primera es la línea ") + QString::number(r.PrimeraOmitida) + u'.';
}

// The preview; false when it was not accepted. Its map and separator come back.
bool MostrarImportar(const TipoImportacion& tipo, std::vector<std::string> lineas,
                     std::vector<ColumnaImportacion>* mapa) {
  EstadoImportacionTexto& e = ImportacionTexto();
  // Built in scripted runs too, so a script goes through the same window and the same acceptance
  // as a user.
  Importar w(tipo, std::move(lineas), e.SeparadorColumnas, VentanaActiva());
  if (GuionUsuario::Activo()) {
    // The hook acts on the finished window before the answer is taken, which lets a script set
    // columns or separator first.
    if (AlPrepararImportar()) AlPrepararImportar()(w);
    int codigo = 0;
    GuionUsuario::TomarRespuesta(QStringLiteral("Importar"), w.windowTitle(), &codigo, nullptr, nullptr);
    if (codigo == RespAceptar) w.ClickAceptar();
  } else {
    EjecutarDialogo(w);
  }
  // The window decides, not the button code: ClickAceptar may have been called without the import
  // being accepted.
  if (!w.ImportacionAceptada()) return false;
  // Stored only on acceptance. ClickImportarTexto then reads the separator from the shared state,
  // while the map returns through the pointer.
  e.SeparadorColumnas = w.SeparadorColumnas();
  *mapa = w.MapaColumnas();
  return true;
}

// The heading of the progress window while a kind is imported: "Importando Insumos...".
QString TituloImportando(const TipoImportacion& tipo) {
  // Sustantivo brings its own leading blank: " Centros de Costos" gives "Importando Centros de
  // Costos...".
  return QStringLiteral("Importando") + tipo.Sustantivo + QStringLiteral("...");
}

// The kind's code index of the store, from its file as it is now.
void RecargarIndiceTipo(const TipoImportacion& tipo) {
  // Ruta and Indice are pointers to members, so the kind selects both the file read and the index
  // filled, and one line serves all five.
  IndiceCargar(false, ResolverNombre(RutasAlmacen().*tipo.Ruta), tipo.Largo, 1, 9, &(IndicesAlmacen().*tipo.Indice));
}

}  // namespace

// Empty until somebody assigns it, so it has to be tested before it is called.
std::function<void(Importar&)>& AlPrepararImportar() {
  static std::function<void(Importar&)> f;
  return f;
}

// Returns the records written, which may be above 0 even after a failure; a cancelled or refused
// import returns 0.
int ClickImportarTexto(int numero) {
  const TipoImportacion* tipo = TipoDeImportacion(numero);
  if (!tipo) return 0;
  EstadoImportacionTexto& e = ImportacionTexto();
  // Cleared before the first question, so a cancelled import does not leave the count of the
  // previous one.
  e.RegistrosImportados = 0;
  const QString titulo = QStringLiteral("Importar ") + tipo->Nombre;
  if (!PermiteImportarMaestros({tipo->Area}, 1, titulo)) return 0;
  const int modo = PreguntarModoPermitido({tipo->Area}, titulo);
  if (modo == 0) return 0;
  // Each run offers TAB first; a separator accepted earlier is not carried over.
  e.SeparadorColumnas = '\t';
  const QString archivo = ElegirArchivoTexto();
  if (archivo.isEmpty()) return 0;
  std::vector<std::string> lineas;
  QString error;
  bool leido = false;
  {
    // A long file takes a while: the file dialog must not stay drawn over the window meanwhile.
    RefrescarPantalla();
    PunteroEspera reloj;
    // The block ends reloj before the error box or the preview appears.
    leido = LeerTextoImportacion(archivo, &lineas, &error);
  }
  if (!leido) {
    MsgBox(error, Msg::Critico, titulo);
    return 0;
  }
  std::vector<ColumnaImportacion> mapa;
  // The lines are moved into the preview, so the import below reads the file again by name and
  // works on what is on disk then.
  if (!MostrarImportar(*tipo, std::move(lineas), &mapa)) return 0;
  // Taken after the last question, so the kind's window is not locked while the user studies the
  // preview. It is held past the index reload, until the function returns.
  CandadoMaestro candado(tipo->Proceso);
  if (!candado.Tomado()) return 0;
  const ResultadoImportacionMaestros r = EjecutarConAvance(titulo, TituloImportando(*tipo), [&](Progreso& avance) {
    PunteroEspera reloj;
    return ImportarTextoDelimitado(*tipo, modo, archivo, e.SeparadorColumnas, mapa, &avance);
  });
  // Reloaded after every run, an empty or a failed one too: the file may have changed.
  RecargarIndiceTipo(*tipo);
  e.RegistrosImportados = r.Escritos;
  // Some results show nothing: a refused trash, already told to the user, and a correct run with
  // nothing written or left out, such as an empty file or lines equal to stored records.
  if (!r.Error.isEmpty())
    MsgBox(r.Error + TextoOmitidas(r), Msg::Critico, titulo);
  else if (r.Correcto && r.Escritos > 0)
    MsgBox(QStringLiteral("Se importaron exitosamente ") + QString::number(r.Escritos) + tipo->Sustantivo +
               TextoOmitidas(r),
           Msg::Informacion);
  else if (r.Correcto && r.Omitidas > 0)
    MsgBox(QStringLiteral("No se importó ningún registro.") + TextoOmitidas(r), Msg::Exclamacion);
  return r.Escritos;
}

// Expects a version already found to differ. A later one gets the notice of an invalid file, since
// converting is no remedy; whatever is not recognised as later is reported as older.
void AvisarVersionAlmacen(const QString& almacen, const QString& version) {
  if (VersionPosteriorAlmacen(version)) {
    AvisarArchivoNoValido(QDir::toNativeSeparators(almacen));
    return;
  }
  MsgBox(QStringLiteral("El almacén ") + QDir::toNativeSeparators(almacen) +
             QStringLiteral("\ncorresponde a una versión anterior del programa.\n\nDebe abrirlo y convertirlo a la "
                            "versión actual\npara poder acceder a la información.\n"),
         Msg::Aceptar, QStringLiteral("Versión anterior"));
}

void ClickImportarVelmara(int numero) {
  const TipoImportacion* tipo = TipoDeImportacion(numero);
  if (!tipo) return;
  const QString titulo = QStringLiteral("Importar ") + tipo->Nombre;
  if (!PermiteImportarMaestros({tipo->Area}, 1, titulo)) return;
  EstadoImportacionTexto& e = ImportacionTexto();
  QString origen = e.RutaAlmacenOrigen;
  if (!ElegirArchivo(21, &origen, DirectorioDatosActual(), Almacen().AlmacenActual)) return;
  // Remembered even when the store is refused below, so the next dialog starts from it.
  e.RutaAlmacenOrigen = origen;
  // Told as soon as it is chosen, before the mode and the confirmation are asked for nothing.
  if (OrigenEsAlmacenAbierto(origen)) {
    MsgBox(TextoImportarAlmacenAbierto(), Msg::Critico, titulo);
    return;
  }
  bool leida = false;
  const QString version = VersionAlmacenOrigen(origen, &leida);
  if (!leida)
    MsgBox(QStringLiteral("Ocurrió un ERROR inesperado al leer el archivo principal del almacén.\r\r"), Msg::Critico);
  if (version != QString::fromLatin1(VersionActualCabecera)) {
    AvisarVersionAlmacen(origen, version);
    return;
  }
  // Asked only once the source has proved to be another store of the current version, so no answer
  // is wasted on an unusable one.
  const int modo = PreguntarModoPermitido({tipo->Area}, titulo);
  if (modo == 0) return;
  if (MsgBox(QStringLiteral("Está seguro de importar los ") + tipo->Nombre + QStringLiteral(" del Almacén\r") +
                 QDir::toNativeSeparators(origen) + QStringLiteral("?\r\r"),
             Msg::AceptarCancelar | Msg::Pregunta, titulo) != RespAceptar)
    return;
  CandadoMaestro candado(tipo->Proceso);
  if (!candado.Tomado()) return;
  // No index reload follows, unlike the text import: ImportarDesdeAlmacen keeps the kind's index
  // current itself.
  const ResultadoImportacionMaestros r = EjecutarConAvance(titulo, TituloImportando(*tipo), [&](Progreso& avance) {
    PunteroEspera reloj;
    return ImportarDesdeAlmacen(*tipo, modo, origen, &avance);
  });
  if (!r.Correcto) {
    // An empty text means the user has already been told, so the run ends without a second
    // message.
    if (!r.Error.isEmpty()) MsgBox(r.Error, Msg::Critico, titulo);
    return;
  }
  MsgBox(QStringLiteral("La importación se realizó exitosamente"), Msg::Informacion);
}

void MostrarResumenAlmacen(int completo) {
  MsgBox(TextoResumenAlmacen(completo != 0), Msg::Informacion, TituloResumenAlmacen());
}

DefinicionVerifica DefinicionVerificacion() {
  DefinicionVerifica d;
  d.Nombre = QStringLiteral("Verifica");
  d.Caption = QStringLiteral("Verificación de Integridad del Proyecto");
  d.Etiqueta = QStringLiteral("Inconsistencias encontradas");
  d.NumeroListado = 54;
  d.ArchivoExportacion = QStringLiteral("VERIFICA.TXT");
  // The numbers in ColumnasCodigo and in the double click depend on this order; moving or
  // inserting a heading means revising both.
  d.Columnas = {{QStringLiteral(" Elemento "), ColoresTitulo::Totales},
                {QStringLiteral(" Tipo "), ColoresTitulo::Totales},
                {QStringLiteral(" Aparece en "), ColoresTitulo::Columnas},
                {QStringLiteral(" Código "), ColoresTitulo::Columnas},
                {QStringLiteral(" Problema "), ColoresTitulo::Ninguno}};
  d.ColumnasCodigo = {1, 4};
  // The rows are fetched when the list asks for them, not while the definition is built.
  d.Filas = [](Progreso&) { return FilasVerificacion(); };
  d.DobleClick = [](Cuadricula& g, int fila) {
    // Cell 3 is passed before cell 2, the reverse of their order in the row.
    MostrarAviso(AbrirDocumentoDesdeInforme(ACp1252(g.TextMatrix(fila, 3)), ACp1252(g.TextMatrix(fila, 2))));
  };
  return d;
}

// Returns the list window, or nullptr when cancelled, refused, failed or when there is nothing to
// list.
Verifica* ClickVerificar() {
  const QString titulo = QStringLiteral("Verificar Almacén");
  const int r = MsgBox(QStringLiteral("La verificación del almacén eventualmente puede\r"
                                      "tomar un tiempo significativo dependiendo del\r"
                                      "volumen de documentos grabados en el sistema.\r\r"
                                      "El programa puede presentar el último informe \r"
                                      "generado o reconstruir el informe.\r\r"
                                      "Desea reconstruir el informe de verificación AHORA?\r\r"),
                       Msg::SiNoCancelar | Msg::Pregunta, titulo);
  if (r != RespSi && r != RespNo) return nullptr;
  int problemas = 0;
  if (r == RespSi) {
    // Refused with "Proceso Bloqueado" while another user holds a process of the store.
    if (!ReconstruirBajoBloqueo(0, 0)) return nullptr;
    GrabarCabeceraAlmacen();
  }
  // One progress window from the verification until its list is on the screen.
  AvanceHastaVentana avance;
  if (r == RespSi) {
    const ResultadoVerificacion v =
        EjecutarConAvance(titulo, QStringLiteral("Verificando el almacén..."), [](Progreso& progreso) {
          PunteroEspera reloj;
          return GenerarVerificacionAlmacen(&progreso);
        });
    if (!v.Correcto) {
      // Closed first, so the progress window is not left up behind the message.
      avance.Cerrar();
      MsgBox(v.Error, Msg::Critico, titulo);
      return nullptr;
    }
    problemas = v.Problemas;
  } else {
    // "No" only counts what the last report holds: no lock is asked for and the header is not
    // written.
    problemas = ContarProblemasVerificacion();
  }
  if (problemas == 0) {
    avance.Cerrar();
    MsgBox(QStringLiteral("El almacén no presenta inconsistencias.\r"), Msg::Informacion,
           QStringLiteral("Almacén Completo"));
    return nullptr;
  }
  // The list loads under the progress window still open, which is then told to last until the list
  // is on the screen.
  Verifica* lista = MostrarVerifica(DefinicionVerificacion(), &AvanceProceso(), titulo);
  avance.HastaEnPantalla(lista);
  return lista;
}

void RegistrarMenusImportarVerificar() {
  static const char* const kTexto[] = {"mnuImportarInsumos", "mnuImportarEmpleados", "mnuImportarProveedores",
                                       "mnuImportarCentros", "mnuImportarCuentasSalida"};
  // The order of kTexto must follow the kind numbers. With k = 4, "mnuImportarCentros" starts the
  // text import of cost centres and "mnuImportarCentrosVelmara" their store import. k is captured
  // by value, since the loop is over when the entry is clicked.
  for (int k = 1; k <= 5; ++k) {
    RegistrarOrdenMenu(QString::fromLatin1(kTexto[k - 1]), [k] { ClickImportarTexto(k); });
    RegistrarOrdenMenu(QString::fromLatin1(kTexto[k - 1]) + QStringLiteral("Velmara"), [k] { ClickImportarVelmara(k); });
  }
  RegistrarOrdenMenu(QStringLiteral("mnuVerificar"), [] { ClickVerificar(); });
  // ClickImportarPresupuesto reaches the summary through this pointer and skips it while the
  // pointer is null.
  ServiciosAlmacen().MostrarResumenAlmacen = &MostrarResumenAlmacen;
}

}  // namespace velmara
