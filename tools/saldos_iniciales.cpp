#include "tools/saldos_iniciales.h"

#include <QApplication>
#include <QString>
#include <string>

#include "kernel/cabecera.h"
#include "kernel/almacen.h"
#include "kernel/bloqueos.h"
#include "kernel/disenos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/transaccion.h"
#include "platform/mensajes.h"

namespace velmara {
namespace {

// The hourglass while the file is rewritten, given back on every way out.
class CursorEspera {
 public:
  CursorEspera() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      puesto_ = true;
    }
  }
  ~CursorEspera() {
    if (puesto_) QApplication::restoreOverrideCursor();
  }
  CursorEspera(const CursorEspera&) = delete;
  CursorEspera& operator=(const CursorEspera&) = delete;

 private:
  bool puesto_ = false;
};

// Blanks both fields in every whole record of the insumo file inside the transaction;
// false when a read or write fails (the transaction says why).
bool BlanquearSaldos(TransaccionAlmacen& tx, const QString& ruta, bool* cambio) {
  const int64_t largo = tx.Largo(ruta);
  if (largo < 0) return false;
  const int64_t n = largo / RegInsumo::Largo;
  *cambio = n > 0;
  if (n == 0) return true;
  std::string datos;
  if (!tx.Leer(ruta, 0, size_t(n) * RegInsumo::Largo, &datos)) return false;
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  const CampoRegistro saldo = d.Campo(RegInsumo::SaldoInicial);
  const CampoRegistro valor = d.Campo(RegInsumo::ValorInicial);
  for (int64_t k = 0; k < n; ++k) {
    const size_t base = size_t(k) * RegInsumo::Largo;
    for (const CampoRegistro& c : {saldo, valor})
      datos.replace(base + size_t(c.inicio - 1), size_t(c.largo), size_t(c.largo), ' ');
  }
  return tx.Escribir(ruta, 0, datos);
}

}  // namespace

bool BorrarSaldosIniciales() {
  if (MsgBox(QStringLiteral("VELMARA se dispone a borrar los saldos iniciales\n"
                            "y su valor para todos los Insumos del almacén.\n"
                            "\n"
                            "TENGA EN CUENTA QUE ESTA OPERACION ES IRREVERSIBLE\n"
                            "Y SE RECOMIENDA HACER UNA COPIA DE SEGURIDAD ANTES\n"
                            "DE PROCEDER.\n"
                            "\n"
                            "En realidad desea borrar los Saldos Iniciales ahora?"),
             Msg::AceptarCancelar, QStringLiteral("Borrar Saldos Iniciales")) != RespAceptar)
    return false;
  // Every insumo is rewritten: no other user may be working in the store meanwhile.
  BloqueoAlmacenCompleto bloqueo;
  if (!bloqueo.Tomar()) return false;
  bool cambio = false;
  {
    CursorEspera espera;
    // The balances computed from them change at the next rebuild: its mark in the header is
    // written in the same save, so that the balances are never cleared without it.
    TransaccionAlmacen tx(BaseTransaccionAlmacen());
    if (!BlanquearSaldos(tx, RutasAlmacen().RutaInsumos, &cambio) ||
        (cambio && !GrabarMarcaReconstruccion(tx, -1)) || !tx.Confirmar()) {
      tx.Descartar();
      MsgBox(tx.Resultado().Mensaje(), Msg::Critico);
      return false;
    }
  }
  if (cambio) Almacen().AlmacenModificado = -1;
  MsgBox(QStringLiteral("Los Saldos Iniciales y su valor se eliminaron totalmente.\n"
                        "Es necesario que reconstruya el almacén para que estos cambios\n"
                        "apliquen y los informes sean veraces. \n"));
  return cambio;
}

}  // namespace velmara
