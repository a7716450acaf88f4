// A store with a few insumos and the inventory work file as a rebuild leaves it.
#pragma once
#include <QFile>

#include "kernel/permisos.h"
#include "platform/cp1252.h"
#include "reporting/config_impresion.h"
#include "reports/inventario.h"
#include "shell/tiras_imagenes.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {

// One row of test data, held as the text that goes into the record; entradas, salidas and saldo
// are set independently, so a row must be given figures that agree, such as 10, 4 and 6.
struct FilaInventario {
  std::string codigo, descripcion, grupo, entradas, salidas, saldo, valorEntradas;
};

class InventarioPrueba : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    Config().DirectorioSkin = QStringLiteral("Skin01");
    SembrarImagenesPrograma(QStringLiteral("Skin01"));
  }

  static std::string RegistroInventario(const FilaInventario& f) {
    const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
    std::string r = NuevoInsumo(f.codigo, f.grupo, "0", "0");
    // Only the description is converted from UTF-8 to CP1252; the other values are stored byte for
    // byte, so keep them plain ASCII.
    FijarCampo(r, d.Campo(RegInsumo::Descripcion), ACp1252(QString::fromUtf8(f.descripcion.c_str())));
    FijarCampo(r, d.Campo(RegInsumo::Entradas), f.entradas);
    FijarCampo(r, d.Campo(RegInsumo::Salidas), f.salidas);
    FijarCampo(r, d.Campo(RegInsumo::Saldo), f.saldo);
    FijarCampo(r, d.Campo(RegInsumo::ValorEntradas), f.valorEntradas);
    return r;
  }
  // Writes the insumo file and an inventory file of the same rows (the inventory newer).
  void Almacen(const std::vector<FilaInventario>& filas, bool parcial = false) {
    // The insumo records get neither description nor movements, so the two files differ and a test
    // can tell whether one was copied over the other.
    std::string isu, inv;
    for (const FilaInventario& f : filas) {
      isu += NuevoInsumo(f.codigo, f.grupo, "0", "0");
      inv += RegistroInventario(f);
    }
    ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaInsumos, isu));
    const QString trabajo = parcial ? RutasAlmacen().RutaMovimiento : RutasAlmacen().RutaInventario;
    ASSERT_TRUE(EscribirBytes(trabajo, inv));
    // Two files written moments apart could carry the same time; an hour's gap makes the work file
    // clearly the newer.
    Envejecer(RutasAlmacen().RutaInsumos, 3600);
  }
  // Moves the file's time back by that many seconds.
  static void Envejecer(const QString& ruta, int segundos) {
    QFile f(ruta);
    // ReadWrite keeps the contents, where WriteOnly alone would truncate them. The new time counts
    // from now, so repeated calls don't add up: 7200 here against 3600 on the insumos leaves this
    // file an hour older.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-segundos), QFileDevice::FileModificationTime));
  }
  static void Operador(bool verPrecios) {
    Permisos().NivelAcceso = -1;
    // Grants everything first; the price right must be set afterwards or this fill would overwrite
    // it.
    for (auto& fila : Permisos().MatrizPermisos) fila.fill(-1);
    Permisos().MatrizPermisos[AreaInformesAlmacen][DerechoVerPrecios] = verPrecios ? -1 : 0;
  }
  // Column titles of the grid's header row, trimmed.
  static std::vector<std::string> Titulos(const Cuadricula& g) {
    std::vector<std::string> v;
    for (int c = 0; c < g.Cols(); ++c) v.push_back(g.TextMatrix(0, c).trimmed().toStdString());
    return v;
  }
  static std::vector<std::string> Codigos(const Cuadricula& g) {
    std::vector<std::string> v;
    for (int f = g.FixedRows(); f < g.Rows(); ++f) {
      const QString c = g.TextMatrix(f, 0).trimmed();
      // Rows with a blank first cell are skipped, but group headings have text there and would be
      // returned as codes.
      if (!c.isEmpty()) v.push_back(c.toStdString());
    }
    return v;
  }
};

}  // namespace velmara::prueba
