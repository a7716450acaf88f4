#include "kernel/ventanas_datos.h"

namespace velmara {
namespace {

struct Registro {
  std::array<AbridorVentanaDatos, NumeroVentanasDatos + 1> abridores;
  ManejadorAperturaDiferida diferida;
};

Registro& Reg() {
  static Registro r;
  return r;
}

}  // namespace

EstadoVentanasDatos& VentanasDatos() {
  static EstadoVentanasDatos e;
  return e;
}

void ReiniciarVentanasDatos() { VentanasDatos() = EstadoVentanasDatos{}; }

QString NombreVentanaDatos(int codigo) {
  static const char* const nombres[] = {"",           "Insumos", "Empleados",     "Proveedores", "Centros",
                                        "Kontratos",  "CE",      "CS",            "CotizacionesI", "PUC",
                                        "Documentos", "Documentos", "Documentos", "Documentos",  "Documentos",
                                        "Documentos", "Pagos",   "Pagos"};
  if (codigo < 1 || codigo > NumeroVentanasDatos) return {};
  return QString::fromLatin1(nombres[codigo]);
}

void RegistrarVentanaDatos(int codigo, AbridorVentanaDatos abridor) {
  if (codigo < 1 || codigo > NumeroVentanasDatos) return;
  Reg().abridores[size_t(codigo)] = std::move(abridor);
}

bool HayVentanaDatos(int codigo) {
  return codigo >= 1 && codigo <= NumeroVentanasDatos && bool(Reg().abridores[size_t(codigo)]);
}

bool AbrirVentanaDatos(int codigo, bool modal) {
  if (!HayVentanaDatos(codigo)) return false;
  // A copy: the window may register or replace openers while it is shown.
  AbridorVentanaDatos abrir = Reg().abridores[size_t(codigo)];
  abrir(modal);
  return true;
}

void RegistrarAperturaDiferida(ManejadorAperturaDiferida manejador) { Reg().diferida = std::move(manejador); }

void SolicitarAperturaDiferida(const QString& palabra) {
  ManejadorAperturaDiferida m = Reg().diferida;
  if (m) m(palabra);
}

void QuitarRegistroVentanasDatos() { Reg() = Registro{}; }

}  // namespace velmara
