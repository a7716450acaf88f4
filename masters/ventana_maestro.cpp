#include "masters/ventana_maestro.h"

#include <map>
#include <optional>

#include "editor/teclas_editor.h"
#include "kernel/almacen.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/rutas.h"
#include "kernel/cambio_codigos.h"
#include "kernel/estado_proceso.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "masters/listas_maestros.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {

// ---- Services ----

ServiciosMaestros& ServiciosVentanasMaestros() {
  static ServiciosMaestros s;
  return s;
}
void ReiniciarServiciosMaestros() { ServiciosVentanasMaestros() = ServiciosMaestros{}; }
namespace {
[[maybe_unused]] const bool kServiciosRegistrados =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "servicios_maestros", &ReiniciarServiciosMaestros);
// The transformation dialog's last answers, offered again while the program runs.
[[maybe_unused]] const bool kOpcionesRegistradas = EstadoProceso::Registrar(
    CapaEstado::Ventanas, "opciones_transformacion", [] { UltimasOpcionesTransformacion() = OpcionesTransformacion{}; });
}  // namespace

// ---- Members ----

namespace {
std::map<int, MiembroMaestro>& Miembros() {
  static std::map<int, MiembroMaestro> m;
  return m;
}

constexpr int kCtrlShift = Mayus::Ctrl | Mayus::Shift;

std::string Recortado(std::string_view s) { return std::string(RecortarEspacios(s)); }

// The codes the rows on screen changed: (as loaded, as typed).
TablaCambiosCodigo ParesCambiados(const ModeloEditor& e) {
  TablaCambiosCodigo pares;
  for (const auto& [viejo, nuevo] : e.CambiosCodigo)
    if (!viejo.empty() && Recortado(viejo) != Recortado(nuevo)) pares.push_back({viejo, nuevo});
  return pares;
}

// The masters' page save: a page whose codes changed is written in one transaction with
// every reference of the store that follows them, under the whole-store lock; all of it
// reaches the disk or none.
ResultadoTransaccion GrabarConCascada(const TablaCambiosCodigo& pares, const std::string& tipo,
                                      const std::function<bool(TransaccionAlmacen&)>& escribirPagina) {
  ResultadoTransaccion negado;
  negado.Correcto = false;  // no Motivo: the lock's refusal was shown already
  std::optional<BloqueoAlmacenCompleto> bloqueo;
  if (!pares.empty() && !bloqueo.emplace().Tomar()) return negado;
  const int modificadoAntes = Almacen().AlmacenModificado;
  TransaccionAlmacen tx(BaseTransaccionAlmacen());
  if (AplicarCambioCodigos(pares, tipo, tx) && escribirPagina(tx) && tx.Confirmar()) return {};
  tx.Descartar();
  Almacen().AlmacenModificado = modificadoAntes;  // nothing was written
  return tx.Resultado().Correcto ? negado : tx.Resultado();
}
}  // namespace

void RegistrarMiembroMaestro(MiembroMaestro miembro) {
  const int codigo = miembro.Codigo;
  Miembros()[codigo] = std::move(miembro);
}

const MiembroMaestro* MiembroDeVentana(int codigo) {
  auto it = Miembros().find(codigo);
  return it == Miembros().end() ? nullptr : &it->second;
}

std::vector<const MiembroMaestro*> MiembrosMaestros() {
  std::vector<const MiembroMaestro*> r;
  for (const auto& [codigo, miembro] : Miembros()) r.push_back(&miembro);
  return r;
}

// ---- The window ----

LogicaMaestro::LogicaMaestro(const MiembroMaestro& miembro, AperturaVentana apertura)
    : LogicaVentanaEditor(miembro, apertura), m_(miembro) {}

void LogicaMaestro::InstalarGanchos() {
  if (m_.TipoCambio.isEmpty()) return;
  cascada_ = false;
  Editor().Ganchos.Grabar = [this](const RegistrosPagina& registros, bool) {
    const TablaCambiosCodigo pares = cascada_ ? ParesCambiados(Editor()) : TablaCambiosCodigo{};
    cascada_ = false;
    // A changed initial balance makes the store's rebuild due: the mark is written with the
    // page, never the page without it.
    const bool marca = CambioCampoVigilado != 0;
    const ResultadoTransaccion r =
        GrabarConCascada(pares, ACp1252(m_.TipoCambio), [&](TransaccionAlmacen& tx) {
          return Editor().EscribirPagina(tx, registros) && (!marca || GrabarMarcaReconstruccion(tx, -1));
        });
    if (r.Correcto && marca) {
      Almacen().AlmacenModificado = -1;
      CambioCampoVigilado = 0;
    }
    return r;
  };
}

QStringList LogicaMaestro::ArchivosEscritos() const {
  QStringList r;
  if (!m_.TipoCambio.isEmpty() && !ParesCambiados(Editor()).empty()) r << ArchivosDelAlmacen();
  if (CambioCampoVigilado != 0) r << RutasAlmacen().RutaPrincipal;
  return r;
}

bool LogicaMaestro::TeclaDeVentana(int codigo, int shift) const {
  return LogicaVentanaEditor::TeclaDeVentana(codigo, shift) || (codigo == 'T' && shift == kCtrlShift && m_.Transformar);
}

bool LogicaMaestro::TeclaCajaPropia(int& codigo, int shift) {
  if (codigo != 'T' || shift != kCtrlShift || !m_.Transformar) return false;
  // The key is the menu's command: the same gate before its dialog and its question.
  const OrdenEnCurso orden = OrdenVentana(QStringLiteral("Editor|Varios Transformar"));
  if (!orden) return true;
  GuardarCaja();
  // With nothing pending the save writes nothing and asks nothing: the transformation asks.
  if (Editor().GrabarEditor(true) && BloqueoVigente()) m_.Transformar(*this);
  return true;
}

void LogicaMaestro::EjecutarVariosPropio(const ComandoVarios& c) {
  switch (c.Accion) {
    case AccionVarios::Transformar: {
      int codigo = 'T';
      TeclaCaja(codigo, kCtrlShift);
      break;
    }
    case AccionVarios::ActualizarContratos:
      GuardarCaja();
      if (Editor().GrabarEditor(true) && m_.ActualizarContratos && BloqueoVigente()) m_.ActualizarContratos(*this);
      break;
    default: break;
  }
}

bool LogicaMaestro::OfreceEnviarBaseDatos() const {
  return m_.BaseDatos && (m_.EnviarEnCreacion || Editor().ModoEditor != Vista::Creacion);
}

void LogicaMaestro::EnviarBaseDatos() {
  if (!m_.BaseDatos) return;
  ModeloEditor& e = Editor();
  if (!m_.EnviarEnCreacion && e.ModoEditor == Vista::Creacion) return;
  if (e.NumColumnas() >= 1) GuardarCaja();
  // Sending marks the records sent: a write like any other.
  if (!BloqueoVigente()) return;
  ComandoEnviarBaseDatos(*m_.BaseDatos, *this);
  Sincronizar();
}

void LogicaMaestro::ListaBaseDatosCerrada(const QString& ruta) { ReapuntarBaseDatos(ruta); }

void LogicaMaestro::TraerDeBaseDatos(const std::string& codigo) {
  if (!m_.BaseDatos || !BloqueoVigente()) return;
  QString ruta = RutaRespuestaVentana();
  if (ruta.isEmpty()) ruta = RutaBaseDatosLista(*m_.BaseDatos);
  TraerMaestroBaseDatos(*m_.BaseDatos, *this, codigo, ruta);
}

QString LogicaMaestro::Aviso(const QString& palabra) {
  if (palabra != QLatin1String("CAMBIO") && palabra != QLatin1String("RECODIFICA"))
    return LogicaVentanaEditor::Aviso(palabra);
  if (m_.TipoCambio.isEmpty()) return QString();
  // The recode carried its codes through the store in its own transaction.
  if (palabra == QLatin1String("RECODIFICA")) return QString();
  const TablaCambiosCodigo pares = ParesCambiados(Editor());
  if (pares.empty()) return QString();
  const QString texto = m_.LineaCambio1 + u'\n' + m_.LineaCambio2 + QStringLiteral("\n\n") +
                        QStringLiteral("Para aplicar los cambios y mantener la integridad\n") +
                        QStringLiteral("del Almacén el sistema debe recorrer todos los \n") + m_.LineaCambio5 +
                        QStringLiteral("\n\nEn realidad desea aplicar los cambios?\n\n");
  if (MsgBox(texto, Msg::SiNo | Msg::Pregunta, QStringLiteral("Cambio de Códigos")) != RespSi)
    return QStringLiteral("CANCELAR");
  // The page's save carries the change through the store (GrabarConCascada).
  cascada_ = true;
  return QString();
}

ArchivoComando LogicaMaestro::ArchivoDeComandos() {
  ArchivoComando a = LogicaVentanaEditor::ArchivoDeComandos();
  a.TipoCambioCodigos = ACp1252(m_.TipoCambio);  // a recode's references follow in its transaction
  return a;
}

}  // namespace velmara
