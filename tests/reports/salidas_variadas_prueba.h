// A store of goods exits that tries every rule of the insumo summary at once: codes written
// in upper and lower case (a Windows-1252 letter among them), annulled exits, blank and
// half-blank lines, codes without their master record, figures as wide as their fields,
// thousands separators, fractions and negative quantities, fronts in both cases. The
// exits come from a fixed seed, so the same store is written on every run.
#pragma once
#include <random>
#include <string>
#include <vector>

#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/rutas.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {

// Writes .ISU, .CEN and .SDA of the open store (replacing them), loads both code indexes
// and sets the money decimals (2) and the thousands separators of the reports (on).
inline bool SembrarSalidasVariadas() {
  Config().DecimalesDinero = 2;
  Config().SeparadorMilesInformes = 1;
  const TablaRutasAlmacen& r = RutasAlmacen();
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  const DisenoRegistro& dd = Diseno(TipoRegistro::Documento);

  std::string insumos;
  auto insumo = [&](const std::string& codigo, const std::string& descripcion, const std::string& cantidadObra) {
    std::string reg = NuevoInsumo(codigo, "MAT", "0", "0");
    if (!descripcion.empty()) FijarCampo(reg, di.Campo(RegInsumo::Descripcion), descripcion);
    FijarCampo(reg, di.Campo(RegInsumo::Clasificacion), "CL-" + codigo);
    FijarCampo(reg, di.Campo(RegInsumo::CantidadObra), cantidadObra);
    insumos += reg;
  };
  insumo("A1", "", "1,250.5");
  insumo("B2", "ARENA LAVADA", "");
  insumo("CEM-01", "CEMENTO GRIS \xD1" "ANDU 50 kg", "3/4");
  insumo("\xD1" "AME", "TUBER\xCD" "A \xD8 1/2", "12");
  insumo("TUBO-XYZW", "TUBO", "999999999999");
  std::string centros = NuevoCentro("C1") + NuevoCentro("C2") + NuevoCentro("Z9") + NuevoCentro("C1-LARGO-");

  // What the exits name: the same codes in both cases, codes without a master record,
  // a centre longer than the summary keeps, a blank centre.
  const std::vector<std::string> codigos = {"A1",       "a1",   "B2",   "b2",       "CEM-01",   "cem-01",
                                            "\xD1" "AME", "\xF1" "ame", "ZZ-FALTA", "q7",   "TUBO-XYZW"};
  const std::vector<std::string> centrosSalida = {"C1", "c1", "C2", "Z9", "z9", "FALTA", "", "C1-LARGO-XX"};
  const std::vector<std::string> frentes = {"", "F1", "f1", "FRENTE-02"};
  // Figures as wide as their fields, each line's value and each run's sum still within the
  // summary's twelve characters (a sum beyond them stops the summary: ResumenInsumos).
  const std::vector<std::string> cantidades = {"1",         "2.5",  "3/4",        "-3", "1234567.5", "9999999999",
                                               "0.0000001", "1,500", "",          "7"};
  const std::vector<std::string> unitarios = {"10", "0.333", "", "0.0001", "1,2", "12.345", "2.75"};

  std::string salidas;
  auto salida = [&](int n, const std::string& frente, const std::vector<Linea>& lineas, bool anulada) {
    std::string reg = NuevoDocumento("S" + std::to_string(n), "20240105", lineas, "", "", anulada);
    FijarCampo(reg, dd.Campo(RegDocumento::Frente), frente);
    salidas += reg;
  };
  // The upper- and lower-case runs of one insumo and centre, one after another and apart.
  salida(1, "F1",
         {{"A1", "2", "10", "C1", ""},
          {"a1", "3", "10", "C1", ""},
          {"a1", "4", "10", "c1", ""},
          {"A1", "5", "10", "C1", ""},
          {"", "9", "9", "C1", ""},
          {"   ", "", "", "", ""},
          {"A1", "6", "10", "C1", ""}},
         false);
  salida(2, "f1", {{"a1", "1", "10", "C1", ""}, {"\xF1" "ame", "1", "3", "Z9", ""}}, true);
  std::mt19937 rng(20240105);
  auto elegir = [&](const std::vector<std::string>& v) { return v[rng() % v.size()]; };
  for (int n = 3; n <= 60; ++n) {
    std::vector<Linea> lineas(size_t(1 + rng() % RegDocumento::Renglones));
    for (Linea& l : lineas) {
      const unsigned tipo = rng() % 10;
      if (tipo == 0) continue;  // a line left blank between others
      l = {tipo == 1 ? std::string() : elegir(codigos), elegir(cantidades), elegir(unitarios), elegir(centrosSalida), ""};
    }
    const std::string frente = elegir(frentes);
    salida(n, frente, lineas, rng() % 7 == 0);
  }
  if (!GrabarArchivoCompleto(r.RutaInsumos, insumos) || !GrabarArchivoCompleto(r.RutaCentros, centros) ||
      !GrabarArchivoCompleto(r.RutaSalidas, salidas))
    return false;
  IndiceCargar(false, r.RutaInsumos, RegInsumo::Largo, 1, 9, &IndicesAlmacen().IndiceInsumos);
  IndiceCargar(false, r.RutaCentros, RegCentro::Largo, 1, 9, &IndicesAlmacen().IndiceCentros);
  return true;
}

}  // namespace velmara::prueba
