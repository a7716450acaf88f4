#include "documents/grabar_documento.h"

#include <QDir>
#include <QFileInfo>
#include <map>
#include <optional>

#include "contracts/reconstruccion_almacen.h"
#include "documents/imputacion.h"
#include "kernel/archivos.h"
#include "kernel/transaccion.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/fotos.h"

namespace velmara::prueba {
namespace {

struct Caso {
  int tipo;
  std::string v1;  // saved first
  std::string v2;  // saved over it: other quantities, the same prices, no insumo dropped
};

class GrabarDocumento : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    ReiniciarControlTransaccion();
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "10", "25"));
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A2", "MAT", "4", "40"));
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("Q1", "EQU", "1", "100"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C2"));
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
    // Bases for the documents below: a requisition, an order from it and an entry
    // from the order, each leaving lines to cover.
    Agregar(r.RutaSolicitudes, RegDocumento::Largo,
            NuevoDocumento("S1", "20240101", {{"A1", "10", "", "", ""}, {"A2", "5", "", "", ""}}));
    Agregar(r.RutaOrdenes, RegDocumento::Largo, NuevoDocumento("O1", "20240102", {{"A1", "8", "3", "", ""}}, "S1"));
    Agregar(r.RutaEntradas, RegDocumento::Largo,
            NuevoDocumento("E1", "20240103", {{"A1", "5", "3", "", ""}}, "O1", "P1"));
    ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
    Almacen().AlmacenModificado = 0;
    casos_ = {
        {DocSolicitudes, NuevoDocumento("S2", "20240201", {{"A1", "5", "", "", ""}, {"A2", "3", "", "", ""}}),
         NuevoDocumento("S2", "20240201", {{"A1", "6", "", "", ""}, {"A2", "1", "", "", ""}, {"Q1", "1", "", "", ""}})},
        {DocOrdenes, NuevoDocumento("O2", "20240202", {{"A1", "1", "3", "", ""}, {"A2", "4", "7", "", ""}}, "S1"),
         NuevoDocumento("O2", "20240202", {{"A1", "2", "3", "", ""}, {"A2", "6", "7", "", ""}}, "S1")},
        {DocIngresos, NuevoDocumento("I2", "20240203", {{"A2", "2", "8", "", ""}}),
         NuevoDocumento("I2", "20240203", {{"A2", "3", "8", "", ""}, {"A1", "1", "", "", ""}})},
        {DocEntradas, NuevoDocumento("E2", "20240204", {{"A1", "2", "3", "", ""}, {"Q1", "1", "90", "", ""}}, "O1", "P1"),
         NuevoDocumento("E2", "20240204", {{"A1", "3", "3", "", ""}, {"Q1", "1", "90", "", ""}}, "O1", "P1")},
        {DocSalidas, NuevoDocumento("X2", "20240205", {{"A1", "4", "", "C1", ""}, {"A2", "1", "", "C2", ""}}, "E1"),
         NuevoDocumento("X2", "20240205", {{"A1", "2", "", "C1", ""}, {"A2", "2", "", "C2", ""}}, "E1")},
        {DocTraslados, NuevoDocumento("T2", "20240206", {{"A2", "1", "", "", ""}}),
         NuevoDocumento("T2", "20240206", {{"A2", "2", "", "", ""}, {"A1", "1", "", "", ""}})},
    };
    FijarCampo(casos_[4].v1, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Frente), "F1");
    FijarCampo(casos_[4].v2, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Frente), "F1");
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    AlmacenPrueba::TearDown();
  }

  Foto Tomar() const { return TomarFoto(Datos()); }
  void Reponer(const Foto& f) const {
    ReponerFoto(Datos(), f);
    ReiniciarIndicesAlmacen();  // the fronts list's index follows its file
  }
  // What a re-save may write differently by design: a value given back to zero reads
  // "0" where it was blank, and (prices = true) taking an entry back never restores the
  // insumo's price.
  static Foto Normalizar(Foto f, bool precios) {
    if (precios) {
      std::string& d = f[QStringLiteral("OBRA.ISU")];
      for (size_t r = 0; r + RegInsumo::Largo <= d.size(); r += RegInsumo::Largo)
        for (int campo : {RegInsumo::PrecioBruto, RegInsumo::PrecioNeto, RegInsumo::FechaPrecio}) {
          const CampoRegistro c = Diseno(TipoRegistro::Insumo).Campo(campo);
          d.replace(r + size_t(c.inicio - 1), size_t(c.largo), size_t(c.largo), ' ');
        }
    }
    f.erase(QStringLiteral("OBRA.LOG"));
    return CerosEnBlanco(f);
  }
  static int64_t Siguiente(int tipo) { return ContarRegistros(RutaDocumentosTipo(tipo), RegDocumento::Largo) + 1; }
  ResultadoGrabacion Grabar(int tipo, int64_t n, std::string imagen) {
    IndicesImputacion ind;
    ind.Cargar(RutasAlmacen());
    return GrabarDocumentoTransaccion(tipo, n, imagen, ind);
  }

  std::vector<Caso> casos_;
};

// A failure at any write of a save of each kind, new or over a stored version, leaves
// every file of the store as it was, and the result names the file that failed.
TEST_F(GrabarDocumento, FalloEnCadaEscrituraDejaElAlmacenIntacto) {
  for (const Caso& c : casos_) {
    for (int resave = 0; resave < 2; ++resave) {
      SCOPED_TRACE(c.tipo * 10 + resave);
      const int64_t n = Siguiente(c.tipo) - resave;
      const Foto antes = Tomar();
      ResultadoGrabacion r;
      const int paso = FallarCadaEscritura(
          {.foto = [this] { return Tomar(); }, .tope = 40},
          [&] {
            r = Grabar(c.tipo, n, resave ? c.v2 : c.v1);
            return r.Correcto();
          },
          [&](int) {
            EXPECT_TRUE(r.Transaccion.Archivo.startsWith(base_ + u'.')) << r.Transaccion.Archivo.toStdString();
            EXPECT_TRUE(r.Mensaje().contains(QStringLiteral("No queda espacio en el disco.")));
          });
      // The journal, the document, the log and at least one insumo.
      EXPECT_GE(paso, 5);
      EXPECT_NE(Tomar(), antes);
    }
  }
}

// Taking back a stored version and posting the new one through a transaction writes
// the bytes that the same posting writes straight onto the files.
TEST_F(GrabarDocumento, ReimputarConTransaccionIgualQueSinElla) {
  for (const Caso& c : casos_) {
    SCOPED_TRACE(c.tipo);
    const int64_t n = Siguiente(c.tipo);
    ASSERT_TRUE(Grabar(c.tipo, n, c.v1).Correcto());
    std::string guardado;
    ASSERT_TRUE(LeerRegistro(RutaDocumentosTipo(c.tipo), RegDocumento::Largo, n, &guardado));
    const Foto antes = Tomar();
    IndicesImputacion ind;
    ind.Cargar(RutasAlmacen());

    std::string directo = c.v2;
    QString error;
    bool cambioDirecto = false;
    ASSERT_TRUE(ReimputarDocumento(&guardado, directo, c.tipo, ind, &error, &cambioDirecto)) << error.toStdString();
    const Foto sinTransaccion = Tomar();
    Reponer(antes);

    std::string conTx = c.v2;
    TransaccionAlmacen tx(BaseAlmacenActual());
    ContextoImputacion ctx;
    ctx.Indices = &ind;
    ctx.PrepararArchivos(RutasAlmacen());
    ctx.TomarConfiguracion();
    ctx.UsarTransaccion(&tx);
    bool cambioTx = false;
    ASSERT_TRUE(ReimputarDocumento(&guardado, conTx, c.tipo, ctx, &cambioTx));
    EXPECT_EQ(Diferencias(SinBloqueoGrabacion(Tomar()), antes), "");  // nothing written yet
    ASSERT_TRUE(tx.Confirmar());
    EXPECT_EQ(Diferencias(Tomar(), sinTransaccion), "");
    EXPECT_EQ(conTx, directo);
    EXPECT_EQ(cambioTx, cambioDirecto);
    EXPECT_EQ(cambioTx, c.tipo == DocSalidas || c.tipo == DocTraslados);
  }
}

// Saving a document again (taking back the stored version, then posting the new one)
// gives the files that saving the new version alone gives; also when the new version
// is annulled, or the stored one was (annulled versions are never posted). Exit costs follow a forward-only cursor and drift on a re-save, so exits
// and transfers are compared on their quantities.
TEST_F(GrabarDocumento, RegrabarIgualQueGrabarSoloLaNuevaVersion) {
  const Foto inicio = Tomar();
  const CampoRegistro anulado{InicioCamposDocumento(RegDocumento::Anulado), 1};
  for (const Caso& c : casos_) {
    // 0 plain, 1 the new version annulled, 2 the stored version annulled (re-activated).
    for (int anular : {0, 1, 2}) {
      SCOPED_TRACE(c.tipo * 10 + anular);
      std::string v1 = c.v1, v2 = c.v2;
      if (anular == 1) FijarCampo(v2, anulado, "X");
      if (anular == 2) FijarCampo(v1, anulado, "X");
      Reponer(inicio);
      const int64_t n = Siguiente(c.tipo);
      ASSERT_TRUE(Grabar(c.tipo, n, v1).Correcto());
      const ResultadoGrabacion r = Grabar(c.tipo, n, v2);
      ASSERT_TRUE(r.Correcto());
      EXPECT_TRUE(r.AlmacenModificado);
      const Foto regrabado = Tomar();

      Reponer(inicio);
      ASSERT_TRUE(Grabar(c.tipo, n, v2).Correcto());
      const Foto solo = Tomar();
      if (c.tipo != DocSalidas && c.tipo != DocTraslados) {
        const bool precios = anular == 1 && (c.tipo == DocIngresos || c.tipo == DocEntradas);
        EXPECT_EQ(Diferencias(Normalizar(regrabado, precios), Normalizar(solo, precios)), "");
        continue;
      }
      // The coverage of the entry an exit is based on is given back exactly.
      EXPECT_EQ(Normalizar(regrabado, false)[QStringLiteral("OBRA.EDA")] ==
                    Normalizar(solo, false)[QStringLiteral("OBRA.EDA")],
                true);
      for (int64_t i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        for (int campo : {RegInsumo::Salidas, RegInsumo::Saldo}) {
          const std::string a = Campo(regrabado.at(QStringLiteral("OBRA.ISU")).substr(size_t(i - 1) * 400, 400),
                                      TipoRegistro::Insumo, campo);
          const std::string b =
              Campo(solo.at(QStringLiteral("OBRA.ISU")).substr(size_t(i - 1) * 400, 400), TipoRegistro::Insumo, campo);
          EXPECT_EQ(a, b);
        }
      }
    }
  }
}

// What the save writes besides the posting: the record, its log line, the insumos'
// touched mark (never their price); exits below the critical balance are
// listed; a change of front reaches the fronts list.
TEST_F(GrabarDocumento, RegistroBitacoraYMarcas) {
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  std::string a2 = Registro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, 2);
  FijarCampo(a2, di.Campo(RegInsumo::SaldoCritico), "4");
  FijarCampo(a2, di.Campo(RegInsumo::CantidadObra), "20");
  ASSERT_TRUE(GrabarRegistro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, 2, a2));
  const std::string log = LeerBytes(base_ + QStringLiteral(".LOG"));

  const Caso& x = casos_[4];
  const int64_t n = Siguiente(DocSalidas);
  std::string imagen = x.v1;
  IndicesImputacion ind;
  ind.Cargar(RutasAlmacen());
  const ResultadoGrabacion r = GrabarDocumentoTransaccion(DocSalidas, n, imagen, ind);
  ASSERT_TRUE(r.Correcto()) << r.Mensaje().toStdString();
  EXPECT_TRUE(r.RegistroCambiado);
  EXPECT_FALSE(r.AlmacenModificado);
  // The record holds the costs posting wrote into it.
  EXPECT_EQ(Registro(RutaDocumentosTipo(DocSalidas), RegDocumento::Largo, n), imagen);
  EXPECT_NE(imagen, x.v1);
  const std::string linea = LeerBytes(base_ + QStringLiteral(".LOG")).substr(log.size());
  EXPECT_EQ(linea.rfind("[GRABAR]\t", 0), 0u);
  EXPECT_NE(linea.find("\tX2\tSDA\t"), std::string::npos);
  EXPECT_EQ(linea.substr(linea.size() - 2), "\r\n");
  const std::string a1 = Registro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, 1);
  EXPECT_EQ(LeerByte(a1, RegInsumo::PosMarcaEnUso), 'M');
  EXPECT_EQ(LeerByte(Registro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, 3), RegInsumo::PosMarcaEnUso), ' ');
  // A2: stock 4, one issued: 3 < 4 and 20 - 1 > 3.
  EXPECT_EQ(r.InsumosCriticos, std::string(LeerCampo(a2, di.Campo(RegInsumo::Descripcion))) + "\r");
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaFrentes).substr(0, 2), "F1");
  EXPECT_EQ(Centro(1, RegCentro::ValorEjecutado), "10");  // 4 of A1 at 2.50

  // A requisition's unit value, new or stored, leaves the insumo's price as posting set
  // it (the exit above left it too).
  const std::string precio = Insumo(1, RegInsumo::PrecioBruto);
  EXPECT_EQ(precio, "3");
  std::string s = NuevoDocumento("S9", "20240301", {{"A1", "1", "7.5", "", ""}});
  ASSERT_TRUE(Grabar(DocSolicitudes, Siguiente(DocSolicitudes), s).Correcto());
  EXPECT_EQ(Insumo(1, RegInsumo::PrecioBruto), precio);
  FijarCampo(s, {InicioRenglonesDocumento + 20, 12}, "9");
  ASSERT_TRUE(Grabar(DocSolicitudes, Siguiente(DocSolicitudes) - 1, s).Correcto());
  EXPECT_EQ(Insumo(1, RegInsumo::PrecioBruto), precio);
  EXPECT_EQ(Insumo(1, RegInsumo::Solicitudes), "11");  // S1's 10, then 1 once
}

// A record number past the end of the file, a kind that does not exist, or a record
// the file does not hold: nothing is written, and the result says which file.
TEST_F(GrabarDocumento, NumeroOTipoFueraDeRango) {
  const Foto antes = Tomar();
  EXPECT_FALSE(Grabar(DocSolicitudes, Siguiente(DocSolicitudes) + 1, casos_[0].v1).Correcto());
  EXPECT_FALSE(Grabar(7, 1, casos_[0].v1).Correcto());
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
  // An index that still lists an insumo the file no longer holds: the insumo file is named.
  IndicesImputacion ind;
  ind.Cargar(RutasAlmacen());
  const std::string isu = LeerBytes(RutasAlmacen().RutaInsumos);
  EscribirBytes(RutasAlmacen().RutaInsumos, isu.substr(0, 2 * RegInsumo::Largo));
  const Foto corto = Tomar();
  std::string s = NuevoDocumento("S3", "20240301", {{"Q1", "1", "", "", ""}});
  const ResultadoGrabacion r = GrabarDocumentoTransaccion(DocSolicitudes, Siguiente(DocSolicitudes), s, ind);
  EXPECT_FALSE(r.Correcto());
  EXPECT_EQ(QFileInfo(r.Transaccion.Archivo).fileName(), QStringLiteral("OBRA.ISU"));
  EXPECT_EQ(Diferencias(Tomar(), corto), "");
}

}  // namespace
}  // namespace velmara::prueba
