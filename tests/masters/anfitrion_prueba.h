// A small editor host over a real store file, for the master-data commands: the page is
// the current record's fields (column c is field c of the layout), saved back on request.
#pragma once
#include <map>
#include <string>

#include "kernel/disenos.h"
#include "kernel/indice.h"
#include "kernel/registros.h"
#include "kernel/transaccion.h"
#include "editor/anfitrion_editor.h"

namespace velmara::prueba {

// Simulates the editor for the command tests: it reads and writes one file of fixed-length records
// and counts the calls it receives. Cell writes wait in a map that overlays the current record, so
// reads see them before the file does. Either save merges them into the record's bytes, directly
// or through a transaction, and empties the map. Moving to the last record relies on the count
// taken when the file was last opened.
class AnfitrionPrueba : public AnfitrionEditor {
 public:
  AnfitrionPrueba(const QString& ruta, TipoRegistro tipo) : ruta_(ruta), tipo_(tipo) { AbrirArchivo(); }

  QString RutaArchivo() const override { return ruta_; }
  int LargoRegistro() const override { return Diseno(tipo_).Largo; }
  void CerrarArchivo() override {
    abierto_ = false;
    ++cierres;
  }
  void AbrirArchivo() override {
    abierto_ = true;
    ++aperturas;
    registros = ContarRegistros(ruta_, LargoRegistro());
    // Loaded only while empty, so reopening after an append doesn't add the new code; whoever
    // appends must update the index.
    if (indice.Vacio()) IndiceCargar(false, ruta_, LargoRegistro(), 1, 9, &indice);
  }
  IndiceCodigos& IndiceCodigosEditor() override { return indice; }
  VistaAnfitrion Vista() const override { return vista; }
  void CambiarAVistaFicha() override { vista = Vista::Ficha; }
  void IrAlUltimoRegistro() override {
    actual = registros;
    // Pending cells are keyed by column alone, so keeping them would apply them to the newly
    // selected record.
    celdas_.clear();
    ++irAlUltimo;
  }
  int64_t RegistroActual() const override { return actual; }
  std::string LeerCelda(int columna) const override {
    auto it = celdas_.find(columna);
    if (it != celdas_.end()) return it->second;
    std::string reg;
    LeerRegistro(ruta_, LargoRegistro(), actual, &reg);
    return std::string(LeerCampo(reg, Diseno(tipo_).Campo(columna)));
  }
  void FijarCelda(int columna, const std::string& valor) override { celdas_[columna] = valor; }
  bool GrabarPagina(bool mostrarMensajes) override {
    ++grabaciones;
    ultimaGrabacionConMensajes = mostrarMensajes;
    // A refused save is still counted and leaves the pending cells in place.
    if (rechazarGrabacion) return false;
    if (celdas_.empty()) return true;
    std::string reg;
    if (!LeerRegistro(ruta_, LargoRegistro(), actual, &reg)) return false;
    for (const auto& [c, v] : celdas_) FijarCampo(reg, Diseno(tipo_).Campo(c), v);
    celdas_.clear();
    return GrabarRegistro(ruta_, LargoRegistro(), actual, reg);
  }
  void PaginaConfirmada() override {}
  bool GrabarPaginaEn(TransaccionAlmacen& tx, bool mostrarMensajes) override {
    ++grabaciones;
    ultimaGrabacionConMensajes = mostrarMensajes;
    if (rechazarGrabacion) return false;
    if (celdas_.empty()) return true;
    const int64_t largo = LargoRegistro();
    std::string reg;
    // Records are numbered from 1 but offsets from 0: with a length of 100, record 3 starts at
    // byte 200.
    if (!tx.Leer(ruta_, (actual - 1) * largo, size_t(largo), &reg)) return false;
    for (const auto& [c, v] : celdas_) FijarCampo(reg, Diseno(tipo_).Campo(c), v);
    celdas_.clear();
    return tx.Escribir(ruta_, (actual - 1) * largo, reg);
  }
  void Redibujar(bool recargar) override {
    ++redibujos;
    // Dropping the pending cells makes the next read come from the file.
    if (recargar) celdas_.clear();
  }

  bool Abierto() const { return abierto_; }
  // The page's pending cells (written but not saved).
  const std::map<int, std::string>& Celdas() const { return celdas_; }

  IndiceCodigos indice;
  VistaAnfitrion vista = Vista::Tabla;
  int64_t actual = 1;
  int64_t registros = 0;
  bool rechazarGrabacion = false;
  bool ultimaGrabacionConMensajes = false;
  // The constructor's own open raises aperturas from -1 to 0, so it counts only reopenings.
  int cierres = 0, aperturas = -1, grabaciones = 0, redibujos = 0, irAlUltimo = 0;

 private:
  QString ruta_;
  TipoRegistro tipo_;
  bool abierto_ = true;
  std::map<int, std::string> celdas_;
};

}  // namespace velmara::prueba
