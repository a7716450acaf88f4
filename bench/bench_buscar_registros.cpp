// Find in the payment window over 20,000 general payments: Shift+F3 for a text that no
// payment holds, in the table view (every shown field and what its code stands for, the
// whole file round), against one sequential read of the file. Prints
// "ratio buscar_vs_leer_archivo <value>".
#include <QApplication>
#include <QFile>
#include <cstdio>
#include <string>

#include "bench/carpetas_bench.h"
#include "contracts/registros_contrato.h"
#include "contracts/ventanas/ventana_pagos.h"
#include "editor/dialogo_busca.h"
#include "editor/teclas_editor.h"
#include "editor/ventana_editor.h"
#include "kernel/almacen.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/prefijos.h"
#include "kernel/rutas.h"
#include "platform/mensajes.h"

using namespace velmara;

namespace {

// Also the divisor of the final partial block below, so the count need not be a multiple of 500.
constexpr int kPagos = 20000;

}  // namespace

// The order matters: the files are written and closed, the indexes are loaded from them, and only
// then are the plain read and the window's find timed over the same payment file. Exit code 1
// means the setup failed or the find did not finish as expected, and then no ratio is printed.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  banco::CarpetasBench carpetas("buscar_registros");
  if (!carpetas.Valida()) return 1;
  QString base;
  if (!carpetas.AbrirAlmacen(&base)) return 1;
  Prefijos().PrefijosDocumentos = {"SOL", "ODC", "ING", "EDA", "SDA", "TRA", "PG", "PM"};
  // Payments of 97 contracts, each line's centre one of 50; the masters the find looks
  // codes up in exist.
  {
    // Both files live only in this block; leaving it closes them and flushes their buffers before
    // the indexes are loaded.
    QFile contratos(RutasAlmacen().RutaContratos), centros(RutasAlmacen().RutaCentros);
    if (!contratos.open(QIODevice::WriteOnly) || !centros.open(QIODevice::WriteOnly)) return 1;
    for (int i = 0; i < 97; ++i) {
      std::string k = NuevoRegistroContrato();
      FijarCampoContrato(k, 1, banco::CodigoNumerado('K', i));
      FijarCampoContrato(k, 2, banco::CodigoNumerado('K', i));
      if (contratos.write(k.data(), qint64(k.size())) != qint64(k.size())) return 1;
    }
    for (int i = 0; i < 50; ++i) {
      // A centre is a blank record of full length with its code written over the first bytes;
      // replacing exactly as many bytes as the code has keeps the length fixed.
      std::string c(size_t(RegCentro::Largo), ' ');
      const std::string codigo = banco::CodigoNumerado('C', i);
      c.replace(0, codigo.size(), codigo);
      if (centros.write(c.data(), qint64(c.size())) != qint64(c.size())) return 1;
    }
  }
  const QString ruta = RutasAlmacen().RutaPagosGenerales;
  {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly)) return 1;
    std::string bloque;
    for (int i = 1; i <= kPagos; ++i) {
      std::string r = NuevoRegistroContrato();
      char t[16];
      std::snprintf(t, sizeof t, "PG%07d", i);
      FijarCampoPago(r, 1, t);
      FijarCampoPago(r, 2, t);
      // The remainders stay within the masters written above, contracts 0 to 96 and centres 0 to
      // 49. Payment 100, for example, takes contract 3 and centre 0.
      FijarCampoPago(r, 3, banco::CodigoNumerado('K', i % 97));
      FijarCampoPago(r, 4, "20240101");
      FijarCampoPago(r, RegPago::Observaciones, "PAGO DE OBRA");
      // The line is read from the new record and written back, so the fields not set here keep the
      // values they had.
      LineaDocumentoPago l = LeerLineaPago(r, 1);
      l.Codigo = banco::CodigoNumerado('C', i % 50);
      l.Cantidad = "1";
      FijarLineaPago(r, 1, l);
      bloque += r;
      // Writes go out every 500 payments, 40 in all for 20,000; the second condition flushes
      // whatever remains after the last payment.
      if (i % 500 == 0 || i == kPagos) {
        if (archivo.write(bloque.data(), qint64(bloque.size())) != qint64(bloque.size())) return 1;
        bloque.clear();
      }
    }
  }
  CargarIndicesAlmacen(false);
  const qint64 largo = LargoRegistroContrato;
  ServiciosVentanasEditor().EjecutarComando = &EjecutarComandoVentana;
  // "No se encontraron más coincidencias" is answered without a window.
  GuionUsuario::Activar();
  GuionUsuario::Estricto(false);

  // The sum is printed at the end so that the result of the reads is used.
  long long suma = 0;
  const double lectura = banco::Mejor(5, [&] { suma += banco::LeerEnBloques(ruta, int(largo), 64); });

  EstadoVentanas()[16] = VistaVentana{Vista::Tabla, 1, 1, 2, 1};
  LogicaVentanaPagos v(7);
  if (!v.Cargar()) return 1;
  v.Editor().ActivarEditor();
  UltimaBusqueda().TextoDialogoBuscar = QStringLiteral("TEXTO QUE NO ESTA");
  UltimaBusqueda().BuscarEnCualquierOrden = false;
  UltimaBusqueda().BuscarHaciaAtras = false;
  int mensajes = 0;
  const double buscar = banco::Mejor(3, [&] {
    // The messages of the previous round are cleared, otherwise an old "not found" would count for
    // this one.
    GuionUsuario::Limpiar();
    int tecla = Tecla::F3;
    v.TeclaCaja(tecla, Mayus::Shift);
    mensajes += GuionUsuario::SeMostro(QStringLiteral("No se encontraron más coincidencias")) ? 1 : 0;
  });
  // Taken before the window is unloaded. The search starts at record 1 and finds nothing, so the
  // cursor must still be there; another record, or no message in any of the three rounds, voids
  // the measurement.
  const int64_t registro = v.Editor().RegistroEnCursor();
  v.Descargar();
  if (mensajes == 0 || registro != 1) {
    std::fprintf(stderr, "the find did not run through (record %lld)\n", static_cast<long long>(registro));
    return 1;
  }
  std::printf("phase read_%d_payments %.2f ms (%lld)\n", kPagos, lectura * 1e3, suma % 10);
  std::printf("phase find_absent %.2f ms\n", buscar * 1e3);
  // Both times are in seconds, so the ratio has no unit: a find of 30 ms against a read of 10 ms
  // prints 3.00.
  std::printf("ratio buscar_vs_leer_archivo %.2f\n", buscar / lectura);
  return 0;
}
