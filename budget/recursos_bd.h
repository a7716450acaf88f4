// The resource database of the budget program: a budget-shaped pair <base>.ZLT and
// <base>.REC (base: the setting BaseDatosZelto) whose basic resources take the prices of
// a warehouse document's insumos. Its key index is loaded at start-up and whenever the
// setting is accepted; ActualizacionRecursosBD is what the window "Actualizar Recursos
// Zelto" shows and writes: the proposal of rows to update, the choices and the update.
#pragma once
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "kernel/disenos.h"
#include "kernel/indice.h"

namespace velmara {

// A resource of a database of version "ZELTO 2.0.1" (those of "OBRA 1.8.4" are
// RegRecursoBasico records).
struct RegRecursoBaseDatos {
  static constexpr int Largo = 2048;
  static constexpr CampoRegistro Codigo{1, 9};
  static constexpr CampoRegistro Descripcion{11, 180};
  static constexpr CampoRegistro Unidad{191, 6};
  static constexpr CampoRegistro Clase{197, 3};
  static constexpr CampoRegistro Clasificacion{200, 20};
  static constexpr CampoRegistro Precio{220, 14};
  static constexpr CampoRegistro FechaPrecio{234, 10};
};

// Where a database's resource record holds each field, by the database's version line.
struct DisenoRecursosBD {
  const char* Version;
  int Largo;
  CampoRegistro Codigo, Descripcion, Unidad, Clase, Clasificacion, Precio, FechaPrecio;
};
// nullptr for a version the program does not read.
const DisenoRecursosBD* DisenoRecursosBDVersion(const QString& version);

// The key index of the database's .REC (characters 1 to 9) and the layout it was loaded with.
struct EstadoRecursosBD {
  IndiceCodigos IndiceRecursosBD;
  const DisenoRecursosBD* Diseno = nullptr;
};
EstadoRecursosBD& RecursosBD();
void ReiniciarRecursosBD();

// Loads the index when ActualizarRecursosZelto is on, BaseDatosZelto is set and its .REC
// exists, with the record length of the database's version; another version, or any
// other case, leaves the index empty. With progress: "VELMARA", "Leyendo Recursos Zelto...".
void CargarIndiceRecursosBD(bool mostrarAvance);

// The layout of the database as its main file now stands, the index loaded for it when it
// was loaded for another or not at all; nullptr (and the version read) for a version the
// program does not read.
const DisenoRecursosBD* PrepararRecursosBD(QString* version = nullptr);

// The main file and the resources file of the database.
QString RutaPrincipalRecursosBD();
QString RutaRecursosBD();

// One row of InsumosParaRecursos, columns 1 to 11 (element 0 unused): 1 insumo code,
// 2 description, 3 unit, 4 the document's price, 5 resource code, 6 description, 7 unit,
// 8 price, 9 price date "YYYYMMDD", 11 the insumo's classification.
using FilaInsumoRecurso = std::array<QString, 12>;
using TablaInsumosRecursos = std::vector<FilaInsumoRecurso>;

// What an update tells the window.
struct ResultadoRecursosBD {
  bool Correcto = true;
  QString Titulo;  // of the box, when Texto is not empty
  QString Texto;
  bool Advertencia = false;  // a warning box rather than an error box
};

class ActualizacionRecursosBD {
 public:
  ActualizacionRecursosBD(TablaInsumosRecursos filas, QString fecha);

  // The loading rules: a row is proposed when its insumo has no resource, or when the
  // descriptions and units agree and the prices differ.
  static bool Propuesta(const FilaInsumoRecurso& fila);

  int Filas() const { return int(filas_.size()); }
  const FilaInsumoRecurso& Fila(int r) const { return filas_[size_t(r)]; }  // 0-based
  const TablaInsumosRecursos& Tabla() const { return filas_; }
  const QString& Fecha() const { return fecha_; }
  bool Marcada(int r) const { return marcas_[size_t(r)]; }
  void Marcar(int r, bool marcada) { marcas_[size_t(r)] = marcada; }
  void Alternar(int r) { marcas_[size_t(r)] = !marcas_[size_t(r)]; }

  // The row's insumo is to become a new resource: its resource columns cleared, marked.
  void DefinirNuevo(int r);
  // The resource of the database under that code takes the row's resource columns and the
  // row is marked; false when the code is not a resource of the database.
  bool ElegirRecurso(int r, const QString& codigo);

  // Writes the marked rows: the database's .REC (found resources take the price and the
  // date in place; the others are added from their insumo, over a partial last record)
  // and the insumos' Vínculo, as one change of the store linked with one of the database
  // (kernel/transaccion_enlazada.h): all or none, also when the program dies half-way.
  // The marks are cleared when it is done.
  ResultadoRecursosBD Actualizar();

 private:
  TablaInsumosRecursos filas_;
  std::vector<bool> marcas_;
  QString fecha_;
};

// The box for a database of a version the program does not read.
ResultadoRecursosBD VersionRecursosBDIncompatible(const QString& version);

// The rows the window proposes for a document's lines (its 3900-byte record): one per
// line with an insumo, with the insumo's description, unit and classification and the
// line's unit value; the resource linked to the insumo, or else the first of the database
// whose description holds the insumo's. *fecha: the document's date. Refused (the box)
// for a database of a version the program does not read.
ResultadoRecursosBD InsumosParaRecursosDocumento(const std::string& documento, TablaInsumosRecursos* filas,
                                                 QString* fecha);

}  // namespace velmara
