/*
 * Turns a work file of unlinked elements into the rows of a Verifica window, adding to each code
 * the description found in the insumo or centre master. ClickDesvinculados sets the order: the
 * associated budget is checked, the budget paths are set for it, the work file is generated, and
 * then the window is asked for with FilasSinVinculo as its row source. Since the rows come from
 * the file on disk, the generation must have succeeded first. The masters are found through the
 * store's shared indexes, so their descriptions depend on those indexes matching the files.
 */
#include "tools/desvincula.h"

#include "budget/archivos_presupuesto.h"
#include "budget/sin_vinculo.h"
#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/disenos.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "shell/avance_hasta_ventana.h"
#include "shell/ciclo_almacen.h"

namespace velmara {

namespace {

// A master file read once, its records found through the store's index of it.
class Maestro {
 public:
  // The index is held by reference and must outlive this object; the file itself is not read here.
  Maestro(const IndiceCodigos& indice, const QString& ruta, int largo, CampoRegistro descripcion)
      : indice_(indice), ruta_(ResolverNombre(ruta)), largo_(size_t(largo)), descripcion_(descripcion) {}
  // Field 2 (Descripción) of the record the code names, empty when none.
  QString Descripcion(std::string_view codigo) {
    // The flag is set before the attempt, so a missing or unreadable master is tried once and not
    // again for each row; its descriptions then stay empty.
    if (!leido_) {
      leido_ = true;
      if (ExisteArchivo(ruta_) && !LeerArchivoCompleto(ruta_, &bytes_)) bytes_.clear();
    }
    const NumeroRegistro n = IndiceBuscarCodigo(indice_, codigo, -1);
    // Records count from 1 and record n ends at byte n * length. With records of 100 bytes and a
    // file of 250, record 3 would end at 300, so it gives an empty text instead of a read past the
    // buffer.
    if (n <= 0 || size_t(n) * largo_ > bytes_.size()) return {};
    return DeCp1252(LeerCampoRecortado(std::string_view(bytes_).substr(size_t(n - 1) * largo_, largo_), descripcion_));
  }

 private:
  const IndiceCodigos& indice_;
  QString ruta_;
  size_t largo_;
  CampoRegistro descripcion_;
  bool leido_ = false;
  std::string bytes_;
};

}  // namespace

std::vector<std::vector<QString>> FilasSinVinculo(Progreso& avance) {
  std::vector<std::vector<QString>> filas;
  std::string bytes;
  const QString dsv = ResolverNombre(RutasAlmacen().RutaSinVinculo);
  if (!ExisteArchivo(dsv) || !LeerArchivoCompleto(dsv, &bytes)) return filas;
  const TablaIndicesAlmacen& indices = IndicesAlmacen();
  // Neither master is loaded until a row of its kind asks for a description.
  Maestro insumos(indices.IndiceInsumos, RutasAlmacen().RutaInsumos, RegInsumo::Largo,
                  Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Descripcion));
  Maestro centros(indices.IndiceCentros, RutasAlmacen().RutaCentros, RegCentro::Largo,
                  Diseno(TipoRegistro::Centro).Campo(RegCentro::Descripcion));
  // The division drops a last record cut short, just as the loop's condition does, so the count
  // told as progress matches the rows built.
  const int64_t total = int64_t(bytes.size() / RegSinVinculo::Largo);
  filas.reserve(size_t(total));
  AvancePorcentaje leidos(&avance);
  for (size_t desde = 0; desde + RegSinVinculo::Largo <= bytes.size(); desde += RegSinVinculo::Largo) {
    leidos.Poner(int64_t(desde / RegSinVinculo::Largo) + 1, total);
    const std::string_view reg(bytes.data() + desde, RegSinVinculo::Largo);
    const std::string_view codigo =
        LeerCampoRecortado(reg, {RegSinVinculo::InicioCodigo, RegSinVinculo::LargoCodigo});
    const std::string_view tipo = LeerCampoRecortado(reg, {RegSinVinculo::InicioTipo, RegSinVinculo::LargoTipo});
    QString descripcion;
    // A row of another kind is still listed, with an empty description.
    if (tipo == "INSUMO")
      descripcion = insumos.Descripcion(codigo);
    else if (tipo == "CENTRO")
      descripcion = centros.Descripcion(codigo);
    filas.push_back({DeCp1252(codigo), descripcion, DeCp1252(tipo)});
  }
  return filas;
}

DefinicionVerifica DefinicionDesvincula() {
  DefinicionVerifica d;
  d.Nombre = QStringLiteral("Desvincula");
  d.Caption = QStringLiteral("Elementos sin Vínculo");
  d.Etiqueta = QStringLiteral("Elementos no vinculados al presupuesto");
  d.NumeroListado = 59;
  d.ArchivoExportacion = QStringLiteral("DESVINCU.TXT");
  d.Columnas = {{QStringLiteral(" Elemento "), ColoresTitulo::TotalesSobreColumnas},
                {QStringLiteral(" Descripción "), ColoresTitulo::TotalesSobreColumnas},
                {QStringLiteral(" Tipo "), ColoresTitulo::Columnas}};
  d.ColumnasCodigo = {1};
  d.Filas = &FilasSinVinculo;
  // The row's code and kind are read; what to open for them is left to a later version.
  d.DobleClick = [](Cuadricula& g, int fila) {
    [[maybe_unused]] const QString codigo = g.TextMatrix(fila, 0);
    [[maybe_unused]] const QString tipo = g.TextMatrix(fila, 2);
  };
  return d;
}

Verifica* ClickDesvinculados() {
  if (!PresupuestoAsociadoConAviso()) return nullptr;
  AsignarArchivosPresupuesto(CabeceraAlmacen().PresupuestoAsociado);
  // One progress window from the sort until the list is on the screen: reading and listing
  // hundreds of thousands of elements takes seconds after the sort ends.
  AvanceHastaVentana avance;
  // An empty text means success; on an error the progress window is closed before the message is
  // shown.
  const QString error = GenerarElementosSinVinculo();
  if (!error.isEmpty()) {
    avance.Cerrar();
    MsgBox(error, Msg::Critico, QStringLiteral("Elementos sin Vínculo"));
    return nullptr;
  }
  Verifica* v = MostrarVerifica(DefinicionDesvincula(), &AvanceProceso());
  avance.HastaEnPantalla(v);
  return v;
}

}  // namespace velmara
