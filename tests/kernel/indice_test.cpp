#include "kernel/indice.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <sys/stat.h>

#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class Indice : public prueba::EntornoPrueba {
 protected:
  // A record file of 20-byte records, each code left-aligned in characters 1 to 9.
  QString Archivo(const std::vector<std::string>& codigos, const QString& nombre = QStringLiteral("OBRA.FRC")) {
    std::string b;
    for (const auto& c : codigos) {
      std::string r = c;
      r.resize(19, ' ');
      b += r + 'X';
    }
    const QString ruta = Datos() + nombre;
    EXPECT_TRUE(prueba::EscribirBytes(ruta, b));
    return ruta;
  }
};

// The lookup as a scan of the block texts: a hit counts only on a slot boundary.
NumeroRegistro BuscarRecorriendo(const IndiceCodigos& ind, std::string codigo, int exacto) {
  codigo.resize(std::max<size_t>(codigo.size(), 9), ' ');
  if (exacto != -1) codigo = MayusculasCp1252(codigo);
  if (codigo == "*********" || codigo == "         ") return 0;
  for (NumeroRegistro b = 1; b <= ind.Bloques(); ++b) {
    std::string texto(ind.Bloque(b));
    if (exacto != -1) texto = MayusculasCp1252(texto);
    size_t p = texto.find(codigo);
    while (p != std::string::npos) {
      if (p % 9 == 0) return NumeroRegistro(p / 9 + 1 + 50 * (b - 1));
      p = texto.find(codigo, p + 1);
    }
  }
  return 0;
}

TEST_F(Indice, CargaYBusquedaSobreUnArchivo) {
  IndiceCodigos ind;
  const QString ruta = Archivo({"X1", "ABC123", "A1", "45", "A01", "B01", "A1", "\xf1" "and\xfa"});
  ASSERT_EQ(IndiceCargar(false, ruta, 20, 1, 9, &ind), 8);
  EXPECT_EQ(ind.Bloques(), 1);
  EXPECT_EQ(IndiceLeerCodigo(ind, 3), "A1       ");
  EXPECT_EQ(IndiceBuscarCodigo(ind, "A1"), 3);         // the first of equal codes wins
  EXPECT_EQ(IndiceBuscarCodigo(ind, "A1       "), 3);
  EXPECT_EQ(IndiceBuscarCodigo(ind, "12345"), 0);      // present only across two slots
  EXPECT_EQ(IndiceBuscarCodigo(ind, "01"), 0);         // inside a slot
  EXPECT_EQ(IndiceBuscarCodigo(ind, "b01", -1), 0);
  EXPECT_EQ(IndiceBuscarCodigo(ind, "b01", 0), 6);
  EXPECT_EQ(IndiceBuscarCodigo(ind, "\xd1" "AND\xda", 0), 8);  // upper-cased the Windows-1252 way
  EXPECT_EQ(IndiceBuscarCodigo(ind, "\xd1" "AND\xda", -1), 0);
  EXPECT_EQ(IndiceBuscarCodigo(ind, ""), 0);
  EXPECT_EQ(IndiceBuscarCodigo(ind, "*********"), 0);
  EXPECT_EQ(IndiceBuscarCodigo(ind, "X1        LARGO"), 0);
  EXPECT_EQ(IndiceContarCodigos(ind), 8);

  IndiceCodigos copia;
  IndiceCopiar(ind, &copia);
  EXPECT_EQ(IndiceBuscarCodigo(copia, "B01"), 6);

  // A missing or empty file leaves the index empty.
  EXPECT_EQ(IndiceCargar(false, Datos() + QStringLiteral("NO.FRC"), 20, 1, 9, &ind), 0);
  EXPECT_TRUE(ind.Vacio());
  EXPECT_EQ(IndiceCargar(false, Archivo({}, QStringLiteral("V.FRC")), 20, 1, 9, &ind), 0);
  EXPECT_EQ(IndiceContarCodigos(ind), 0);
  EXPECT_EQ(IndiceBuscarCodigo(ind, "A1"), 0);
}

// A FIFO in place of a store file must not hold the store's opening: it is refused
// before anything is read, and the user is told which file it is.
TEST_F(Indice, ArchivoQueNoEsRegularSeRechazaSinEsperar) {
  const QString fifo = Datos() + QStringLiteral("OBRA.ISU");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  IndiceCodigos ind;
  IndiceGrabarCodigo(&ind, 1, "VIEJO");
  EXPECT_EQ(IndiceCargar(false, fifo, 20, 1, 9, &ind), 0);
  EXPECT_TRUE(ind.Vacio());
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No es un archivo de datos:\n") + fifo);
  const QString carpeta = Datos() + QStringLiteral("OBRA.CEN");
  ASSERT_TRUE(QDir().mkpath(carpeta));
  EXPECT_EQ(IndiceCargar(false, carpeta, 20, 1, 9, &ind), 0);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No es un archivo de datos:\n") + carpeta);
}

TEST_F(Indice, TrailingPartialRecordIsNotLoaded) {
  const QString ruta = Archivo({"A", "B"});
  std::string b = prueba::LeerBytes(ruta) + "C        ";
  ASSERT_TRUE(prueba::EscribirBytes(ruta, b));
  IndiceCodigos ind;
  EXPECT_EQ(IndiceCargar(false, ruta, 20, 1, 9, &ind), 2);
  EXPECT_EQ(IndiceBuscarCodigo(ind, "C"), 0);
}

TEST_F(Indice, ReadingOutsideTheIndexIsAnErrorTheCallerSees) {
  IndiceCodigos ind;
  ASSERT_EQ(IndiceCargar(false, Archivo({"A", "B"}), 20, 1, 9, &ind), 2);
  bool fuera = false;
  EXPECT_EQ(IndiceLeerCodigo(ind, 51, &fuera), "         ");
  EXPECT_TRUE(fuera);
  EXPECT_TRUE(GuionUsuario::UltimoTexto().contains(QStringLiteral("IndiceLeerCodigo")));
  EXPECT_TRUE(GuionUsuario::UltimoTexto().endsWith(QStringLiteral("Registro excedido")));
  EXPECT_EQ(IndiceLeerCodigo(ind, 0, &fuera), "         ");
  EXPECT_TRUE(fuera);
  EXPECT_TRUE(GuionUsuario::UltimoTexto().endsWith(QStringLiteral("Registro 0")));
  EXPECT_EQ(GuionUsuario::Mostrados().size(), 2u);
  // Past the last code but inside the last block: the blank slot, no error.
  EXPECT_EQ(IndiceLeerCodigo(ind, 50, &fuera), "         ");
  EXPECT_FALSE(fuera);
  EXPECT_EQ(GuionUsuario::Mostrados().size(), 2u);
  IndiceCodigos vacio;
  IndiceLeerCodigo(vacio, 1, &fuera);
  EXPECT_TRUE(fuera);
}

TEST_F(Indice, WritingGrowsTheIndexAndKeepsLookupsInStep) {
  IndiceCodigos ind;
  IndiceGrabarCodigo(&ind, 1, "A");
  IndiceGrabarCodigo(&ind, 2, "B");
  ASSERT_EQ(IndiceBuscarCodigo(ind, "B"), 2);  // lookups now kept beside the blocks
  IndiceGrabarCodigo(&ind, 120, "CODIGOLARGO");
  EXPECT_EQ(ind.Bloques(), 3);
  for (NumeroRegistro n = 101; n <= 150; ++n)
    EXPECT_EQ(IndiceLeerCodigo(ind, n), n == 120 ? "CODIGOLAR" : "         ") << n;
  EXPECT_EQ(IndiceBuscarCodigo(ind, "CODIGOLAR"), 120);
  EXPECT_EQ(IndiceContarCodigos(ind), 100);  // every block but the last counts as full

  // A recoded record leaves its old code; a duplicate takes over as first holder.
  IndiceGrabarCodigo(&ind, 7, "B");
  EXPECT_EQ(IndiceBuscarCodigo(ind, "b", 0), 2);
  IndiceGrabarCodigo(&ind, 2, "Z");
  EXPECT_EQ(IndiceBuscarCodigo(ind, "B"), 7);
  EXPECT_EQ(IndiceBuscarCodigo(ind, "b", 0), 7);
  IndiceGrabarCodigo(&ind, 7, "");
  EXPECT_EQ(IndiceBuscarCodigo(ind, "B"), 0);
  EXPECT_EQ(IndiceBuscarCodigo(ind, "z", 0), 2);
  IndiceGrabarCodigo(&ind, 0, "NADA");
  EXPECT_EQ(IndiceBuscarCodigo(ind, "NADA"), 0);
}

// The flat table of every code answers as the index does, exact and case-blind: the first
// holder of a duplicate, codes differing only in case or in a Windows-1252 letter, blank
// and starred slots never found, probes too long or empty, slots left blank between.
TEST_F(Indice, TablaDeCodigosRespondeComoElIndice) {
  IndiceCodigos ind;
  const std::vector<std::pair<NumeroRegistro, std::string>> puestos = {
      {1, "A"},         {2, "a"},        {3, "B"},          {4, "*********"}, {5, "         "},
      {6, "\xe9clair"}, {7, "\xc9CLAIR"}, {8, "A"},          {9, "123456789"}, {60, "COD 1"},
      {61, "cod 1"},    {62, "***"},     {140, "ULTIMO"},   {141, "Z"}};
  for (const auto& [n, c] : puestos) IndiceGrabarCodigo(&ind, n, c);
  const std::vector<std::string> sondas = {"A",         "a",         "B",      "b",       "*********", "",
                                           "         ", "\xe9CLAIR", "\xc9clair", "123456789", "1234567890",
                                           "COD 1",     "cod 1",     "Cod 1 ",  "***",     "ULTIMO",
                                           "ultimo",    "Z",         "NADA",    "A        "};
  for (const int exacto : {-1, 0}) {
    CodigosDeIndice tabla;
    tabla.Construir(ind, exacto);
    for (const std::string& s : sondas)
      EXPECT_EQ(tabla.Buscar(s), IndiceBuscarCodigo(ind, s, exacto)) << "'" << s << "' exacto " << exacto;
  }
  CodigosDeIndice vacia;
  vacia.Construir(IndiceCodigos{}, -1);
  EXPECT_EQ(vacia.Buscar("A"), 0);
}

TEST_F(Indice, CountStopsAtTheFirstBlankSlotOfTheLastBlock) {
  IndiceCodigos ind;
  for (NumeroRegistro n = 1; n <= 112; ++n) IndiceGrabarCodigo(&ind, n, std::to_string(n));
  IndiceGrabarCodigo(&ind, 115, "SUELTO");
  EXPECT_EQ(ind.Bloques(), 3);
  EXPECT_EQ(IndiceContarCodigos(ind), 112);
}

TEST_F(Indice, NextFreeCode) {
  struct Caso {
    std::vector<std::string> codigos;
    std::string siguiente;
  };
  const std::vector<Caso> casos = {
      {{"000000007", "12", "1E5", "ABC"}, "000000013"},
      {{}, "000000001"},
      {{"5", "1d9", " 7"}, "000000008"},
      {{"999999999", "000000001", "000000002"}, "000000003"},
      {{"999999999", "000000002"}, "000000001"},
  };
  for (const auto& c : casos) {
    IndiceCodigos ind;
    for (size_t i = 0; i < c.codigos.size(); ++i) IndiceGrabarCodigo(&ind, NumeroRegistro(i + 1), c.codigos[i]);
    EXPECT_EQ(IndiceSiguienteCodigo(ind), c.siguiente) << c.codigos.size();
  }
  IndiceCodigos ind;
  IndiceGrabarCodigo(&ind, 1, "000000010");
  IndiceGrabarCodigo(&ind, 2, "000000011");
  EXPECT_EQ(IndiceCodigoLibreDesde(ind, 10), "000000012");
  EXPECT_EQ(IndiceCodigoLibreDesde(ind, 3), "000000003");
}

// Every answer of the hashed lookup is the answer of a scan of the blocks, through
// loads of files past the old limit of 32,767 records, writes, recodes and copies.
TEST_F(Indice, HashedLookupAgreesWithABlockScan) {
  QRandomGenerator azar(7);
  const char* letras = "abAB01 *\xf1\xd1";
  auto codigoAzar = [&] {
    std::string c;
    int largo = int(azar.bounded(1, 10));
    for (int i = 0; i < largo; ++i) c += letras[azar.bounded(10)];
    return c;
  };
  std::vector<std::string> codigos;
  for (int i = 0; i < 40000; ++i) codigos.push_back(i % 3 == 0 ? codigoAzar() : "C" + std::to_string(i));
  IndiceCodigos ind;
  ASSERT_EQ(IndiceCargar(false, Archivo(codigos), 20, 1, 9, &ind), 40000);
  EXPECT_EQ(IndiceBuscarCodigo(ind, "C39998"), 39999);
  EXPECT_EQ(IndiceLeerCodigo(ind, 39999), "C39998   ");
  for (int paso = 0; paso < 1500; ++paso) {
    if (azar.bounded(3) == 0) {
      IndiceGrabarCodigo(&ind, NumeroRegistro(azar.bounded(1, 40100)), codigoAzar());
    } else {
      const std::string sonda = azar.bounded(2) ? codigoAzar() : "C" + std::to_string(azar.bounded(40000));
      const int exacto = azar.bounded(2) ? -1 : 0;
      ASSERT_EQ(IndiceBuscarCodigo(ind, sonda, exacto), BuscarRecorriendo(ind, sonda, exacto)) << sonda;
    }
  }
  IndiceCodigos copia;
  IndiceCopiar(ind, &copia);
  IndiceGrabarCodigo(&copia, 1, "SOLOCOPIA");
  EXPECT_EQ(IndiceBuscarCodigo(copia, "SOLOCOPIA"), 1);
  EXPECT_EQ(IndiceBuscarCodigo(ind, "SOLOCOPIA"), 0);
}

// A window takes the store's index without copying its codes: the two share them until
// either changes, and the change stays with the one that made it, whichever built the
// hash first. Closing the window hands its index back the same way.
TEST_F(Indice, CopiesShareTheirCodesUntilOneIsWritten) {
  const QString ruta = Archivo({"A1", "B2", "C3"});
  for (const bool hashDeLaVentana : {false, true}) {
    SCOPED_TRACE(hashDeLaVentana);
    IndiceCodigos almacen, ventana;
    ASSERT_EQ(IndiceCargar(false, ruta, 20, 1, 9, &almacen), 3);
    IndiceCopiar(almacen, &ventana);
    EXPECT_EQ(ventana.Huella(), almacen.Huella());
    EXPECT_EQ(IndiceBuscarCodigo(hashDeLaVentana ? ventana : almacen, "b2", 0), 2);
    EXPECT_EQ(IndiceBuscarCodigo(hashDeLaVentana ? ventana : almacen, "B2"), 2);
    IndiceGrabarCodigo(&ventana, 2, "NUEVO");
    IndiceGrabarCodigo(&ventana, 51, "OTRO");  // grows the window's alone
    EXPECT_EQ(IndiceBuscarCodigo(almacen, "B2"), 2);
    EXPECT_EQ(IndiceBuscarCodigo(almacen, "b2", 0), 2);
    EXPECT_EQ(IndiceBuscarCodigo(almacen, "NUEVO"), 0);
    EXPECT_EQ(IndiceBuscarCodigo(almacen, "otro", 0), 0);
    EXPECT_EQ(almacen.Bloques(), 1);
    EXPECT_EQ(IndiceBuscarCodigo(ventana, "nuevo", 0), 2);
    EXPECT_EQ(IndiceBuscarCodigo(ventana, "B2"), 0);
    EXPECT_EQ(IndiceBuscarCodigo(ventana, "OTRO"), 51);
    EXPECT_EQ(ventana.Bloques(), 2);
    // The store's index written or read again leaves the window's as it was.
    IndiceGrabarCodigo(&almacen, 1, "Z9");
    EXPECT_EQ(IndiceBuscarCodigo(ventana, "A1"), 1);
    ASSERT_EQ(IndiceCargar(false, Archivo({"Q1"}, QStringLiteral("OTRO.FRC")), 20, 1, 9, &almacen), 1);
    EXPECT_EQ(IndiceLeerCodigo(ventana, 3), "C3       ");
    // Handed back on closing: the store's index is the window's, the window may go on.
    IndiceCopiar(ventana, &almacen);
    EXPECT_EQ(IndiceBuscarCodigo(almacen, "NUEVO"), 2);
    IndiceGrabarCodigo(&ventana, 3, "ULTIMO");
    EXPECT_EQ(IndiceLeerCodigo(almacen, 3), "C3       ");
    EXPECT_EQ(IndiceBuscarCodigo(almacen, "C3"), 3);
    EXPECT_EQ(IndiceBuscarCodigo(almacen, "ULTIMO"), 0);
  }
}

}  // namespace
}  // namespace velmara
