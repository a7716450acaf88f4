#include "kernel/ordenar.h"

#include "kernel/avance.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <iostream>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <csignal>
#include <sys/resource.h>

#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// Records of L bytes: key text in characters 1 to 9, then a serial number, mark last.
std::string Registro(const std::string& clave, int serie, int L, char marca = ' ') {
  std::string r = clave;
  r.resize(9, ' ');
  r += std::to_string(serie);
  r.resize(size_t(L - 1), ' ');
  return r + marca;
}

std::vector<std::string> Partir(const std::string& b, int L) {
  std::vector<std::string> v;
  for (size_t i = 0; i + size_t(L) <= b.size(); i += size_t(L)) v.push_back(b.substr(i, size_t(L)));
  return v;
}

std::string Unir(const std::vector<std::string>& v) {
  std::string b;
  for (const auto& r : v) b += r;
  return b;
}

// The order the sort promises: keys without regard to case, equal keys in file order.
std::vector<std::string> Esperado(std::vector<std::string> v, bool asc) {
  std::stable_sort(v.begin(), v.end(), [&](const std::string& a, const std::string& b) {
    int c = CompararSinMayusculas(a.substr(0, 9), b.substr(0, 9));
    return asc ? c < 0 : c > 0;
  });
  return v;
}

class Ordenar : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ReiniciarAvance();
  }
  void TearDown() override {
    detalle_orden::FijarMemoriaOrdenamiento(-1);
    ReiniciarAvance();
    prueba::EntornoPrueba::TearDown();
  }
  QString Ruta() const { return Datos() + QStringLiteral("OBRA.HSI"); }
  QStringList Trabajo() const { return QDir(Datos()).entryList({QStringLiteral("SF_TMP*")}, QDir::Files); }

  // n records of length L with keys from a small, mixed-case alphabet (many repeats).
  std::vector<std::string> Azar(int n, int L, quint32 semilla) {
    QRandomGenerator azar(semilla);
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) {
      std::string k;
      for (int j = 0; j < 3; ++j) k += "aAbBcC\xe1\xc1 "[azar.bounded(9)];
      v.push_back(Registro(k, i, L));
    }
    return v;
  }
};

TEST_F(Ordenar, MarksBlanksNumbersAndCase) {
  const int L = 20;
  struct Caso {
    const char* nombre;
    std::vector<std::string> entrada;
    int marca, orden, numerica;
    std::vector<std::string> salida;  // keys in the result
    int largoClave = 9;
  };
  const std::string blanco(L, ' ');
  const std::vector<Caso> casos = {
      {"marcado fuera", {"C", "A|M", "B"}, L, 1, 0, {"B", "C"}},
      {"sin marca", {"C", "A|M", "B"}, 0, 1, 0, {"A", "B", "C"}},
      {"descendente", {"C", "A", "B"}, 0, 2, 0, {"C", "B", "A"}},
      {"blanco fuera", {"C", "A", "B", ""}, L, 1, 0, {"A", "B", "C"}},
      {"numerica", {"100", "9", "10"}, 0, 1, 1, {"9", "10", "100"}},
      {"texto", {"100", "9", "10"}, 0, 1, 0, {"10", "100", "9"}},
      {"mayusculas iguales", {"b2", "B1", "a", "b3"}, 0, 1, 0, {"a", "b2", "B1", "b3"}, 1},
      {"mayusculas iguales desc", {"b2", "B1", "a", "b3"}, 0, 2, 0, {"b2", "B1", "b3", "a"}, 1},
  };
  // Kept in memory, and read again record by record.
  for (qint64 memoria : {qint64(-1), qint64(0)})
  for (const auto& c : casos) {
    detalle_orden::FijarMemoriaOrdenamiento(memoria);
    std::string b;
    for (const auto& e : c.entrada) {
      if (e.empty()) {
        b += blanco;
        continue;
      }
      const bool m = e.size() > 2 && e.substr(e.size() - 2) == "|M";
      std::string clave = m ? e.substr(0, e.size() - 2) : e;
      std::string r = clave;
      r.resize(L - 1, ' ');
      b += r + (m ? 'M' : ' ');
    }
    ASSERT_TRUE(prueba::EscribirBytes(Ruta(), b));
    ASSERT_TRUE(SortFileGeneralConList(Ruta(), L, {1}, {c.largoClave}, c.marca, c.orden, c.numerica,
                                       QStringLiteral("000000000000")))
        << c.nombre << memoria;
    std::vector<std::string> claves;
    for (const auto& r : Partir(prueba::LeerBytes(Ruta()), L)) {
      std::string k = r.substr(0, 9);
      k.erase(k.find_last_not_of(' ') + 1);
      claves.push_back(k);
    }
    EXPECT_EQ(claves, c.salida) << c.nombre << memoria;
  }
  EXPECT_TRUE(Trabajo().isEmpty());
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

TEST_F(Ordenar, SeveralRunsGiveTheOneRunResult) {
  const int L = 24;
  for (int orden : {1, 2}) {
    // 32,766 records fit in one run; one record more, whose key sorts last, takes two.
    std::vector<std::string> v = Azar(kRegistrosPorBloque, L, 11);
    ASSERT_TRUE(prueba::EscribirBytes(Ruta(), Unir(v)));
    ASSERT_TRUE(SortFileGeneralConList(Ruta(), L, {1}, {9}, L, orden));
    const std::string unBloque = prueba::LeerBytes(Ruta());
    EXPECT_TRUE(unBloque == Unir(Esperado(v, orden == 1))) << orden;

    const std::string ultimo = Registro(orden == 1 ? "\xde" : "\x01", 99999, L);
    v.insert(v.begin() + 5, ultimo);
    ASSERT_TRUE(prueba::EscribirBytes(Ruta(), Unir(v)));
    ASSERT_TRUE(SortFileGeneralConList(Ruta(), L, {1}, {9}, L, orden));
    EXPECT_TRUE(prueba::LeerBytes(Ruta()) == unBloque + ultimo) << orden;
  }
  EXPECT_TRUE(Trabajo().isEmpty());
}

TEST_F(Ordenar, ThreeRunsStableWithMarksKeptAsBlanks) {
  const int L = 16;
  std::vector<std::string> v = Azar(70000, L, 3);
  // Keys on two fields: characters 2 to 3, then 1.
  for (int i = 0; i < 70000; i += 997) v[size_t(i)].back() = 'M';
  // Kept in memory while sorted, and read again from the file record by record.
  for (int orden : {1, 2}) {
    detalle_orden::FijarMemoriaOrdenamiento(orden == 1 ? -1 : 0);
    ASSERT_TRUE(prueba::EscribirBytes(Ruta(), Unir(v)));
    ASSERT_TRUE(SortFileGeneralConList(Ruta(), L, {2, 1}, {2, 1}, L, orden, 0, {}, QStringLiteral("Prueba"), true));
    std::vector<std::string> vivos;
    for (const auto& r : v)
      if (r.back() != 'M') vivos.push_back(r);
    std::stable_sort(vivos.begin(), vivos.end(), [&](const std::string& a, const std::string& b) {
      int c = CompararSinMayusculas(a.substr(1, 2) + a[0], b.substr(1, 2) + b[0]);
      return orden == 1 ? c < 0 : c > 0;
    });
    const size_t marcados = v.size() - vivos.size();
    for (size_t i = 0; i < marcados; ++i) vivos.push_back(std::string(L, ' '));
    EXPECT_TRUE(prueba::LeerBytes(Ruta()) == Unir(vivos)) << orden;
  }
  const HistorialAvance& h = AvanceRegistrado();
  EXPECT_EQ(h.Captions, (QStringList{QStringLiteral("Ordenando Bloques"), QStringLiteral("Ordenamiento Final"),
                                     QStringLiteral("Ordenando Bloques"), QStringLiteral("Ordenamiento Final")}));
  EXPECT_EQ(h.Titulos.value(1), QStringLiteral("Prueba"));
  EXPECT_EQ(h.Cierres, 2);
  ASSERT_FALSE(h.Avances.empty());
  EXPECT_EQ(h.Avances.back(), 100);
  EXPECT_TRUE(Trabajo().isEmpty());
}

// A numeric key field: the numbers join the key written with the pattern, longer ones
// longer (so keys of several lengths go through the run files).
TEST_F(Ordenar, NumericKeyAcrossRuns) {
  const int L = 32;
  QRandomGenerator azar(17);
  std::vector<std::string> v;
  for (int i = 0; i < 40000; ++i) {
    const qint64 n = azar.bounded(4) == 0 ? qint64(azar.bounded(1, 20)) * 100000000000LL : qint64(azar.bounded(500));
    std::string r = std::string(1, "ab"[azar.bounded(2)]) + " " + std::to_string(n);
    r.resize(20, ' ');
    r += std::to_string(i);
    r.resize(L, ' ');
    v.push_back(r);
  }
  ASSERT_TRUE(prueba::EscribirBytes(Ruta(), Unir(v)));
  ASSERT_TRUE(SortFileGeneralConList(Ruta(), L, {1, 3}, {1, 15}, 0, 2, 2, QStringLiteral("000000000000")));
  auto clave = [](const std::string& r) {
    char b[32];
    std::snprintf(b, sizeof b, "%012lld", std::stoll(r.substr(2, 15)));
    return MayusculasCp1252(r.substr(0, 1)) + b;
  };
  std::stable_sort(v.begin(), v.end(), [&](const std::string& a, const std::string& b) { return clave(a) > clave(b); });
  EXPECT_TRUE(prueba::LeerBytes(Ruta()) == Unir(v));
  EXPECT_TRUE(Trabajo().isEmpty());
}

TEST_F(Ordenar, OtherUsersWorkFilesAreLeftAlone) {
  const int L = 12;
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("SF_TMP.001"), "ajeno"));
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("SF_TMP.XXX"), "ajeno"));
  std::vector<std::string> v = Azar(40000, L, 5);
  ASSERT_TRUE(prueba::EscribirBytes(Ruta(), Unir(v)));
  ASSERT_TRUE(SortFileGeneralConList(Ruta(), L, {1}, {9}, 0, 1));
  EXPECT_TRUE(prueba::LeerBytes(Ruta()) == Unir(Esperado(v, true)));
  EXPECT_EQ(prueba::LeerBytes(Datos() + QStringLiteral("SF_TMP.001")), "ajeno");
  EXPECT_EQ(prueba::LeerBytes(Datos() + QStringLiteral("SF_TMP.XXX")), "ajeno");
  EXPECT_EQ(Trabajo().size(), 2);
}

TEST_F(Ordenar, RefusalsLeaveTheFileUntouched) {
  const std::string b = Registro("B", 1, 20) + Registro("A", 2, 20);
  ASSERT_TRUE(prueba::EscribirBytes(Ruta(), b));
  EXPECT_FALSE(SortFileGeneralConList(Ruta(), 20, {1, 1}, {1000, 25}, 0, 1));
  EXPECT_EQ(prueba::LeerBytes(Ruta()), b);
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Overflow"));
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto,
            QStringLiteral("Imposible procesar la información en Sub SortFileGeneralConList()"));
  // A partial record at the end: refused, nothing lost.
  GuionUsuario::Limpiar();
  ASSERT_TRUE(prueba::EscribirBytes(Ruta(), b + "RESTO"));
  EXPECT_FALSE(SortFileGeneralConList(Ruta(), 20, {1}, {9}, 0, 1));
  EXPECT_EQ(prueba::LeerBytes(Ruta()), b + "RESTO");
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("registros completos de 20 caracteres")));
  // A missing or empty file: nothing to do.
  EXPECT_TRUE(SortFileGeneralConList(Datos() + QStringLiteral("NO.HSI"), 20, {1}, {9}, 0, 1));
  EXPECT_FALSE(QFile::exists(Datos() + QStringLiteral("NO.HSI")));
}

TEST_F(Ordenar, AProtectedFileIsNotReplaced) {
  const std::string b = Registro("B", 1, 20) + Registro("A", 2, 20);
  ASSERT_TRUE(prueba::EscribirBytes(Ruta(), b));
  QFile::setPermissions(Ruta(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  prueba::SinPrivilegios usuario(Raiz(), {QFileInfo(Ruta()).path()});
  ASSERT_TRUE(usuario.Vale());
  ASSERT_FALSE(QFileInfo(Ruta()).isWritable());
  EXPECT_FALSE(SortFileGeneralConList(Ruta(), 20, {1}, {9}, 0, 1));
  EXPECT_EQ(prueba::LeerBytes(Ruta()), b);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("protegido contra escritura")));
}

// A file this user may not read: refused in one box that says so and names its owner,
// in plain words (no function's name as its title); the file stays as it was.
TEST_F(Ordenar, AnUnreadableFileIsRefusedNamingItsOwner) {
  const std::string b = Registro("B", 1, 20) + Registro("A", 2, 20);
  ASSERT_TRUE(prueba::EscribirBytes(Ruta(), b));
  QFile::setPermissions(Ruta(), QFile::WriteOwner);
  const QString dueno = ::geteuid() == 0 ? QStringLiteral(" (del usuario root)") : QString();
  {
    prueba::SinPrivilegios usuario(Raiz(), {QFileInfo(Ruta()).path()});
    ASSERT_TRUE(usuario.Vale());
    EXPECT_FALSE(SortFileGeneralConList(Ruta(), 20, {1}, {9}, 0, 1));
  }
  QFile::setPermissions(Ruta(), QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_EQ(prueba::LeerBytes(Ruta()), b);
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Ordenar Archivo"));
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto,
            QStringLiteral("No se pudo ordenar el archivo:\n%1%2\nPermiso denegado: este usuario no tiene permiso "
                           "para leerlo.")
                .arg(Ruta(), dueno));
}

// A report's work file sorted in memory in one run gives the bytes of the merge of runs
// read again from the file: ties in file order, marked records out (as blanks at the end
// when the file takes several runs), blank records out, numbers by value.
TEST_F(Ordenar, WorkFileSortGivesTheMergeResult) {
  struct Caso {
    const char* nombre;
    int registros, L;
    std::vector<int> inicios, largos;
    int marca, orden, numerica;
    int cadaMarca, cadaBlanco;  // every n-th record marked / blank (0: none)
  };
  const std::vector<Caso> casos = {
      {"un bloque", 1000, 16, {1}, {9}, 16, 1, 0, 7, 11},
      {"dos campos, marcas", 70000, 16, {2, 1}, {2, 1}, 16, 1, 0, 997, 0},
      {"descendente, blancos", 40000, 16, {1}, {3}, 16, 2, 0, 301, 499},
      {"todas iguales", 40000, 16, {12}, {2}, 0, 1, 0, 0, 0},
      {"numerica", 40000, 20, {1, 10}, {1, 5}, 0, 2, 2, 0, 0},
      {"clave larga", 40000, 40, {1, 10}, {9, 15}, 40, 2, 0, 301, 499},
      {"clave de 17, empates", 40000, 24, {1, 16}, {9, 8}, 24, 1, 0, 301, 499},
      {"clave de 20, descendente", 40000, 24, {1, 5}, {9, 11}, 0, 2, 0, 0, 0},
      {"clave de 12", 12000, 16, {4, 1}, {9, 3}, 16, 1, 0, 7, 11},
      {"campo mas alla del registro", 1000, 16, {12, 1}, {8, 3}, 0, 1, 0, 0, 7},
  };
  for (const Caso& c : casos) {
    QRandomGenerator azar(23);
    std::string b;
    for (int i = 0; i < c.registros; ++i) {
      if (c.cadaBlanco && i % c.cadaBlanco == 3) {
        b += std::string(size_t(c.L), ' ');
        continue;
      }
      std::string r;
      for (int j = 0; j < 3; ++j) r += "aAbBcC\xe1\xc1 "[azar.bounded(9)];
      r += std::to_string(azar.bounded(1000));
      r.resize(9, ' ');
      r += std::to_string(i);
      r.resize(size_t(c.L - 1), ' ');
      b += r + (c.cadaMarca && i % c.cadaMarca == 5 ? 'M' : ' ');
    }
    const QString patron = QStringLiteral("00000000");
    ASSERT_TRUE(prueba::EscribirBytes(Ruta(), b));
    detalle_orden::FijarMemoriaOrdenamiento(0);
    ASSERT_TRUE(SortFileGeneralConList(Ruta(), c.L, c.inicios, c.largos, c.marca, c.orden, c.numerica, patron));
    const std::string mezcla = prueba::LeerBytes(Ruta());
    // In memory, and (beyond the memory budget) merged from runs.
    for (qint64 memoria : {qint64(-1), qint64(0)}) {
      detalle_orden::FijarMemoriaOrdenamiento(memoria);
      ASSERT_TRUE(prueba::EscribirBytes(Ruta(), b));
      ASSERT_TRUE(OrdenarArchivoTrabajo(Ruta(), c.L, c.inicios, c.largos, c.marca, c.orden, c.numerica, patron));
      EXPECT_TRUE(prueba::LeerBytes(Ruta()) == mezcla) << c.nombre << " " << memoria;
      EXPECT_TRUE(Trabajo().isEmpty()) << c.nombre;
    }
  }
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

// A full disk while the work file's sort writes its result: the file stays as it was,
// with its permissions, and no work file is left.
TEST_F(Ordenar, AWorkFileSortThatFailsLeavesTheFileWhole) {
  const int L = 16;
  const auto modo = [&] {
    return QFile::permissions(Ruta()) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
  };
  for (int registros : {20000, 70000}) {
    const std::string b = Unir(Azar(registros, L, 9));
    ASSERT_TRUE(prueba::EscribirBytes(Ruta(), b));
    QFile::setPermissions(Ruta(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    GuionUsuario::Limpiar();
    const bool ok =
        prueba::ConDiscoLleno(rlim_t(b.size()) / 2, [&] { return OrdenarArchivoTrabajo(Ruta(), L, {1}, {9}, 0, 1); });
    EXPECT_FALSE(ok) << registros;
    EXPECT_TRUE(prueba::LeerBytes(Ruta()) == b) << registros;
    EXPECT_EQ(modo(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_TRUE(Trabajo().isEmpty()) << Trabajo().join(u' ').toStdString();
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No se pudo escribir el archivo de trabajo")));
    // Sorted when the room is there, the permissions kept.
    ASSERT_TRUE(OrdenarArchivoTrabajo(Ruta(), L, {1}, {9}, 0, 1));
    EXPECT_TRUE(prueba::LeerBytes(Ruta()) == Unir(Esperado(Partir(b, L), true))) << registros;
    EXPECT_EQ(modo(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_TRUE(Trabajo().isEmpty());
  }
}

// A full disk while writing a run or the merged result: the file stays as it was and no
// work file is left behind.
TEST_F(Ordenar, AFailureMidSortLeavesTheOriginalWhole) {
  struct Caso {
    int registros;
    rlim_t limite;  // largest file this process may write
  };
  const int L = 16;
  for (const Caso& c : {Caso{20000, 100000}, Caso{70000, 800000}}) {
    const std::string b = Unir(Azar(c.registros, L, 9));
    ASSERT_TRUE(prueba::EscribirBytes(Ruta(), b));
    GuionUsuario::Limpiar();
    const bool ok =
        prueba::ConDiscoLleno(rlim_t(c.limite), [&] { return SortFileGeneralConList(Ruta(), L, {1}, {9}, 0, 1); });
    EXPECT_FALSE(ok) << c.registros;
    EXPECT_TRUE(prueba::LeerBytes(Ruta()) == b) << c.registros;
    EXPECT_TRUE(Trabajo().isEmpty()) << Trabajo().join(u' ').toStdString();
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No se pudo escribir el archivo de trabajo")));
  }
}


// A sort killed half-way (a real process, stopped at its merge with its runs on disk):
// its work files stay while it lives, and the next opening of the store removes them.
TEST_F(Ordenar, WorkFilesOfAKilledSortGoAtTheNextOpening) {
  const int L = 16;
  const std::string b = Unir(Azar(kRegistrosPorBloque + 500, L, 5));
  ASSERT_TRUE(prueba::EscribirBytes(Ruta(), b));
  const QStringList trabajo = {QStringLiteral("SF_TMP.*")};
  QProcess hijo;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("VELMARA_PRUEBA_ORDENAR"), Ruta());
  env.remove(QStringLiteral("GTEST_OUTPUT"));
  hijo.setProcessEnvironment(env);
  hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  hijo.start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=OrdenarMuerto.DISABLED_Hijo")});
  ASSERT_TRUE(hijo.waitForStarted(60000));
  QByteArray leido;
  while (!leido.contains("VELMARA MEZCLANDO\n") && hijo.state() == QProcess::Running)
    if (hijo.waitForReadyRead(60000)) leido += hijo.readAllStandardOutput();
  ASSERT_TRUE(leido.contains("VELMARA MEZCLANDO\n")) << leido.toStdString();
  const QStringList runs = QDir(Datos()).entryList(trabajo, QDir::Files);
  ASSERT_GE(runs.size(), 2);
  BorrarTrabajoOrdenAbandonado(Datos());  // its writer still works: they stay
  EXPECT_EQ(QDir(Datos()).entryList(trabajo, QDir::Files), runs);
  hijo.kill();
  ASSERT_TRUE(hijo.waitForFinished(60000));
  BorrarTrabajoOrdenAbandonado(Datos());
  EXPECT_TRUE(QDir(Datos()).entryList(trabajo, QDir::Files).isEmpty());
  EXPECT_EQ(prueba::LeerBytes(Ruta()), b);
}

// The child of the test above: sorts the file and stops for good when the merge begins.
class ParadaEnLaMezcla : public Progreso {
 public:
  void Mostrar(const QString& caption, const QString&) override {
    if (caption != QStringLiteral("Ordenamiento Final")) return;
    std::cout << "VELMARA MEZCLANDO" << std::endl;
    std::string linea;
    std::getline(std::cin, linea);  // nobody writes: it waits here until killed
    std::abort();
  }
};

TEST(OrdenarMuerto, DISABLED_Hijo) {
  const QString ruta = qEnvironmentVariable("VELMARA_PRUEBA_ORDENAR");
  ASSERT_FALSE(ruta.isEmpty());
  ParadaEnLaMezcla parada;
  RegistrarVistaAvance(&parada);
  SortFileGeneralConList(ruta, 16, {1}, {9}, 0, 1, 0, QString(), QStringLiteral("Prueba"), true);
  RegistrarVistaAvance(nullptr);
}

}  // namespace
}  // namespace velmara
