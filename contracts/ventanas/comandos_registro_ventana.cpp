// The record commands of the contract and payment windows on the editor's commands: the
// family's codes and rights, what a duplicate loses, the posting of the payments a
// paste or duplicate creates (a cut takes it back through the window's removal), find
// and replace through the texts the card shows beside coded fields, locate by code.
#include <array>
#include <map>
#include <memory>

#include "contracts/celdas_registro.h"
#include "contracts/grabar_contrato.h"
#include "contracts/grabar_pago.h"
#include "contracts/pagos.h"
#include "contracts/registros_contrato.h"
#include "contracts/ventanas/ventana_registro.h"
#include "editor/comandos_dialogo.h"
#include "editor/comandos_editor.h"
#include "editor/dialogo_busca.h"
#include "editor/dialogo_marca.h"
#include "editor/marcar_registros.h"
#include "editor/teclas_editor.h"
#include "kernel/cabecera.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/estado_proceso.h"
#include "kernel/permisos.h"
#include "kernel/prefijos.h"
#include "kernel/registros.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {
namespace {

// The code F5 located last in these windows (Shift+F5 goes there again).
QString& CodigoLocalizado() {
  static QString c;
  return c;
}
void ReiniciarCodigoLocalizado() { CodigoLocalizado().clear(); }
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "codigo_localizado_registro", &ReiniciarCodigoLocalizado);

bool Informar(const QString& texto) {
  MsgBox(texto, Msg::Informacion);
  return false;
}

// What a find compares after a field's own text: the card's description of a coded
// field, and the word a flag stands for.
std::string TextoBusqueda(FamiliaRegistro f, const std::string& reg, int campo) {
  const bool contratos = f == FamiliaRegistro::Contratos;
  const DisenoRegistro& d = Diseno(contratos ? TipoRegistro::Contrato : TipoRegistro::Pago);
  if (campo < 1 || campo > NumCamposRegistro(f)) return {};
  const std::string texto(RecortarEspacios(LeerCampo(reg, d.Campo(campo))));
  if (texto.empty()) return {};
  const char* bandera = nullptr;
  if (contratos) {
    switch (campo) {
      case RegContrato::Aprobado: bandera = "APROBADO"; break;
      case RegContrato::Cumplido: bandera = "CUMPLIDO"; break;
      case RegContrato::Anulado: bandera = "ANULADO"; break;
      case RegContrato::Cerrado: bandera = "CERRADO"; break;
      default: break;
    }
  } else if (campo == RegPago::Aprobado) {
    bandera = "APROBADO";
  } else if (campo == RegPago::Anulado) {
    bandera = "ANULADO";
  }
  if (bandera) return texto == "X" ? std::string(bandera) : std::string();
  const DescripcionCampoRegistro t = DescripcionCodigoCampo(f, campo, MayusculasCp1252(texto));
  const bool centro = campo >= CampoInicioRenglones(f) && (campo - CampoInicioRenglones(f)) % CamposPorRenglon == 0;
  return ACp1252(centro ? t.Texto1 + t.Texto2 : t.Texto1);
}

// The fields TextoBusqueda may describe (a line's centre as its first line's).
bool CampoDescrito(FamiliaRegistro f, int campo) {
  if (campo == 3 || campo == 4) return true;
  if (f == FamiliaRegistro::Contratos)
    return campo == 28 || campo == 29 || campo == 30 || campo == 32 || campo == 33 || campo == 34 ||
           campo == CampoInicioRenglones(f);
  return campo == 5 || campo == 28 || campo == 29 || campo == CampoInicioRenglones(f);
}

}  // namespace

std::string LogicaVentanaRegistro::PrefijoCodigos() const {
  if (Contratos()) return {};
  const auto& p = Prefijos().PrefijosDocumentos;
  return size_t(tipoPago_) <= p.size() && tipoPago_ >= 1 ? p[size_t(tipoPago_ - 1)] : std::string();
}

// Creating and changing records, by a save or a command, in the family's words.
bool LogicaVentanaRegistro::PermiteCambio(CambioRegistros c, bool mostrar) const {
  QString negado;
  if (c == CambioRegistros::Crear && !Derecho(DerechoCrear))
    negado = QStringLiteral("Su nivel de acceso no le permite crear este tipo de Documento");
  else if (c == CambioRegistros::Modificar && !Derecho(DerechoModificar))
    negado = QStringLiteral("Su nivel de acceso no le permite modificar este tipo de Documento");
  if (negado.isEmpty()) return true;
  if (mostrar) Informar(negado);
  return false;
}

ArchivoComando LogicaVentanaRegistro::ArchivoDeComandos() {
  ArchivoComando a = LogicaVentanaEditor::ArchivoDeComandos();
  if (Contratos()) {
    a.SiguienteCodigo = [](const IndiceCodigos& ind) { return CalcularCodigoSiguiente(ind); };
    a.CodigoLibreDesde = [](const IndiceCodigos& ind, int64_t desde) { return CalcularCodigoDesde(ind, desde); };
    // A copy was never approved, fulfilled, annulled or closed, and nothing was paid on it.
    a.PrepararCopia = [](std::string& copia) {
      BlanquearCamposDePagos(copia);
      for (int k : {RegContrato::Aprobado, RegContrato::Anulado, RegContrato::Cerrado, RegContrato::AmortizacionAutomatica})
        FijarCampoContrato(copia, k, "");
    };
    a.TipoCambioCodigos = "K";
    return a;
  }
  const std::string prefijo = PrefijoCodigos();
  a.SiguienteCodigo = [prefijo](const IndiceCodigos& ind) { return CalcularCodigoSiguiente(ind, prefijo); };
  a.CodigoLibreDesde = [prefijo](const IndiceCodigos& ind, int64_t desde) {
    return CalcularCodigoDesde(ind, prefijo, desde);
  };
  // Every payment numbered again: the prefix leaves 9 - n digits.
  a.CodigoNumero = [prefijo](int64_t n) {
    const std::string numero = std::to_string(n);
    if (prefijo.size() + numero.size() > 9) {
      MsgBox(QStringLiteral("La longitud del prefijo de codificación no permite recodificar el número de registros existentes"));
      return std::string();
    }
    return prefijo + std::string(9 - prefijo.size() - numero.size(), '0') + numero;
  };
  a.PrepararCopia = [](std::string& copia) {
    FijarCampoPago(copia, RegPago::Aprobado, "");
    FijarCampoPago(copia, RegPago::Anulado, "");
  };
  // The payments a paste or a duplicate wrote are posted with them.
  a.GanchoTransaccion = [this, tipo = tipoPago_](TransaccionAlmacen& tx, const CambiosComandoRegistro& c) {
    if (c.Creados.empty()) return true;
    IndicesImputacion indices;
    indices.UsarIndicesAlmacen();
    ResultadoGrabacion res;
    if (AplicarPagosEnTransaccion(tx, tipo, c.Creados, indices, res)) {
      if (res.AlmacenModificado) Almacen().AlmacenModificado = -1;
      return true;
    }
    // A failure of the transaction itself is told by the command.
    if (tx.Resultado().Correcto && !res.Transaccion.Motivo.isEmpty()) {
      ResultadoTransaccion fallo = res.Transaccion;
      fallo.Correcto = false;
      AvisarFalloGrabacion(fallo);
    }
    return false;
  };
  return a;
}

bool LogicaVentanaRegistro::PuedeCambiarColumna() {
  ModeloEditor& e = Editor();
  if (e.ColumnaActual < 1 || e.ColumnaActual > e.NumColumnas()) return false;
  if (!ArchivoDeComandos().Permite(CambioRegistros::Modificar)) return false;
  if (e.Col(e.ColumnaActual).Bloqueada)
    return Informar(QStringLiteral("Su nivel de acceso no le permite modificar esta columna"));
  return true;
}

bool LogicaVentanaRegistro::ComandoRegistro(ComandoEditor comando, int shift,
                                            const std::function<bool(ComandoEditor, int)>& editor) {
  ModeloEditor& e = Editor();
  switch (comando) {
    case ComandoEditor::Buscar: {
      ArchivoComando a = ArchivoDeComandos();
      // One look-up per code and field kind for the whole pass: payments repeat their
      // contract, dates and centres from record to record.
      auto memoria = std::make_shared<std::map<std::pair<int, std::string>, std::string>>();
      a.DescripcionCampo = [f = familia_, memoria](const std::string& reg, int c) {
        const int inicio = CampoInicioRenglones(f);
        const int clase = c >= inicio ? inicio + (c - inicio) % CamposPorRenglon : c;
        if (!CampoDescrito(f, clase)) return std::string();
        std::pair<int, std::string> clave{clase, std::string(RecortarEspacios(LeerCampo(
                                                     reg, Diseno(f == FamiliaRegistro::Contratos ? TipoRegistro::Contrato
                                                                                                 : TipoRegistro::Pago)
                                                              .Campo(c))))};
        if (clave.second.empty()) return std::string();
        auto it = memoria->find(clave);
        if (it == memoria->end()) it = memoria->emplace(std::move(clave), TextoBusqueda(f, reg, c)).first;
        return it->second;
      };
      // A find only reads: the fields locked for the user are searched too, hidden ones not.
      std::vector<CampoComando> campos = CamposDeEditor(e);
      for (CampoComando& c : campos) c.Bloqueada = false;
      const Hallazgo h = ComandoBuscar(a, campos, e.RegistroEnCursor(), e.ColumnaActual, shift & Mayus::Shift);
      if (h.Registro <= 0) return true;
      // A line field found in the card brings its page of lines.
      const int inicio = CampoInicioRenglones(familia_);
      if (e.PaginaRenglonesActiva() && h.Columna >= inicio && !e.CampoEnPaginaVisible(h.Columna)) {
        EstadoDesplazador& d = e.DesplazadorRenglones;
        d.PaginaLineas = ((h.Columna - inicio) / CamposPorRenglon) / e.RenglonesPorPagina + 1;
        e.PrimerRenglon = e.RenglonesPorPagina * (d.PaginaLineas - 1) + 1;
        e.RangoRenglonesVisibles();
      }
      e.IrARegistro(int32_t(h.Registro), h.Columna);
      Sincronizar();
      return true;
    }
    case ComandoEditor::Localizar: {
      QString& buscado = CodigoLocalizado();
      if (!(shift & Mayus::Shift) || buscado.isEmpty()) {
        const PeticionBusca p =
            Contratos() ? PeticionLocalizarRegistro(QStringLiteral("Localizar un Contrato"), QStringLiteral("Consecutivo del Contrato"))
                        : PeticionLocalizarRegistro(QStringLiteral("Localizar un Pago"), QStringLiteral("Consecutivo del Pago"));
        ValoresBusqueda v;
        v.TextoDialogoBuscar = buscado;
        const QString texto = PedirBusqueda(v, p).TextoDialogoBuscar;
        if (texto.isEmpty()) return true;
        buscado = texto;
      }
      const NumeroRegistro n = IndiceBuscarCodigo(e.IndiceCodigosEditor, ACp1252(buscado), 0);
      // The line page and the field stay as they are.
      if (n > 0 && n <= e.NumRegistros) e.IrARegistro(int32_t(n), e.ColumnaActual);
      Sincronizar();
      return true;
    }
    case ComandoEditor::Reemplazar: {
      ArchivoComando a = ArchivoDeComandos();
      // Approved records are left to those who may change them; locked columns are not visited.
      if (!Derecho(DerechoModificarAprobados)) {
        const int aprobado = Contratos() ? int(RegContrato::Aprobado) : int(RegPago::Aprobado);
        const TipoRegistro tipo = Contratos() ? TipoRegistro::Contrato : TipoRegistro::Pago;
        a.Reemplazable = [aprobado, tipo](const std::string& reg) {
          return RecortarEspacios(LeerCampo(reg, Diseno(tipo).Campo(aprobado))) != "X";
        };
      }
      const std::vector<CampoComando> campos = CamposDeEditor(e);
      e.CerrarArchivoEditor();
      const int n = ComandoReemplazar(a, campos, Contratos() ? QStringLiteral("Se recorrieron los Contratos, y")
                                                             : QStringLiteral("Se recorrieron los Pagos, y"));
      e.AbrirArchivoEditor();
      if (n > 0) {
        MarcarAlmacenModificado();
        e.ArchivoModificado = true;
      }
      e.RefrescarEditor(-1);
      e.UbicarCajaEdicion();
      Sincronizar();
      return true;
    }
    case ComandoEditor::Ordenar:
    case ComandoEditor::OrdenarPorColumna: {
      // Contracts sort by their first four fields, payments by their first six; a caption
      // beyond them sorts nothing.
      const int n = Contratos() ? 4 : 6;
      const bool primero = comando == ComandoEditor::OrdenarPorColumna;
      if (primero && e.ColumnaActual > n) return true;
      std::vector<CampoComando> campos = CamposDeEditor(e);
      campos.resize(size_t(n));
      QStringList titulos;
      for (int k = 1; k <= n; ++k) titulos << e.Col(k).Titulo(1).trimmed();
      const ArchivoComando a = ArchivoDeComandos();
      e.CerrarArchivoEditor();
      const bool hecho = ComandoOrdenar(a, campos, titulos, &e.OrdenColumnasListado, primero, e.ColumnaActual);
      e.AbrirArchivoEditor();
      if (hecho) e.ArchivoModificado = true;
      e.RefrescarEditor(-1);
      e.UbicarCajaEdicion();
      Sincronizar();
      return true;
    }
    case ComandoEditor::CortarRegistro:
      if (e.ModoEditor == Vista::Tabla) CortarRegistroVentana();
      return true;
    case ComandoEditor::PegarRegistro:
      // The card's duplicate pastes a copy of the contract shown: nothing was paid on it.
      if (duplicandoFicha_ && Contratos() && PuedePegar(ArchivoDeComandos()))
        BlanquearCamposDePagos(e.RegistroCopiadoEditor().Registro);
      break;
    case ComandoEditor::Recodificar:
      if (!Derecho(DerechoModificarCodigos)) {
        Informar(QStringLiteral("Su nivel de acceso no le permite modificar los códigos de este tipo de Documento"));
        return true;
      }
      break;
    case ComandoEditor::MoverMarcados:
      if (!ArchivoDeComandos().Permite(CambioRegistros::Modificar)) return true;
      break;
    case ComandoEditor::CambiarMayusculas:
      if (!PuedeCambiarColumna()) return true;
      break;
    default: break;
  }
  // Pasting, duplicating, moving and recoding change the store's records: the store
  // is marked changed when the file was.
  const bool antes = e.ArchivoModificado;
  e.ArchivoModificado = false;
  const bool hecho = editor ? editor(comando, shift) : false;
  if (e.ArchivoModificado &&
      (comando == ComandoEditor::PegarRegistro || comando == ComandoEditor::DuplicarRegistros ||
       comando == ComandoEditor::MoverMarcados || comando == ComandoEditor::Recodificar))
    MarcarAlmacenModificado();
  e.ArchivoModificado = e.ArchivoModificado || antes;
  return hecho;
}

void LogicaVentanaRegistro::CortarRegistroVentana() {
  ModeloEditor& e = Editor();
  if (e.NumRegistros < 1 || !PuedeEliminar()) return;
  const int32_t n = e.RegistroEnCursor();
  const std::string reg = e.LeerRegistroEditor(n);
  if (reg.size() != size_t(RegContrato::Largo)) return;
  // A contract that payments name is cut with a warning too: left unpasted, its payments
  // would be without it.
  if (LeerByte(reg, RegContrato::PosReferenciaPagos) == 'M' ||
      (Contratos() && HayPagosDeContratos({CampoContrato(reg, RegContrato::Codigo)}))) {
    const QString cual = Contratos() ? QStringLiteral("Contrato") : QStringLiteral("Pago");
    if (MsgBox(QStringLiteral("ADVERTENCIA: el ") + cual + QStringLiteral(" indicado es utilizado\npor otra Base de Datos o Documento.\n\nEstá seguro de cortar el ") +
                   cual + QStringLiteral("?\n\n"),
               Msg::AceptarCancelar | Msg::Pregunta, QStringLiteral("Cortar ") + cual) != RespAceptar)
      return;
  }
  CopiaRegistro& copiado = e.RegistroCopiadoEditor();
  const CopiaRegistro antes = copiado;
  copiado = {reg, ArchivoDeComandos().Clase};
  if (!QuitarRegistro(n)) {
    copiado = antes;  // the record is still in the file
    return;
  }
  e.ArchivoModificado = true;
  e.CambiosPendientes = false;
  if (e.NumRegistros <= 0) {
    // Nothing left: the creation view, as after a delete.
    e.PrimerRegistroVisible = e.RegistroActual = 1;
    CambiarVista(Vista::Creacion);
    e.ArchivoModificado = true;
    UbicarHerramientas();
    Sincronizar();
    return;
  }
  const int32_t visibles = std::min<int32_t>(e.RenglonesPagina, e.NumRegistros);
  e.RenglonesVisibles = visibles;
  if (e.PrimerRegistroVisible + visibles - 1 > e.NumRegistros) e.PrimerRegistroVisible = std::max(1, e.NumRegistros - visibles + 1);
  e.RegistroActual = std::clamp(e.RegistroActual, 1, std::max(1, e.NumRegistros - e.PrimerRegistroVisible + 1));
  e.AjustarBarraEditor();
  e.RefrescarEditor(-1);
  e.UbicarCajaEdicion();
  Sincronizar();
}

void LogicaVentanaRegistro::DuplicarUltimo() {
  ModeloEditor& e = Editor();
  if (e.NumRegistros == 0) {
    Pitido();
    return;
  }
  if (MsgBox(QStringLiteral("En realidad desea duplicar el último registro?"), Msg::SiNo | Msg::Pregunta,
             QStringLiteral("Duplicar Registro")) != RespSi)
    return;
  std::string reg = e.LeerRegistroEditor(e.NumRegistros);
  if (reg.size() != size_t(RegContrato::Largo)) return;
  const ArchivoComando a = ArchivoDeComandos();
  // A contract's copy loses what payments wrote on it; a payment's is kept as it was.
  if (Contratos() && a.PrepararCopia) a.PrepararCopia(reg);
  const std::string codigo = a.SiguienteCodigo(e.IndiceCodigosEditor);
  auto& fila = e.CeldasEditor[0];
  for (int c = 1; c <= e.NumColumnas() && size_t(c) <= fila.size(); ++c)
    fila[size_t(c - 1)] = std::string(RecortarEspacios(LeerCampo(reg, {e.Col(c).InicioCampo, e.Col(c).LargoCampo})));
  fila[0] = codigo;
  if (fila.size() > size_t(e.NumColumnas())) fila.back().assign(1, ' ');
  // Nothing is written: the copy is saved like any record typed here.
  e.CambiosPendientes = true;
  e.RefrescarEditor(0);
  Sincronizar();
}

}  // namespace velmara
