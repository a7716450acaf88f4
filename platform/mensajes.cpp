#include "platform/mensajes.h"

#include <QtGlobal>
#include <algorithm>
#include <deque>

namespace velmara {
namespace {

struct RespuestaGuion {
  int codigo = 0;
  QString texto;
  bool aceptado = true;
};

struct EstadoGuion {
  bool activo = false;
  std::deque<RespuestaGuion> cola;
  std::vector<MensajeMostrado> mostrados;
};

EstadoGuion& Guion() {
  static EstadoGuion g;
  return g;
}

ServicioMensajes*& Servicio() {
  static ServicioMensajes* s = nullptr;
  return s;
}

QString Titulo(const QString& t) { return t.isEmpty() ? QStringLiteral("VELMARA") : t; }

}  // namespace

std::vector<int> BotonesEstilo(int estilo) {
  switch (estilo & 7) {
    case Msg::AceptarCancelar: return {RespAceptar, RespCancelar};
    case Msg::AbortarReintentarIgnorar: return {RespAbortar, RespReintentar, RespIgnorar};
    case Msg::SiNoCancelar: return {RespSi, RespNo, RespCancelar};
    case Msg::SiNo: return {RespSi, RespNo};
    case Msg::ReintentarCancelar: return {RespReintentar, RespCancelar};
    default: return {RespAceptar};
  }
}

int BotonPorDefectoEstilo(int estilo) {
  auto b = BotonesEstilo(estilo);
  size_t i = (estilo & Msg::Boton3) ? 2 : (estilo & Msg::Boton2) ? 1 : 0;
  return b[std::min(i, b.size() - 1)];
}

void RegistrarServicioMensajes(ServicioMensajes* servicio) { Servicio() = servicio; }
ServicioMensajes* ServicioMensajesRegistrado() { return Servicio(); }

int MsgBox(const QString& texto, int estilo, const QString& titulo) {
  auto& g = Guion();
  if (g.activo) {
    int r = BotonPorDefectoEstilo(estilo);
    if (!g.cola.empty()) {
      r = g.cola.front().codigo;
      g.cola.pop_front();
    }
    g.mostrados.push_back({texto, Titulo(titulo), estilo, r, QStringLiteral("MsgBox")});
    return r;
  }
  if (ServicioMensajes* s = Servicio()) return s->Caja(texto, estilo, Titulo(titulo));
  // No window to show it in (a run without windows): the text is not lost.
  qWarning("%s: %s", qUtf8Printable(Titulo(titulo)), qUtf8Printable(texto));
  return BotonPorDefectoEstilo(estilo);
}

QString InputBox(const QString& pregunta, const QString& titulo, const QString& inicial, bool* aceptado) {
  auto& g = Guion();
  if (g.activo) {
    RespuestaGuion r{0, QString(), false};
    if (!g.cola.empty()) {
      r = g.cola.front();
      g.cola.pop_front();
    }
    g.mostrados.push_back({pregunta, Titulo(titulo), 0, r.aceptado ? RespAceptar : RespCancelar,
                           QStringLiteral("InputBox")});
    if (aceptado) *aceptado = r.aceptado;
    return r.aceptado ? r.texto : QString();
  }
  if (ServicioMensajes* s = Servicio()) {
    bool ok = false;
    const QString t = s->Entrada(pregunta, Titulo(titulo), inicial, &ok);
    if (aceptado) *aceptado = ok;
    return ok ? t : QString();
  }
  if (aceptado) *aceptado = false;
  return {};
}

void GuionUsuario::Activar() { Guion().activo = true; }
void GuionUsuario::Desactivar() { Guion().activo = false; }
bool GuionUsuario::Activo() { return Guion().activo; }
void GuionUsuario::Limpiar() {
  Guion().cola.clear();
  Guion().mostrados.clear();
}
void GuionUsuario::Responder(int respuesta) { Guion().cola.push_back({respuesta, QString(), true}); }
void GuionUsuario::ResponderTexto(const QString& texto, bool aceptado) {
  Guion().cola.push_back({aceptado ? RespAceptar : RespCancelar, texto, aceptado});
}
const std::vector<MensajeMostrado>& GuionUsuario::Mostrados() { return Guion().mostrados; }
QString GuionUsuario::UltimoTexto() {
  return Guion().mostrados.empty() ? QString() : Guion().mostrados.back().texto;
}
bool GuionUsuario::SeMostro(const QString& fragmento) {
  for (auto& m : Guion().mostrados)
    if (m.texto.contains(fragmento)) return true;
  return false;
}

bool GuionUsuario::TomarRespuesta(const QString& clase, const QString& texto, int* codigo, QString* textoRespuesta,
                                  bool* aceptado) {
  auto& g = Guion();
  RespuestaGuion r{RespCancelar, QString(), false};
  bool hubo = !g.cola.empty();
  if (hubo) {
    r = g.cola.front();
    g.cola.pop_front();
  }
  g.mostrados.push_back({texto, QString(), 0, r.codigo, clase});
  if (codigo) *codigo = r.codigo;
  if (textoRespuesta) *textoRespuesta = r.texto;
  if (aceptado) *aceptado = r.aceptado;
  return hubo;
}

}  // namespace velmara
