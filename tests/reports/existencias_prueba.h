// A store for the stock and supplier reports: insumos, centres, suppliers, contracts and
// goods entries written through the record layouts.
#pragma once
#include <QDir>

#include "kernel/fechas.h"
#include "reports/archivos_existencias.h"
#include "tests/reports/inventario_prueba.h"

namespace velmara::prueba {

struct InsumoExistencias {
  std::string codigo, grupo;
  std::vector<std::pair<int, std::string>> campos;  // RegInsumo field, value
};

class ExistenciasPrueba : public InventarioPrueba {
 protected:
  static std::string Insumo(const InsumoExistencias& i) {
    std::string r = NuevoInsumo(i.codigo, i.grupo, "0", "0");
    for (const auto& [k, v] : i.campos) FijarCampo(r, Diseno(TipoRegistro::Insumo).Campo(k), v);
    return r;
  }
  static void Insumos(const std::vector<InsumoExistencias>& v) {
    std::string isu;
    for (const InsumoExistencias& i : v) isu += Insumo(i);
    ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaInsumos, isu));
  }
  static std::string Hoy(int dias = 0) { return SumarAFecha(FechaHoy(), 0, 0, dias); }
  // Field (start, width) of a fixed record, trimmed.
  static std::string Trozo(const std::string& reg, int inicio, int largo) {
    return std::string(LeerCampoRecortado(reg, {inicio, largo}));
  }
  static std::vector<std::string> Registros(const QString& ruta, int largo) {
    const std::string b = LeerBytes(ruta);
    std::vector<std::string> v;
    for (size_t i = 0; i + size_t(largo) <= b.size(); i += size_t(largo)) v.push_back(b.substr(i, size_t(largo)));
    return v;
  }
  // The files of a folder, for checking that a failed write left nothing beside them.
  static QStringList Archivos(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::Files, QDir::Name);
  }
};

}  // namespace velmara::prueba
