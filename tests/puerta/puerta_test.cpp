// The one gate of every command (kernel/puerta.h), walked row by row through the program
// as the user reaches each command: every row of the table that names files, against every
// fault of each rule it covers. A refusal is exactly one box naming the file (and its owner,
// where another user's), no question before it, and every file of the store, the budget,
// the program folder and both users' trash as it was.
//   1. The store renamed by another copy of the program, and replaced by another copy's
//      store saved under its name.
//   2. Each store file the row declares made another user's read-only (the files it
//      writes) and unreadable (every one), two real users of one group sharing the store.
//   3. Each budget file the row declares emptied while other files name its records, cut,
//      with a control byte in a code, and unreadable.
#include "kernel/permisos.h"
#include "tests/puerta/reglas_puerta.h"

namespace velmara::prueba {
namespace {

// Rule 1: the store renamed by another copy, and replaced by another copy's store saved
// under its name. The box says the store is no longer where it was opened, the store is
// closed and nothing is written, in the store's folder nor anywhere watched.
// Each rule's walk in parts, each part a test (RecorrerFilas).
class ReglaAlmacenMovido : public ReglasPuerta, public ::testing::WithParamInterface<int> {};
class ReglaArchivosAjenos : public ReglasPuerta, public ::testing::WithParamInterface<int> {};
class ReglaPresupuesto : public ReglasPuerta, public ::testing::WithParamInterface<int> {};
constexpr int kPartesAlmacenMovido = 24, kPartesArchivosAjenos = 40, kPartesPresupuesto = 24;

TEST_P(ReglaAlmacenMovido, AlmacenRenombradoOReemplazado) {
  Velmaraf* v = Preparar(false);
  ASSERT_NE(v, nullptr);
  const QStringList archivos = QDir(Carpeta()).entryList({QStringLiteral("OBRA.*")}, QDir::Files);
  ASSERT_FALSE(archivos.isEmpty());
  auto renombrar = [&](const QString& de, const QString& a) {
    for (const QString& n : archivos) {
      const QString ext = n.mid(n.indexOf(u'.'));
      ASSERT_TRUE(QFile::rename(Carpeta() + de + ext, Carpeta() + a + ext)) << n.toStdString();
    }
  };
  const struct {
    const char* nombre;
    std::function<void()> aplicar, quitar;
  } fallas[] = {
      {"renombrado", [&] { renombrar(QStringLiteral("OBRA"), QStringLiteral("OBRA_MOVIDO")); },
       [&] { renombrar(QStringLiteral("OBRA_MOVIDO"), QStringLiteral("OBRA")); }},
      {"reemplazado",
       [&] {
         renombrar(QStringLiteral("OBRA"), QStringLiteral("OBRA_MOVIDO"));
         for (const QString& n : archivos)
           ASSERT_TRUE(QFile::copy(Carpeta() + QStringLiteral("OBRA_MOVIDO") + n.mid(n.indexOf(u'.')), Carpeta() + n));
       },
       [&] {
         for (const QString& n : archivos) QFile::remove(Carpeta() + n);
         renombrar(QStringLiteral("OBRA_MOVIDO"), QStringLiteral("OBRA"));
       }},
  };
  RecorrerFilas(v, false, UsaAlmacen, [&](const OrdenPuerta& o, const Conductor& conducir, const ContextoOrden&, int) {
    const int preguntas = PreguntasDe(v, conducir, false);
    for (const auto& f : fallas)
      ProbarEnCadaMomento(v, conducir, preguntas, QString::fromUtf8(o.Clave) + QStringLiteral(" / ") +
                          QLatin1String(f.nombre), f.aplicar, f.quitar, QStringLiteral("Almacén no Encontrado"),
                          {Base()}, false, true, [&] {
                            // Closed: opened again for the next one.
                            ASSERT_TRUE(AbrirAlmacen(Base())) << GuionUsuario::UltimoTexto().toStdString();
                            v->HabilitarMenus();
                            GuionUsuario::Limpiar();
                          });
  }, GetParam(), kPartesAlmacenMovido);
}
INSTANTIATE_TEST_SUITE_P(Partes, ReglaAlmacenMovido, ::testing::Range(0, kPartesAlmacenMovido));

// Rule 2: two users of one group share the store (its folder 2775, every file the first
// user's, 0664). For each store file a row declares, made the first user's alone (0644 for
// a file it writes, 0600 for every one), the second user's command is refused in one box
// naming the file and its owner ("Acceso Denegado" where she cannot read it); a file the
// store has not made yet is made for the case. The rows that read the whole store (the
// reports, a rename, a rebuild) share its files out among them: each such row is walked
// with every file it writes and a few of those it only reads, and every file of the store
// is walked with some of them; the gate checks those rows' files all alike.
TEST_P(ReglaArchivosAjenos, ArchivosDeOtroUsuario) {
  if (::geteuid() != 0) GTEST_SKIP() << "two users of the computer are needed, and only root can make them";
  Velmaraf* v = Preparar(true);
  ASSERT_NE(v, nullptr);
  auto todoElAlmacen = [](const OrdenPuerta& o) { return QByteArray(o.Lee).contains('*'); };
  std::vector<QString> lectoresDeTodo;
  for (const OrdenPuerta& o : TablaOrdenes())
    if (UsaAlmacen(o) && todoElAlmacen(o)) lectoresDeTodo.push_back(QString::fromUtf8(o.Clave));
  ASSERT_FALSE(lectoresDeTodo.empty());
  const qsizetype archivosAlmacen = ArchivosLeidosOrden(*BuscarOrden(lectoresDeTodo.front())).size();
  constexpr qsizetype kPorFila = 3;
  const qsizetype repartos = (archivosAlmacen + kPorFila - 1) / kPorFila;
  // Enough such rows that every file of the store falls to one of them.
  ASSERT_GE(qsizetype(lectoresDeTodo.size()), repartos);
  RecorrerFilas(v, true, UsaAlmacen, [&](const OrdenPuerta& o, const Conductor& conducir, const ContextoOrden& c, int) {
    const QString clave = QString::fromUtf8(o.Clave);
    const int preguntas = PreguntasDe(v, conducir, true);
    const QStringList escritos = ArchivosEscritosOrden(o, c);
    QStringList todos = escritos;
    const QStringList leidos = ArchivosLeidosOrden(o, c);
    const auto turno = std::find(lectoresDeTodo.begin(), lectoresDeTodo.end(), clave) - lectoresDeTodo.begin();
    for (qsizetype i = 0; i < leidos.size(); ++i)
      if (!todos.contains(leidos[i]) && (!todoElAlmacen(o) || i % repartos == turno % repartos)) todos << leidos[i];
    for (const QString& ruta : todos) {
      for (const mode_t modo : {mode_t(0644), mode_t(0600)}) {
        if (modo == 0644 && !escritos.contains(ruta)) continue;  // read only: nothing to refuse
        const bool nuevo = !QFileInfo::exists(ruta);
        ProbarEnCadaMomento(
            v, conducir, preguntas, clave + QStringLiteral(" / %1 %2").arg(ruta).arg(modo, 0, 8),
            [&] {
              if (nuevo) EXPECT_TRUE(EscribirBytes(ruta, ""));
              DarAlPrimero(ruta, modo);
            },
            [&] {
              if (nuevo) QFile::remove(ruta);
              else DarAlPrimero(ruta);
            },
            modo == 0644 ? QStringLiteral("VELMARA") : QStringLiteral("Acceso Denegado"),
            {RutaConDuenoUno(ruta)}, true);
      }
    }
  }, GetParam(), kPartesArchivosAjenos);
}
INSTANTIATE_TEST_SUITE_P(Partes, ReglaArchivosAjenos, ::testing::Range(0, kPartesArchivosAjenos));

// Rule 3: each budget file a row reads emptied while other files name its records, cut
// short, with a control byte in its first code, and the first user's alone (0600): the
// second user's command is refused in one box naming the file ("Presupuesto dañado", or
// "Acceso Denegado" with its owner), before any question.
TEST_P(ReglaPresupuesto, PresupuestoDanadoOIlegible) {
  if (::geteuid() != 0) GTEST_SKIP() << "two users of the computer are needed, and only root can make them";
  Velmaraf* v = Preparar(true);
  ASSERT_NE(v, nullptr);
  // The records other files name: the resources, the analyses, the activities, and the
  // items the store's centres link.
  const QStringList nombrados = {QStringLiteral("REC"), QStringLiteral("APU"), QStringLiteral("ACT"),
                                 QStringLiteral("ITM")};
  const std::map<QString, int> largos = {{QStringLiteral("REC"), 255}, {QStringLiteral("APU"), 2815},
                                         {QStringLiteral("ITM"), 2815}, {QStringLiteral("FRN"), 45},
                                         {QStringLiteral("ACT"), 180},  {QStringLiteral("FCP"), 200},
                                         {QStringLiteral("IGR"), 100}};
  RecorrerFilas(v, true, [](const OrdenPuerta& o) { return *o.Presupuesto != 0; },
                [&](const OrdenPuerta& o, const Conductor& conducir, const ContextoOrden& c, int) {
    const QString clave = QString::fromUtf8(o.Clave);
    const int preguntas = PreguntasDe(v, conducir, true);
    for (const QString& ruta : ArchivosPresupuestoOrden(o, c)) {
      const QString ext = QFileInfo(ruta).suffix().toUpper();
      const bool nuevo = !QFileInfo::exists(ruta);
      const auto largo = largos.find(ext);
      std::string bytes = nuevo && largo != largos.end() ? std::string(size_t(largo->second), ' ') : LeerBytes(ruta);
      struct Falla {
        QString nombre;
        std::string contenido;
        mode_t modo;
        QString titulo;
      };
      std::vector<Falla> fallas = {{QStringLiteral("ilegible"), bytes, 0600, QStringLiteral("Acceso Denegado")}};
      if (largo != largos.end() && !bytes.empty()) {
        fallas.push_back({QStringLiteral("cortado"), bytes.substr(0, bytes.size() - 1), 0664,
                          QString::fromUtf8(TituloPresupuestoDanado)});
        std::string control = bytes;
        control[0] = '\x01';
        fallas.push_back({QStringLiteral("byte de control"), control, 0664, QString::fromUtf8(TituloPresupuestoDanado)});
        if (nombrados.contains(ext))
          fallas.push_back({QStringLiteral("vaciado"), std::string(), 0664, QString::fromUtf8(TituloPresupuestoDanado)});
      }
      const std::string original = LeerBytes(ruta);
      for (const Falla& f : fallas) {
        ProbarEnCadaMomento(
            v, conducir, preguntas, clave + QStringLiteral(" / ") + ruta + QStringLiteral(" ") + f.nombre,
            [&] {
              EXPECT_TRUE(EscribirBytes(ruta, f.contenido));
              DarAlPrimero(ruta, f.modo);
            },
            [&] {
              if (nuevo) {
                QFile::remove(ruta);
              } else {
                EXPECT_TRUE(EscribirBytes(ruta, original));
                DarAlPrimero(ruta);
              }
            },
            f.titulo, {f.modo == 0600 ? RutaConDuenoUno(ruta) : ruta}, true);
      }
    }
  }, GetParam(), kPartesPresupuesto);
}
INSTANTIATE_TEST_SUITE_P(Partes, ReglaPresupuesto, ::testing::Range(0, kPartesPresupuesto));

// Rule 4: for each area a row names, an operator without its "Acceso general" (every other
// right granted), then one without the right the command needs: refused in one box before
// anything is asked, no file changed.
class ReglaDerechos : public ReglasPuerta, public ::testing::WithParamInterface<int> {};
constexpr int kPartesDerechos = 4;

TEST_P(ReglaDerechos, OperadorSinElArea) {
  Velmaraf* v = Preparar(false);
  ASSERT_NE(v, nullptr);
  auto conDerechos = [](const OrdenPuerta& o) { return *o.Derechos != '\0'; };
  RecorrerFilas(v, false, conDerechos, [&](const OrdenPuerta& o, const Conductor& conducir, const ContextoOrden& c, int) {
    const QString clave = QString::fromUtf8(o.Clave);
    const auto derechos = DerechosOrden(o, c);
    EXPECT_FALSE(derechos.empty()) << clave.toStdString() << ": no area in its context";
    for (const auto& [area, derecho] : derechos) {
      QList<int> quitados = {int(DerechoAccesoGeneral)};
      if (derecho != DerechoAccesoGeneral) quitados << derecho;
      for (const int quitado : quitados) {
        const EstadoPermisos guardados = Permisos();
        Probar(
            v, conducir, clave + QStringLiteral(" / área %1 sin el derecho %2").arg(area).arg(quitado),
            [&, area = area, quitado] {
              Permisos().NivelAcceso = -1;
              for (auto& fila : Permisos().MatrizPermisos) fila.fill(-1);
              Permisos().MatrizPermisos[size_t(area)][size_t(quitado)] = 0;
            },
            [&] { Permisos() = guardados; }, QStringLiteral("VELMARA"), {QStringLiteral("Su nivel de acceso")});
      }
    }
  }, GetParam(), kPartesDerechos);
}
INSTANTIATE_TEST_SUITE_P(Partes, ReglaDerechos, ::testing::Range(0, kPartesDerechos));

// "Datos Generales" open while another copy renames its store (or renames it and saves
// another store under its name): "Refrescar" with a budget typed, and "Aceptar" with a new
// link, are refused before anything is written or created; the store closes, and so does
// the window, so that nothing goes on into the untitled store afterwards. Before, the
// refresh wrote OBRA.CDI where the store was (or into the other store), then imported into
// the untitled store ~~TMP1.ISU and ~~TMP1.CEN and said it had succeeded.
class DatosGeneralesMovido : public AlmacenMovidoConVentana,
                             public ::testing::WithParamInterface<std::tuple<bool, const char*>> {};

TEST_P(DatosGeneralesMovido, NoImportaEnOtroAlmacen) {
  const auto [otro, boton] = GetParam();
  Velmaraf* v = Preparar(false);
  ASSERT_NE(v, nullptr);
  if (QLatin1String(boton) == QLatin1String("General|Aceptar")) CabeceraAlmacen().PresupuestoAsociado.clear();
  bool cerrada = false;
  std::string antes;
  QStringList sinNombre;
  ServiciosDatosGenerales().GuionVentana = [&, otro = otro, boton = boton](VentanaGeneral& w) {
    QObject::connect(&w, &QDialog::finished, [&] { cerrada = true; });
    w.findChild<QLineEdit*>(QStringLiteral("Text6"))->setText(BasePresupuesto());
    OtraCopiaRenombra(otro);
    ApartadoDelRegistro([&] { antes = BytesCarpetas({Carpeta(), CarpetaPresupuesto()}); });
    sinNombre = SinNombre();
    GuionUsuario::Limpiar();
    BotonDe(w, QString::fromLatin1(boton))->click();
    // Told at once; the store, and the window with it, closed once back in the loop.
    QApplication::processEvents();
    // The window is gone: what it would do next has nothing left to act on.
    EXPECT_TRUE(cerrada);
  };
  v->EjecutarEntrada(QStringLiteral("mnuGenerales"));
  ServiciosDatosGenerales().GuionVentana = nullptr;
  SoloLaCaja(antes, sinNombre);
}

INSTANTIATE_TEST_SUITE_P(Casos, DatosGeneralesMovido,
                         ::testing::Combine(::testing::Bool(), ::testing::Values("General|Refrescar", "General|Aceptar")),
                         [](const ::testing::TestParamInfo<std::tuple<bool, const char*>>& i) {
                           return std::string(std::get<0>(i.param) ? "OtroConSuNombre_" : "Renombrado_") +
                                  (QLatin1String(std::get<1>(i.param)) == QLatin1String("General|Aceptar") ? "Aceptar"
                                                                                                         : "Refrescar");
                         });

// "Prefijos de Codificación" and "Permisos Particulares" open while another copy renames
// their store: "Grabar" is refused, the store closes and the window with it, as "Firmas"
// does. Before, each stayed open, and a second "Grabar" wrote ~~TMP1.PFJ silently.
TEST_F(AlmacenMovidoConVentana, PrefijosYPermisosSeCierranConSuAlmacen) {
  Velmaraf* v = Preparar(false);
  ASSERT_NE(v, nullptr);
  const QString grabar = QStringLiteral("Prefijos|Grabar");
  bool cerrada = false;
  std::string antes;
  QStringList sinNombre;
  FijarGuionDialogos([&](QDialog& d) {
    QObject::connect(&d, &QDialog::finished, [&] { cerrada = true; });
    OtraCopiaRenombra(false);
    ApartadoDelRegistro([&] { antes = BytesCarpetas({Carpeta(), CarpetaPresupuesto()}); });
    sinNombre = SinNombre();
    GuionUsuario::Limpiar();
    BotonDe(d, grabar)->click();
    QApplication::processEvents();
    EXPECT_TRUE(cerrada);
  });
  v->EjecutarEntrada(QStringLiteral("mnuPrefijos"));
  FijarGuionDialogos(nullptr);
  SoloLaCaja(antes, sinNombre);

  // The store back under its name, opened again, and its own permissions.
  ASSERT_NE(copia_.Ordenar("RENOMBRAR", {Carpeta() + QStringLiteral("OBRA_A8"), Base()}), std::string("0"));
  ASSERT_TRUE(AbrirAlmacen(Base()));
  GuionUsuario::Limpiar();
  cerrada = false;
  GuionVentanaPermisos() = [&](VentanaPermisos& w) {
    QObject::connect(&w, &QDialog::finished, [&] { cerrada = true; });
    OtraCopiaRenombra(false);
    ApartadoDelRegistro([&] { antes = BytesCarpetas({Carpeta(), CarpetaPresupuesto()}); });
    sinNombre = SinNombre();
    GuionUsuario::Limpiar();
    BotonDe(w, QStringLiteral("Permisos del almacén|Grabar"))->click();
    QApplication::processEvents();
    EXPECT_TRUE(cerrada);
  };
  v->EjecutarEntrada(QStringLiteral("mnuPermisosProyecto"));
  GuionVentanaPermisos() = nullptr;
  SoloLaCaja(antes, sinNombre);
}

// A budget link that another copy saves into the header reaches this copy's menus when a
// menu opens, or when the main window comes back to the front: "Informes ▸ Presupuesto" is
// enabled at once. Before, it stayed greyed until the next command.
TEST_F(ReglasPuerta, VinculoDeOtraCopiaLlegaALosMenus) {
  Velmaraf* v = Preparar(false);
  ASSERT_NE(v, nullptr);
  // The store without its link, as this copy read it.
  CabeceraAlmacen().PresupuestoAsociado.clear();
  ASSERT_TRUE(GrabarAlmacen(0));
  v->HabilitarMenus();
  ASSERT_FALSE(v->Entrada(QStringLiteral("mnuPresupuesto"))->isEnabled());
  const QString cao = RutasAlmacen().RutaPrincipal;
  const std::string sinVinculo = LeerBytes(cao);
  // The other copy links the budget and saves: the header's line of the link.
  auto vincularDesdeOtraCopia = [&] {
    std::vector<std::string> lineas;
    std::string l;
    for (char ch : sinVinculo) {
      l += ch;
      if (ch == '\n') {
        lineas.push_back(l);
        l.clear();
      }
    }
    if (!l.empty()) lineas.push_back(l);
    ASSERT_GE(lineas.size(), 6u);
    lineas[5] = BasePresupuesto().toStdString() + "\r\n";
    std::string con;
    for (const std::string& x : lineas) con += x;
    ASSERT_TRUE(EscribirBytes(cao, con));
  };
  vincularDesdeOtraCopia();
  // The user opens "Informes".
  QMenu* informes = nullptr;
  for (QMenu* m : v->findChildren<QMenu*>())
    if (m->objectName() == QLatin1String("mnuInformes")) informes = m;
  ASSERT_NE(informes, nullptr);
  emit informes->aboutToShow();
  EXPECT_TRUE(v->Entrada(QStringLiteral("mnuPresupuesto"))->isEnabled());
  EXPECT_EQ(CabeceraAlmacen().PresupuestoAsociado, BasePresupuesto());

  // Unlinked again by the other copy; this window comes back to the front.
  ASSERT_TRUE(EscribirBytes(cao, sinVinculo));
  Presentacion().PresentacionTerminada = -1;
  v->Activar();
  EXPECT_FALSE(v->Entrada(QStringLiteral("mnuPresupuesto"))->isEnabled());
  EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
}

// Ctrl+X's text export over another user's workbook that this one may not replace: refused
// before "El archivo ya existe, desea reemplazarlo?", naming the workbook and its owner.
// Before, the question came first and the refusal only after its "Sí".
TEST_F(ReglasPuerta, ExportarTextoRechazaAntesDeLaPregunta) {
  if (::geteuid() != 0) GTEST_SKIP() << "two users of the computer are needed, and only root can make them";
  Velmaraf* v = Preparar(true);
  ASSERT_NE(v, nullptr);
  const QString nombre = Carpeta() + QStringLiteral("INFORME");
  ASSERT_TRUE(EscribirBytes(nombre + QStringLiteral(".TXT"), "de ella"));
  ASSERT_TRUE(EscribirBytes(nombre + QStringLiteral(".xlsx"), "de uno"));
  DarAlPrimero(nombre + QStringLiteral(".xlsx"), 0644);
  const passwd* ella = ::getpwnam(kUsuarioDos);
  ASSERT_NE(ella, nullptr);
  ASSERT_EQ(::chown(QFile::encodeName(nombre + QStringLiteral(".TXT")).constData(), ella->pw_uid, gidObra_), 0);
  Cuadricula grilla;
  grilla.Rows(2);
  grilla.Cols(1);
  grilla.FixedRows(1);
  grilla.TextMatrix(1, 0, QStringLiteral("A1"));
  const std::string antes = Bytes();
  {
    SinPrivilegios dos(Raiz(), Accesibles(), kUsuarioDos, mode_t(022));
    GuionUsuario::Limpiar();
    GuionUsuario::ResponderTexto(nombre);
    ExportarTablaTexto(grilla, nombre);
    std::vector<MensajeMostrado> cajas;
    for (const MensajeMostrado& m : GuionUsuario::Mostrados())
      if (m.clase == QLatin1String("MsgBox")) cajas.push_back(m);
    ASSERT_EQ(cajas.size(), 1u) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_EQ(cajas[0].texto,
              QStringLiteral("No fue posible grabar el archivo:\n%1 (del usuario %2)\nAcceso denegado.")
                  .arg(nombre + QStringLiteral(".xlsx"), QLatin1String(kUsuarioUno)));
  }
  EXPECT_EQ(Bytes(), antes);
}

// The workbook made another user's while "… ya existe; desea Reemplazarlo?" waits: the
// answer "Sí" is refused naming it and its owner, and the text the workbook is made from is
// not written either. Before, the text stayed beside it.
TEST_F(ReglasPuerta, ExportarTextoRechazadoTrasLaPreguntaNoDejaSuTexto) {
  if (::geteuid() != 0) GTEST_SKIP() << "two users of the computer are needed, and only root can make them";
  Velmaraf* v = Preparar(true);
  ASSERT_NE(v, nullptr);
  const QString nombre = Carpeta() + QStringLiteral("MIO");
  ASSERT_TRUE(EscribirBytes(nombre + QStringLiteral(".xlsx"), "de ella"));
  const passwd* ella = ::getpwnam(kUsuarioDos);
  ASSERT_NE(ella, nullptr);
  ASSERT_EQ(::chown(QFile::encodeName(nombre + QStringLiteral(".xlsx")).constData(), ella->pw_uid, gidObra_), 0);
  Cuadricula grilla;
  grilla.Rows(2);
  grilla.Cols(1);
  grilla.FixedRows(1);
  grilla.TextMatrix(1, 0, QStringLiteral("A1"));
  std::optional<SinPrivilegios> dos;
  dos.emplace(Raiz(), Accesibles(), kUsuarioDos, mode_t(022));
  std::string antes;
  int preguntas = 0;
  GuionUsuario::Limpiar();
  GuionUsuario::ResponderTexto(nombre);
  GuionUsuario::Responder(RespSi, QStringLiteral("ya existe; desea Reemplazarlo?"));
  GuionUsuario::FijarAlPreguntar([&](const QString&, const QString& texto) {
    if (!texto.contains(QStringLiteral("ya existe; desea Reemplazarlo?"))) return;
    ++preguntas;
    dos.reset();
    DarAlPrimero(nombre + QStringLiteral(".xlsx"), 0644);
    antes = Bytes();
    dos.emplace(Raiz(), Accesibles(), kUsuarioDos, mode_t(022));
  });
  ExportarTablaTexto(grilla, nombre);
  GuionUsuario::FijarAlPreguntar(nullptr);
  const std::vector<MensajeMostrado> mostrados = GuionUsuario::Mostrados();
  dos.reset();
  EXPECT_EQ(preguntas, 1);
  std::vector<MensajeMostrado> cajas;
  for (const MensajeMostrado& m : mostrados)
    if (m.clase == QLatin1String("MsgBox") && !(m.estilo & Msg::Pregunta)) cajas.push_back(m);
  ASSERT_EQ(cajas.size(), 1u) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_EQ(cajas[0].texto, QStringLiteral("No fue posible grabar el archivo:\n%1 (del usuario %2)\nAcceso denegado.")
                                .arg(nombre + QStringLiteral(".xlsx"), QLatin1String(kUsuarioUno)));
  EXPECT_FALSE(QFile::exists(nombre + QStringLiteral(".TXT")));
  EXPECT_EQ(Bytes(), antes);
}

// "Aplicar Avances al Cronograma" with the budget's activities the first user's alone (0644):
// the second user is told the file and its owner before "En realidad desea aplicar…?", and
// nothing is written. Before, the question came first and then a box naming no file.
TEST_F(ReglasPuerta, AplicarAvancesNombraLasActividadesAjenasAntesDeLaPregunta) {
  if (::geteuid() != 0) GTEST_SKIP() << "two users of the computer are needed, and only root can make them";
  Velmaraf* v = Preparar(true);
  ASSERT_NE(v, nullptr);
  const QString act = ResolverNombre(RutasPresupuesto().RutaACT);
  ASSERT_TRUE(QFileInfo(act).isFile());
  DarAlPrimero(act, 0644);
  const Conductor conducir = ConductorDe(v, QStringLiteral("ResuPagosC|Aplicar Avances al Cronograma"));
  ASSERT_TRUE(conducir);
  std::string antes, despues;
  std::vector<MensajeMostrado> mostrados;
  std::optional<SinPrivilegios> dos;
  dos.emplace(Raiz(), Accesibles(), kUsuarioDos, mode_t(022));
  // The files as the command finds them (its window open) and as it leaves them.
  auto bytes = [&](std::string* b) {
    dos.reset();
    ApartadoDelRegistro([&] { *b = BytesCarpetas({Carpeta(), CarpetaPresupuesto()}); });
    dos.emplace(Raiz(), Accesibles(), kUsuarioDos, mode_t(022));
  };
  // The report's own questions on the way to the command take their default answers; from
  // the command on, a question fails the test.
  GuionUsuario::Estricto(false);
  conducir(v, [&](const ContextoOrden&) {
    bytes(&antes);
    GuionUsuario::Limpiar();
    GuionUsuario::Estricto(true);
    TrasLaOrden() = [&] {
      mostrados = GuionUsuario::Mostrados();
      bytes(&despues);
    };
    return true;
  });
  if (auto f = std::exchange(TrasLaOrden(), nullptr)) f();
  GuionUsuario::Estricto(true);
  dos.reset();
  EXPECT_EQ(despues, antes);
  ASSERT_EQ(mostrados.size(), 1u) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_TRUE(mostrados[0].texto.contains(RutaConDuenoUno(act))) << mostrados[0].texto.toStdString();
}

// A store whose prefixes and signatures the first user keeps to himself (0600): the second
// user's opening names them in one box, not three.
TEST_F(ReglasPuerta, UnaSolaCajaAlAbrirPorArchivosIlegibles) {
  if (::geteuid() != 0) GTEST_SKIP() << "two users of the computer are needed, and only root can make them";
  Velmaraf* v = Preparar(true);
  ASSERT_NE(v, nullptr);
  // The budget's quantities by item, which the opening looks for besides.
  ASSERT_TRUE(EscribirBytes(ResolverNombre(RutasAlmacen().RutaCopiaRecursosItems), ""));
  DarAlPrimero(ResolverNombre(RutasAlmacen().RutaCopiaRecursosItems));
  for (const QString& r : {RutasAlmacen().RutaPrefijos, RutasAlmacen().RutaFirmas, RutasAlmacen().RutaPermisosAlmacen})
    DarAlPrimero(r, 0600);
  SinPrivilegios dos(Raiz(), Accesibles(), kUsuarioDos, mode_t(022));
  GuionUsuario::Limpiar();
  ASSERT_TRUE(AbrirAlmacen(Base()));
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u) << GuionUsuario::UltimoTexto().toStdString();
  for (const char* e : {"PFJ", "FIR", "ATZ"})
    EXPECT_TRUE(GuionUsuario::Mostrados()[0].texto.contains(Base() + u'.' + QLatin1String(e) +
                                                            QStringLiteral(" (del usuario ") + QLatin1String(kUsuarioUno)))
        << e;
}

// The other copy of the program the tests above start (a process of this test program).
TEST(CopiaQueCambia, DISABLED_Copia) { AtenderComoCopiaQueCambia(); }

}  // namespace
}  // namespace velmara::prueba
