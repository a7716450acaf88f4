// A store that two real users of the computer share through a folder of their group, for
// the tests of what the second one may do with the first one's files: the store's records,
// and who owns what.
#pragma once
#include <QDir>
#include <QFile>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "tests/apoyo/apoyo.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {

// The open store given an insumo A1, a centre (C1 unless given), an employee E1, a supplier
// P1, an entry of A1 from P1, an exit of A1 to C1, a contract K1 of P1 over C1, the
// inventory's work file, its prefixes and its signatures.
inline void LlenarAlmacenCompartido(const std::string& centro = NuevoCentro("C1")) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  EXPECT_GT(AgregarRegistro(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "10", "100")), 0);
  EXPECT_GT(AgregarRegistro(r.RutaCentros, RegCentro::Largo, centro), 0);
  EXPECT_GT(AgregarRegistro(r.RutaEmpleados, RegEmpleado::Largo, NuevoEmpleado("E1")), 0);
  EXPECT_GT(AgregarRegistro(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1")), 0);
  EXPECT_GT(AgregarRegistro(r.RutaEntradas, RegDocumento::Largo,
                            NuevoDocumento("EDA000001", "20240103", {{"A1", "5", "10", "", ""}}, "", "P1")),
            0);
  EXPECT_GT(AgregarRegistro(r.RutaSalidas, RegDocumento::Largo,
                            NuevoDocumento("SDA000001", "20240104", {{"A1", "2", "", "C1", ""}}, "", "E1")),
            0);
  EXPECT_GT(AgregarRegistro(r.RutaContratos, LargoRegistroContrato, NuevoContrato("K1", "P1", {{"C1", "2", "100"}})),
            0);
  EXPECT_TRUE(EscribirBytes(r.RutaInventario, LeerBytes(r.RutaInsumos)));
  // The first user's prefixes and signatures.
  std::string pfj = "13\r\n", fir = "FIRMAS180\r\n 0\r\n";
  for (int i = 1; i <= 13; ++i) pfj += "U" + std::to_string(i) + "\r\n";
  for (int i = 1; i <= 27; ++i) fir += "FIRMA DE UNO " + std::to_string(i) + "\r\n";
  for (int i = 1; i <= 27; ++i) fir += " 0\r\n";
  for (int i = 1; i <= 9; ++i) fir += "\r\n";
  EXPECT_TRUE(EscribirBytes(r.RutaPrefijos, pfj));
  EXPECT_TRUE(EscribirBytes(r.RutaFirmas, fir));
}

// kUsuarioUno and kUsuarioDos of the group kGrupoObra (UsuariosDelEquipo), and the handing
// of folders and files to them. Only root can.
class UsuariosDelGrupo {
 public:
  // Made when missing and looked up; false (the test failed) when they cannot be.
  bool Conocer() {
    QString motivo;
    EXPECT_TRUE(UsuariosDelEquipo(&motivo)) << motivo.toStdString();
    // Each looked up and kept at once: the lookups share one buffer.
    const passwd* uno = ::getpwnam(kUsuarioUno);
    EXPECT_TRUE(uno);
    if (!uno) return false;
    uno_ = uno->pw_uid;
    const passwd* dos = ::getpwnam(kUsuarioDos);
    EXPECT_TRUE(dos);
    if (!dos) return false;
    dos_ = dos->pw_uid;
    grupoDos_ = dos->pw_gid;
    const group* obra = ::getgrnam(kGrupoObra);
    EXPECT_TRUE(obra);
    if (!obra) return false;
    obra_ = obra->gr_gid;
    return true;
  }
  uid_t Uno() const { return uno_; }
  uid_t Dos() const { return dos_; }
  gid_t Obra() const { return obra_; }

  // The folder and all it holds the second user's (the program's own folders, her trash).
  void DarADos(const QString& carpeta) const {
    namespace fs = std::filesystem;
    for (const auto& e : fs::recursive_directory_iterator(QFile::encodeName(carpeta).toStdString()))
      EXPECT_EQ(::chown(e.path().c_str(), dos_, grupoDos_), 0) << e.path();
    EXPECT_EQ(::chown(QFile::encodeName(carpeta).constData(), dos_, grupoDos_), 0);
  }
  // The folder the group's (2775), every file in it the first user's, 0664.
  void DarAlGrupo(const QString& carpeta) const {
    EXPECT_EQ(::chown(QFile::encodeName(carpeta).constData(), 0, obra_), 0);
    EXPECT_EQ(::chmod(QFile::encodeName(carpeta).constData(), 02775), 0);
    for (const QString& n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden)) DarAlPrimero(carpeta + n);
  }
  // One file the first user's, of the group, with that mode.
  void DarAlPrimero(const QString& ruta, mode_t modo = 0664) const {
    EXPECT_EQ(::chown(QFile::encodeName(ruta).constData(), uno_, obra_), 0) << ruta.toStdString();
    EXPECT_EQ(::chmod(QFile::encodeName(ruta).constData(), modo), 0) << ruta.toStdString();
  }

 private:
  uid_t uno_ = 0, dos_ = 0;
  gid_t grupoDos_ = 0, obra_ = 0;
};

}  // namespace velmara::prueba
